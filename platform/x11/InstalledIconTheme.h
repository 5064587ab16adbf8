#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

#include "platform/x11/IconThemeCache.h"

namespace hv::x11 {

// One installed icon theme: the sub-folders that its index.theme lists (from the first base folder that
// has the index), the themes it inherits, and its folder in each base folder. A name is found without
// listing any folder: a theme folder's icon-theme.cache, where valid, says which sub-folders hold it;
// elsewhere, and where the cache names a file that is not there, each candidate file is tested, nearest
// size first. Immutable once read: safe to use from any thread.
class InstalledIconTheme {
 public:
  // None when no base folder holds an index of the theme.
  static std::unique_ptr<InstalledIconTheme> read(const QStringList& baseFolders, const QString& name);

  const QStringList& inherits() const { return inherits_; }
  // The file of the icon of that name that fits `size` pixels best: an exact size, else the nearest one
  // (between two as near, the larger: scaling down looks better than scaling up).
  std::optional<QString> find(const QString& name, int size) const;

 private:
  enum class Kind { Fixed, Scalable, Threshold };
  struct Directory {
    QString path;  // relative to the theme's folder
    int size = 0, minSize = 0, maxSize = 0, threshold = 2, scale = 1;
    Kind kind = Kind::Threshold;
    int distance(int wanted) const;
  };
  // The theme's folder in one base folder, with its cache when it has a valid one.
  struct Root {
    QString folder;
    std::unique_ptr<IconThemeCache> cache;
    std::vector<int> directoryOf;  // the cache's folder index -> ours; -1: not one of ours
  };

  InstalledIconTheme() = default;
  void addRoot(const QString& folder);
  // The directories, best for `size` first.
  std::vector<std::size_t> bySuitability(int size) const;
  // Per directory, the file types in which the root's cache has the icon; nullopt without a usable cache.
  using Suffixes = std::optional<std::vector<std::uint16_t>>;
  Suffixes cachedSuffixes(const Root& root, const QString& name) const;
  // The best file by each root's suffixes where given, else by testing the root's files.
  std::optional<QString> firstFile(const QString& name, int size, const std::vector<Suffixes>& cached) const;

  QStringList inherits_;
  std::vector<Directory> directories_;
  std::vector<Root> roots_;
};

}  // namespace hv::x11
