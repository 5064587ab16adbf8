#pragma once

#include <QRect>

class QPainter;

namespace hv {

// The panel card's soft shadow under a compositor: black at 0.04 in ten rounded rings around the card,
// together 30 wide, 4 down.
//
// The rings curve only near the shadow's corners: along its edges each row (each column) is one colour,
// and where every ring covers it is one colour. The shadow is the first thing drawn on a cleared
// translucent window, so it is laid down as its four corners and its side columns (kept pixels) and
// fills of its colours that replace what is there, all on the painting thread, leaving exactly the
// pixels of the rings drawn one by one (which the raster engine blends across Qt's thread pool, ten
// times over the card).
struct PanelShadow {
  static constexpr int kSpread = 30;
  static constexpr int kDrop = 4;
  static constexpr int kRings = 10;
  static constexpr double kOpacity = 0.04;

  // What the shadow of `card` covers, the card included.
  static QRect bounds(const QRect& card);
  // Draws the shadow of `card` on a transparent window, leaving out `covered`: a part of the card that
  // the card draws over whatever lies beneath.
  static void draw(QPainter& painter, const QRect& card, const QRect& covered);
  // The rings one by one.
  static void drawRings(QPainter& painter, const QRectF& card);
};

}  // namespace hv
