#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/KeyNames.h"
#include "platform/Keyboard.h"
#include "platform/ModifierFlags.h"

namespace hv::x11 {

// The X modifier bits that stand for each modifier on this server (read from its modifier map).
struct ModifierMasks {
  std::uint16_t shift = XCB_MOD_MASK_SHIFT;
  std::uint16_t control = XCB_MOD_MASK_CONTROL;
  std::uint16_t option = XCB_MOD_MASK_1;   // Alt
  std::uint16_t command = XCB_MOD_MASK_4;  // Super
  std::uint16_t numLock = XCB_MOD_MASK_2;

  // The bits that make a shortcut; the lock bits are not among them.
  std::uint16_t significant() const { return shift | control | option | command; }
  friend bool operator==(const ModifierMasks&, const ModifierMasks&) = default;
};

// The keysym of a virtual key code of the stored shortcuts (48 Tab, 50 grave, 10 section, letters,
// arrows...); 0 for a code without one.
xcb_keysym_t keysymForKeyCode(int keyCode);
// The virtual key code of a keysym (letters in either case); none for keys the switcher has no code for.
std::optional<int> keyCodeForKeysym(xcb_keysym_t keysym);
// The flag of a modifier key (Shift_L, Super_R, Alt_L...); none for other keys.
std::optional<ModifierFlags> modifierFlagOfKeysym(xcb_keysym_t keysym);

// Stored (Carbon) modifier mask to X modifier bits, and X key-event state to modifier flags.
std::uint16_t xModifiers(int carbonModifiers, const ModifierMasks& masks);
ModifierFlags flagsOfState(std::uint16_t state, const ModifierMasks& masks);

// The keys that set each modifier the switcher knows: the keycodes in the server's modifier map under the
// masks the hotkeys are grabbed with. A layout that sends Hyper from the Win key on Mod4 thus still has
// its Command key, whatever its keysym.
using ModifierKeys = std::map<xcb_keycode_t, ModifierFlags>;
// `keycodes` is the map as the server sends it: 8 rows (Shift, Lock, Control, Mod1..Mod5) of `perModifier`.
ModifierKeys modifierKeysOfMap(const xcb_keycode_t* keycodes, int perModifier, const ModifierMasks& masks);

// The masks of this server (which ModN holds Super, Alt and NumLock) and the keys of each modifier, from
// one reading of its modifier map.
struct ModifierMap {
  ModifierMasks masks;
  ModifierKeys keys;
};
ModifierMap readModifierMap(xcb_connection_t* connection, xcb_key_symbols_t* symbols);
// The modifiers held after a key event: its state (which X gives as it was before the event), with the
// key's own modifier added by a press and taken away by a release.
ModifierFlags flagsAfterKey(std::uint16_t state, xcb_keycode_t keycode, bool pressed,
                            const ModifierMasks& masks, const ModifierKeys& keys);

}  // namespace hv::x11
