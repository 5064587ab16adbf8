#pragma once

#include <cstdint>

namespace hv {

// Modifier flags in the values the engine compares against (Command is Super, Option is Alt).
using ModifierFlags = std::uint32_t;
namespace modifier {
inline constexpr ModifierFlags Shift = 0x20000;
inline constexpr ModifierFlags Control = 0x40000;
inline constexpr ModifierFlags Option = 0x80000;
inline constexpr ModifierFlags Command = 0x100000;
}  // namespace modifier

// The stored form of a shortcut's modifiers.
namespace carbon {
inline constexpr int Command = 256;
inline constexpr int Shift = 512;
inline constexpr int Option = 2048;
inline constexpr int Control = 4096;
}  // namespace carbon

// Virtual key codes used by the switcher.
namespace keycode {
inline constexpr int Section = 10;
inline constexpr int Q = 12;
inline constexpr int Return = 36;
inline constexpr int Tab = 48;
inline constexpr int Grave = 50;
inline constexpr int Escape = 53;
inline constexpr int LeftArrow = 123;
inline constexpr int RightArrow = 124;
inline constexpr int DownArrow = 125;
inline constexpr int UpArrow = 126;
}  // namespace keycode

}  // namespace hv
