#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>

namespace hv {

// Where the arrow of a speech bubble sits. `Top` draws no arrow: the bubble is a plain rounded
// rectangle.
enum class BubblePanelBackgroundArrowPosition { Top, Bottom, Leading };

// A speech-bubble outline: a rectangle with corners of radius 6 and an arrow of `arrow` (width along the
// edge, height away from it) that belongs to the rectangle: with the arrow at the bottom the body takes
// the height less the arrow's, and the tip touches the bottom edge, centred; leading, the body takes the
// width less the arrow's and the tip lies on the left edge, centred. `fit` maps the start point and the
// corner centres (not the arrow's points). The outline runs clockwise from the middle of the top edge
// and is left open at the top-left corner: filled, it closes itself; stroked, that stretch is not drawn.
class BubblePanelBackground {
 public:
  using Fit = std::function<QPointF(qreal x, qreal y)>;

  static constexpr qreal kCornerRadius = 6;

  BubblePanelBackground(BubblePanelBackgroundArrowPosition arrowPosition, QSizeF arrow, Fit fit = {});

  // The outline for a rectangle whose origin is taken as (0, 0); only its size counts.
  QPainterPath path(const QRectF& rect) const;

  BubblePanelBackgroundArrowPosition arrowPosition;
  QSizeF arrow;
  Fit fit;
};

// A horizontal segment along the top edge of the rectangle, as wide as it; visible only when stroked.
struct Line {
  static QPainterPath path(const QRectF& rect);
};

}  // namespace hv
