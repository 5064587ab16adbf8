/*
 * Turns starting at login on and off through an autostart desktop entry in the user's
 * configuration folder. Writing the entry is refused for a copy whose program has no
 * halverdine.desktop in the installed layout beside it, and enabledChanged is sent only after a
 * write or removal succeeded.
 */
#include "platform/x11/XdgLaunchAtLogin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

#include "platform/x11/DesktopEntry.h"

namespace hv::x11 {

QString autostartEntryText(const QString& program) {
  return QStringLiteral(
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=Halverdine\n"
             "Comment=Switch applications, windows and bookmarks from the keyboard\n"
             "Exec=%1\n"
             "Terminal=false\n"
             "X-GNOME-Autostart-enabled=true\n")
      .arg(execLine({program}));
}

XdgLaunchAtLogin::XdgLaunchAtLogin(QString program, QString entryPath)
    : program_(std::move(program)), entryPath_(std::move(entryPath)), installed_(isInstalled(program_)) {}

// Looks for share/applications/halverdine.desktop under the parent of the program's folder.
bool XdgLaunchAtLogin::isInstalled(const QString& program) {
  return QFileInfo(QFileInfo(program).absolutePath() +
                   QStringLiteral("/../share/applications/halverdine.desktop"))
      .isFile();
}

QString XdgLaunchAtLogin::unavailableReason() const {
  if (installed_) return {};
  return QObject::tr(
      "This copy runs from its build folder, so it cannot start at login. "
      "Install Halverdine to turn this on.");
}

QString XdgLaunchAtLogin::defaultEntryPath() {
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules require.
  if (config.isEmpty() || !QDir::isAbsolutePath(config)) config = QDir::homePath() + "/.config";
  return config + "/autostart/halverdine.desktop";
}

bool XdgLaunchAtLogin::isEnabled() const {
  if (!installed_) return false;
  QFile file(entryPath_);
  if (!file.open(QIODevice::ReadOnly)) return false;
  QTextStream in(&file);
  while (!in.atEnd()) {
    // Spaces are removed so that "Hidden = true" matches too; a file with neither line counts as
    // enabled.
    const QString line = in.readLine().trimmed().remove(' ');
    if (line == QLatin1String("Hidden=true") || line == QLatin1String("X-GNOME-Autostart-enabled=false"))
      return false;
  }
  return true;
}

void XdgLaunchAtLogin::setEnabled(bool enabled) {
  // Nothing is written and no signal sent when already in that state.
  if (enabled == isEnabled()) return;
  if (enabled && !installed_) {
    std::fprintf(stderr,
                 "halverdine: not starting at login: this copy runs from its build folder, not from an "
                 "installation (cmake --install)\n");
    return;
  }
  if (enabled) {
    QDir().mkpath(QFileInfo(entryPath_).absolutePath());
    // QSaveFile writes aside and replaces the entry only on commit, so a failed write leaves any
    // old file as it was.
    QSaveFile file(entryPath_);
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.write(autostartEntryText(program_).toUtf8()) >= 0 && file.commit();
    if (!written) {
      std::fprintf(stderr, "halverdine: cannot write %s\n", qUtf8Printable(entryPath_));
      return;
    }
  } else if (!QFile::remove(entryPath_)) {
    std::fprintf(stderr, "halverdine: cannot remove %s\n", qUtf8Printable(entryPath_));
    return;
  }
  enabledChanged.send(enabled);
}

}  // namespace hv::x11
