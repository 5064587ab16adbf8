/*
 * Builds the running program's bundle from Qt's application data and reads string facts from its
 * info map. main stores the executable's file name and the build version, adding the short version
 * only when the application set one.
 */
#include "uikit/Bundle.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

#include "uikit/Images.h"

namespace hv::kit {

Bundle Bundle::main() {
  const QString path = QCoreApplication::applicationFilePath();
  QVariantMap info{{kExecutable, QFileInfo(path).fileName()},
                   {kBundleVersion, QStringLiteral(HV_BUILD_VERSION)}};
  if (const QString version = QCoreApplication::applicationVersion(); !version.isEmpty()) {
    info.insert(kShortVersion, version);
  }
  return Bundle(path, info);
}

QIcon Bundle::applicationIcon() const {
  if (const QIcon icon = QGuiApplication::windowIcon(); !icon.isNull()) return icon;
  QIcon icon;
  // With no window icon set, the program image is added at 32, 64 and 128 pixels square so the
  // icon holds one pixmap per size.
  for (int size : {32, 64, 128})
    icon.addPixmap(image(QStringLiteral("uikit/application-icon"), QSizeF(size, size)));
  return icon;
}

std::optional<QString> Bundle::string(const char* key) const {
  const QVariant value = info_.value(key);
  // A missing key yields an invalid QVariant, whose type is not QString, so it is absent like a
  // non-string value.
  if (value.typeId() != QMetaType::QString) return std::nullopt;
  return value.toString();
}

}  // namespace hv::kit
