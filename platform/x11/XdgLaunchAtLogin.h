#pragma once

#include <QString>

#include "platform/LaunchAtLogin.h"

namespace hv::x11 {

// The text of our autostart entry, which runs `program` (an absolute path) with no arguments.
QString autostartEntryText(const QString& program);

// Launch at login through the XDG autostart folder: $XDG_CONFIG_HOME/autostart/halverdine.desktop.
// The entry is written atomically; it counts as enabled while it exists and is not hidden or disabled.
// There is no older login item on this system, so there is nothing to migrate.
class XdgLaunchAtLogin : public LaunchAtLogin {
 public:
  // `program`: the absolute path of our executable; `entryPath`: where the entry lives.
  XdgLaunchAtLogin(QString program, QString entryPath);
  static QString defaultEntryPath();

  bool isEnabled() const override;
  void setEnabled(bool enabled) override;
  void migrateIfNeeded() override {}

 private:
  QString program_;
  QString entryPath_;
};

}  // namespace hv::x11
