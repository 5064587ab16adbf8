#pragma once

#include <QString>
#include <QStringList>

namespace hv::x11 {

// The desktop-file ids that open files of the given MIME types, best first, by the XDG MIME-apps rules:
// for each type in the order given, the [Default Applications] of every mimeapps.list, then their
// [Added Associations] (minus [Removed Associations]), then the mimeinfo.cache of each applications
// folder. `configFolders` are $XDG_CONFIG_HOME then $XDG_CONFIG_DIRS; `applicationFolders` the
// applications folders of the data directories, in precedence.
QStringList mimeHandlerIds(const QStringList& mimeTypes, const QStringList& configFolders,
                           const QStringList& applicationFolders);

// $XDG_CONFIG_HOME, then each of $XDG_CONFIG_DIRS (with the usual defaults).
QStringList standardConfigFolders();

}  // namespace hv::x11
