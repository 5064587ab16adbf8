#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "platform/Keyboard.h"
#include "platform/x11/KeyMapping.h"
#include "platform/x11/X11Connection.h"

namespace hv::x11 {

// Modifier changes from XInput2 raw key events on the root window, followed from start(): the program
// starts it once its hotkeys are held, before its event loop runs. They come on a connection of their
// own: the server sends no raw events to the client that holds a key grab, and the key grabs live on
// Qt's connection. Raw events reach us whichever program has the keyboard, so they are reported as
// global changes, except while our switcher has taken the whole keyboard (setKeyboardGrabbed): then the
// keys are the panel's and the changes go out as local ones. Only real changes are sent: a repeated
// release (some tools send two) changes nothing.
//
// The modifier keys are the keycodes of the server's modifier map (KeyMapping's ModifierKeys), so any
// key that sets Mod4 is Command whatever its keysym. Without XInput 2 no change is ever sent: the
// engine's key-state poll (currentFlags) is then the only way a release is seen.
//
// Raw presses of other keys go out through rawKeyPressed with the modifiers held, so that a hotkey that
// another program takes before us can be told apart from one never pressed.
class X11ModifierMonitor : public ModifierMonitor {
 public:
  // Until start(), and with a null connection (no display), nothing is reported and no modifier is held.
  X11ModifierMonitor() = default;
  ~X11ModifierMonitor() override;
  X11ModifierMonitor(const X11ModifierMonitor&) = delete;
  X11ModifierMonitor& operator=(const X11ModifierMonitor&) = delete;

  // Follows the keyboard on `connection`, from the modifiers held now (read from the server, never
  // assumed up). Called once.
  void start(std::unique_ptr<X11Connection> connection);

  // Asks the server which keys are down now, so a missed release never leaves a modifier "held".
  ModifierFlags currentFlags() const override;
  // The key state read now may be ahead of key events still waiting on Qt's connection (a quick
  // "Super+grave, release Super" reads as released before the grave press is handled): the answer
  // waits behind them, and is dropped when one of them reported the modifiers meanwhile.
  void pollFlags(std::function<void(ModifierFlags)> then) override;
  void setKeyboardGrabbed(bool grabbed) { local_ = grabbed; }
  // The modifiers as a key event that reached our keyboard grab gives them, at the event's time; sent as
  // a change when they differ from the last ones sent.
  void noteGrabbedFlags(ModifierFlags flags, xcb_timestamp_t time);
  // Where each change waits before it goes out: behind the key events sent before it on Qt's connection
  // (X11KeyGrabber::afterQueuedEvents), which Qt may hand over later than this connection's. Without
  // it, a quick Super+Tab whose release is read first would leave the switcher shown. Unset: at once.
  void setSequencer(std::function<void(std::function<void()>)> sequencer) {
    sequencer_ = std::move(sequencer);
  }

  X11Connection* connection() const { return x_.get(); }

  // (keycode, modifiers held, server time) of a key that is not a modifier, not a repeat.
  Signal<xcb_keycode_t, ModifierFlags, xcb_timestamp_t> rawKeyPressed;

 private:
  void onEvent(const xcb_generic_event_t& event);
  void readModifierKeys();
  void sendInOrder(std::function<void()> send);
  void report(ModifierFlags flags, xcb_timestamp_t time);
  ModifierFlags flagsOf(const std::set<xcb_keycode_t>& held) const;

  std::unique_ptr<X11Connection> x_;
  xcb_key_symbols_t* symbols_ = nullptr;
  std::uint8_t xinputOpcode_ = 0;
  ModifierKeys modifierKeys_;
  mutable std::set<xcb_keycode_t> held_;
  ModifierFlags flags_ = 0;  // the last sent
  xcb_timestamp_t reportedTime_ = 0;
  std::uint64_t reports_ = 0;  // fresh reports, changed or not
  bool local_ = false;
  std::function<void(std::function<void()>)> sequencer_;
};

}  // namespace hv::x11
