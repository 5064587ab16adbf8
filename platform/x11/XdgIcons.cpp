#include "platform/x11/XdgIcons.h"

#include <QFileInfo>
#include <QLocale>

#include "platform/x11/ClientWindow.h"
#include "platform/x11/WindowIcon.h"

namespace hv::x11 {

XdgIcons::XdgIcons(const X11Connection* connection, const IconTheme& theme)
    : connection_(connection), theme_(theme) {}

std::optional<QImage> XdgIcons::applicationIcon(const RunningApplicationInfo& application, int size) const {
  if (application.bundleURL) {
    if (auto icon = entryIcon(QString::fromStdString(*application.bundleURL), size)) return icon;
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
  const auto clients =
      readClients(*connection_, rootWindowList(*connection_, connection_->atoms().NET_CLIENT_LIST));
  for (const ClientWindow& client : clients) {
    if (ownerOf(client, connection_->hostName()) != pid) continue;
    if (auto icon = windowIcon(*connection_, client.window, size)) return icon;
  }
  return std::nullopt;
}

}  // namespace hv::x11
