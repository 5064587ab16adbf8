/*
 * Maps virtual key codes to X keysyms and readable names through one fixed table, and builds a
 * shortcut's readable name from that table. `shortcutName` checks the stored modifier bits in a
 * fixed order, then looks up the key code with `findKey`'s linear scan.
 */
#include "platform/KeyNames.h"

#include "platform/ModifierFlags.h"

namespace hv {
namespace {

// Virtual key codes of the ANSI layout and the X keysym each stands for.
constexpr KeyName kKeys[] = {
    {0, 'a', "A"},
    {1, 's', "S"},
    {2, 'd', "D"},
    {3, 'f', "F"},
    {4, 'h', "H"},
    {5, 'g', "G"},
    {6, 'z', "Z"},
    {7, 'x', "X"},
    {8, 'c', "C"},
    {9, 'v', "V"},
    {10, 0xA7, "§"},
    {11, 'b', "B"},
    {12, 'q', "Q"},
    {13, 'w', "W"},
    {14, 'e', "E"},
    {15, 'r', "R"},
    {16, 'y', "Y"},
    {17, 't', "T"},
    {18, '1', "1"},
    {19, '2', "2"},
    {20, '3', "3"},
    {21, '4', "4"},
    {22, '6', "6"},
    {23, '5', "5"},
    {24, '=', "="},
    {25, '9', "9"},
    {26, '7', "7"},
    {27, '-', "-"},
    {28, '8', "8"},
    {29, '0', "0"},
    {30, ']', "]"},
    {31, 'o', "O"},
    {32, 'u', "U"},
    {33, '[', "["},
    {34, 'i', "I"},
    {35, 'p', "P"},
    {36, 0xFF0D, "Return"},
    {37, 'l', "L"},
    {38, 'j', "J"},
    {39, '\'', "'"},
    {40, 'k', "K"},
    {41, ';', ";"},
    {42, '\\', "\\"},
    {43, ',', ","},
    {44, '/', "/"},
    {45, 'n', "N"},
    {46, 'm', "M"},
    {47, '.', "."},
    {48, 0xFF09, "Tab"},
    {49, ' ', "Space"},
    {50, '`', "`"},
    {51, 0xFF08, "BackSpace"},
    {53, 0xFF1B, "Escape"},
    {76, 0xFF8D, "KP_Enter"},
    {115, 0xFF50, "Home"},
    {116, 0xFF55, "Page_Up"},
    {117, 0xFFFF, "Delete"},
    {119, 0xFF57, "End"},
    {121, 0xFF56, "Page_Down"},
    {123, 0xFF51, "Left"},
    {124, 0xFF53, "Right"},
    {125, 0xFF54, "Down"},
    {126, 0xFF52, "Up"},
};

}  // namespace

std::span<const KeyName> keyNames() {
  return kKeys;
}

// Scans the table in order and returns the first match. Codes with no entry, such as 52 or 54,
// give null.
const KeyName* findKey(int keyCode) {
  for (const auto& key : kKeys) {
    if (key.keyCode == keyCode) return &key;
  }
  return nullptr;
}

// Prefixes always appear in the order Control, Alt, Super, Shift, whatever order the bits were set
// in. For example, carbonModifiers Command|Shift (256|512) with key code 48 gives
// "Super+Shift+Tab".
std::string shortcutName(const Shortcut& shortcut) {
  std::string name;
  if (shortcut.carbonModifiers & carbon::Control) name += "Control+";
  if (shortcut.carbonModifiers & carbon::Option) name += "Alt+";
  if (shortcut.carbonModifiers & carbon::Command) name += "Super+";
  if (shortcut.carbonModifiers & carbon::Shift) name += "Shift+";
  const KeyName* key = findKey(shortcut.carbonKeyCode);
  // A code with no table entry is named by its number after the prefixes, so Control with code 52
  // gives "Control+key 52".
  return name + (key ? key->name : "key " + std::to_string(shortcut.carbonKeyCode));
}

}  // namespace hv
