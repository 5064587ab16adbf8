#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>

namespace hv::x11 {

// Turns X's key events into one press and one release per physical key stroke. X repeats a held key as
// a release and a press with the same time; so a release is held back until `flush` (or the next press
// of another key) and dropped when a press of that key with the same time follows. A press of a key
// that is already down (the repeat of a server that does not send releases) and a release of a key that
// is not down (duplicate releases) are dropped as well.
class AutoRepeatFilter {
 public:
  using Output = std::function<void(std::uint8_t keycode, bool pressed)>;
  explicit AutoRepeatFilter(Output output) : output_(std::move(output)) {}

  void press(std::uint8_t keycode, std::uint32_t time);
  void release(std::uint8_t keycode, std::uint32_t time);
  // Delivers the releases held back.
  void flush();
  bool hasPendingRelease() const { return !pending_.empty(); }

 private:
  Output output_;
  std::set<std::uint8_t> down_;
  std::map<std::uint8_t, std::uint32_t> pending_;  // keycode -> time of its held-back release
};

}  // namespace hv::x11
