#pragma once

#include <xcb/xcb.h>

#include <QImage>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/x11/X11Connection.h"

namespace hv::x11 {

// Picks from the images of a _NET_WM_ICON value (width, height, then width*height ARGB words, repeated)
// the smallest one at least `size` wide, else the largest. Entries with impossible sizes end the list.
std::optional<QImage> pickIcon(const std::vector<std::uint32_t>& words, int size);

// The window's own icon (_NET_WM_ICON); none when it has none.
std::optional<QImage> windowIcon(const X11Connection& x, xcb_window_t window, int size);

}  // namespace hv::x11
