/*
 * Mirrors the switcher model for one row. The model's sinks copy applications and windows only
 * while the switcher is visible. The selected application and window pass through throttles, whose
 * output is stored only if the switcher is visible at that moment. measure recomputes the cards'
 * squares and the row's width whenever the list or the screen changes, and hovered and clicked
 * write back to the model.
 */
#include "panel/ActiveAppsViewModel.h"

#include <algorithm>

#include "panel/IconCache.h"
#include "panel/PanelNotifications.h"
#include "switcher/SwitcherCore.h"

namespace hv {

bool sameApplication(const RunningApplication* a, const RunningApplication& b) {
  if (!a) return false;
  if (a->id == b.id) return true;
  const Pid pid = a->app.processIdentifier;
  // Process 0 never matches, so entries without a known process are told apart by id alone.
  return pid != 0 && pid == b.app.processIdentifier;
}

ActiveAppsViewModel::ActiveAppsViewModel(SwitcherModel& model, MainQueue& queue)
    : applications(*this, model.applications()),
      activeApp(*this, model.activeApp()),
      activeWindow(*this, model.activeWindow()),
      windows(*this, model.windows()),
      intersects(*this, {}),
      appsWidth(*this, 0),
      model_(model),
      activeAppThrottle_(queue, kThrottle,
                         [this](const RunningApplicationPtr& app) {
                           if (model_.visible()) activeApp = app;
                         }),
      activeWindowThrottle_(queue, kThrottle, [this](const std::optional<RunningWindow>& window) {
        if (model_.visible()) activeWindow = window;
      }) {
  measure();
  cancellables_.push_back(model.visible.sink([this](bool visible) {
    // The list is taken afresh on showing, since changes made while hidden were not copied.
    if (visible) storeApplications(model_.applications());
  }));
  cancellables_.push_back(model.applications.sink([this](const std::vector<RunningApplicationPtr>& list) {
    // The icon cache follows every list, even while the switcher is hidden.
    IconCache::shared().setApplications(list);
    if (model_.visible()) storeApplications(list);
  }));
  cancellables_.push_back(
      model.activeApp.sink([this](const RunningApplicationPtr& app) { activeAppThrottle_.input(app); }));
  cancellables_.push_back(model.activeWindow.sink(
      [this](const std::optional<RunningWindow>& window) { activeWindowThrottle_.input(window); }));
  cancellables_.push_back(model.windows.sink([this](const std::vector<RunningWindow>& list) {
    if (model_.visible()) windows = list;
  }));
}

void ActiveAppsViewModel::setScreen(std::optional<Screen> screen) {
  screen_ = std::move(screen);
  measure();
}

double ActiveAppsViewModel::scale() const {
  return apps::cardScale(screen_, applications().size());
}

void ActiveAppsViewModel::storeApplications(std::vector<RunningApplicationPtr> list) {
  applications = std::move(list);
  measure();
}

// The cards' reference squares and the row's width, for the list as it is now: squares of
// applications that are gone are dropped, so the map never outgrows the row.
void ActiveAppsViewModel::measure() {
  const double k = scale();
  std::map<QUuid, QRectF> squares;
  const auto& list = applications();
  // Index i gets referenceSquare(i, k), so the squares follow the list's order at the current
  // scale.
  for (std::size_t i = 0; i < list.size(); ++i) squares[list[i]->id] = apps::referenceSquare(i, k);
  intersects = std::move(squares);
  appsWidth = apps::rowWidth(list.size(), k);
}

ActiveAppsViewModel::Card ActiveAppsViewModel::card(const RunningApplication& application) const {
  const Pid pid = application.app.processIdentifier;
  Card card;
  card.active = sameApplication(activeApp().get(), application);
  card.badgeVisible =
      activeWindow() && activeWindow()->owner == pid ? BadgeVisible::Visible : BadgeVisible::Auto;
  card.windowsCount = static_cast<int>(std::count_if(
      windows().begin(), windows().end(), [pid](const RunningWindow& w) { return w.owner == pid; }));
  return card;
}

void ActiveAppsViewModel::hovered(const RunningApplicationPtr& application, bool inside, bool enabled) {
  if (!inside || !enabled || !application) return;
  // setActiveApplication clears the selected window only for a different application. So the check
  // below selects a window on entering a new card and leaves a re-hovered card's choice alone. An
  // application with 3 windows gets its first listed window selected; one with a single window
  // gets none.
  model_.setActiveApplication(application);
  std::vector<RunningWindow> own;
  for (const RunningWindow& w : model_.windows()) {
    if (w.owner == application->app.processIdentifier) own.push_back(w);
  }
  if (own.size() > 1 && !model_.activeWindow()) {
    mouseHoveredNotification().send();
    model_.setActiveWindow(own.front());
  }
}

void ActiveAppsViewModel::clicked(const RunningApplicationPtr& application) {
  if (!application) return;
  model_.setActiveApplication(application);
  // The selection is made first, so hiding the panels acts on the clicked application.
  SwitcherCore::hidePanels(true);
}

}  // namespace hv
