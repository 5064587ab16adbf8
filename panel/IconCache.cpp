#include "panel/IconCache.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QUrl>

#include <algorithm>

#include "platform/DesktopIcons.h"
#include "platform/Platform.h"
#include "uikit/Images.h"

namespace hv {
namespace {

qreal devicePixelRatio() {
  return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

// How much of its square an icon's drawing may cover, as desktops' icon grids have it. An icon drawn to
// the edges of its picture (the bitmaps of old programs, some scalable icons) is brought in to this, so
// that it stays inside the rounded shape of its tile and of the selection, at the size of the others;
// an icon with margins of its own keeps them.
constexpr double kIconBody = 0.8;
// Pixels this faint (a shadow's edge) do not count as drawn.
constexpr int kFaint = 32;

// The part of the picture that shows; empty when none does.
QRect drawnPart(const QImage& picture) {
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  int left = argb.width(), top = argb.height(), right = -1, bottom = -1;
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x) {
      if (qAlpha(line[x]) <= kFaint) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The icon on a square of `side` pixels, whatever the shape of its picture: centred at its largest, or,
// where its drawing would pass the icon's body, with the drawing fitted to the body and centred. None
// when nothing of it shows.
std::optional<QImage> framed(const QImage& picture, int side) {
  const QRect drawn = drawnPart(picture);
  if (drawn.isEmpty()) return std::nullopt;
  double scale = double(side) / std::max(picture.width(), picture.height());
  QPointF centre = QRectF(picture.rect()).center();
  const double body = kIconBody * side;
  if (std::max(drawn.width(), drawn.height()) * scale > body) {
    scale = body / std::max(drawn.width(), drawn.height());
    centre = QRectF(drawn).center();
  }
  const QImage scaled = picture.scaled(std::max(1, qRound(picture.width() * scale)),
                                       std::max(1, qRound(picture.height() * scale)), Qt::IgnoreAspectRatio,
                                       Qt::SmoothTransformation);
  QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
  square.fill(Qt::transparent);
  QPainter painter(&square);
  painter.drawImage(QPointF(side / 2.0, side / 2.0) - centre * scale, scaled);
  painter.end();
  return square;
}

QPixmap scaledTo(const QImage& square, int size) {
  const qreal ratio = devicePixelRatio();
  const int pixels = qRound(size * ratio);
  QPixmap pixmap =
      QPixmap::fromImage(square.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  pixmap.setDevicePixelRatio(ratio);
  return pixmap;
}

}  // namespace

IconCache::IconCache() : alive_(std::make_shared<IconCache*>(this)) {
  desktopIconsChanged_ = DesktopIcons::current().changed.connect([this] { lookUpAgain(); });
}

IconCache::~IconCache() = default;

IconCache& IconCache::shared() {
  static IconCache cache;
  return cache;
}

QPixmap IconCache::applicationIcon(const RunningApplication& application, int size) {
  const auto found = icon(applicationSource(application.app), size);
  return found ? *found : fallbackIcon(size);
}

// Kept per desktop entry (renewed when the entry changes), else per process.
IconCache::Source IconCache::applicationSource(const RunningApplicationInfo& info) {
  const DesktopIcons& icons = DesktopIcons::current();
  Lookup lookup = [&icons, info] { return icons.applicationIcon(info, kLookupSize); };
  const QUrl entry(QString::fromStdString(info.bundleURL.value_or(std::string())));
  if (entry.isLocalFile())
    return {QStringLiteral("application ") + entry.toLocalFile(), entry.toLocalFile(), std::move(lookup)};
  return {processKey(info.processIdentifier), QString(), std::move(lookup)};
}

void IconCache::setApplications(const std::vector<RunningApplicationPtr>& applications) {
  applications_.clear();
  for (const RunningApplicationPtr& application : applications) applications_.push_back(application->app);
  relist();
}

void IconCache::setBookmarks(const std::vector<BookmarkPtr>& bookmarks) {
  bookmarks_ = bookmarks;
  relist();
}

std::vector<IconCache::Source> IconCache::listedSources() const {
  std::vector<Source> sources;
  for (const RunningApplicationInfo& application : applications_)
    sources.push_back(applicationSource(application));
  for (const BookmarkPtr& bookmark : bookmarks_) {
    if (auto source = bookmarkSource(*bookmark)) sources.push_back(std::move(*source));
  }
  return sources;
}

void IconCache::relist() {
  const std::vector<Source> sources = listedSources();
  listed_.clear();
  for (const Source& source : sources) listed_.insert(source.key);
  // An ended process's icon goes even when it was asked for last: its id may come back as another program.
  std::erase_if(others_, [](const QString& key) { return key.startsWith(QStringLiteral("process ")); });
  std::erase_if(entries_, [&](const auto& entry) {
    return !listed_.count(entry.first) &&
           std::find(others_.begin(), others_.end(), entry.first) == others_.end();
  });
  for (const Source& source : sources) lookedUp(source);
}

void IconCache::lookUpAgain() {
  others_.clear();
  for (auto& [key, entry] : entries_) entry.stale = true;
  relist();
}

void IconCache::remember(const QString& key) {
  if (listed_.count(key)) return;
  std::erase(others_, key);
  others_.push_front(key);
  if (others_.size() <= kOthersKept) return;
  if (!listed_.count(others_.back())) entries_.erase(others_.back());
  others_.pop_back();
}

QString IconCache::processKey(Pid process) {
  return QStringLiteral("process %1").arg(process);
}

std::optional<QPixmap> IconCache::bookmarkIcon(const Bookmark& bookmark, int size) {
  auto source = bookmarkSource(bookmark);
  if (!source) return std::nullopt;
  return icon(std::move(*source), size);
}

std::optional<IconCache::Source> IconCache::bookmarkSource(const Bookmark& bookmark) {
  if (!bookmark.path || !bookmark.path->isLocalFile()) return std::nullopt;
  const QString path = bookmark.path->toLocalFile();
  const DesktopIcons& icons = DesktopIcons::current();
  switch (bookmark.type) {
    case BookmarkType::ApplicaionType:
      return Source{QStringLiteral("entry ") + path, path,
                    [&icons, path] { return icons.entryIcon(path, kLookupSize); }};
    case BookmarkType::FileType: {
      const Workspace& workspace = Platform::current().workspace;
      const Lookup opener = [&icons, &workspace, path]() -> std::optional<QImage> {
        const auto application = workspace.defaultApplicationForFile(path);
        if (!application || !application->isLocalFile()) return std::nullopt;
        return icons.entryIcon(application->toLocalFile(), kLookupSize);
      };
      return Source{QStringLiteral("opener ") + path, path, opener};
    }
    case BookmarkType::LinkType:
    case BookmarkType::FolderType:
      break;
  }
  return std::nullopt;
}

QPixmap IconCache::fallbackIcon(int size) {
  // Drawn from its SVG once per size: the grid asks for it on every paint.
  static std::map<std::pair<int, qreal>, QPixmap> drawn;
  const qreal ratio = devicePixelRatio();
  auto& pixmap = drawn[{size, ratio}];
  if (pixmap.isNull())
    pixmap = kit::image(QStringLiteral("panel/app-icon-128x128"), QSizeF(size, size), ratio);
  return pixmap;
}

IconCache::Entry& IconCache::lookedUp(Source source) {
  Entry& entry = entries_[source.key];
  const TimePoint now = Platform::current().mainQueue.now();
  const bool settled = entry.image && source.file.isEmpty();  // a process's icon stays
  if (entry.stale ||
      (!entry.pending && !settled && (!entry.checked || now - *entry.checked >= kRecheckInterval)))
    refresh(source.key, entry, source.file, std::move(source.lookup));
  return entry;
}

std::optional<QPixmap> IconCache::icon(Source source, int size) {
  remember(source.key);
  Entry& entry = lookedUp(std::move(source));
  if (!entry.image) return std::nullopt;
  auto& pixmap = entry.scaled[size];
  if (pixmap.isNull()) pixmap = scaledTo(*entry.image, size);
  return pixmap;
}

void IconCache::refresh(const QString& key, Entry& entry, const QString& file, Lookup lookup) {
  const Platform& platform = Platform::current();
  const std::optional<QDateTime> known = entry.image && !entry.stale ? entry.modified : std::nullopt;
  entry.pending = true;
  entry.stale = false;
  entry.checked = platform.mainQueue.now();
  const std::uint64_t lookUp = entry.lookUp = ++lookUps_;
  MainQueue& main = platform.mainQueue;
  std::weak_ptr<IconCache*> alive = alive_;
  platform.background.async([key, lookUp, file, known, lookup = std::move(lookup), &main, alive] {
    std::optional<QDateTime> modified;
    if (!file.isEmpty()) {
      const QFileInfo info(file);
      if (info.exists()) modified = info.lastModified();
    }
    const bool unchanged = known && modified == known;
    std::optional<QImage> image = unchanged ? std::nullopt : lookup();
    if (image) image = framed(*image, kLookupSize);
    main.async([key, lookUp, modified, unchanged, image = std::move(image), alive] {
      if (const auto self = alive.lock()) (*self)->finish(key, lookUp, modified, unchanged, image);
    });
  });
}

void IconCache::finish(const QString& key, std::uint64_t lookUp, std::optional<QDateTime> modified,
                       bool unchanged, std::optional<QImage> image) {
  // An icon dropped meanwhile stays dropped, and one looked up again takes only the newer answer.
  const auto found = entries_.find(key);
  if (found == entries_.end() || found->second.lookUp != lookUp) return;
  Entry& entry = found->second;
  entry.pending = false;
  if (unchanged) return;
  const bool hadImage = entry.image.has_value();
  entry.modified = modified;
  entry.image = std::move(image);
  entry.scaled.clear();
  if (entry.image || hadImage) emit iconsChanged();
}

}  // namespace hv
