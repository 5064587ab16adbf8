#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QAbstractNativeEventFilter>
#include <QTimer>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/Keyboard.h"
#include "platform/x11/AutoRepeatFilter.h"
#include "platform/x11/KeyMapping.h"

namespace hv::x11 {

// Global hotkeys as passive key grabs on the root window, on Qt's own X connection (its events reach us
// through a native event filter before Qt sees them). Each shortcut is grabbed with every combination of
// CapsLock and NumLock, which would otherwise make it miss. A grab that another program holds is refused
// by the server; that is reported on standard error and grab() returns false.
//
// While a switcher panel is shown the whole keyboard can be taken with grabKeyboard(): the registered
// hotkeys keep arriving through keyEvent, and every other key-down (arrows, Escape, letters) goes out
// through keyboardKeyDown as a virtual key code with the modifiers held, X's auto-repeat included.
// ungrabKeyboard() gives the keyboard back. keyboardGrabChanged tells the modifier monitor that the
// modifier changes are now the panel's own. While the keyboard is ours, every key event that reaches us
// tells the modifiers held through grabbedFlags (from its state field), modifier keys included: a
// release that the grab swallows still ends the switch.
//
// The hotkeys can be taken before anything registers them (the shortcuts given to the constructor): a
// press from then on waits in our queue instead of reaching the application in front, while the program
// builds the rest of itself. grab() of the same key takes it over; releaseUnclaimed() lets go of the
// rest. A key another program holds is reported when it is registered, not here.
//
// A hotkey that another program takes first (a window manager that binds the Super key alone holds
// the keyboard from the press of Super on, so Super+Tab never reaches anyone's passive grab) is seen
// in the raw key events but never here: checkDelivered() compares the two and says so, once per hotkey.
class X11KeyGrabber : public KeyGrabber, public QAbstractNativeEventFilter {
 public:
  explicit X11KeyGrabber(const std::vector<Shortcut>& holdAtOnce = {});
  ~X11KeyGrabber() override;

  bool grab(int id, const Shortcut& shortcut) override;
  void ungrab(int id) override;
  // Lets go of the keys held since construction that no grab() took over.
  void releaseUnclaimed();

  bool grabKeyboard();
  void ungrabKeyboard();
  bool keyboardGrabbed() const { return keyboardGrabbed_; }
  // The server time of the last key event that reached us (none before the first).
  xcb_timestamp_t lastEventTime() const { return lastTime_; }

  // Runs `then` once every event the server sent on Qt's connection before now has passed through here.
  // Key events read on another connection (the modifier monitor's) wait for this, so that they never
  // overtake an earlier hotkey press that is still on its way. At once without a connection.
  void afterQueuedEvents(std::function<void()> then);

  // A raw key press (from the modifier monitor, after the events queued before it here): when it makes
  // a grabbed hotkey and no press of that key at that time reached us, reports the hotkey as taken.
  void checkDelivered(xcb_keycode_t keycode, ModifierFlags held, xcb_timestamp_t time);

  Signal<int, ModifierFlags> keyboardKeyDown;
  Signal<bool> keyboardGrabChanged;
  Signal<ModifierFlags, xcb_timestamp_t> grabbedFlags;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  struct Grab {
    Shortcut shortcut;
    std::vector<xcb_keycode_t> keycodes;
    std::uint16_t modifiers = 0;
  };
  std::vector<xcb_keycode_t> keycodesOf(const Shortcut& shortcut) const;
  Grab grabOf(const Shortcut& shortcut) const;
  // Sends the grabs with every lock combination; the server's answers come through the cookies.
  std::vector<xcb_void_cookie_t> sendGrabs(const Grab& grab);
  // Sends the grabs and waits for the answers; true when the server took all of them.
  bool grabKeys(const Grab& grab);
  bool heldByAnId(const Grab& grab, std::optional<int> exceptId = std::nullopt) const;
  // Releases the keys unless another id holds the same ones.
  void ungrabKeys(const Grab& grab, int exceptId);
  void releaseKeys(const Grab& grab);
  // The modifier masks and keys, read again when the layout changes.
  void readModifiers();
  void regrabAll();
  bool onKey(bool pressed, const xcb_key_press_event_t& event);
  const int* hotkeyFor(xcb_keycode_t keycode, std::uint16_t state) const;

  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = XCB_NONE;
  xcb_key_symbols_t* symbols_ = nullptr;
  ModifierMasks masks_;
  ModifierKeys modifierKeys_;
  std::map<int, Grab> grabs_;
  // Held since construction, with the server's answers (never waited for: a refusal is told by grab()).
  std::vector<Grab> early_;
  std::vector<xcb_void_cookie_t> earlyAnswers_;
  std::map<xcb_keycode_t, int> pressed_;  // hotkey keycodes down, and the id they stand for
  int pressingId_ = 0;                    // the id of the press being filtered
  AutoRepeatFilter repeats_;
  QTimer flushTimer_;
  xcb_timestamp_t lastTime_ = XCB_CURRENT_TIME;
  std::pair<xcb_keycode_t, xcb_timestamp_t> lastHotkeyPress_{0, XCB_CURRENT_TIME};
  std::set<int> reportedTaken_;
  // Key codes that the keyboard layout lacks, told once each until the layout changes.
  std::set<int> missingKeysReported_;
  bool keyboardGrabbed_ = false;
  // A window of ours whose empty property changes mark a point in the stream of Qt's connection.
  xcb_window_t syncWindow_ = XCB_NONE;
  xcb_atom_t syncAtom_ = XCB_NONE;
  std::deque<std::function<void()>> afterSync_;
};

}  // namespace hv::x11
