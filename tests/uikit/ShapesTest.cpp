/*
 * Tests the kit's geometry helpers and a few small views. RectCorner is checked as a set of four
 * bits; roundedCornersShape, addTangentArc and continuousRoundedRect are checked by QPainterPath
 * containment at probes just inside the corners of a 100 x 60 rectangle, by points walked along
 * the outline, or by the path's current position. The widget tests use the shared fixture's layout
 * and window: Divider sizing against a 300 x 200 window, PlaceholderOverlay hit-testing and size
 * while hidden, and cornerRadius clipping read back from a grabbed image.
 */
#include <QLabel>
#include <QPainterPath>

#include "tests/uikit/WidgetFixture.h"
#include "uikit/Divider.h"
#include "uikit/HexColor.h"
#include "uikit/PlaceholderOverlay.h"
#include "uikit/Shapes.h"

namespace hv::kit {
namespace {

// topLeft and topRight are the bits 1 and 2, giving 3, and bottomRight with bottomLeft give 12;
// naming topLeft twice yields the same set. After topLeft is removed, XOR with allCorners leaves
// only topLeft, and inserting it back restores allCorners.
TEST(RectCorner, IsASetOfFourBits) {
  EXPECT_EQ((RectCorner{RectCorner::topLeft, RectCorner::topRight}).rawValue, 3);
  EXPECT_EQ((RectCorner{RectCorner::topLeft, RectCorner::topLeft}), RectCorner::topLeft);
  EXPECT_EQ((RectCorner{RectCorner::bottomRight, RectCorner::bottomLeft}).rawValue, 12);
  RectCorner set = RectCorner::allCorners;
  set.remove(RectCorner::topLeft);
  EXPECT_FALSE(set.contains(RectCorner::topLeft));
  EXPECT_TRUE(set.isSubset(RectCorner::allCorners));
  EXPECT_TRUE(RectCorner::allCorners.isSuperset(set));
  EXPECT_EQ(set ^ RectCorner::allCorners, RectCorner::topLeft);
  EXPECT_EQ(set & RectCorner::topLeft, RectCorner());
  EXPECT_TRUE(RectCorner().isEmpty());
  set.insert(RectCorner::topLeft);
  EXPECT_EQ(set, RectCorner::allCorners);
}

// Which of the four points just inside the corners of a 100 x 60 rectangle the path covers.
struct CornerHits {
  bool topLeft, topRight, bottomRight, bottomLeft;
  friend bool operator==(const CornerHits&, const CornerHits&) = default;
};
// Each probe sits one unit in from a corner: with radius 10, (1, 1) is about 12.7 from the arc
// centre (10, 10), so a rounded corner leaves it outside while a square one keeps it inside.
CornerHits cornerHits(const QPainterPath& path) {
  return {path.contains(QPointF(1, 1)), path.contains(QPointF(99, 1)), path.contains(QPointF(99, 59)),
          path.contains(QPointF(1, 59))};
}

TEST(RoundedCornersShape, RoundsExactlyTheSelectedCorners) {
  const QRectF rect(0, 0, 100, 60);
  struct Case {
    RectCorner corners;
    CornerHits hits;
  };
  const Case cases[] = {
      {RectCorner(), {true, true, true, true}},
      {RectCorner::topLeft, {false, true, true, true}},
      {{RectCorner::topLeft, RectCorner::topRight}, {false, false, true, true}},
      {{RectCorner::bottomRight, RectCorner::bottomLeft}, {true, true, false, false}},
      {RectCorner::allCorners, {false, false, false, false}},
  };
  // Each case lists which probes stay inside; the centre (50, 30) must be inside whatever is
  // rounded, and the raw value names a failing case.
  for (const Case& c : cases) {
    const QPainterPath path = roundedCornersShape(rect, 10, c.corners);
    EXPECT_EQ(cornerHits(path), c.hits) << c.corners.rawValue;
    EXPECT_TRUE(path.contains(QPointF(50, 30)));
  }
}

TEST(RoundedCornersShape, AllCornersIsACircularRoundedRectangle) {
  QPainterPath circular;
  circular.addRoundedRect(QRectF(0, 0, 100, 60), 10, 10);
  const QPainterPath shape = roundedCornersShape(QRectF(0, 0, 100, 60), 10);
  // Walks the outline in 5% steps; a point on one outline should be inside the circular rectangle
  // or enter it after a 1% step towards the centre, and must leave it after a 1% step outward.
  for (double t = 0; t < 1; t += 0.05) {
    const QPointF p = shape.pointAtPercent(t);
    // On the outline of one means within a hair of the outline of the other.
    const bool inside = circular.contains(p);
    const QPointF towardsCentre = (QPointF(50, 30) - p) * 0.01;
    EXPECT_TRUE(inside || circular.contains(p + towardsCentre)) << t;
    EXPECT_FALSE(circular.contains(p - towardsCentre)) << t;
  }
}

// Radius 30 on a 40-wide square is more than half a side, yet the path's first element lies at (0,
// 30), the full radius down the left edge.
TEST(RoundedCornersShape, ARadiusBeyondHalfTheSideIsNotReduced) {
  const QPainterPath path = roundedCornersShape(QRectF(0, 0, 40, 40), 30, RectCorner::topLeft);
  EXPECT_EQ(path.elementAt(0), QPointF(0, 30));
}

// Three cases: a corner equal to the end point collapses to a line ending at the corner; collinear
// points end at the corner (0, 10); a right angle with radius 10 ends at (10, 0), the tangent
// point on the second line.
TEST(TangentArc, DegeneratesToALineToTheCornerAndOtherwiseEndsOnTheSecondLine) {
  QPainterPath square;
  square.moveTo(0, 10);
  addTangentArc(square, {0, 0}, {0, 0}, 10);
  EXPECT_EQ(square.currentPosition(), QPointF(0, 0));

  QPainterPath straight;
  straight.moveTo(0, 20);
  addTangentArc(straight, {0, 10}, {0, 0}, 5);  // in line
  EXPECT_EQ(straight.currentPosition(), QPointF(0, 10));

  QPainterPath arc;
  arc.moveTo(0, 20);
  addTangentArc(arc, {0, 0}, {20, 0}, 10);
  EXPECT_EQ(arc.currentPosition(), QPointF(10, 0));
  // The path is a 10-unit line from (0, 20) to (0, 10) plus a quarter arc about 15.7 long, so 75%
  // of it, about 19.3 units, falls on the arc.
  const QPointF middle = arc.pointAtPercent(0.75);  // on the arc, radius 10 around (10, 10)
  EXPECT_NEAR(std::hypot(middle.x() - 10, middle.y() - 10), 10, 0.05);
}

// Radius 6 still clears all four corner probes of a 100 x 60 rectangle, yet points half a unit
// inside the middles of the top and left edges stay inside and the bounds equal the rectangle;
// radius 0 must give exactly a plain rectangle path.
TEST(ContinuousRoundedRect, CutsTheCornersAndKeepsTheEdges) {
  const QPainterPath path = continuousRoundedRect(QRectF(0, 0, 144, 36), 6);
  EXPECT_EQ(cornerHits(continuousRoundedRect(QRectF(0, 0, 100, 60), 6)),
            (CornerHits{false, false, false, false}));
  EXPECT_TRUE(path.contains(QPointF(72, 0.5)));
  EXPECT_TRUE(path.contains(QPointF(0.5, 18)));
  EXPECT_EQ(path.boundingRect(), QRectF(0, 0, 144, 36));
  QPainterPath plain;
  plain.addRect(QRectF(0, 0, 10, 10));
  EXPECT_EQ(continuousRoundedRect(QRectF(0, 0, 10, 10), 0), plain);
}

class SmallViewsTest : public WidgetTest {};

// A positive width or height is fixed, as in the left-aligned 142 x 1 rule; zero or negative
// leaves that side to the layout, so the -5 width stretches to the 300-wide window at height 2 and
// the zero-sized divider takes the full width and most of the 200 height.
TEST_F(SmallViewsTest, DividerFixesPositiveSidesAndLeavesTheOthersToTheContainer) {
  auto* rule = new Divider(142, 1, {1, 0, 0, 1});
  auto* fill = new Divider(0, 0, {0, 1, 0, 1});
  auto* negative = new Divider(-5, 2, {0, 0, 1, 1});
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(rule, 0, Qt::AlignLeft);
  layout->addWidget(fill);
  layout->addWidget(negative);
  show({300, 200});
  EXPECT_EQ(rule->size(), QSize(142, 1));
  EXPECT_EQ(negative->size(), QSize(300, 2));
  EXPECT_EQ(fill->width(), 300);
  EXPECT_GT(fill->height(), 150);
  fill->setColor({0, 0, 0, 1});
  EXPECT_EQ(fill->grab().toImage().pixelColor(5, 5), QColor(Qt::black));
}

// The hint lies over the content, yet childAt at the hint's centre returns the content, so clicks
// pass through to it. Hiding the hint must leave the overlay's size hint unchanged, and showing it
// again restores the same geometry; settle() lets deferred layout run before each check.
TEST_F(SmallViewsTest, PlaceholderLetsClicksThroughAndKeepsItsPlaceWhenHidden) {
  auto* content = new QLabel("content");
  content->setMinimumSize(200, 50);
  auto* hint = new QLabel("hint");
  hint->setMinimumSize(260, 80);
  auto* overlay = new PlaceholderOverlay(content, hint, true, Qt::AlignCenter);
  layout->addWidget(overlay);
  show();
  const QPoint onHint = hint->geometry().center();
  EXPECT_EQ(overlay->childAt(onHint), content);
  const QRect before = hint->geometry();
  const QSize sizeBefore = overlay->sizeHint();
  overlay->setShow(false);
  settle();
  EXPECT_FALSE(hint->isVisible());
  EXPECT_EQ(overlay->sizeHint(), sizeBefore);
  overlay->setShow(true);
  settle();
  EXPECT_EQ(hint->geometry(), before);
}

// A red 100 x 60 box on a white window, rounded only at the top-left with radius 10: its first
// pixel shows the white window, while the top-right pixel and the centre stay red.
TEST_F(SmallViewsTest, CornerRadiusClipsTheWidgetAtItsSizeWithASmoothEdge) {
  auto* box = new QWidget;
  box->setFixedSize(100, 60);
  box->setAutoFillBackground(true);
  QPalette red = box->palette();
  red.setColor(QPalette::Window, Qt::red);
  box->setPalette(red);
  cornerRadius(*box, 10, RectCorner::topLeft);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(box, 0, Qt::AlignLeft | Qt::AlignTop);
  window.setAutoFillBackground(true);
  QPalette white = window.palette();
  white.setColor(QPalette::Window, Qt::white);
  window.setPalette(white);
  show();
  const QImage image = window.grab().toImage();
  const QPoint at = box->pos();
  EXPECT_EQ(image.pixelColor(at), QColor(Qt::white));                // the rounded corner
  EXPECT_EQ(image.pixelColor(at + QPoint(99, 0)), QColor(Qt::red));  // a square one
  EXPECT_EQ(image.pixelColor(at + QPoint(50, 30)), QColor(Qt::red));
  // On the curve, pixels partly covered blend the two.
  bool blended = false;
  // Walks the diagonal from the corner for up to six pixels; the curve crosses it near (2.9, 2.9),
  // where a partly covered pixel should be neither pure white nor pure red.
  for (int i = 0; i <= 5 && !blended; ++i) {
    const QColor c = image.pixelColor(at + QPoint(i, i));
    blended = c != QColor(Qt::white) && c != QColor(Qt::red);
  }
  EXPECT_TRUE(blended);
}

}  // namespace
}  // namespace hv::kit
