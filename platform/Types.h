#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

namespace hv {

using Pid = std::int32_t;
using WindowNumber = std::uint32_t;
using SpaceId = std::uint64_t;
using DisplayNumber = std::uint32_t;
// Opaque identity of one screen object; never reused for another screen during a run.
using ScreenId = std::uint64_t;
using Bytes = std::vector<std::uint8_t>;
// An accessibility element of another application; on X11 the client window.
using AXElement = std::uint64_t;

// Wall-clock dates (launch and activation dates).
using Date = std::chrono::system_clock::time_point;
// Monotonic time of the main queue; the fake advances it by hand.
using Duration = std::chrono::milliseconds;
using TimePoint = std::chrono::steady_clock::time_point;

}  // namespace hv
