#pragma once

#include <QImage>
#include <QString>

#include <optional>

#include "platform/RunningApplicationInfo.h"
#include "platform/Signal.h"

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
  // Sent on the main thread when any icon may look different now (the desktop's icon theme changed):
  // what earlier look-ups found is out of date.
  Signal<> changed;

  // The installed icons; without any, no look-up finds an icon.
  static DesktopIcons& current();
  static void install(DesktopIcons* icons);
};

}  // namespace hv
