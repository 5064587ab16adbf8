// The running regular applications, most recently used first, and the desktop's signals about them.
#include <algorithm>
#include <iostream>

#include "model/Models.h"
#include "switcher/SwitcherCore.h"

namespace hv {
namespace {

// An application without a recorded launch or activation counts from this long before the load.
constexpr auto kUnknownLaunchAge = std::chrono::seconds(10);

// stable_sort keeps the incoming order among entries with equal dates.
void sortNewestFirst(std::vector<RunningApplicationPtr>& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const RunningApplicationPtr& a, const RunningApplicationPtr& b) {
                     return a->lastLaunchDate > b->lastLaunchDate;
                   });
}

}  // namespace

std::vector<RunningApplicationInfo> SwitcherCore::regularApplications() {
  std::vector<RunningApplicationInfo> list = platform().workspace.runningApplications();
  // Applications with any activation policy other than Regular are dropped here.
  std::erase_if(list, [](const auto& a) { return a.activationPolicy != ActivationPolicy::Regular; });
  return list;
}

void SwitcherCore::loadApplications() {
  const std::vector<RunningApplicationInfo> applications = regularApplications();
  // The menu bar's owner is stamped with the current date before the entries are built, so it
  // sorts first and becomes the selection below.
  if (auto owner = platform().workspace.menuBarOwningApplication()) {
    shared().dates[owner->processIdentifier] = platform().mainQueue.currentDate();
  }
  // Dock items are read only while badges can show; with an empty list every entry's badge stays
  // empty.
  const std::vector<DockItem> dock = canShowApplicationBadges() ? dockItems() : std::vector<DockItem>{};
  std::vector<RunningApplicationPtr> list = makeRunningApplications(applications, dock);
  sortNewestFirst(list);
  SwitcherModel& m = model();
  m.applications = list;
  // With no application running nothing is selected.
  m.activeApp = list.empty() ? nullptr : list.front();
}

// After a full reload the selection moves to the menu bar's owner when it is listed; otherwise it
// stays on the newest entry that loadApplications chose.
void SwitcherCore::reloadApplications() {
  loadApplications();
  auto owner = platform().workspace.menuBarOwningApplication();
  if (!owner) return;
  for (const RunningApplicationPtr& entry : model().applications()) {
    if (entry->app.processIdentifier == owner->processIdentifier) {
      model().setActiveApplication(entry);
      return;
    }
  }
}

std::vector<RunningApplicationPtr> SwitcherCore::makeRunningApplications(
    const std::vector<RunningApplicationInfo>& applications, const std::vector<DockItem>& dock) {
  std::vector<RunningApplicationPtr> list;
  list.reserve(applications.size());
  for (const auto& application : applications) list.push_back(makeRunningApplication(application, dock));
  return list;
}

RunningApplicationPtr SwitcherCore::makeRunningApplication(const RunningApplicationInfo& application,
                                                           const std::vector<DockItem>& dock) {
  // The date comes first from a stamp recorded by this process, then from the platform's launch
  // date, and otherwise is now minus 10 seconds, so an application with neither sorts behind one
  // activated just now.
  Date date = platform().mainQueue.currentDate() - kUnknownLaunchAge;
  const auto& dates = shared().dates;
  if (auto recorded = dates.find(application.processIdentifier); recorded != dates.end()) {
    date = recorded->second;
  } else if (application.launchDate) {
    date = *application.launchDate;
  }
  std::optional<std::string> badge;
  if (application.bundleIdentifier) {
    if (auto url = platform().workspace.urlForApplication(*application.bundleIdentifier)) {
      // The badge is the status label of the dock item whose URL equals the application's; without
      // a bundle identifier, a resolved URL or a matching item it stays none.
      auto item = std::find_if(dock.begin(), dock.end(), [&](const DockItem& d) { return d.url == url; });
      if (item != dock.end()) badge = item->statusLabel;
    }
  }
  return newRunningApplication(application, date, std::move(badge));
}

RunningApplicationPtr SwitcherCore::newRunningApplication(const RunningApplicationInfo& application,
                                                          Date date, std::optional<std::string> badge) {
  auto entry = std::make_shared<RunningApplication>();
  entry->app = application;
  entry->lastLaunchDate = date;
  entry->badge = std::move(badge);
  // Without window switching no observer is made; with it, every change the observer reports
  // reloads the whole accessibility window map.
  if (!canSwitchWindows()) return entry;
  entry->observer = platform().accessibility.observe(application.processIdentifier,
                                                     [] { reloadWindowsAXUI(std::nullopt); });
  // A failed observer is only reported; the entry is still listed, and its windows are not
  // watched.
  if (!entry->observer) {
    std::cerr << "halverdine: cannot watch the windows of " << application.localizedName << " (process "
              << application.processIdentifier << ")\n";
  }
  return entry;
}

// Matched by process id, since operator== on RunningApplication compares only the last launch
// date.
std::optional<std::size_t> SwitcherCore::indexOfApplication(const std::vector<RunningApplicationPtr>& list,
                                                            const RunningApplication& entry) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i]->app.processIdentifier == entry.app.processIdentifier) return i;
  }
  return std::nullopt;
}

void SwitcherCore::reorderApplications(Date date, Pid process) {
  std::vector<RunningApplicationPtr> list = model().applications();
  auto found = std::find_if(list.begin(), list.end(),
                            [process](const auto& entry) { return entry->app.processIdentifier == process; });
  if (found == list.end()) return;
  // The moved application gets a new entry, with a new id and observer, the new date and its old
  // badge. The list is copied and assigned back in one step, and an unlisted process changes
  // nothing.
  RunningApplicationPtr moved = newRunningApplication((*found)->app, date, (*found)->badge);
  list.erase(found);
  list.push_back(std::move(moved));
  sortNewestFirst(list);
  model().applications = list;
}

std::vector<DockItem> SwitcherCore::dockItems() {
  auto items = platform().accessibility.dockItems();
  // Any result that is not a list of dock items yields an empty list.
  if (auto* list = std::get_if<std::vector<DockItem>>(&items)) return std::move(*list);
  return {};
}

// Both checks also read the stored setting, so a feature that is turned off reports false even
// when the desktop allows it.
bool SwitcherCore::canShowApplicationBadges() {
  return platform().accessibility.isProcessTrusted(false) &&
         Models::shared().applicationStateModel.showApplicationBages();
}

bool SwitcherCore::canSwitchWindows() {
  Accessibility& accessibility = platform().accessibility;
  return accessibility.screenCaptureAllowed() && accessibility.isProcessTrusted(false) &&
         Models::shared().applicationStateModel.enableWindowSwitch();
}

void SwitcherCore::onApplicationTerminated() {
  // Deferred to the main queue, so the list is rebuilt from the workspace as it stands when the
  // block runs.
  platform().mainQueue.async([] {
    refreshWindowList();
    reloadApplications();
    // A process id is reused once its process has ended: the next process under it starts afresh.
    std::erase_if(shared().dates, [running = platform().workspace.runningApplications()](const auto& entry) {
      return std::none_of(running.begin(), running.end(), [&](const RunningApplicationInfo& a) {
        return a.processIdentifier == entry.first;
      });
    });
    // The ended application's windows leave the accessibility map.
    reloadWindowsAXUI(std::nullopt);
  });
}

void SwitcherCore::onApplicationLaunched(const std::optional<RunningApplicationInfo>& application) {
  if (!application) return;
  // The date stamp and the list reload are deferred, while the window map reloads at once for the
  // launched application.
  platform().mainQueue.async([process = application->processIdentifier] {
    shared().dates[process] = platform().mainQueue.currentDate();
    loadApplications();
  });
  reloadWindowsAXUI(application);
}

void SwitcherCore::onApplicationActivated(const std::optional<RunningApplicationInfo>& application) {
  if (!application) return;
  // The date stamp and the move are deferred to the main queue; a process that is not in the list
  // is only stamped.
  platform().mainQueue.async([process = application->processIdentifier] {
    const Date now = platform().mainQueue.currentDate();
    shared().dates[process] = now;
    reorderApplications(now, process);
  });
}

void SwitcherCore::onActiveSpaceChanged() {
  // A space change closes the switcher without acting on the selection, then reloads the whole
  // window map.
  hidePanels(false);
  reloadWindowsAXUI(std::nullopt);
}

}  // namespace hv
