#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/Keyboard.h"

namespace hv {

// A key of the stored shortcuts: its virtual key code (the ANSI layout's), the X keysym it stands for and
// the name people read ("Tab", "§").
struct KeyName {
  int keyCode;
  std::uint32_t keysym;
  const char* name;
};

std::span<const KeyName> keyNames();
// The key of a virtual key code; null for a code without one.
const KeyName* findKey(int keyCode);

// "Super+Shift+Tab": how a shortcut is named in messages and in the onboarding.
std::string shortcutName(const Shortcut& shortcut);

}  // namespace hv
