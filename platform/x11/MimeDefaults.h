#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "platform/x11/DesktopEntries.h"

namespace hv::x11 {

// Which installed application opens a file by default, by the XDG MIME associations: for the file's type,
// then each type it derives from, the first installed entry among the defaults of the association files
// (in precedence), else among their added associations, else among what the installed entries declare
// (the applications folders' mimeinfo.cache). The files are read at each call; safe from any thread.
class MimeDefaults {
 public:
  // `associationFiles`: mimeapps.list (and defaults.list) files in precedence; `caches`: mimeinfo.cache
  // files.
  MimeDefaults(QStringList associationFiles, QStringList caches, DesktopEntries& entries);

  // $XDG_CONFIG_HOME and $XDG_CONFIG_DIRS mimeapps.list, then each applications folder's mimeapps.list and
  // defaults.list; the applications folders' mimeinfo.cache.
  static MimeDefaults standard(DesktopEntries& entries);

  std::optional<DesktopEntry> applicationFor(const QString& filePath) const;

 private:
  QStringList associationFiles_;
  QStringList caches_;
  DesktopEntries& entries_;
};

}  // namespace hv::x11
