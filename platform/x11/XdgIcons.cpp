#include "platform/x11/XdgIcons.h"

#include <QFileInfo>
#include <QLocale>
#include <QUrl>

#include "platform/x11/WindowIcon.h"

namespace hv::x11 {

XdgIcons::XdgIcons(const X11Desktop* desktop, const X11Connection* connection, const IconTheme& theme)
    : desktop_(desktop), connection_(connection), theme_(theme) {}

std::optional<QImage> XdgIcons::applicationIcon(const RunningApplicationInfo& application, int size) const {
  if (application.bundleURL) {
    const QUrl entry(QString::fromStdString(*application.bundleURL));
    if (entry.isLocalFile()) {
      if (auto icon = entryIcon(entry.toLocalFile(), size)) return icon;
    }
  }
  return windowIconOf(application.processIdentifier, size);
}

std::optional<QImage> XdgIcons::entryIcon(const QString& path, int size) const {
  if (!path.endsWith(QLatin1String(".desktop"))) return std::nullopt;
  const auto entry = readDesktopEntry(path, QFileInfo(path).completeBaseName(), QLocale::system().name());
  if (!entry) return std::nullopt;
  return theme_.load(entry->icon, size);
}

std::optional<QImage> XdgIcons::windowIconOf(Pid application, int size) const {
  if (!desktop_ || !connection_) return std::nullopt;
  std::vector<xcb_window_t> windows;
  for (const ClientWindow& client : desktop_->windowsOf(application, DesktopState::Order::Oldest))
    windows.push_back(client.window);
  if (auto icon = windowIcon(*connection_, windows, size)) return icon;
  return hintsIcon(*connection_, windows);
}

}  // namespace hv::x11
