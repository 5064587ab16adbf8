/*
 * Translates between the switcher's key codes, keysyms and modifier flags, and reads the X
 * server's modifier map. readModifierMap fetches the map once: masksOfMap picks which ModN bit
 * carries Command, Option and NumLock from the keysyms of the keys in each row, then
 * modifierKeysOfMap lists the keycodes under each chosen mask. flagsAfterKey combines an event's
 * state with that key table, and xModifiers and flagsOfState convert in each direction, so all of
 * them should be given masks from the same reading.
 */
#include "platform/x11/KeyMapping.h"

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>

#include "platform/x11/X11Connection.h"

namespace hv::x11 {
namespace {

// Pairs a modifier keysym with its flag; modifierFlagOfKeysym searches kModifierKeys in order and
// returns the first match.
struct ModifierKey {
  xcb_keysym_t keysym;
  ModifierFlags flag;
};
// Two keysyms each for Shift, Control and Command, and four for Option.
constexpr ModifierKey kModifierKeys[] = {
    {0xFFE1, modifier::Shift},   {0xFFE2, modifier::Shift},  {0xFFE3, modifier::Control},
    {0xFFE4, modifier::Control}, {0xFFE7, modifier::Option}, {0xFFE8, modifier::Option},
    {0xFFE9, modifier::Option},  {0xFFEA, modifier::Option}, {0xFFEB, modifier::Command},
    {0xFFEC, modifier::Command},
};
constexpr xcb_keysym_t kNumLock = 0xFF7F;

}  // namespace

xcb_keysym_t keysymForKeyCode(int keyCode) {
  const KeyName* key = findKey(keyCode);
  // A code with no entry from findKey gives keysym 0.
  return key ? key->keysym : 0;
}

std::optional<int> keyCodeForKeysym(xcb_keysym_t keysym) {
  // Letter keysyms in the range A..Z are shifted by 'a' - 'A' (32), so 'Q' (0x51) is looked up as
  // 'q' (0x71); the first entry of keyNames with that keysym wins.
  if (keysym >= 'A' && keysym <= 'Z') keysym += 'a' - 'A';
  for (const auto& key : keyNames()) {
    if (key.keysym == keysym) return key.keyCode;
  }
  return std::nullopt;
}

std::optional<ModifierFlags> modifierFlagOfKeysym(xcb_keysym_t keysym) {
  for (const auto& key : kModifierKeys) {
    if (key.keysym == keysym) return key.flag;
  }
  return std::nullopt;
}

std::uint16_t xModifiers(int carbonModifiers, const ModifierMasks& masks) {
  // Each Carbon bit present adds the matching X mask: Command with Shift, under the default masks,
  // gives XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT. No lock bit is ever added.
  return static_cast<std::uint16_t>(((carbonModifiers & carbon::Command) ? masks.command : 0) |
                                    ((carbonModifiers & carbon::Shift) ? masks.shift : 0) |
                                    ((carbonModifiers & carbon::Option) ? masks.option : 0) |
                                    ((carbonModifiers & carbon::Control) ? masks.control : 0));
}

ModifierFlags flagsOfState(std::uint16_t state, const ModifierMasks& masks) {
  // The inverse of xModifiers; lock bits such as numLock are tested by no term and so never show
  // up as flags.
  return ((state & masks.command) ? modifier::Command : 0) | ((state & masks.shift) ? modifier::Shift : 0) |
         ((state & masks.option) ? modifier::Option : 0) | ((state & masks.control) ? modifier::Control : 0);
}

namespace {

// Only rows 3 to 7 (Mod1..Mod5) are scanned, and only columns 0 and 1 of each key's keysyms, so
// shift and control keep their defaults. A modifier found in no row also keeps its default. The
// bit is 1 << index: Super on row 6 (Mod4) gives 0x40.
ModifierMasks masksOfMap(const xcb_keycode_t* keycodes, int perModifier, xcb_key_symbols_t* symbols) {
  ModifierMasks masks;
  std::array<bool, 3> found{};               // command, option, numLock: the first ModN that holds one wins
  for (int index = 3; index < 8; ++index) {  // Mod1..Mod5
    const auto bit = static_cast<std::uint16_t>(1u << index);
    for (int k = 0; k < perModifier; ++k) {
      const xcb_keycode_t keycode = keycodes[index * perModifier + k];
      // A zero keycode holds no key and is skipped.
      if (keycode == 0) continue;
      for (int column = 0; column < 2; ++column) {
        const xcb_keysym_t keysym = xcb_key_symbols_get_keysym(symbols, keycode, column);
        const auto flag = modifierFlagOfKeysym(keysym);
        if (flag == modifier::Command && !found[0]) masks.command = bit, found[0] = true;
        if (flag == modifier::Option && !found[1]) masks.option = bit, found[1] = true;
        if (keysym == kNumLock && !found[2]) masks.numLock = bit, found[2] = true;
      }
    }
  }
  return masks;
}

}  // namespace

// Each modifier's mask is matched against the single bit of each row, so a mask of several bits or
// of none matches no row and adds no keys. Because emplace never overwrites, the row order
// Command, Option, Control, Shift decides which flag a keycode listed under two modifiers gets.
ModifierKeys modifierKeysOfMap(const xcb_keycode_t* keycodes, int perModifier, const ModifierMasks& masks) {
  ModifierKeys keys;
  const std::pair<std::uint16_t, ModifierFlags> rows[] = {{masks.command, modifier::Command},
                                                          {masks.option, modifier::Option},
                                                          {masks.control, modifier::Control},
                                                          {masks.shift, modifier::Shift}};
  for (const auto& [mask, flag] : rows) {
    for (int row = 0; row < 8; ++row) {
      // A command mask of 0x40 matches only row 6.
      if (mask != (1u << row)) continue;
      for (int k = 0; k < perModifier; ++k) {
        const xcb_keycode_t keycode = keycodes[row * perModifier + k];
        if (keycode != 0) keys.emplace(keycode, flag);  // a key in two rows keeps the first
      }
    }
  }
  return keys;
}

ModifierMap readModifierMap(xcb_connection_t* connection, xcb_key_symbols_t* symbols) {
  auto map = reply(xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr));
  // A failed request gives the default masks and no keys.
  if (!map) return {};
  const int perModifier = map->keycodes_per_modifier;
  // The reads go up to keycodes[8 * perModifier - 1], so a shorter reply is refused rather than
  // read past its end.
  if (xcb_get_modifier_mapping_keycodes_length(map.get()) < perModifier * 8) return {};
  const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(map.get());
  // The masks come first because modifierKeysOfMap looks up its rows by them.
  ModifierMap read{masksOfMap(keycodes, perModifier, symbols), {}};
  read.keys = modifierKeysOfMap(keycodes, perModifier, read.masks);
  return read;
}

ModifierFlags flagsAfterKey(std::uint16_t state, xcb_keycode_t keycode, bool pressed,
                            const ModifierMasks& masks, const ModifierKeys& keys) {
  ModifierFlags flags = flagsOfState(state, masks);
  // Pressing a key of the Command row while the state holds only Shift gives Shift | Command;
  // releasing it clears Command even though the state still reports it. A key not in the table
  // leaves the flags of the state alone.
  if (const auto it = keys.find(keycode); it != keys.end()) {
    flags = pressed ? (flags | it->second) : (flags & ~it->second);
  }
  return flags;
}

}  // namespace hv::x11
