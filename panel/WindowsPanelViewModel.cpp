/*
 * Mirrors the switcher model's application, window and setting streams into this object's own
 * published values, and drives the strip's timing from them. Changes of the active application
 * pass through a throttle. Each real change cancels any pending preselection and hides the strip;
 * if the application owns two or more windows, it schedules a preselection of its first or last
 * window. A new active window cancels that preselection and schedules the fade-in. Losing the
 * active window hides the strip and schedules the preselection again, unless closing windows is
 * active. Hovers and clicks on cards reach the model only for windows of the model's current
 * application.
 */
#include "panel/WindowsPanelViewModel.h"

#include <algorithm>

#include "panel/PanelNotifications.h"
#include "switcher/SwitcherCore.h"

namespace hv {
namespace {

// Two null pointers count as the same entry, and a null against a non-null as different; otherwise
// the entries are compared by value, not by address.
bool sameEntry(const RunningApplicationPtr& a, const RunningApplicationPtr& b) {
  if (!a || !b) return !a && !b;
  return *a == *b;
}

// Keeps, in list order, the windows whose owner is the application's processIdentifier; a null
// application gives an empty list.
std::vector<RunningWindow> windowsOf(const std::vector<RunningWindow>& list,
                                     const RunningApplicationPtr& app) {
  std::vector<RunningWindow> own;
  if (!app) return own;
  std::copy_if(list.begin(), list.end(), std::back_inserter(own),
               [&](const RunningWindow& w) { return w.owner == app->app.processIdentifier; });
  return own;
}

void cancel(const WorkItemPtr& item) {
  if (item) item->cancel();
}

}  // namespace

WindowsPanelViewModel::WindowsPanelViewModel(SwitcherModel& model, MainQueue& queue,
                                             const ModifierMonitor& modifiers)
    : activeApp(*this, model.activeApp()),
      windows(*this, model.windows()),
      activeWindow(*this, model.activeWindow()),
      windowsAXUI(*this, model.windowsAXUI()),
      switchOnlyWindows(*this, model.switchOnlyWindows()),
      switchWindowDirection(*this, model.switchWindowDirection()),
      closeWindowsActive(*this, model.closeWindowsActive()),
      windowsOpacity(*this, 0),
      model_(model),
      queue_(queue),
      modifiers_(modifiers),
      activeAppThrottle_(queue, kThrottle, [this](const RunningApplicationPtr& app) {
        // Computed before the assignment, since afterwards the two would always match; a repeat of
        // the same application is stored but neither hides the strip nor restarts the
        // preselection.
        const bool changed = !sameEntry(activeApp(), app);
        activeApp = app;
        if (!changed) return;
        activeAppChanged();
        // One step that selected the application and one of its windows (a hover over its card)
        // reaches the strip window first, application second: taken together, the application's
        // change first, so the strip shows the chosen window instead of hiding behind it.
        if (activeWindow() && app && activeWindow()->owner == app->app.processIdentifier)
          activeWindowChanged(activeWindow());
      }) {
  // The active application goes through the throttle, not straight into activeApp, so changes
  // closer together than kThrottle are folded before activeAppChanged runs.
  cancellables_.push_back(
      model.activeApp.sink([this](const RunningApplicationPtr& app) { activeAppThrottle_.input(app); }));
  cancellables_.push_back(model.windows.sink([this](const auto& list) { windows = list; }));
  cancellables_.push_back(model.activeWindow.sink([this](const std::optional<RunningWindow>& window) {
    // Compared before assigning, so the same window arriving again does not schedule another
    // fade-in.
    const bool changed = activeWindow() != window;
    activeWindow = window;
    if (changed) activeWindowChanged(window);
  }));
  cancellables_.push_back(model.windowsAXUI.sink([this](const auto& map) { windowsAXUI = map; }));
  cancellables_.push_back(model.switchOnlyWindows.sink([this](bool on) { switchOnlyWindows = on; }));
  cancellables_.push_back(
      model.switchWindowDirection.sink([this](HorizontalAlignment d) { switchWindowDirection = d; }));
  cancellables_.push_back(model.closeWindowsActive.sink([this](bool on) { closeWindowsActive = on; }));
  // Each hover notification cancels the pending preselection, so a late automatic choice cannot
  // replace the window the pointer picked.
  cancellables_.push_back(mouseHoveredNotification().connect([this] { cancelPreselection(); }));
}

WindowsPanelViewModel::~WindowsPanelViewModel() {
  // Both pending closures capture this, so they are cancelled before the object goes away.
  cancel(dispatch_);
  cancel(fadeIn_);
}

std::vector<RunningWindow> WindowsPanelViewModel::activeAppWindows() const {
  return windowsOf(windows(), activeApp());
}

WindowsPanelViewModel::Tile WindowsPanelViewModel::leadingTile() const {
  // The leading tile leads back to the applications only with a leading direction, switching not
  // limited to windows, and at least two windows; with one window it is None.
  const bool toApps = switchWindowDirection() == HorizontalAlignment::leading && !switchOnlyWindows() &&
                      activeAppWindows().size() >= 2;
  return toApps ? Tile::ToApplications : Tile::None;
}

WindowsPanelViewModel::Tile WindowsPanelViewModel::trailingTile() const {
  if (switchWindowDirection() == HorizontalAlignment::trailing && !switchOnlyWindows() &&
      activeAppWindows().size() >= 2)
    return Tile::ToApplications;
  // With switchOnlyWindows on, the trailing tile is Close whatever the direction; otherwise None.
  return switchOnlyWindows() ? Tile::Close : Tile::None;
}

WindowsPanelViewModel::Card WindowsPanelViewModel::card(const RunningWindow& window) const {
  // Active matches by windowNumber; disabled when windowsAXUI holds no entry for that number.
  return {activeWindow() && activeWindow()->windowNumber == window.windowNumber,
          !windowsAXUI().contains(window.windowNumber)};
}

apps::StripPlacement WindowsPanelViewModel::placement(const std::map<QUuid, QRectF>& intersects,
                                                      double appsWidth) const {
  std::optional<QRectF> square;
  if (activeApp()) {
    // No square when there is no active application or the map has no entry for its id; placeStrip
    // then gets none, with the strip's last width.
    if (auto it = intersects.find(activeApp()->id); it != intersects.end()) square = it->second;
  }
  return apps::placeStrip(square, windowsWidth, appsWidth);
}

double WindowsPanelViewModel::bubbleScale(const std::optional<Screen>& screen) const {
  // The scale depends on the screen and on how many applications the model lists.
  return apps::cardScale(screen, model_.applications().size());
}

std::optional<int> WindowsPanelViewModel::activeAppIndex() const {
  if (!activeApp()) return std::nullopt;
  const auto& list = model_.applications();
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Matched by lastLaunchDate rather than by pointer, and the first match wins; none when
    // nothing matches.
    if (list[i]->lastLaunchDate == activeApp()->lastLaunchDate) return static_cast<int>(i);
  }
  return std::nullopt;
}

// A card only selects a window of the application the switcher has selected: a card of the previous
// application, still on screen until the strip catches up, selects nothing.
bool WindowsPanelViewModel::ownedByActiveApplication(const RunningWindow& window) const {
  // Reads the model's active application, not the throttled copy, so it follows the switcher even
  // inside the throttle interval.
  return model_.activeApp() && model_.activeApp()->app.processIdentifier == window.owner;
}

void WindowsPanelViewModel::selectWindow(const RunningWindow& window) {
  if (ownedByActiveApplication(window)) model_.setActiveWindow(window);
}

void WindowsPanelViewModel::openWindow(const RunningWindow& window) {
  if (!ownedByActiveApplication(window)) return;
  model_.setActiveWindow(window);
  SwitcherCore::hidePanels(true);
}

void WindowsPanelViewModel::hide() {
  // The pending fade-in is cancelled first, so a queued opacity of 1 cannot land after this 0.
  cancel(fadeIn_);
  windowsOpacity = 0;
}

void WindowsPanelViewModel::activeAppChanged() {
  cancelPreselection();
  hide();
  const RunningApplicationPtr app = activeApp();
  if (!app) return;
  const std::vector<RunningWindow> own = windowsOf(model_.windows(), app);
  // A single window needs no choice, so only applications with two or more windows get a
  // preselection; the windows are read from the model, not from the mirrored list.
  if (own.size() < 2) return;
  const Duration delay = model_.needAdditionalTimeForWindows() ? kLongPreselection : kPreselection;
  dispatch_ = queue_.asyncAfter(
      delay, [this, app, first = own.front(), last = own.back()] { preselectWindow(app, first, last); });
}

// Fires only while the switcher is shown and still for the application it was made for: after a hide
// or another selection, a late choice would land in a selection it does not belong to.
void WindowsPanelViewModel::preselectWindow(const RunningApplicationPtr& application,
                                            const RunningWindow& first, const RunningWindow& last) {
  if (!model_.visible() || !sameEntry(model_.activeApp(), application)) return;
  // Shift held at firing time picks the last window, otherwise the first.
  const bool shift = (modifiers_.currentFlags() & modifier::Shift) != 0;
  model_.setActiveWindow(shift ? last : first);
}

void WindowsPanelViewModel::activeWindowChanged(const std::optional<RunningWindow>& window) {
  if (window) {
    cancelPreselection();
    cancel(fadeIn_);
    // Any earlier fade-in is cancelled just before, so at most one is pending; the opacity is set
    // from the queue, after this call returns.
    fadeIn_ = queue_.asyncAfter(Duration{0}, [this] { windowsOpacity = 1; });
    return;
  }
  // While closing windows is active, losing the active window leaves the strip as it is.
  if (model_.closeWindowsActive()) return;
  hide();
  // Hides again inside activeAppChanged and schedules a new preselection for the same application.
  if (activeApp()) activeAppChanged();
}

void WindowsPanelViewModel::cancelPreselection() {
  // Afterwards isWaiting reports false.
  cancel(dispatch_);
}

}  // namespace hv
