#include "panel/StripTrack.h"

#include <algorithm>
#include <numeric>

namespace hv::strip {

double scrollToShow(const std::vector<TrackItem>& items, std::optional<std::size_t> selected, double scroll,
                    double viewWidth) {
  const double rowWidth = std::accumulate(items.begin(), items.end(), 0.0,
                                          [](double sum, const TrackItem& i) { return sum + i.width; });
  if (rowWidth <= viewWidth || !selected || *selected >= items.size()) return 0;
  double left = 0;
  for (std::size_t i = 0; i < *selected; ++i) left += items[i].width;
  const double right = left + items[*selected].width;
  // The selection, widened by a tile on either side of it when the view holds all of them.
  double wantLeft = left, wantRight = right;
  if (*selected > 0 && items[*selected - 1].tile) wantLeft -= items[*selected - 1].width;
  if (*selected + 1 < items.size() && items[*selected + 1].tile) wantRight += items[*selected + 1].width;
  if (wantRight - wantLeft > viewWidth) {
    wantLeft = left;
    wantRight = right;
  }
  // The right end in view, then the left end, which wins when they cannot both be.
  const double shown = std::min(wantLeft, std::max(scroll, wantRight - viewWidth));
  return std::clamp(shown, 0.0, rowWidth - viewWidth);
}

}  // namespace hv::strip
