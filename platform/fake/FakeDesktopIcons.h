#pragma once

#include <QColor>
#include <QUrl>

#include <map>
#include <string>
#include <vector>

#include "platform/DesktopIcons.h"

namespace hv::fake {

// Icons of one colour each, by desktop-entry path (applications whose entry URL names one) or process
// (the rest); every look-up is recorded. Not for use from several threads at once.
class FakeDesktopIcons : public DesktopIcons {
 public:
  std::map<QString, QColor> entryColors;
  std::map<Pid, QColor> windowColors;
  mutable std::vector<QString> lookUps;  // "entry <path>", "application <pid>"
  // Every icon comes at this size instead of the one asked for, as icons of any shape do.
  std::optional<QSize> iconSize;

  std::optional<QImage> applicationIcon(const RunningApplicationInfo& application, int size) const override {
    lookUps.push_back(QStringLiteral("application %1").arg(application.processIdentifier));
    const QUrl entry(QString::fromStdString(application.bundleURL.value_or(std::string())));
    if (entry.isLocalFile()) {
      if (auto icon = find(entryColors, entry.toLocalFile(), size)) return icon;
    }
    return find(windowColors, application.processIdentifier, size);
  }
  std::optional<QImage> entryIcon(const QString& path, int size) const override {
    lookUps.push_back(QStringLiteral("entry ") + path);
    return find(entryColors, path, size);
  }

 private:
  template <class Key>
  std::optional<QImage> find(const std::map<Key, QColor>& colors, const Key& key, int size) const {
    const auto it = colors.find(key);
    if (it == colors.end()) return std::nullopt;
    QImage icon(iconSize.value_or(QSize(size, size)), QImage::Format_ARGB32);
    icon.fill(it->second);
    return icon;
  }
};

}  // namespace hv::fake
