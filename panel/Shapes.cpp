#include "panel/Shapes.h"

namespace hv {
namespace {

// A quarter circle clockwise on screen (y grows downward), starting at `startDegrees` measured from +x
// towards +y. Like every arc it first draws a line from the current point to its start.
void quarterArc(QPainterPath& path, QPointF centre, qreal radius, qreal startDegrees) {
  const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
  // Qt counts angles counter-clockwise on screen.
  path.arcTo(box, -startDegrees, -90);
}

}  // namespace

BubblePanelBackground::BubblePanelBackground(BubblePanelBackgroundArrowPosition arrowPosition, QSizeF arrow,
                                             Fit fit)
    : arrowPosition(arrowPosition), arrow(arrow), fit(std::move(fit)) {}

QPainterPath BubblePanelBackground::path(const QRectF& rect) const {
  const qreal w = rect.width();
  const qreal h = rect.height();
  const qreal cx = w / 2;
  const qreal cy = h / 2;
  const qreal aw = arrow.width();
  const qreal ah = arrow.height();
  const qreal r = kCornerRadius;
  const qreal bottom = arrowPosition == BubblePanelBackgroundArrowPosition::Bottom ? ah : 0;
  const qreal leading = arrowPosition == BubblePanelBackgroundArrowPosition::Leading ? ah : 0;
  const auto at = [this](qreal x, qreal y) { return fit ? fit(x, y) : QPointF(x, y); };

  QPainterPath path;
  path.moveTo(at(cx, 0));
  quarterArc(path, at(w - r, r), r, 270);
  quarterArc(path, at(w - r, h - r - bottom), r, 0);
  if (arrowPosition == BubblePanelBackgroundArrowPosition::Bottom) {
    path.lineTo(cx + aw / 2, h - ah);
    path.lineTo(cx, h);
    path.lineTo(cx - aw / 2, h - ah);
  }
  quarterArc(path, at(r + leading, h - r - bottom), r, 90);
  if (arrowPosition == BubblePanelBackgroundArrowPosition::Leading) {
    path.lineTo(ah, cy + aw / 2);
    path.lineTo(0, cy);
    path.lineTo(ah, cy - aw / 2);
  }
  quarterArc(path, at(r + leading, r), r, 180);
  return path;
}

QPainterPath Line::path(const QRectF& rect) {
  QPainterPath path;
  path.moveTo(0, 0);
  path.lineTo(rect.width(), 0);
  return path;
}

}  // namespace hv
