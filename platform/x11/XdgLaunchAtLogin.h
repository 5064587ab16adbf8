#pragma once

#include <QString>

#include "platform/LaunchAtLogin.h"

namespace hv::x11 {

// The text of our autostart entry, which runs `program` (an absolute path) with no arguments.
QString autostartEntryText(const QString& program);

// Launch at login through the XDG autostart folder: $XDG_CONFIG_HOME/autostart/halverdine.desktop.
// The entry is written atomically; it counts as enabled while it exists and is not hidden or disabled.
// Only an installed copy starts at login: a copy run from its build folder would leave an entry behind
// that starts a build the user may rebuild, move or delete. There is no older login item on this
// system, so there is nothing to migrate.
class XdgLaunchAtLogin : public LaunchAtLogin {
 public:
  // `program`: the absolute path of our executable; `entryPath`: where the entry lives.
  XdgLaunchAtLogin(QString program, QString entryPath);
  static QString defaultEntryPath();
  // Installed: the program's folder has ../share/applications/halverdine.desktop beside it.
  static bool isInstalled(const QString& program);

  bool isEnabled() const override;
  // Turning it on in a copy that cannot start at login writes nothing and says why on standard error.
  void setEnabled(bool enabled) override;
  void migrateIfNeeded() override {}
  QString unavailableReason() const override;

 private:
  QString program_;
  QString entryPath_;
  bool installed_;
};

}  // namespace hv::x11
