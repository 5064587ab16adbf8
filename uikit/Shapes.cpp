#include "uikit/Shapes.h"

#include <QBrush>
#include <QGraphicsEffect>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace hv::kit {
namespace {

// How many radii a continuous corner spans along each edge.
constexpr qreal kCornerSpan = 1.52866483;

// One continuous corner. `corner` is the rectangle's corner, `in` the direction of travel along the edge
// that leads into it and `out` the direction along the edge that leaves it. Points are given as
// (distance back along `in`, distance along `out`) in radii.
void addContinuousCorner(QPainterPath& path, QPointF corner, QPointF in, QPointF out, qreal r) {
  auto at = [&](qreal back, qreal along) { return corner - in * (back * r) + out * (along * r); };
  path.lineTo(at(kCornerSpan, 0));
  path.cubicTo(at(1.08849323, 0), at(0.86840689, 0), at(0.66993427, 0.06549600));
  path.lineTo(at(0.63149399, 0.07491100));
  path.cubicTo(at(0.37282392, 0.16905899), at(0.16906013, 0.37282401), at(0.07491100, 0.63149399));
  path.lineTo(at(0.06549600, 0.66993427));
  path.cubicTo(at(0, 0.86840689), at(0, 1.08849323), at(0, kCornerSpan));
}

qreal length(QPointF v) {
  return std::hypot(v.x(), v.y());
}

// The radius used: reduced where the rectangle is too small for the corners' span.
qreal continuousRadius(const QRectF& rect, qreal radius) {
  return std::min(radius, std::min(rect.width(), rect.height()) / 2 / kCornerSpan);
}

}  // namespace

qreal continuousCornerReach(const QRectF& rect, qreal radius) {
  return std::max<qreal>(0, continuousRadius(rect, radius)) * kCornerSpan;
}

QPainterPath continuousRoundedRect(const QRectF& rect, qreal radius) {
  QPainterPath path;
  const qreal r = continuousRadius(rect, radius);
  if (r <= 0) {
    path.addRect(rect);
    return path;
  }
  const QPointF right(1, 0), down(0, 1), left(-1, 0), up(0, -1);
  path.moveTo(rect.left() + kCornerSpan * r, rect.top());
  addContinuousCorner(path, rect.topRight(), right, down, r);
  addContinuousCorner(path, rect.bottomRight(), down, left, r);
  addContinuousCorner(path, rect.bottomLeft(), left, up, r);
  addContinuousCorner(path, rect.topLeft(), up, right, r);
  path.closeSubpath();
  return path;
}

void addTangentArc(QPainterPath& path, QPointF corner, QPointF towards, qreal radius) {
  const QPointF from = path.currentPosition();
  const QPointF a = from - corner;
  const QPointF b = towards - corner;
  const qreal la = length(a), lb = length(b);
  const qreal cross = a.x() * b.y() - a.y() * b.x();
  if (radius <= 0 || la == 0 || lb == 0 || std::abs(cross) < 1e-9 * la * lb) {
    path.lineTo(corner);
    return;
  }
  const QPointF ua = a / la, ub = b / lb;
  const qreal angle = std::acos(std::clamp(QPointF::dotProduct(ua, ub), -1.0, 1.0));  // between the lines
  const qreal reach = radius / std::tan(angle / 2);
  const QPointF start = corner + ua * reach;
  const QPointF end = corner + ub * reach;
  // A cubic through the tangent points; the arc turns by (pi - angle).
  const qreal handle = 4.0 / 3.0 * std::tan((M_PI - angle) / 4) * radius;
  path.lineTo(start);
  path.cubicTo(start - ua * handle, end - ub * handle, end);
}

QPainterPath roundedCornersShape(const QRectF& rect, qreal radius, RectCorner corners) {
  const qreal r = radius;
  const bool tl = corners.contains(RectCorner::topLeft), tr = corners.contains(RectCorner::topRight);
  const bool br = corners.contains(RectCorner::bottomRight), bl = corners.contains(RectCorner::bottomLeft);
  const qreal x0 = rect.left(), x1 = rect.right(), y0 = rect.top(), y1 = rect.bottom();
  QPainterPath path;
  path.moveTo(x0, tl ? y0 + r : y0);
  addTangentArc(path, {x0, y0}, tl ? QPointF(x0 + r, y0) : QPointF(x0, y0), r);
  path.lineTo(tr ? x1 - r : x1, y0);
  addTangentArc(path, {x1, y0}, tr ? QPointF(x1, y0 + r) : QPointF(x1, y0), r);
  path.lineTo(x1, br ? y1 - r : y1);
  addTangentArc(path, {x1, y1}, br ? QPointF(x1 - r, y1) : QPointF(x1, y1), r);
  path.lineTo(bl ? x0 + r : x0, y1);
  addTangentArc(path, {x0, y1}, bl ? QPointF(x0, y1 - r) : QPointF(x0, y1), r);
  path.closeSubpath();
  return path;
}

namespace {

// Paints the widget's own drawing, children included, through the shape with an antialiased edge. A
// clip path set on a painter would cut the edge to whole pixels.
class AntialiasedClip : public QGraphicsEffect {
 public:
  AntialiasedClip(std::function<QPainterPath(const QRectF&)> shape, QObject* parent)
      : QGraphicsEffect(parent), shape_(std::move(shape)) {}

 protected:
  void draw(QPainter* painter) override {
    QPoint offset;
    const QPixmap drawn = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (drawn.isNull()) return;
    QBrush brush(drawn);
    brush.setTransform(QTransform::fromTranslate(offset.x(), offset.y()));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush);
    painter->drawPath(shape_(sourceBoundingRect(Qt::LogicalCoordinates)));
    painter->restore();
  }

 private:
  std::function<QPainterPath(const QRectF&)> shape_;
};

}  // namespace

void clipAntialiased(QWidget& widget, std::function<QPainterPath(const QRectF&)> shape) {
  widget.setGraphicsEffect(new AntialiasedClip(std::move(shape), &widget));
}

void cornerRadius(QWidget& widget, qreal radius, RectCorner corners) {
  clipAntialiased(
      widget, [radius, corners](const QRectF& rect) { return roundedCornersShape(rect, radius, corners); });
}

}  // namespace hv::kit
