/*
 * Checks the outlines that BubblePanelBackground and Line build, by reading back the elements of
 * the QPainterPath they return. onCurvePoints reduces a path to the points its segments start or
 * end at. passesThrough asks whether one of those points lies within 1e-6 of a given point. The
 * tests compare these against expected points for a 100 x 60 rectangle with a 12 x 7.5 arrow.
 */
#include <gmock/gmock.h>

#include <vector>

#include "panel/Shapes.h"

namespace hv {
namespace {

using Arrow = BubblePanelBackgroundArrowPosition;

// The points the outline's segments start or end at (curve control points left out).
std::vector<QPointF> onCurvePoints(const QPainterPath& path) {
  std::vector<QPointF> points;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    // Qt stores a cubic as a CurveToElement followed by two CurveToDataElement entries. Walking
    // the elements plainly would count control points as outline points.
    if (e.type == QPainterPath::CurveToElement) {
      i += 2;  // the end point is the last of the three elements
      points.emplace_back(path.elementAt(i));
    } else {
      points.emplace_back(e);
    }
  }
  return points;
}

bool passesThrough(const QPainterPath& path, QPointF point) {
  for (QPointF p : onCurvePoints(path)) {
    // A tolerance is used instead of equality because arc end points are computed in floating
    // point.
    if (QLineF(p, point).length() < 1e-6) return true;
  }
  return false;
}

TEST(BubblePanelBackgroundTest, OutlineReachesTheGivenPointsForEachArrowPosition) {
  struct Case {
    Arrow position;
    std::vector<QPointF> points;  // in order along the outline
  };
  // 100 x 60 with a 12 x 7.5 arrow; corner arcs of radius 6 shown by where they start and end.
  const std::vector<Case> cases = {
      {Arrow::Bottom,
       {{50, 0},
        {94, 0},
        {100, 6},
        {100, 46.5},
        {94, 52.5},
        {56, 52.5},
        {50, 60},
        {44, 52.5},
        {6, 52.5},
        {0, 46.5},
        {0, 6},
        {6, 0}}},
      {Arrow::Leading,
       {{50, 0},
        {94, 0},
        {100, 6},
        {100, 54},
        {94, 60},
        {13.5, 60},
        {7.5, 54},
        {7.5, 36},
        {0, 30},
        {7.5, 24},
        {7.5, 6},
        {13.5, 0}}},
      {Arrow::Top, {{50, 0}, {94, 0}, {100, 6}, {100, 54}, {94, 60}, {6, 60}, {0, 54}, {0, 6}, {6, 0}}},
  };
  // Worked numbers for Bottom: the body ends at y = 60 - 7.5 = 52.5, the right edge stops at 46.5
  // before the radius-6 arc, and the arrow base spans 50 ± 6 (half of 12) to its tip at (50, 60).
  // For Leading, the body starts at x = 7.5 and the tip is at (0, 30).
  for (const Case& c : cases) {
    const QPainterPath path = BubblePanelBackground(c.position, QSizeF(12, 7.5)).path(QRectF(0, 0, 100, 60));
    const std::vector<QPointF> points = onCurvePoints(path);
    std::size_t next = 0;
    for (QPointF p : points) {
      // This is a subsequence match: next advances only on the next expected point. The listed
      // points must appear in order, but other points, such as extra arc segments, may fall
      // between them.
      if (next < c.points.size() && QLineF(p, c.points[next]).length() < 1e-6) ++next;
    }
    EXPECT_EQ(next, c.points.size()) << "arrow " << int(c.position) << " missed point " << next;
    EXPECT_EQ(points.front(), QPointF(50, 0));
    EXPECT_EQ(points.back(), c.points.back()) << "left open at the top-left corner";
  }
}

// With no arrow, the bounding box is the full 100x60. (0.5, 0.5) falls outside because of the
// radius-6 corner, and no point lies at y 52.5, where Bottom's arrow base would be.
TEST(BubblePanelBackgroundTest, TopDrawsNoArrowAndFillsThePlainRoundedRectangle) {
  const QPainterPath path = BubblePanelBackground(Arrow::Top, QSizeF(12, 7.5)).path(QRectF(0, 0, 100, 60));
  EXPECT_EQ(path.boundingRect(), QRectF(0, 0, 100, 60));
  EXPECT_TRUE(path.contains(QPointF(50, 58)));
  EXPECT_FALSE(path.contains(QPointF(0.5, 0.5))) << "rounded corner";
  EXPECT_FALSE(passesThrough(path, QPointF(50, 60 - 7.5)));
}

// The fit function shifts the start and the arc centres, but not the tip. The start moves from
// (50,0) to (51,2). The top-right centre moves from (94,6) to (95,8), so its radius-6 arc reaches
// (101,8). The tip stays at (50,60).
TEST(BubblePanelBackgroundTest, FitMovesTheStartAndTheCornerCentresButNotTheArrow) {
  const BubblePanelBackground bubble(Arrow::Bottom, QSizeF(12, 7.5),
                                     [](qreal x, qreal y) { return QPointF(x + 1, y + 2); });
  const QPainterPath path = bubble.path(QRectF(0, 0, 100, 60));
  EXPECT_EQ(onCurvePoints(path).front(), QPointF(51, 2));
  EXPECT_TRUE(passesThrough(path, QPointF(101, 8))) << "top-right arc centred at fit(94, 6)";
  EXPECT_TRUE(passesThrough(path, QPointF(50, 60))) << "the tip is not fitted";
}

// The path has just two elements, from the rectangle's top-left to its top-right; the height plays
// no part.
TEST(LineTest, IsTheTopEdgeOfTheRectangle) {
  const QPainterPath path = Line::path(QRectF(0, 0, 96, 1));
  ASSERT_EQ(path.elementCount(), 2);
  EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(0, 0));
  EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(96, 0));
}

}  // namespace
}  // namespace hv
