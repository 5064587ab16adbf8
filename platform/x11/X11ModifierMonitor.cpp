#include "platform/x11/X11ModifierMonitor.h"

#include <xcb/xinput.h>

#include <cstdio>

#include "platform/x11/KeyMapping.h"

namespace hv::x11 {

void X11ModifierMonitor::start(std::unique_ptr<X11Connection> connection) {
  x_ = std::move(connection);
  if (!x_) return;
  xcb_connection_t* c = x_->get();
  symbols_ = xcb_key_symbols_alloc(c);
  readModifierKeys();
  // A keyboard mapping change comes to every client, XInput 2 or not.
  x_->deliverEvents([this](const xcb_generic_event_t& event) { onEvent(event); });
  const auto* extension = xcb_get_extension_data(c, &xcb_input_id);
  auto version =
      extension && extension->present
          ? reply(xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr))
          : reply<xcb_input_xi_query_version_reply_t>(nullptr);
  if (!version || version->major_version < 2) {
    std::fputs(
        "halverdine: the X server has no XInput 2, so no modifier key event reaches Halverdine; "
        "while the switcher shows, the held keys are read every 100 ms instead, and a switch ends "
        "up to 0.1 s after its key is let go\n",
        stderr);
    return;
  }
  xinputOpcode_ = extension->major_opcode;
  struct {
    xcb_input_event_mask_t head;
    std::uint32_t mask;
  } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
              XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE};
  xcb_input_xi_select_events(c, x_->root(), 1, &selection.head);
  // Read after the selection: a key that moves later is told by its event. A modifier held since
  // before (a hotkey pressed while the program started) counts as held, so its release ends the switch.
  flags_ = currentFlags();
}

X11ModifierMonitor::~X11ModifierMonitor() {
  if (symbols_) xcb_key_symbols_free(symbols_);
}

void X11ModifierMonitor::readModifierKeys() {
  modifierKeys_ = readModifierMap(x_->get(), symbols_).keys;
}

ModifierFlags X11ModifierMonitor::flagsOf(const std::set<xcb_keycode_t>& held) const {
  ModifierFlags flags = 0;
  for (const xcb_keycode_t keycode : held) {
    if (const auto it = modifierKeys_.find(keycode); it != modifierKeys_.end()) flags |= it->second;
  }
  return flags;
}

ModifierFlags X11ModifierMonitor::currentFlags() const {
  if (!x_) return 0;
  xcb_connection_t* c = x_->get();
  auto keymap = reply(xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr));
  if (!keymap) return 0;
  std::set<xcb_keycode_t> held;
  for (const auto& [keycode, flag] : modifierKeys_) {
    if (keymap->keys[keycode / 8] & (1u << (keycode % 8))) held.insert(keycode);
  }
  held_ = std::move(held);
  return flagsOf(held_);
}

void X11ModifierMonitor::onEvent(const xcb_generic_event_t& event) {
  if ((event.response_type & 0x7F) == XCB_MAPPING_NOTIFY) {
    auto mapping = reinterpret_cast<const xcb_mapping_notify_event_t&>(event);
    xcb_refresh_keyboard_mapping(symbols_, &mapping);
    readModifierKeys();
    return;
  }
  if ((event.response_type & 0x7F) != XCB_GE_GENERIC) return;
  const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
  if (generic.extension != xinputOpcode_) return;
  const bool pressed = generic.event_type == XCB_INPUT_RAW_KEY_PRESS;
  if (!pressed && generic.event_type != XCB_INPUT_RAW_KEY_RELEASE) return;
  const auto& raw = reinterpret_cast<const xcb_input_raw_key_press_event_t&>(event);
  const auto keycode = static_cast<xcb_keycode_t>(raw.detail);
  if (!modifierKeys_.count(keycode)) {
    if (pressed && !(raw.flags & XCB_INPUT_KEY_EVENT_FLAGS_KEY_REPEAT)) {
      sendInOrder([this, keycode, flags = flagsOf(held_), time = raw.time] {
        rawKeyPressed.send(keycode, flags, time);
      });
    }
    return;
  }
  if (pressed) {
    held_.insert(keycode);
  } else {
    held_.erase(keycode);
  }
  sendInOrder([this, flags = flagsOf(held_), time = raw.time] { report(flags, time); });
}

// Both roads (raw events, and key events under our grab) report here, each in its own order; a report
// older than the last one is stale news of a key that has moved again since, and goes nowhere.
void X11ModifierMonitor::report(ModifierFlags flags, xcb_timestamp_t time) {
  if (reportedTime_ != 0 && static_cast<std::int32_t>(time - reportedTime_) < 0) return;
  reportedTime_ = time;
  ++reports_;
  if (flags == flags_) return;
  flags_ = flags;
  // Local or global is decided when it goes out: a hotkey handled meanwhile may have taken the keyboard.
  (local_ ? localFlagsChanged : globalFlagsChanged).send(flags);
}

void X11ModifierMonitor::sendInOrder(std::function<void()> send) {
  if (sequencer_) {
    sequencer_(std::move(send));
  } else {
    send();
  }
}

void X11ModifierMonitor::pollFlags(std::function<void(ModifierFlags)> then) {
  sendInOrder([this, flags = currentFlags(), seen = reports_, then = std::move(then)] {
    if (reports_ == seen) then(flags);
  });
}

void X11ModifierMonitor::noteGrabbedFlags(ModifierFlags flags, xcb_timestamp_t time) {
  report(flags, time);
}

}  // namespace hv::x11
