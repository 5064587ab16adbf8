/*
 * Picks an application icon from its desktop entry through the icon theme or from its windows' own
 * icons, trying the windows first when the desktop marks the entry as found by program file.
 */
#include "platform/x11/XdgIcons.h"

#include <QFileInfo>
#include <QLocale>
#include <QUrl>

#include "platform/x11/WindowIcon.h"

namespace hv::x11 {

XdgIcons::XdgIcons(const X11Desktop* desktop, const X11Connection* connection, const IconTheme& theme)
    : desktop_(desktop), connection_(connection), theme_(theme) {}

// An entry that only the program file found may stand for any program of that file: then the windows'
// own icon comes first.
std::optional<QImage> XdgIcons::applicationIcon(const RunningApplicationInfo& application, int size) const {
  const auto listed = desktop_ ? desktop_->listedApplication(application.processIdentifier) : std::nullopt;
  // No listed application leaves no windows, so only the entry is tried.
  const std::vector<xcb_window_t> windows = listed ? listed->windows : std::vector<xcb_window_t>{};
  const bool windowsFirst = listed && listed->entryByProgram;
  if (windowsFirst) {
    if (auto icon = windowIconOf(windows, size)) return icon;
  }
  if (application.bundleURL) {
    const QUrl entry(QString::fromStdString(*application.bundleURL));
    if (entry.isLocalFile()) {
      if (auto icon = entryIcon(entry.toLocalFile(), size)) return icon;
    }
  }
  // When the windows were tried first they already failed, so they are not read again.
  return windowsFirst ? std::nullopt : windowIconOf(windows, size);
}

std::optional<QImage> XdgIcons::entryIcon(const QString& path, int size) const {
  if (!path.endsWith(QLatin1String(".desktop"))) return std::nullopt;
  // The entry's id is the file's base name, and the system locale picks localised keys.
  const auto entry = readDesktopEntry(path, QFileInfo(path).completeBaseName(), QLocale::system().name());
  if (!entry) return std::nullopt;
  return theme_.load(entry->icon, size);
}

std::optional<QImage> XdgIcons::windowIconOf(const std::vector<xcb_window_t>& windows, int size) const {
  if (!connection_ || windows.empty()) return std::nullopt;
  if (auto icon = windowIcon(*connection_, windows, size)) return icon;
  // Falls back to hintsIcon when no _NET_WM_ICON icon was found.
  return hintsIcon(*connection_, windows);
}

}  // namespace hv::x11
