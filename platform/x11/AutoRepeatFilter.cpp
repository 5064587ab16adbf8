/*
 * Tracks the keys held down and the releases held back, so that a press stamped with a held
 * release's own time cancels that release, while any other press first delivers every held
 * release.
 */
#include "platform/x11/AutoRepeatFilter.h"

namespace hv::x11 {

void AutoRepeatFilter::press(std::uint8_t keycode, std::uint32_t time) {
  if (const auto it = pending_.find(keycode); it != pending_.end() && it->second == time) {
    pending_.erase(it);  // the server's auto-repeat: the key never went up
    return;
  }
  flush();
  if (down_.insert(keycode).second) output_(keycode, true);
}

void AutoRepeatFilter::release(std::uint8_t keycode, std::uint32_t time) {
  if (down_.count(keycode)) pending_[keycode] = time;
}

void AutoRepeatFilter::flush() {
  // Moved out first so that presses or releases made from within output_ find an empty pending
  // set; the clear gives the moved-from map a known empty state.
  auto pending = std::move(pending_);
  pending_.clear();
  for (const auto& [keycode, time] : pending) {
    if (down_.erase(keycode)) output_(keycode, false);
  }
}

}  // namespace hv::x11
