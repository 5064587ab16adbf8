#pragma once

#include <QPainterPath>
#include <QRectF>

#include <optional>

#include "panel/AppsLayout.h"

namespace hv {

// The windows strip's bubble: a body with corners of 26 over the rectangle less its bottom 10, and a
// tail 20 wide and 10 high hanging from the body's bottom edge.
struct AppWindowsBackground {
  static constexpr double kTailWidth = 20;
  static constexpr double kTailHeight = 10;
  static constexpr double kCornerRadius = 26;

  BubbleAlignment alignment = BubbleAlignment::center;
  // The scale of the application cards.
  double scale = 1;
  // The active application's position in the list.
  std::optional<int> itemIndex;
  // Where the apex points, in the rectangle's x. When given it replaces the alignment's own rule, which
  // points at the last card whenever the strip is pushed against the trailing end and drifts off the
  // card at scales below 1. Kept clear of the body's corners.
  std::optional<double> apexX;

  QPainterPath path(const QRectF& rect) const;
};

}  // namespace hv
