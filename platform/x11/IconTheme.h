#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/x11/InstalledIconTheme.h"

namespace hv::x11 {

// Finds icons by name in the freedesktop icon themes: each theme of the chain given (with the themes it
// inherits, depth first), then the unthemed pixmaps folders. A theme's index is read on its first use;
// no theme folder is ever listed, so that a theme of tens of thousands of icons costs what the few names
// looked up cost. The themes and the answers given are kept until the chain changes. Safe to use from any
// thread.
class IconTheme {
 public:
  // `iconFolders`: the base folders of themes, in precedence; `themes`: the chain, e.g. the user's theme,
  // then the fallbacks ("Adwaita", "hicolor"); `pixmapFolders`: unthemed icons, looked at last.
  IconTheme(QStringList iconFolders, QStringList themes, QStringList pixmapFolders);

  // ~/.icons, $XDG_DATA_HOME/icons, each of $XDG_DATA_DIRS/icons.
  static QStringList standardIconFolders();
  // Each of $XDG_DATA_DIRS/pixmaps.
  static QStringList standardPixmapFolders();
  // The chain for a desktop that names `desktopTheme` (empty: names none): that theme, then the toolkit's
  // own choice, then the common fallbacks.
  static QStringList desktopChain(const QString& desktopTheme);

  // Looks in `themes` from now on; false when that is the chain already. The themes are read afresh (the
  // user may have installed the theme just before choosing it); look-ups running meanwhile finish with
  // the chain they began with.
  bool setThemes(QStringList themes);

  // The file of the icon of that name that fits `size` pixels best: an exact size in the first theme
  // that has the icon at all, else its nearest size there. An absolute path is taken as it is; a name
  // written with an image extension is looked up without it.
  std::optional<QString> lookUp(const QString& name, int size) const;
  // The icon drawn at `size`×`size` pixels (PNG, XPM or SVG); none when none is found or it cannot be read.
  std::optional<QImage> load(const QString& name, int size) const;

 private:
  // Answers kept at most; more than a session shows.
  static constexpr std::size_t kAnswersKept = 512;

  static QStringList withoutRepeats(QStringList themes);
  std::shared_ptr<const InstalledIconTheme> theme(const QString& name) const;
  std::optional<QString> search(const QStringList& chain, const QString& name, int size) const;

  QStringList iconFolders_;
  QStringList pixmapFolders_;
  mutable std::mutex mutex_;
  QStringList themes_;  // guarded by mutex_
  // Guarded; each is dropped when the chain changes.
  mutable std::map<QString, std::shared_ptr<const InstalledIconTheme>> loaded_;  // null: no such theme
  mutable std::map<std::pair<QString, int>, std::optional<QString>> answers_;    // by name and size
  std::uint64_t chainChanges_ = 0;                                               // guarded
};

}  // namespace hv::x11
