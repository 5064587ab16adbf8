#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "platform/Keyboard.h"
#include "platform/x11/X11Connection.h"

namespace hv::x11 {

// Modifier changes from XInput2 raw key events on the root window. They come on a connection of their
// own: the server sends no raw events to the client that holds a key grab, and the key grabs live on
// Qt's connection. Raw events reach us whichever program has the keyboard, so they are reported as
// global changes, except while our switcher has taken the whole keyboard (setKeyboardGrabbed): then the
// keys are the panel's and the changes go out as local ones. Only real changes are sent: a repeated
// release (some tools send two) changes nothing.
class X11ModifierMonitor : public ModifierMonitor {
 public:
  // Null connection: no display; the monitor then reports nothing and no modifier is ever held.
  explicit X11ModifierMonitor(std::unique_ptr<X11Connection> connection);
  ~X11ModifierMonitor() override;

  // Asks the server which keys are down now, so a missed release never leaves a modifier "held".
  ModifierFlags currentFlags() const override;
  void setKeyboardGrabbed(bool grabbed) { local_ = grabbed; }
  // Where each change waits before it goes out: behind the key events sent before it on Qt's connection
  // (X11KeyGrabber::afterQueuedEvents), which Qt may hand over later than this connection's. Without
  // it, a quick Super+Tab whose release is read first would leave the switcher shown. Unset: at once.
  void setSequencer(std::function<void(std::function<void()>)> sequencer) {
    sequencer_ = std::move(sequencer);
  }

  X11Connection* connection() const { return x_.get(); }

 private:
  void onEvent(const xcb_generic_event_t& event);
  void readModifierKeys();
  ModifierFlags flagsOf(const std::set<xcb_keycode_t>& held) const;

  std::unique_ptr<X11Connection> x_;
  xcb_key_symbols_t* symbols_ = nullptr;
  std::uint8_t xinputOpcode_ = 0;
  std::map<xcb_keycode_t, ModifierFlags> modifierKeys_;
  mutable std::set<xcb_keycode_t> held_;
  mutable ModifierFlags flags_ = 0;
  bool local_ = false;
  std::function<void(std::function<void()>)> sequencer_;
};

}  // namespace hv::x11
