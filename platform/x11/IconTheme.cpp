#include "platform/x11/IconTheme.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/x11/KeyFile.h"

namespace hv::x11 {
namespace {

const QStringList kExtensions{QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("xpm")};

QStringList dataFolders(const QString& below) {
  QStringList folders;
  for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
    folders.push_back(data + u'/' + below);
  return folders;
}

// "firefox.png" -> "firefox"; other dots belong to the name ("org.gnome.Terminal").
QString withoutImageExtension(const QString& name) {
  const QString suffix = QFileInfo(name).suffix().toLower();
  return kExtensions.contains(suffix) ? name.left(name.size() - suffix.size() - 1) : name;
}

std::optional<QString> imageFileIn(const QString& folder, const QString& name) {
  for (const QString& extension : kExtensions) {
    const QString path = folder + u'/' + name + u'.' + extension;
    if (QFileInfo(path).isFile()) return path;
  }
  return std::nullopt;
}

int intValue(const std::map<QString, QString>& group, const char* key, int fallback) {
  const auto it = group.find(QString::fromLatin1(key));
  bool ok = false;
  const int value = it == group.end() ? fallback : it->second.toInt(&ok);
  return ok ? value : fallback;
}

}  // namespace

bool IconTheme::Directory::matches(int wanted) const {
  return distance(wanted) == 0;
}

int IconTheme::Directory::distance(int wanted) const {
  const int low = kind == Kind::Fixed ? size : kind == Kind::Scalable ? minSize : size - threshold;
  const int high = kind == Kind::Fixed ? size : kind == Kind::Scalable ? maxSize : size + threshold;
  const int scaled = wanted / std::max(scale, 1);
  if (scaled < low) return low - scaled;
  if (scaled > high) return scaled - high;
  return 0;
}

IconTheme::IconTheme(QStringList iconFolders, QStringList themes, QStringList pixmapFolders)
    : iconFolders_(std::move(iconFolders)),
      pixmapFolders_(std::move(pixmapFolders)),
      themes_(withoutRepeats(std::move(themes))) {}

QStringList IconTheme::withoutRepeats(QStringList themes) {
  themes.removeAll(QString());
  themes.removeDuplicates();
  return themes;
}

QStringList IconTheme::desktopChain(const QString& desktopTheme) {
  return withoutRepeats(
      {desktopTheme, QIcon::themeName(), QStringLiteral("Adwaita"), QStringLiteral("hicolor")});
}

bool IconTheme::setThemes(QStringList themes) {
  themes = withoutRepeats(std::move(themes));
  std::lock_guard lock(mutex_);
  if (themes == themes_) return false;
  themes_ = std::move(themes);
  loaded_.clear();
  return true;
}

QStringList IconTheme::standardIconFolders() {
  QStringList folders{QDir::homePath() + QStringLiteral("/.icons")};
  return folders + dataFolders(QStringLiteral("icons"));
}

QStringList IconTheme::standardPixmapFolders() {
  return dataFolders(QStringLiteral("pixmaps"));
}

std::unique_ptr<IconTheme::Theme> IconTheme::readTheme(const QString& name) const {
  KeyFile index;
  for (const QString& base : iconFolders_) {
    index = readKeyFile(base + u'/' + name + QStringLiteral("/index.theme"));
    if (index.count(QStringLiteral("Icon Theme"))) break;
  }
  const auto header = index.find(QStringLiteral("Icon Theme"));
  if (header == index.end()) return nullptr;
  auto theme = std::make_unique<Theme>();
  const auto value = [&](const char* key) {
    const auto it = header->second.find(QString::fromLatin1(key));
    return it == header->second.end() ? QString() : it->second;
  };
  theme->inherits = listValue(value("Inherits"), u',');
  QStringList names = listValue(value("Directories"), u',') + listValue(value("ScaledDirectories"), u',');
  names.removeDuplicates();
  for (const QString& folder : names) {
    const auto group = index.find(folder);
    if (group == index.end()) continue;
    Directory directory;
    directory.size = intValue(group->second, "Size", 0);
    if (directory.size <= 0) continue;
    directory.scale = intValue(group->second, "Scale", 1);
    directory.minSize = intValue(group->second, "MinSize", directory.size);
    directory.maxSize = intValue(group->second, "MaxSize", directory.size);
    directory.threshold = intValue(group->second, "Threshold", 2);
    const QString kind =
        group->second.count(QStringLiteral("Type")) ? group->second.at(QStringLiteral("Type")) : QString();
    directory.kind = kind == u"Fixed" ? Kind::Fixed : kind == u"Scalable" ? Kind::Scalable : Kind::Threshold;
    const std::size_t at = theme->directories.size();
    theme->directories.push_back(directory);
    for (const QString& base : iconFolders_) {
      const QDir dir(base + u'/' + name + u'/' + folder);
      for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::Readable)) {
        if (!kExtensions.contains(file.suffix().toLower())) continue;
        theme->files[file.completeBaseName()].emplace_back(at, file.absoluteFilePath());
      }
    }
  }
  return theme;
}

std::shared_ptr<const IconTheme::Theme> IconTheme::theme(const QString& name) const {
  std::lock_guard lock(mutex_);
  auto it = loaded_.find(name);
  if (it == loaded_.end()) it = loaded_.emplace(name, readTheme(name)).first;
  return it->second;
}

std::optional<QString> IconTheme::lookUpIn(const Theme& theme, const QString& name, int size) const {
  const auto found = theme.files.find(name);
  if (found == theme.files.end()) return std::nullopt;
  // Nearest size; between two as near, the larger one (scaling down looks better than scaling up).
  const std::pair<std::size_t, QString>* best = nullptr;
  int bestDistance = INT_MAX;
  for (const auto& candidate : found->second) {
    const Directory& directory = theme.directories[candidate.first];
    const int distance = directory.distance(size);
    if (distance < bestDistance ||
        (distance == bestDistance && directory.size > theme.directories[best->first].size)) {
      best = &candidate;
      bestDistance = distance;
    }
  }
  return best->second;
}

std::optional<QString> IconTheme::lookUp(const QString& rawName, int size) const {
  if (rawName.isEmpty()) return std::nullopt;
  if (QFileInfo(rawName).isAbsolute()) {
    if (QFileInfo(rawName).isFile()) return rawName;
    return std::nullopt;
  }
  const QString name = withoutImageExtension(rawName);
  if (name.contains(u'/')) return std::nullopt;
  // Depth first through each theme's parents; every theme is looked at once.
  // A copy of its own, made under the lock: a shared one would be changed in place once setThemes drops
  // the chain's other reference, and Qt's check of that reference orders nothing with the other thread.
  QStringList pending = [this] {
    std::lock_guard lock(mutex_);
    QStringList chain = themes_;
    chain.detach();
    return chain;
  }();
  QStringList seen;
  while (!pending.isEmpty()) {
    const QString themeName = pending.takeFirst();
    if (seen.contains(themeName)) continue;
    seen.push_back(themeName);
    const std::shared_ptr<const Theme> found = theme(themeName);
    if (!found) continue;
    if (auto path = lookUpIn(*found, name, size)) return path;
    pending = found->inherits + pending;
  }
  for (const QString& folder : pixmapFolders_) {
    if (auto path = imageFileIn(folder, name)) return path;
  }
  return std::nullopt;
}

std::optional<QImage> IconTheme::load(const QString& name, int size) const {
  const auto path = lookUp(name, size);
  if (!path) return std::nullopt;
  QImage image;
  if (path->endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
    QSvgRenderer svg(*path);
    if (!svg.isValid()) return std::nullopt;
    image = QImage(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
  } else {
    QImageReader reader(*path);
    const QSize natural = reader.size();
    if (natural.isValid() && natural != QSize(size, size))
      reader.setScaledSize(natural.scaled(size, size, Qt::KeepAspectRatio));
    image = reader.read();
  }
  if (image.isNull()) return std::nullopt;
  return image;
}

}  // namespace hv::x11
