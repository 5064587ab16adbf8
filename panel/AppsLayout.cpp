/*
 * Computes the applications row's geometry and places the windows strip over it, all in row
 * coordinates. cardScale gives the shrink factor, and referenceSquare and rowWidth turn an index
 * and that factor into positions. placeStrip fits the strip within the row against the active
 * card's square. keepOnScreen then shifts it within the screen and moves the apex back by the same
 * amount, so the apex keeps pointing at the same card.
 */
#include "panel/AppsLayout.h"

#include <algorithm>

#include "platform/Platform.h"

namespace hv::apps {

double cardScale(const std::optional<Screen>& screen, std::size_t applicationCount) {
  const std::optional<Screen> shown = screen ? screen : Platform::current().screens.mainScreen();
  if (!shown || applicationCount == 0) return 1;
  const double available = shown->frame.width() - kScreenMargin;
  const double wanted = static_cast<double>(applicationCount) * kCardSide;
  if (wanted <= available) return 1;
  // For example, a 1500 wide screen with 12 applications leaves 1322 for 1584 wanted, a scale of
  // about 0.835.
  return std::clamp(available / wanted, kMinimumScale, 1.0);
}

QRectF referenceSquare(std::size_t index, double scale) {
  return {kRowPadding + static_cast<double>(index) * kCardSide * scale + kSquareInset, 0, kSquareSide,
          kSquareSide};
}

double rowWidth(std::size_t cardCount, double scale) {
  return static_cast<double>(cardCount) * kCardSide * scale + 2 * kRowPadding;
}

StripPlacement placeStrip(const std::optional<QRectF>& activeSquare, double stripWidth, double appsWidth) {
  if (!activeSquare) return {};
  const double anchor = activeSquare->left();
  const double x = anchor - 0.5 * stripWidth;
  StripPlacement placement;
  if (x <= 0) {
    placement = {0, BubbleAlignment::leading, {}};
  } else if (x + stripWidth >= appsWidth) {
    placement = {appsWidth - stripWidth, BubbleAlignment::trailing, {}};
  } else {
    placement = {x, BubbleAlignment::center, {}};
  }
  placement.apexX = anchor - placement.offset;
  return placement;
}

StripPlacement keepOnScreen(StripPlacement placement, double rowLeft, double stripWidth, double screenWidth) {
  const double left = rowLeft + placement.offset;
  // For example, row at 900, offset 0, strip 400, screen 1200: left is clamped from 900 to 800, so
  // the shift is -100 and apexX grows by 100.
  const double shift = std::clamp(left, 0.0, std::max(0.0, screenWidth - stripWidth)) - left;
  placement.offset += shift;
  if (placement.apexX) *placement.apexX -= shift;
  return placement;
}

}  // namespace hv::apps
