#pragma once

#include <QIcon>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace hv::kit {

// Read-only facts about an application bundle, looked up in its info dictionary. A value that is missing
// or not a string is absent, never an empty string.
class Bundle {
 public:
  static constexpr const char* kShortVersion = "shortVersion";
  static constexpr const char* kBundleVersion = "bundleVersion";
  static constexpr const char* kExecutable = "executableName";

  Bundle(QString path, QVariantMap info) : path_(std::move(path)), info_(std::move(info)) {}
  // This program: its executable, with the application's version (when set) and the build's version.
  static Bundle main();

  // The application's window icon, or else the program's own image "uikit/application-icon".
  QIcon applicationIcon() const;
  std::optional<QString> shortVersion() const { return string(kShortVersion); }
  std::optional<QString> bundleVersion() const { return string(kBundleVersion); }
  std::optional<QString> executableName() const { return string(kExecutable); }

 private:
  std::optional<QString> string(const char* key) const;

  QString path_;
  QVariantMap info_;
};

}  // namespace hv::kit
