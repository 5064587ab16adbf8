// Stepping the selection through the applications row, the selected application's windows strip and the
// bookmark grid. Only the selection fields of the model change here.
#include <algorithm>
#include <set>

#include "model/Models.h"
#include "switcher/SwitcherCore.h"

namespace hv {
namespace {

SwitcherModel& model() {
  return Models::shared().switcherModel;
}

// The next (or previous) index of a list that wraps around; from nowhere, the first (or last).
std::size_t step(std::optional<std::size_t> current, std::size_t count, bool forward) {
  if (!current) return forward ? 0 : count - 1;
  return forward ? (*current + 1) % count : (*current + count - 1) % count;
}

bool shiftHeld() {
  return Platform::current().modifiers.currentFlags() & modifier::Shift;
}

// Repeat actions: each tick takes its direction from the live Shift key.
void repeatApplications() {
  shiftHeld() ? SwitcherCore::previousApplication(true) : SwitcherCore::nextApplication(true);
}
void repeatBookmarks() {
  shiftHeld() ? SwitcherCore::previousBookmark(true) : SwitcherCore::nextBookmark(true);
}
void repeatPreviousWindow() {
  shiftHeld() ? SwitcherCore::previousWindow(true) : SwitcherCore::nextWindow(true, false);
}
std::function<void()> repeatWindows(bool onlyWindows) {
  return [onlyWindows] {
    shiftHeld() ? SwitcherCore::previousWindow(true) : SwitcherCore::nextWindow(true, onlyWindows);
  };
}

// The windows of the selected application, in the order of the window list.
std::vector<RunningWindow> windowsOfActiveApplication() {
  std::vector<RunningWindow> owned;
  const RunningApplicationPtr active = model().activeApp();
  if (!active) return owned;
  for (const RunningWindow& w : model().windows()) {
    if (w.owner == active->app.processIdentifier) owned.push_back(w);
  }
  return owned;
}

// By window number: a window keeps its place when the list is replaced by one with new previews.
std::optional<std::size_t> indexOfWindow(const std::vector<RunningWindow>& list, WindowNumber number) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].windowNumber == number) return i;
  }
  return std::nullopt;
}

// By uid, the bookmark's lasting identity.
std::optional<std::size_t> indexOfActiveBookmark() {
  const BookmarkPtr active = model().activeBookmark();
  if (!active) return std::nullopt;
  const auto& list = model().bookmarks();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i]->uid == active->uid) return i;
  }
  return std::nullopt;
}

void stepApplication(bool forward, bool repeat) {
  const auto list = model().applications();
  if (list.empty()) return;
  const RunningApplicationPtr active = model().activeApp();
  const auto index = active ? SwitcherCore::indexOfApplication(list, *active) : std::nullopt;
  model().setActiveApplication(list[step(index, list.size(), forward)]);
  if (repeat) SwitcherCore::startHotkeyRepeat(repeatApplications);
}

void stepBookmark(bool forward, bool repeat) {
  const auto list = model().bookmarks();
  if (list.empty()) return;
  model().setActiveBookmark(list[step(indexOfActiveBookmark(), list.size(), forward)],
                            SetBookmarkType::Keyboard);
  if (repeat) SwitcherCore::startHotkeyRepeat(repeatBookmarks);
}

void selectFirstWindowLeavingCloseTile(const std::vector<RunningWindow>& windows) {
  model().closeWindowsActive = false;
  model().setActiveWindow(windows.front());
}

}  // namespace

void SwitcherCore::nextApplication(bool repeat) {
  stepApplication(true, repeat);
}

void SwitcherCore::previousApplication(bool repeat) {
  stepApplication(false, repeat);
}

void SwitcherCore::nextBookmark(bool repeat) {
  stepBookmark(true, repeat);
}

void SwitcherCore::previousBookmark(bool repeat) {
  stepBookmark(false, repeat);
}

// With only-windows the strip cycles W0 ... the last window, the close tile, W0 again; without it,
// stepping past the last window moves on to the next application.
void SwitcherCore::nextWindow(bool repeat, bool onlyWindows) {
  SwitcherModel& m = model();
  if (!m.activeApp()) return;
  m.switchOnlyWindows = onlyWindows;
  const std::vector<RunningWindow> windows = windowsOfActiveApplication();
  if (m.switchWindowDirection() != HorizontalAlignment::trailing)
    m.switchWindowDirection = HorizontalAlignment::trailing;
  if (windows.empty()) {
    if (!onlyWindows) nextApplication(repeat);
  } else {
    const WindowNumber current =
        m.activeWindow() ? m.activeWindow()->windowNumber : windows.front().windowNumber;
    const auto i = indexOfWindow(windows, current);
    if (i && *i + 1 < windows.size()) {
      if (m.closeWindowsActive()) {
        selectFirstWindowLeavingCloseTile(windows);
      } else {
        m.setActiveWindow(windows[*i + 1]);
      }
    } else if (!onlyWindows) {
      nextApplication(repeat);
    } else if (m.closeWindowsActive()) {
      selectFirstWindowLeavingCloseTile(windows);
    } else {
      m.closeWindowsActive = true;
      m.activeWindow = std::nullopt;
    }
  }
  if (repeat) startHotkeyRepeat(repeatWindows(onlyWindows));
}

void SwitcherCore::previousWindow(bool repeat) {
  SwitcherModel& m = model();
  if (!m.activeApp()) return;
  const std::vector<RunningWindow> windows = windowsOfActiveApplication();
  if (m.switchWindowDirection() != HorizontalAlignment::leading)
    m.switchWindowDirection = HorizontalAlignment::leading;
  const auto i = m.activeWindow() ? indexOfWindow(windows, m.activeWindow()->windowNumber) : std::nullopt;
  if (i && *i > 0) {
    m.setActiveWindow(windows[*i - 1]);
  } else {
    previousApplication(repeat);
  }
  if (repeat) startHotkeyRepeat(repeatPreviousWindow);
}

void SwitcherCore::moveLeft() {
  SwitcherModel& m = model();
  if (m.activeWindow()) {
    previousWindow(false);
  } else if (m.activeApp()) {
    previousApplication(false);
  } else if (m.activeBookmark()) {
    previousBookmark(false);
  }
}

void SwitcherCore::moveRight() {
  SwitcherModel& m = model();
  if (m.activeWindow()) {
    nextWindow(false, false);
  } else if (m.activeApp()) {
    nextApplication(false);
  } else if (m.activeBookmark()) {
    nextBookmark(false);
  }
}

// Down: from the windows strip to the applications row, from the applications row into the grid, and
// one grid row down (only while every screen shows the same number of columns).
void SwitcherCore::moveDown(const Screen& screen) {
  SwitcherModel& m = model();
  if (m.activeWindow()) {
    // The flag first: the strip schedules its next preselection as soon as the window goes.
    m.needAdditionalTimeForWindows = true;
    m.activeWindow = std::nullopt;
    return;
  }
  const auto& bookmarks = m.bookmarks();
  if (const auto i = indexOfActiveBookmark()) {
    if (!hasUniformBookmarkColumns()) return;
    const std::size_t below =
        std::min(*i + static_cast<std::size_t>(bookmarkColumns(screen)), bookmarks.size() - 1);
    m.setActiveBookmark(bookmarks[below], SetBookmarkType::Keyboard);
    return;
  }
  if (!bookmarks.empty() && m.activeApp()) m.setActiveBookmark(bookmarks.front(), SetBookmarkType::Keyboard);
}

// Up: from the applications row to the first window, one grid row up, and from the first grid row to
// the first application.
void SwitcherCore::moveUp(const Screen& screen) {
  SwitcherModel& m = model();
  if (m.activeApp()) {
    const std::vector<RunningWindow> windows = windowsOfActiveApplication();
    if (!windows.empty()) {
      m.setActiveWindow(windows.front());
      return;
    }
  }
  const auto i = indexOfActiveBookmark();
  if (!i) return;
  const auto columns = static_cast<std::size_t>(bookmarkColumns(screen));
  if (*i < columns) {
    if (!m.applications().empty()) m.setActiveApplication(m.applications().front());
    return;
  }
  if (hasUniformBookmarkColumns())
    m.setActiveBookmark(m.bookmarks()[*i - columns], SetBookmarkType::Keyboard);
}

int SwitcherCore::bookmarkColumns(const Screen& screen) {
  const auto& shown = model().shownBookmarkColumns;
  if (const auto it = shown.find(screen.id); it != shown.end()) return it->second;
  return model().bookmarkColumns(screen.displayNumber, screen.frame.width());
}

bool SwitcherCore::hasUniformBookmarkColumns() {
  std::set<int> counts;
  for (const Screen& screen : platform().screens.screens()) counts.insert(bookmarkColumns(screen));
  return counts.size() == 1;
}

}  // namespace hv
