#pragma once

#include <QPainterPath>

#include <cstdint>
#include <functional>
#include <initializer_list>

class QWidget;

namespace hv::kit {

// A rounded rectangle with continuous corners: the curve eases into each edge instead of meeting it at a
// circular arc's tangent point, so a corner spans about 1.53 radii of each edge. The radius is reduced
// where the rectangle is too small for that span.
QPainterPath continuousRoundedRect(const QRectF& rect, qreal radius);
// How far each corner of continuousRoundedRect(rect, radius) reaches along both of its edges: beyond
// that the outline runs straight along the rectangle.
qreal continuousCornerReach(const QRectF& rect, qreal radius);

// A set of rectangle corners. Y grows downwards: "top" is the minimum y.
struct RectCorner {
  std::int64_t rawValue = 0;

  static const RectCorner topLeft;
  static const RectCorner topRight;
  static const RectCorner bottomRight;
  static const RectCorner bottomLeft;
  static const RectCorner allCorners;

  constexpr RectCorner() = default;
  constexpr explicit RectCorner(std::int64_t raw) : rawValue(raw) {}
  // The union of the listed corners; a repeated corner is harmless.
  constexpr RectCorner(std::initializer_list<RectCorner> corners) {
    for (RectCorner c : corners) rawValue |= c.rawValue;
  }

  friend constexpr bool operator==(RectCorner, RectCorner) = default;
  friend constexpr RectCorner operator|(RectCorner a, RectCorner b) {
    return RectCorner(a.rawValue | b.rawValue);
  }
  friend constexpr RectCorner operator&(RectCorner a, RectCorner b) {
    return RectCorner(a.rawValue & b.rawValue);
  }
  friend constexpr RectCorner operator^(RectCorner a, RectCorner b) {
    return RectCorner(a.rawValue ^ b.rawValue);
  }

  constexpr bool contains(RectCorner other) const { return (rawValue & other.rawValue) == other.rawValue; }
  constexpr bool isSubset(RectCorner of) const { return of.contains(*this); }
  constexpr bool isSuperset(RectCorner of) const { return contains(of); }
  constexpr bool isEmpty() const { return rawValue == 0; }
  constexpr void insert(RectCorner c) { rawValue |= c.rawValue; }
  constexpr void remove(RectCorner c) { rawValue &= ~c.rawValue; }
};

inline constexpr RectCorner RectCorner::topLeft = RectCorner(std::int64_t(1));
inline constexpr RectCorner RectCorner::topRight = RectCorner(std::int64_t(2));
inline constexpr RectCorner RectCorner::bottomRight = RectCorner(std::int64_t(4));
inline constexpr RectCorner RectCorner::bottomLeft = RectCorner(std::int64_t(8));
inline constexpr RectCorner RectCorner::allCorners = RectCorner(std::int64_t(15));

// From the path's current point, a line towards `corner` that turns into an arc of `radius` tangent to
// the lines current point -> corner and corner -> `towards`, ending on the second line. When the three
// points are in line (or coincide) or the radius is 0, just a line to `corner`.
void addTangentArc(QPainterPath& path, QPointF corner, QPointF towards, qreal radius);

// The selected corners rounded with circular arcs of `radius`, the others square. The radius is used as
// given, also when it exceeds half the width or height.
QPainterPath roundedCornersShape(const QRectF& rect, qreal radius = 0,
                                 RectCorner corners = RectCorner::allCorners);

// Clips what the widget and its children draw to `shape` of the widget's rectangle, following its size,
// with an antialiased edge. Clicks are not clipped. (Drawn through an offscreen image of the widget: it
// replaces any other graphics effect the widget had.)
void clipAntialiased(QWidget& widget, std::function<QPainterPath(const QRectF&)> shape);

// Clips the widget (and its children) to roundedCornersShape of its rectangle, antialiased.
void cornerRadius(QWidget& widget, qreal radius, RectCorner corners);

}  // namespace hv::kit
