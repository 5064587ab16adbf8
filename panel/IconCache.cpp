#include "panel/IconCache.h"

#include "platform/Platform.h"
#include "uikit/Images.h"

namespace hv {
namespace {

QPixmap iconForFile(const QString& path, int size) {
  if (const auto image = Platform::current().workspace.iconForFile(path, size)) {
    return QPixmap::fromImage(*image);
  }
  return IconCache::fallbackIcon(size);
}

}  // namespace

IconCache& IconCache::shared() {
  static IconCache cache;
  return cache;
}

QPixmap IconCache::applicationIcon(const RunningApplication& application, int size) {
  if (!application.app.bundleURL) return fallbackIcon(size);
  return iconForFile(QString::fromStdString(*application.app.bundleURL), size);
}

QPixmap IconCache::bookmarkIcon(const Bookmark& bookmark, int size) {
  if (!bookmark.path || !bookmark.path->isLocalFile()) return fallbackIcon(size);
  return iconForFile(bookmark.path->toLocalFile(), size);
}

QPixmap IconCache::fallbackIcon(int size) {
  return kit::image(QStringLiteral("app-icon-128x128"), QSizeF(size, size));
}

}  // namespace hv
