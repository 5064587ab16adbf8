/*
 * Resolves icon names to files and images. lookUp strips an image extension, answers from answers_
 * under mutex_ when it can, and otherwise copies the chain and runs search outside the lock.
 * search walks each theme and its parents through theme(), which reads each InstalledIconTheme
 * once into loaded_, and then tries the pixmap folders. setThemes replaces the chain, empties both
 * caches and increments chainChanges_, so a lookUp that began with the old chain does not store
 * its answer. load decodes the file that was found at the requested size.
 */
#include "platform/x11/IconTheme.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QStandardPaths>
#include <QSvgRenderer>

namespace hv::x11 {
namespace {

// The order also decides which file imageFileIn picks in a pixmap folder: when "app.png" and
// "app.svg" both exist, the png is returned.
const QStringList kExtensions{QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("xpm")};

// Builds one folder per generic data location, in the order QStandardPaths returns them; for
// example "icons" under "/usr/share" gives "/usr/share/icons".
QStringList dataFolders(const QString& below) {
  QStringList folders;
  for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
    folders.push_back(data + u'/' + below);
  return folders;
}

// "firefox.png" -> "firefox"; other dots belong to the name ("org.gnome.Terminal").
QString withoutImageExtension(const QString& name) {
  // The suffix is lower-cased before it is compared, so "Icon.PNG" has suffix "png" and the name
  // loses 8 - 3 - 1 = 4 characters, giving "Icon"; "shot.xcf" stays whole.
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

}  // namespace

IconTheme::IconTheme(QStringList iconFolders, QStringList themes, QStringList pixmapFolders)
    : iconFolders_(std::move(iconFolders)),
      pixmapFolders_(std::move(pixmapFolders)),
      themes_(withoutRepeats(std::move(themes))) {}

QStringList IconTheme::withoutRepeats(QStringList themes) {
  // Empty names are dropped, which covers the empty desktop theme that desktopChain may pass;
  // removeDuplicates keeps each first occurrence, so precedence is preserved.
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
  answers_.clear();
  // Lets a lookUp that copied the old chain see, once it takes the lock again, that the chain was
  // replaced while it was searching.
  ++chainChanges_;
  return true;
}

QStringList IconTheme::standardIconFolders() {
  QStringList folders{QDir::homePath() + QStringLiteral("/.icons")};
  return folders + dataFolders(QStringLiteral("icons"));
}

QStringList IconTheme::standardPixmapFolders() {
  return dataFolders(QStringLiteral("pixmaps"));
}

std::shared_ptr<const InstalledIconTheme> IconTheme::theme(const QString& name) const {
  std::lock_guard lock(mutex_);
  auto it = loaded_.find(name);
  // A theme with no index is cached as a null pointer, so it is not looked for again until the
  // chain changes; the index is read while mutex_ is held, so other look-ups wait.
  if (it == loaded_.end()) it = loaded_.emplace(name, InstalledIconTheme::read(iconFolders_, name)).first;
  return it->second;
}

// Depth first through each theme's parents; every theme is looked at once.
std::optional<QString> IconTheme::search(const QStringList& chain, const QString& name, int size) const {
  // Parents are put in front of the remaining chain. With chain [A, hicolor] and A inheriting B,
  // pending becomes [B, hicolor], so B is searched before hicolor; seen stops inheritance cycles.
  QStringList pending = chain;
  QStringList seen;
  while (!pending.isEmpty()) {
    const QString themeName = pending.takeFirst();
    if (seen.contains(themeName)) continue;
    seen.push_back(themeName);
    const std::shared_ptr<const InstalledIconTheme> found = theme(themeName);
    if (!found) continue;
    if (auto path = found->find(name, size)) return path;
    pending = found->inherits() + pending;
  }
  // The pixmap folders are tried only after every theme in the chain, and every inherited theme,
  // has failed.
  for (const QString& folder : pixmapFolders_) {
    if (auto path = imageFileIn(folder, name)) return path;
  }
  return std::nullopt;
}

std::optional<QString> IconTheme::lookUp(const QString& rawName, int size) const {
  if (rawName.isEmpty()) return std::nullopt;
  // An absolute path is returned only if the file exists, and its size is not checked.
  if (QFileInfo(rawName).isAbsolute()) {
    if (QFileInfo(rawName).isFile()) return rawName;
    return std::nullopt;
  }
  const QString name = withoutImageExtension(rawName);
  // A relative name that still contains a folder part is never searched.
  if (name.contains(u'/')) return std::nullopt;
  // A copy of its own, made under the lock: a shared one would be changed in place once setThemes drops
  // the chain's other reference, and Qt's check of that reference orders nothing with the other thread.
  QStringList chain;
  std::uint64_t changes = 0;
  {
    std::lock_guard lock(mutex_);
    const auto known = answers_.find({name, size});
    if (known != answers_.end()) return known->second;
    chain = themes_;
    chain.detach();
    changes = chainChanges_;
  }
  // Runs without the lock, because theme() takes mutex_ itself and std::mutex cannot be locked
  // twice by the same thread.
  std::optional<QString> found = search(chain, name, size);
  std::lock_guard lock(mutex_);
  // An answer from a chain given up meanwhile is not kept.
  if (changes == chainChanges_) {
    // When the limit is reached the whole cache is cleared, not just one entry.
    if (answers_.size() >= kAnswersKept) answers_.clear();
    // If another thread stored this key in the meantime, emplace leaves that entry unchanged.
    answers_.emplace(std::pair{name, size}, found);
  }
  return found;
}

std::optional<QImage> IconTheme::load(const QString& name, int size) const {
  const auto path = lookUp(name, size);
  if (!path) return std::nullopt;
  QImage image;
  if (path->endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
    QSvgRenderer svg(*path);
    if (!svg.isValid()) return std::nullopt;
    // The SVG is drawn onto a transparent canvas of exactly size by size pixels.
    image = QImage(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
  } else {
    QImageReader reader(*path);
    const QSize natural = reader.size();
    // A raster image keeps its aspect ratio: a 64×32 image asked for at 48 is read as 48×24.
    if (natural.isValid() && natural != QSize(size, size))
      reader.setScaledSize(natural.scaled(size, size, Qt::KeepAspectRatio));
    image = reader.read();
  }
  // An unreadable or undecodable file gives a null image, which is reported as no icon.
  if (image.isNull()) return std::nullopt;
  return image;
}

}  // namespace hv::x11
