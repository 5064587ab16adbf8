#pragma once

#include <QRectF>
#include <QUuid>

#include <cstddef>
#include <map>
#include <optional>

#include "platform/Screens.h"

namespace hv {

// Where the tail of the windows strip's bubble hangs.
enum class BubbleAlignment { leading, center, trailing };

// When an application card shows its window-count badge: from two windows on, or always.
enum class BadgeVisible { Auto, Visible };

// The measures of the applications row, in the row's own coordinates ("apps": x = 0 at the left edge of
// the padded row of cards).
namespace apps {

inline constexpr double kCardSide = 132;
inline constexpr double kRowPadding = 25;
// The reference square of each card, which the windows strip places its bubble against.
inline constexpr double kSquareInset = 15;
inline constexpr double kSquareSide = 26;
// What the panel leaves beside the row on its screen.
inline constexpr double kScreenMargin = 178;
// The smallest scale: on an absurdly narrow screen the cards shrink no further.
inline constexpr double kMinimumScale = 0.1;

// The scale of the application cards (and of the bubble's tail): 1 while `applicationCount` cards of
// 132 fit the screen less 178, else what makes them fit. The screen is the panel's, else the main
// screen; without either, and without applications, 1.
double cardScale(const std::optional<Screen>& screen, std::size_t applicationCount);

// The reference square of the card at `index`.
QRectF referenceSquare(std::size_t index, double scale);

// The width of the row: the cards and the paddings on both sides.
double rowWidth(std::size_t cardCount, double scale);

// Where the windows strip of width `stripWidth` goes over a row `appsWidth` wide, given the reference
// square of the active application's card (none: no active application or no card for it).
struct StripPlacement {
  double offset = 0;
  BubbleAlignment alignment = BubbleAlignment::center;
  // Where the tail's apex points, in the strip's own x: at the active card, whichever end the strip is
  // pushed against. None without a card.
  std::optional<double> apexX;

  friend bool operator==(const StripPlacement&, const StripPlacement&) = default;
};
StripPlacement placeStrip(const std::optional<QRectF>& activeSquare, double stripWidth, double appsWidth);

// The placement moved sideways as little as needed to keep the strip on its screen, `screenWidth` wide,
// where the row starts at `rowLeft`: a strip wider than a short row would otherwise run past the
// screen's edge. The tail keeps pointing at the same card. A strip wider than the screen starts at its
// left edge.
StripPlacement keepOnScreen(StripPlacement placement, double rowLeft, double stripWidth, double screenWidth);

}  // namespace apps
}  // namespace hv
