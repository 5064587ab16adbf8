#include "uikit/Layers.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmapCache>
#include <QRgba64>

#include <cmath>
#include <functional>

namespace hv::kit {
namespace {

// The most pixels a kept fill covers (a bookmark card's, an application card's).
constexpr qint64 kLargestKeptFill = 200 * 200;

void mix(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

// The outline as seen from `origin`: equal outlines at other places share a layer.
std::size_t outlineHash(const QPainterPath& path, QPoint origin) {
  std::size_t seed = static_cast<std::size_t>(path.fillRule());
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    mix(seed, static_cast<std::size_t>(e.type));
    mix(seed, std::hash<qreal>{}(e.x - origin.x()));
    mix(seed, std::hash<qreal>{}(e.y - origin.y()));
  }
  return seed;
}

// Whether a layer lands on whole device pixels, blended as its content would be.
bool layerFits(const QPainter& painter) {
  const QTransform& transform = painter.transform();
  return painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
         transform.type() <= QTransform::TxTranslate && transform.dx() == std::round(transform.dx()) &&
         transform.dy() == std::round(transform.dy());
}

}  // namespace

void paintLayer(QPainter& painter, const QString& key, const QRect& area,
                const std::function<void(QPainter&)>& paint) {
  if (area.isEmpty()) return;
  if (!layerFits(painter)) {
    painter.save();
    paint(painter);
    painter.restore();
    return;
  }
  const qreal ratio = painter.device()->devicePixelRatioF();
  const QString name =
      QStringLiteral("hv.layer:%1:%2x%3@%4").arg(key).arg(area.width()).arg(area.height()).arg(ratio);
  QPixmap layer;
  if (!QPixmapCache::find(name, &layer)) {
    layer = QPixmap(area.size() * ratio);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    QPainter layerPainter(&layer);
    layerPainter.translate(-area.topLeft());
    paint(layerPainter);
    layerPainter.end();
    QPixmapCache::insert(name, layer);
  }
  // Unscaled on whole pixels: a plain blend, never a resampling.
  const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawPixmap(area.topLeft(), layer);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

void fillPathLayer(QPainter& painter, const QPainterPath& path, const QColor& color) {
  const QRect area = path.boundingRect().toAlignedRect();
  // A large shape would crowd the shared pixmap cache out of what it is for.
  if (static_cast<qint64>(area.width()) * area.height() > kLargestKeptFill) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, color);
    painter.restore();
    return;
  }
  const QString key = QStringLiteral("fill:%1:%2")
                          .arg(outlineHash(path, area.topLeft()))
                          .arg(static_cast<quint64>(color.rgba64()), 0, 16);
  paintLayer(painter, key, area, [&](QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(path, color);
  });
}

std::optional<QColor> flattenedFill(const QColor& over, const QColor& under) {
  // The two fills as the raster engine does them, on pixels in the middle of a row.
  QImage row(64, 1, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&row);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(row.rect(), under);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.fillRect(row.rect(), over);
  painter.end();
  return colorOfPixel(reinterpret_cast<const QRgb*>(row.constScanLine(0))[row.width() / 2]);
}

std::optional<QColor> colorOfPixel(QRgb premultiplied) {
  // Sixteen bits a channel, premultiplied back to eight.
  const int alpha = qAlpha(premultiplied);
  const auto channel = [alpha](int value) {
    return static_cast<quint16>(alpha == 0 ? 0 : std::lround(value * 65535.0 / alpha));
  };
  const QColor color = QColor::fromRgba64(channel(qRed(premultiplied)), channel(qGreen(premultiplied)),
                                          channel(qBlue(premultiplied)), static_cast<quint16>(alpha * 257));
  if (qPremultiply(color.rgba64()).toArgb32() != premultiplied) return std::nullopt;
  return color;
}

}  // namespace hv::kit
