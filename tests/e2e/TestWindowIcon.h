#pragma once

#include <cstdint>

namespace hv::e2e {

// The colour (ARGB, opaque) of the icon that every window of hv-test-windows carries in _NET_WM_ICON,
// at 16x16 and 64x64: a colour no other part of the screen shows, so that tests can find the icon.
inline constexpr std::uint32_t kTestWindowIconArgb = 0xFFD02090;
inline constexpr int kTestWindowIconSizes[] = {16, 64};

}  // namespace hv::e2e
