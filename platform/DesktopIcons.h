#pragma once

#include <QImage>
#include <QString>

#include <optional>

#include "platform/RunningApplicationInfo.h"

namespace hv {

// The icons that the desktop shows for applications. A look-up may read icon themes and desktop entries
// and ask the X server, so it belongs off the main thread; every call is safe from any thread.
class DesktopIcons {
 public:
  virtual ~DesktopIcons() = default;
  // A running application's icon: its desktop entry's icon from the icon theme, else the icon that its
  // windows carry.
  virtual std::optional<QImage> applicationIcon(const RunningApplicationInfo& application,
                                                int size) const = 0;
  // The icon that the desktop entry (.desktop file) at `path` names, from the icon theme.
  virtual std::optional<QImage> entryIcon(const QString& path, int size) const = 0;

  // The installed icons; without any, no look-up finds an icon.
  static const DesktopIcons& current();
  static void install(const DesktopIcons* icons);
};

}  // namespace hv
