#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace hv::strip {

// One piece of the windows strip's row, left to right: a window card, or a tile at an end ("To the
// apps", "Close").
struct TrackItem {
  double width = 0;
  bool tile = false;
};

// How far the row of `items` is scrolled (the row's x at the left edge of a view `viewWidth` wide) so
// that the selected item is wholly in view, and with it a tile beside it, when both fit: the end of the
// row shows with the last card. While the row fits the view, 0; without a selection, 0 too (a strip
// shown anew starts at its beginning). Otherwise `scroll` moves as little as needed, so the row stands
// still while the selection moves within the view, and never further than either end of the row. An
// item wider than the view shows its beginning.
double scrollToShow(const std::vector<TrackItem>& items, std::optional<std::size_t> selected, double scroll,
                    double viewWidth);

}  // namespace hv::strip
