#include "uikit/Bundle.h"

#include <QCoreApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>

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
  return QFileIconProvider().icon(QFileInfo(path_));
}

std::optional<QString> Bundle::string(const char* key) const {
  const QVariant value = info_.value(key);
  if (value.typeId() != QMetaType::QString) return std::nullopt;
  return value.toString();
}

}  // namespace hv::kit
