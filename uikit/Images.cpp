/*
 * Maps image names to compiled-in SVG resource paths and renders them into pixmaps. Each rendering
 * is kept in QPixmapCache, keyed by name, logical size and pixel ratio.
 */
#include "uikit/Images.h"

#include <QFile>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace hv::kit {

QString imagePath(const QString& name) {
  return QStringLiteral(":/images/") + name + QStringLiteral(".svg");
}

QPixmap image(const QString& name, QSizeF size, qreal devicePixelRatio) {
  // Views draw the same images at the same sizes at every paint (a grid of 48 tiles): render each once.
  const QString key = QStringLiteral("hv.image:%1:%2x%3@%4")
                          .arg(name)
                          .arg(size.width())
                          .arg(size.height())
                          .arg(devicePixelRatio);
  QPixmap cached;
  if (QPixmapCache::find(key, &cached)) return cached;
  const QString path = imagePath(name);
  // Nothing is cached on this path, so a missing image is looked up again on every call.
  if (!QFile::exists(path) || size.isEmpty()) return {};
  QSvgRenderer renderer(path);
  if (!renderer.isValid()) return {};
  // The pixmap is sized in device pixels: 24×24 at ratio 2 gives 48×48. The ratio set below makes
  // it paint at 24 logical pixels.
  QPixmap pixmap((size * devicePixelRatio).toSize());
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  painter.end();
  pixmap.setDevicePixelRatio(devicePixelRatio);
  QPixmapCache::insert(key, pixmap);
  return pixmap;
}

}  // namespace hv::kit
