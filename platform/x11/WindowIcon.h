#pragma once

#include <xcb/xcb.h>

#include <QImage>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/x11/X11Connection.h"

namespace hv::x11 {

// Whether an icon `width` pixels wide suits `size` better than one `bestWidth` wide: the smallest that is
// at least `size`, else the largest.
bool fitsBetter(std::uint32_t width, std::uint32_t bestWidth, int size);

// Picks from the images of a _NET_WM_ICON value (width, height, then width*height ARGB words, repeated)
// the one that fits `size` best. Entries with impossible sizes end the list.
std::optional<QImage> pickIcon(const std::vector<std::uint32_t>& words, int size);

// The icon that fits `size` best among the _NET_WM_ICON of the windows (all asked in one round trip);
// none when none has one.
std::optional<QImage> windowIcon(const X11Connection& x, const std::vector<xcb_window_t>& windows, int size);

// The icon of older programs: the first window's WM_HINTS icon pixmap, cut out by its mask when it has
// one. A bitmap (depth 1) is drawn black on white, as window managers show it. None when no window has
// one, or it cannot be read (freed meanwhile, too large, a depth without a known visual).
std::optional<QImage> hintsIcon(const X11Connection& x, const std::vector<xcb_window_t>& windows);

}  // namespace hv::x11
