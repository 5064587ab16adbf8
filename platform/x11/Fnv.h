#pragma once

#include <cstdint>
#include <string_view>

namespace hv::x11 {

// FNV-1a, 32 bits: a stable hash of a text, the same in every run and on every machine.
constexpr std::uint32_t fnv1a32(std::string_view text, std::uint32_t hash = 2166136261u) {
  for (const char c : text) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace hv::x11
