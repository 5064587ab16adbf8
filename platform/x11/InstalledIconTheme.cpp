/*
 * Reads one theme's index.theme into Directory entries and finds the best file for a name. read
 * takes the index from the first base folder that has an [Icon Theme] group, but adds a Root for
 * every base folder in which the theme's folder exists. addRoot maps each root's cache directories
 * onto our directory indices. find ranks the directories with Directory::distance, then uses the
 * caches through cachedSuffixes and falls back to testing files when a cached answer names a file
 * that is missing.
 */
#include "platform/x11/InstalledIconTheme.h"

#include <QFileInfo>

#include <algorithm>
#include <map>
#include <numeric>

#include "platform/x11/KeyFile.h"

namespace hv::x11 {
namespace {

// The file types of icons, in the order one is preferred to another in one folder.
constexpr struct {
  // extension is used to build candidate paths; cacheFlag is the bit tested in a root's suffix
  // mask for that directory.
  const char16_t* extension;
  std::uint16_t cacheFlag;
} kSuffixes[] = {
    {u"png", IconThemeCache::kPng}, {u"svg", IconThemeCache::kSvg}, {u"xpm", IconThemeCache::kXpm}};

// Both a missing key and a value that does not parse as an integer (for example "48px") give
// fallback.
int intValue(const std::map<QString, QString>& group, const char* key, int fallback) {
  const auto it = group.find(QString::fromLatin1(key));
  bool ok = false;
  const int value = it == group.end() ? fallback : it->second.toInt(&ok);
  return ok ? value : fallback;
}

QString stringValue(const std::map<QString, QString>& group, const char* key) {
  const auto it = group.find(QString::fromLatin1(key));
  return it == group.end() ? QString() : it->second;
}

}  // namespace

int InstalledIconTheme::Directory::distance(int wanted) const {
  // For a Threshold directory of size 48 and threshold 2 the range is 46 to 50, so a request for
  // 44 is at distance 2; a Fixed directory matches only its exact size.
  const int low = kind == Kind::Fixed ? size : kind == Kind::Scalable ? minSize : size - threshold;
  const int high = kind == Kind::Fixed ? size : kind == Kind::Scalable ? maxSize : size + threshold;
  // A scale-2 directory of size 24 matches a request for 48, because 48 / 2 = 24. A scale of zero
  // or less counts as 1, which avoids dividing by zero.
  const int scaled = wanted / std::max(scale, 1);
  if (scaled < low) return low - scaled;
  if (scaled > high) return scaled - high;
  return 0;
}

std::unique_ptr<InstalledIconTheme> InstalledIconTheme::read(const QStringList& baseFolders,
                                                             const QString& name) {
  KeyFile index;
  for (const QString& base : baseFolders) {
    // Base folders are read in order and the first one with an [Icon Theme] group wins; if none
    // has one, the find below fails and no theme is returned.
    index = readKeyFile(base + u'/' + name + QStringLiteral("/index.theme"));
    if (index.count(QStringLiteral("Icon Theme"))) break;
  }
  const auto header = index.find(QStringLiteral("Icon Theme"));
  if (header == index.end()) return nullptr;
  std::unique_ptr<InstalledIconTheme> theme(new InstalledIconTheme);
  theme->inherits_ = listValue(stringValue(header->second, "Inherits"), u',');
  QStringList paths = listValue(stringValue(header->second, "Directories"), u',') +
                      listValue(stringValue(header->second, "ScaledDirectories"), u',');
  // A sub-folder listed in both keys is kept once, so it is not ranked twice.
  paths.removeDuplicates();
  for (const QString& path : paths) {
    const auto group = index.find(path);
    if (group == index.end()) continue;
    Directory directory;
    directory.path = path;
    directory.size = intValue(group->second, "Size", 0);
    // A missing, zero or unparsable Size drops the directory; a Type that is missing or unknown
    // counts as Threshold.
    if (directory.size <= 0) continue;
    directory.scale = intValue(group->second, "Scale", 1);
    directory.minSize = intValue(group->second, "MinSize", directory.size);
    directory.maxSize = intValue(group->second, "MaxSize", directory.size);
    directory.threshold = intValue(group->second, "Threshold", 2);
    const QString kind = stringValue(group->second, "Type");
    directory.kind = kind == u"Fixed" ? Kind::Fixed : kind == u"Scalable" ? Kind::Scalable : Kind::Threshold;
    theme->directories_.push_back(std::move(directory));
  }
  for (const QString& base : baseFolders) {
    const QString folder = base + u'/' + name;
    // Every base folder that has the theme's folder becomes a root, even without its own
    // index.theme. Base-folder order decides between roots for the same directory.
    if (QFileInfo(folder).isDir()) theme->addRoot(folder);
  }
  return theme;
}

void InstalledIconTheme::addRoot(const QString& folder) {
  Root root{folder, IconThemeCache::open(folder), {}};
  if (root.cache) {
    std::map<QString, int> ours;
    for (std::size_t i = 0; i < directories_.size(); ++i) ours.emplace(directories_[i].path, int(i));
    for (const QString& path : root.cache->directories()) {
      const auto found = ours.find(path);
      // Cache folders that are not in our index map to -1, and their images are ignored.
      root.directoryOf.push_back(found == ours.end() ? -1 : found->second);
    }
  }
  roots_.push_back(std::move(root));
}

std::vector<std::size_t> InstalledIconTheme::bySuitability(int size) const {
  std::vector<std::size_t> order(directories_.size());
  std::iota(order.begin(), order.end(), 0);
  // Directories are ordered by distance and then by larger size, with index order kept for full
  // ties. For a request of 32, Fixed 24 (distance 8) comes before Fixed 48 (distance 16); Fixed 30
  // and Fixed 34 are both at distance 2, so 34 comes first.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const Directory &first = directories_[a], &second = directories_[b];
    const int distanceA = first.distance(size), distanceB = second.distance(size);
    return distanceA != distanceB ? distanceA < distanceB : first.size > second.size;
  });
  return order;
}

InstalledIconTheme::Suffixes InstalledIconTheme::cachedSuffixes(const Root& root, const QString& name) const {
  if (!root.cache) return std::nullopt;
  const auto images = root.cache->images(name);
  if (!images) return std::nullopt;
  std::vector<std::uint16_t> suffixes(directories_.size());
  for (const IconThemeCache::Image& image : *images) {
    // A cache image whose folder index lies beyond the mapping is ignored, the same as an unmapped
    // folder.
    const int ours = image.directory < root.directoryOf.size() ? root.directoryOf[image.directory] : -1;
    if (ours >= 0) suffixes[std::size_t(ours)] |= image.suffixes;
  }
  return suffixes;
}

std::optional<QString> InstalledIconTheme::find(const QString& name, int size) const {
  std::vector<Suffixes> cached;
  for (const Root& root : roots_) cached.push_back(cachedSuffixes(root, name));
  const auto found = firstFile(name, size, cached);
  // A cache that names a file that is not there (removed since, or a damaged entry) is not believed for
  // this name: the files answer, as without a cache.
  if (found && !QFileInfo(*found).isFile())
    return firstFile(name, size, std::vector<Suffixes>(roots_.size()));
  return found;
}

std::optional<QString> InstalledIconTheme::firstFile(const QString& name, int size,
                                                     const std::vector<Suffixes>& cached) const {
  // The directory is the outer loop: a match in the best directory of a later root beats any match
  // in a worse directory of an earlier root.
  for (const std::size_t directory : bySuitability(size)) {
    for (std::size_t i = 0; i < roots_.size(); ++i) {
      for (const auto& suffix : kSuffixes) {
        // If a root's cache lacks the icon, every mask for that root is zero, so no file in that
        // root is tested.
        if (cached[i] && !((*cached[i])[directory] & suffix.cacheFlag)) continue;
        const QString path = roots_[i].folder + u'/' + directories_[directory].path + u'/' + name + u'.' +
                             QString::fromUtf16(suffix.extension);
        // A path taken from a cache is returned without checking the file; find checks only the
        // one path it ends up returning.
        if (cached[i] || QFileInfo(path).isFile()) return path;
      }
    }
  }
  return std::nullopt;
}

}  // namespace hv::x11
