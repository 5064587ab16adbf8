#pragma once

#include <QColor>

#include <map>
#include <string>
#include <vector>

#include "platform/DesktopIcons.h"

namespace hv::fake {

// Icons of one colour each, by desktop-entry path (applications with one) or process (the rest); every
// look-up is recorded. Not for use from several threads at once.
class FakeDesktopIcons : public DesktopIcons {
 public:
  std::map<QString, QColor> entryColors;
  std::map<Pid, QColor> windowColors;
  mutable std::vector<QString> lookUps;  // "entry <path>", "application <pid>"

  std::optional<QImage> applicationIcon(const RunningApplicationInfo& application, int size) const override {
    lookUps.push_back(QStringLiteral("application %1").arg(application.processIdentifier));
    if (application.bundleURL) {
      if (auto icon = find(entryColors, QString::fromStdString(*application.bundleURL), size)) return icon;
    }
    return find(windowColors, application.processIdentifier, size);
  }
  std::optional<QImage> entryIcon(const QString& path, int size) const override {
    lookUps.push_back(QStringLiteral("entry ") + path);
    return find(entryColors, path, size);
  }

 private:
  template <class Key>
  static std::optional<QImage> find(const std::map<Key, QColor>& colors, const Key& key, int size) {
    const auto it = colors.find(key);
    if (it == colors.end()) return std::nullopt;
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(it->second);
    return icon;
  }
};

}  // namespace hv::fake
