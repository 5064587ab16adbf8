#include "uikit/Images.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace hv::kit {

QString imagePath(const QString& name) {
  return QStringLiteral(":/images/") + name + QStringLiteral(".svg");
}

QPixmap image(const QString& name, QSizeF size, qreal devicePixelRatio) {
  const QString path = imagePath(name);
  if (!QFile::exists(path) || size.isEmpty()) return {};
  QSvgRenderer renderer(path);
  if (!renderer.isValid()) return {};
  QPixmap pixmap((size * devicePixelRatio).toSize());
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  painter.end();
  pixmap.setDevicePixelRatio(devicePixelRatio);
  return pixmap;
}

}  // namespace hv::kit
