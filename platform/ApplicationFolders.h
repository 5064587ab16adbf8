#pragma once

#include <QString>
#include <QStringList>

namespace hv {

// The folders the desktop lists applications from, in order of precedence: "applications" under
// $XDG_DATA_HOME (default ~/.local/share), then under each of $XDG_DATA_DIRS (default
// /usr/local/share:/usr/share). Relative entries are ignored, as the base-directory rules ask.
QStringList applicationFolders();

// Whether the desktop entry at `path` may be launched: it lies in (or below) one of the application
// folders, or it is a regular file that the user owns and may execute. Anything else came from where
// the user never vouched for it (a download, an attachment, a shared folder) and must not run.
bool isTrustedLauncher(const QString& path);

}  // namespace hv
