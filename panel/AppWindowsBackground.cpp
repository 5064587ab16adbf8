/*
 * Builds the bubble behind the windows strip as one painter path: a rounded rectangle with a
 * triangular tail below it pointing down. The tail is placed at apexX when that is set, otherwise
 * by the alignment.
 */
#include "panel/AppWindowsBackground.h"

#include <QPolygonF>

#include <algorithm>

#include "uikit/Shapes.h"

namespace hv {
namespace {

constexpr double kCardSide = apps::kCardSide;

// The tail's three points from the left end of its base, the apex and the right end (or the mirror
// image), the base on y = bottom - 10.
QPolygonF tail(double baseStart, double apex, double baseEnd, double bottom) {
  const double base = bottom - AppWindowsBackground::kTailHeight;
  return QPolygonF({QPointF(baseStart, base), QPointF(apex, bottom), QPointF(baseEnd, base)});
}

}  // namespace

QPainterPath AppWindowsBackground::path(const QRectF& rect) const {
  const double half = kTailWidth / 2;
  const double bottom = rect.bottom();
  QPolygonF triangle;
  if (apexX) {
    const double low = rect.left() + kCornerRadius + half;
    const double high = rect.right() - kCornerRadius - half;
    // The apex is clamped so the tail's base stays clear of both rounded corners. When the rect is
    // too narrow for that, low exceeds high and the tail goes to the center.
    const double apex = low <= high ? std::clamp(*apexX, low, high) : rect.center().x();
    triangle = tail(apex - half, apex, apex + half, bottom);
  } else {
    switch (alignment) {
      case BubbleAlignment::leading: {
        const double s = itemIndex.value_or(0) * kCardSide + 32 * scale;
        triangle = tail(rect.left() + s, rect.left() + s + half, rect.left() + s + kTailWidth, bottom);
        break;
      }
      case BubbleAlignment::center:
        triangle = tail(rect.center().x() - half, rect.center().x(), rect.center().x() + half, bottom);
        break;
      case BubbleAlignment::trailing: {
        const double t = kCardSide * scale;
        // This is the mirror image: the base runs leftwards from one scaled card side inside the
        // right edge.
        triangle = tail(rect.right() - t, rect.right() - t - half, rect.right() - t - kTailWidth, bottom);
        break;
      }
    }
  }
  QPainterPath path;
  // Winding fill makes the overlap of triangle and rectangle one filled area.
  path.setFillRule(Qt::WindingFill);
  path.addPolygon(triangle);
  path.closeSubpath();
  path.addPath(
      kit::continuousRoundedRect(QRectF(0, 0, rect.width(), rect.height() - kTailHeight), kCornerRadius));
  return path;
}

}  // namespace hv
