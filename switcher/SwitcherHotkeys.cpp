// The keyboard side of the switcher: seven global hotkeys, the monitors that end a switch when the held
// modifier is released, and the engine's own auto-repeat of a held hotkey.
#include <array>
#include <cassert>
#include <cstdio>

#include "model/Models.h"
#include "switcher/SwitcherCore.h"

namespace hv {
namespace {

struct HotkeyBinding {
  const char* name;
  Shortcut defaultShortcut;
  void (*onKeyDown)();
};

constexpr int kCommandShift = carbon::Command | carbon::Shift;

// In the order they are registered.
const std::array<HotkeyBinding, 7> kHotkeys{{
    {SwitcherCore::kShowNextApplication,
     {keycode::Tab, carbon::Command},
     &SwitcherCore::onShowSearchPanelNextApplication},
    {SwitcherCore::kShowPreviousApplication,
     {keycode::Tab, kCommandShift},
     &SwitcherCore::onShowSearchPanelPrevApplication},
    {SwitcherCore::kNextBookmark, {keycode::Grave, carbon::Command}, &SwitcherCore::onNextBookmark},
    {SwitcherCore::kNextBookmarkSectionSign,
     {keycode::Section, carbon::Command},
     &SwitcherCore::onNextBookmarkSectionSign},
    {SwitcherCore::kPreviousBookmark, {keycode::Grave, kCommandShift}, &SwitcherCore::onPrevBookmark},
    {SwitcherCore::kPreviousBookmarkSectionSign,
     {keycode::Section, kCommandShift},
     &SwitcherCore::onPrevBookmarkSectionSign},
    {SwitcherCore::kNextWindow, {keycode::Tab, carbon::Option}, &SwitcherCore::onNextWindow},
}};

// The launcher's own overlay is on screen while it has two windows up or one above the main display.
constexpr const char* kDockOwner = "Dock";
constexpr int kDockOverlayWindows = 2;
constexpr double kDockOverlayTop = -1.0;

}  // namespace

std::optional<Shortcut> SwitcherCore::hotkeyShortcut(const std::string& name) {
  if (auto inUse = hotkeys().shortcut(name)) return hotkeys().isGrabbed(name) ? inUse : std::nullopt;
  for (const HotkeyBinding& hotkey : kHotkeys) {
    if (name == hotkey.name) return hotkey.defaultShortcut;
  }
  return std::nullopt;
}

std::vector<Shortcut> SwitcherCore::hotkeyShortcuts(const UserDefaults& defaults) {
  std::vector<Shortcut> shortcuts;
  for (const HotkeyBinding& hotkey : kHotkeys)
    shortcuts.push_back(HotkeyCenter::shortcutFor(defaults, {hotkey.name, hotkey.defaultShortcut}));
  return shortcuts;
}

void SwitcherCore::registerHotkeys() {
  HotkeyCenter& center = hotkeys();
  for (const HotkeyBinding& hotkey : kHotkeys) {
    center.onKeyUp({hotkey.name, hotkey.defaultShortcut}, [] { stopHotkeyRepeat(); });
  }
  for (const HotkeyBinding& hotkey : kHotkeys) {
    center.onKeyDown({hotkey.name, hotkey.defaultShortcut}, hotkey.onKeyDown);
  }
  ModifierMonitor& modifiers = platform().modifiers;
  Cancellables& observers = shared().observers_;
  observers.push_back(modifiers.globalFlagsChanged.connect([](ModifierFlags f) { handleFlagsChanged(f); }));
  observers.push_back(modifiers.localFlagsChanged.connect([](ModifierFlags f) { handleFlagsChanged(f); }));
  center.disable(kNextBookmark);
}

void SwitcherCore::onShowSearchPanelNextApplication() {
  onHotkeyDown(kShowNextApplication, advanceNext);
}

void SwitcherCore::onShowSearchPanelPrevApplication() {
  onHotkeyDown(kShowPreviousApplication, advancePrevious);
}

void SwitcherCore::onNextBookmark() {
  onHotkeyDown(kNextBookmark, [] { nextBookmark(true); });
}

void SwitcherCore::onPrevBookmark() {
  onHotkeyDown(kPreviousBookmark, [] { previousBookmark(true); });
}

void SwitcherCore::onNextBookmarkSectionSign() {
  onHotkeyDown(kNextBookmarkSectionSign, [] { nextBookmark(true); });
}

void SwitcherCore::onPrevBookmarkSectionSign() {
  onHotkeyDown(kPreviousBookmarkSectionSign, [] { previousBookmark(true); });
}

void SwitcherCore::onNextWindow() {
  onHotkeyDown(kNextWindow, advanceWindowOfActiveApplication);
}

// On the first press of a showing the windows are listed and the applications reloaded before the panels
// are scheduled; the move then runs at once, before any panel is on screen.
void SwitcherCore::onHotkeyDown(const char* name, const std::function<void()>& move) {
  if (!shared().activate) return;
  const TimePoint pressedAt = platform().mainQueue.now();
  if (dockOverlayShown()) {
    // The switcher stays out of the way, completely: no panel left on screen, no repeat, no live
    // bookmark hotkey.
    if (model().visible()) hidePanels(false);
    return;
  }
  if (model().visible()) {
    move();
    return;
  }
  shared().showingPressedAt_ = pressedAt;
  shared().switchModifier_ = switchModifierOf(hotkeys().shortcut(name).value_or(Shortcut{}));
  refreshWindowListOnceShown();
  // From what the desktop knows now, so that a window opened just before the press can be activated at
  // its release.
  loadWindowsAXUI(std::nullopt);
  reloadApplicationsAndShow(move);
  // The first move may have ended the switch already (Option-Tab with one window).
  if (model().visible()) startModifierPoll();
}

ModifierFlags SwitcherCore::switchModifierOf(const Shortcut& shortcut) {
  for (const auto& [bit, flag] : {std::pair{carbon::Command, modifier::Command},
                                  {carbon::Option, modifier::Option},
                                  {carbon::Control, modifier::Control},
                                  {carbon::Shift, modifier::Shift}}) {
    if (shortcut.carbonModifiers & bit) return flag;
  }
  return 0;
}

// The release of the modifier is an event that can go missing: another program's grab swallows it, a
// server without XInput 2 never sends it, a layout puts the key where no event names it. The key state
// cannot go missing, so it is read once the keyboard is ours (the next turn of the main queue, after the
// grab that showing the switcher makes) and then every kModifierPoll while the switch is open.
void SwitcherCore::startModifierPoll() {
  SwitcherCore& core = shared();
  MainQueue& queue = platform().mainQueue;
  cancelAll({core.modifierPoll_});
  queue.async([] { checkSwitchModifier(); });
  core.modifierPoll_ = queue.scheduleRepeating(kModifierPoll, [] { checkSwitchModifier(); });
}

void SwitcherCore::checkSwitchModifier() {
  if (!model().visible() || shared().switchModifier_ == 0) return;
  platform().modifiers.pollFlags([](ModifierFlags flags) {
    // The answer may come after the switch has ended, or after another has begun.
    const ModifierFlags held = shared().switchModifier_;
    if (model().visible() && held != 0 && !(flags & held)) handleFlagsChanged(flags);
  });
}

bool SwitcherCore::dockOverlayShown() {
  int count = 0;
  bool flag = false;
  const auto list = platform().windowServer.windowList(true);
  for (const WindowInfo& window : list.value_or(std::vector<WindowInfo>{}))
    isDockOverlayWindow(window, count, flag);
  return count >= kDockOverlayWindows || flag;
}

void SwitcherCore::isDockOverlayWindow(const WindowInfo& window, int& count, bool& flag) {
  if (window.ownerName != kDockOwner) return;
  ++count;
  if (window.bounds && window.bounds->top() < kDockOverlayTop) flag = true;
}

void SwitcherCore::advanceNext() {
  if (model().activeWindow()) {
    nextWindow(true, false);
  } else {
    nextApplication(true);
  }
}

void SwitcherCore::advancePrevious() {
  if (model().activeWindow()) {
    previousWindow(true);
  } else {
    previousApplication(true);
  }
}

void SwitcherCore::advanceWindowOfActiveApplication() {
  const RunningApplicationPtr active = model().activeApp();
  if (!active) {
    hidePanels(false);
    return;
  }
  const auto& list = model().windows();
  const auto owned = std::count_if(list.begin(), list.end(), [&](const RunningWindow& w) {
    return w.owner == active->app.processIdentifier;
  });
  if (owned > 1) {
    nextWindow(true, true);
  } else {
    hidePanels(false);
  }
}

// Any change of the modifiers that leaves Command up ends a visible switch, with activation, unless the
// panel is editing its column counts.
void SwitcherCore::handleFlagsChanged(ModifierFlags flags) {
  if (flags & modifier::Command) return;
  SwitcherModel& m = model();
  if (!m.visible()) return;
  if (m.switchOnlyWindows()) m.switchOnlyWindows = false;
  stopHotkeyRepeat();
  if (m.mode() == SwitcherMode::Default) hidePanels(true);
}

bool SwitcherCore::leaveColumnEditing(int keyCode) {
  if (keyCode != keycode::Escape || !model().visible() ||
      model().mode() != SwitcherMode::EditHorizontalQuantity)
    return false;
  hidePanels(false);
  return true;
}

void SwitcherCore::startHotkeyRepeat(std::function<void()> action) {
  SwitcherCore& core = shared();
  if (core.hotkeyRepeatTimer || core.hotkeyRepeatWork) return;
  core.hotkeyRepeatWork = platform().mainQueue.asyncAfter(
      kRepeatDelay, [action = std::move(action)] { scheduleHotkeyRepeatTimer(action); });
}

void SwitcherCore::scheduleHotkeyRepeatTimer(std::function<void()> action) {
  shared().hotkeyRepeatTimer = platform().mainQueue.scheduleRepeating(kRepeatInterval, std::move(action));
}

void SwitcherCore::stopHotkeyRepeat() {
  SwitcherCore& core = shared();
  cancelAll({core.hotkeyRepeatTimer, core.hotkeyRepeatWork});
  core.hotkeyRepeatTimer.reset();
  core.hotkeyRepeatWork.reset();
}

}  // namespace hv
