#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace hv::x11 {

// Finds icons by name in the freedesktop icon themes: each theme of the chain given (with the themes it
// inherits, depth first), then the unthemed pixmaps folders. A theme's index and file names are read on
// its first use and kept until the chain changes. Safe to use from any thread.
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
  enum class Kind { Fixed, Scalable, Threshold };
  struct Directory {
    int size = 0, minSize = 0, maxSize = 0, threshold = 2, scale = 1;
    Kind kind = Kind::Threshold;
    bool matches(int wanted) const;
    int distance(int wanted) const;
  };
  struct Theme {
    QStringList inherits;
    std::vector<Directory> directories;
    // Icon name -> (directory index, file), over every base folder.
    std::map<QString, std::vector<std::pair<std::size_t, QString>>> files;
  };

  static QStringList withoutRepeats(QStringList themes);
  std::shared_ptr<const Theme> theme(const QString& name) const;
  std::unique_ptr<Theme> readTheme(const QString& name) const;
  std::optional<QString> lookUpIn(const Theme& theme, const QString& name, int size) const;

  QStringList iconFolders_;
  QStringList pixmapFolders_;
  mutable std::mutex mutex_;
  QStringList themes_;                                              // guarded by mutex_
  mutable std::map<QString, std::shared_ptr<const Theme>> loaded_;  // guarded; null: no such theme
};

}  // namespace hv::x11
