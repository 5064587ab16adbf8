#include "panel/PanelShadow.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "panel/SwitcherPanelView.h"
#include "uikit/Layers.h"

namespace hv {
namespace {

// Within this distance of the shadow's corners its rings curve.
constexpr int kCorner = PanelShadow::kSpread + SwitcherPanelView::kCornerRadius + 1;
// From this distance of the shadow's edges on, every ring covers.
constexpr int kEdge = PanelShadow::kSpread - PanelShadow::kSpread / PanelShadow::kRings;
// The rows of the left and right edges copied at a time.
constexpr int kEdgeRows = 64;

// The shadow of the smallest card whose edges run straight between the corners, drawn ring by ring: its
// corners are those of every shadow, its middle row and column hold the colours along the edges.
struct Pieces {
  QImage image;
  // The rows along the top and bottom edges, by distance from the edge.
  std::vector<QColor> top, bottom;
  // The columns along the left and right edges, a few rows of them, laid down row after row.
  QImage left, right;
  QColor inside;
  // Every colour fills to exactly its pixel.
  bool exact = true;

  Pieces() {
    const int side = 2 * (kCorner - PanelShadow::kSpread) + 2;
    image = QImage(side + 2 * PanelShadow::kSpread, side + 2 * PanelShadow::kSpread,
                   QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PanelShadow::drawRings(
        painter, QRectF(PanelShadow::kSpread, PanelShadow::kSpread - PanelShadow::kDrop, side, side));
    painter.end();
    const int w = image.width(), h = image.height();
    for (int d = 0; d < kEdge; ++d) {
      top.push_back(colorAt(w / 2, d));
      bottom.push_back(colorAt(w / 2, h - 1 - d));
    }
    left = edgeColumns(0);
    right = edgeColumns(w - kEdge);
    inside = colorAt(w / 2, h / 2);
  }

  // The middle row's pixels from `x` on, repeated down.
  QImage edgeColumns(int x) const {
    QImage columns(kEdge, kEdgeRows, QImage::Format_ARGB32_Premultiplied);
    const QRgb* middle = reinterpret_cast<const QRgb*>(image.constScanLine(image.height() / 2)) + x;
    for (int y = 0; y < kEdgeRows; ++y)
      std::copy(middle, middle + kEdge, reinterpret_cast<QRgb*>(columns.scanLine(y)));
    return columns;
  }

  QColor colorAt(int x, int y) {
    const std::optional<QColor> color =
        kit::colorOfPixel(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]);
    exact = exact && color.has_value();
    return color.value_or(QColor());
  }
};

const Pieces& pieces() {
  static const Pieces made;
  return made;
}

// Whether the shadow's pieces land on whole device pixels as the rings would.
bool piecesFit(const QPainter& painter, const QRect& shadow) {
  const QTransform& transform = painter.transform();
  return painter.device()->devicePixelRatioF() == 1 && transform.type() <= QTransform::TxTranslate &&
         transform.dx() == std::round(transform.dx()) && transform.dy() == std::round(transform.dy()) &&
         shadow.width() >= pieces().image.width() && shadow.height() >= pieces().image.height();
}

}  // namespace

void PanelShadow::drawRings(QPainter& painter, const QRectF& card) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, std::max(1, static_cast<int>(255 * kOpacity / kRings))));
  const QRectF dropped = card.translated(0, kDrop);
  const qreal radius = SwitcherPanelView::kCornerRadius;
  for (int i = kRings; i > 0; --i) {
    const qreal spread = double(kSpread) * i / kRings;
    painter.drawRoundedRect(dropped.adjusted(-spread, -spread, spread, spread), radius + spread,
                            radius + spread);
  }
  painter.restore();
}

QRect PanelShadow::bounds(const QRect& card) {
  return card.translated(0, kDrop).adjusted(-kSpread, -kSpread, kSpread, kSpread);
}

void PanelShadow::draw(QPainter& painter, const QRect& card, const QRect& covered) {
  const QRect shadow = bounds(card);
  const Pieces& made = pieces();
  if (!made.exact || !piecesFit(painter, shadow)) {
    drawRings(painter, QRectF(card));
    return;
  }
  const int w = made.image.width(), h = made.image.height();
  const int right = shadow.right() + 1 - kCorner, bottom = shadow.bottom() + 1 - kCorner;
  painter.save();
  painter.drawImage(shadow.topLeft(), made.image, QRect(0, 0, kCorner, kCorner));
  painter.drawImage(QPoint(right, shadow.top()), made.image, QRect(w - kCorner, 0, kCorner, kCorner));
  painter.drawImage(QPoint(shadow.left(), bottom), made.image, QRect(0, h - kCorner, kCorner, kCorner));
  painter.drawImage(QPoint(right, bottom), made.image, QRect(w - kCorner, h - kCorner, kCorner, kCorner));
  // Nothing lies under the shadow: its colours replace the window's cleared pixels.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  const int across = shadow.width() - 2 * kCorner, down = shadow.height() - 2 * kCorner;
  for (int d = 0; d < kEdge; ++d) {
    painter.fillRect(QRect(shadow.left() + kCorner, shadow.top() + d, across, 1), made.top[d]);
    painter.fillRect(QRect(shadow.left() + kCorner, shadow.bottom() - d, across, 1), made.bottom[d]);
  }
  for (int y = 0; y < down; y += kEdgeRows) {
    const QRect rows(0, 0, kEdge, std::min(kEdgeRows, down - y));
    painter.drawImage(QPoint(shadow.left(), shadow.top() + kCorner + y), made.left, rows);
    painter.drawImage(QPoint(shadow.right() + 1 - kEdge, shadow.top() + kCorner + y), made.right, rows);
  }
  QRegion middle(shadow.adjusted(kEdge, kEdge, -kEdge, -kEdge));
  middle -= QRect(shadow.topLeft(), QSize(kCorner, kCorner));
  middle -= QRect(right, shadow.top(), kCorner, kCorner);
  middle -= QRect(shadow.left(), bottom, kCorner, kCorner);
  middle -= QRect(right, bottom, kCorner, kCorner);
  middle -= covered;
  for (const QRect& part : middle) painter.fillRect(part, made.inside);
  painter.restore();
}

}  // namespace hv
