#include "platform/x11/XdgIcons.h"

#include <QFileInfo>
#include <QLocale>
#include <QUrl>

#include "platform/x11/ClientWindow.h"
#include "platform/x11/WindowIcon.h"

namespace hv::x11 {

XdgIcons::XdgIcons(const X11Connection* connection, const IconTheme& theme)
    : connection_(connection), theme_(theme) {}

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

std::optional<QImage> XdgIcons::windowIconOf(Pid pid, int size) const {
  if (!connection_) return std::nullopt;
  const std::vector<xcb_window_t> windows = windowsOf(pid);
  if (auto icon = windowIcon(*connection_, windows, size)) return icon;
  return hintsIcon(*connection_, windows);
}

std::vector<xcb_window_t> XdgIcons::windowsOf(Pid pid) const {
  const auto clients =
      readClients(*connection_, rootWindowList(*connection_, connection_->atoms().NET_CLIENT_LIST));
  std::vector<xcb_window_t> windows;
  for (const ClientWindow& client : clients) {
    if (ownerOf(client, connection_->hostName()) == pid) windows.push_back(client.window);
  }
  return windows;
}

}  // namespace hv::x11
