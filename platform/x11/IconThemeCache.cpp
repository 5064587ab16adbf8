#include "platform/x11/IconThemeCache.h"

#include <QFile>
#include <QtEndian>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace hv::x11 {
namespace {

// Layout, every number big-endian:
//   header:  CARD16 major (1), CARD16 minor, CARD32 hash offset, CARD32 directory list offset
//   directory list: CARD32 count, then CARD32 offsets of NUL-terminated folder names
//   hash:    CARD32 bucket count, then CARD32 offsets of each bucket's first icon (all ones: empty)
//   icon:    CARD32 next icon of the bucket, CARD32 name offset, CARD32 image list offset
//   image list: CARD32 count, then images of CARD16 directory index, CARD16 flags, CARD32 data offset
constexpr std::uint32_t kNone = 0xFFFFFFFF;
constexpr std::uint32_t kHeaderSize = 12, kIconSize = 12, kImageSize = 8;
// What the folder list is read through: a page of the file.
constexpr std::uint32_t kWindow = 4096;
// Longer than any folder name a theme has; a name without its end within this is damage.
constexpr std::uint32_t kLongestName = 1024;
// An image names its folder in 16 bits: a longer folder list is damage, and reading it would cost a
// hostile file's length in reads.
constexpr std::uint32_t kMostFolders = 0x10000;
// Far more icons in one bucket than a written cache has (its chains are about ten long): a chain that
// loops, or one so long that testing the files is cheaper than walking it.
constexpr int kLongestChain = 256;

// The bucket's hash of an icon name, over its bytes taken as signed chars.
std::uint32_t nameHash(const QByteArray& name) {
  if (name.isEmpty()) return 0;
  std::uint32_t hash = std::uint32_t(static_cast<signed char>(name[0]));
  for (qsizetype i = 1; i < name.size(); ++i)
    hash = (hash << 5) - hash + std::uint32_t(static_cast<signed char>(name[i]));
  return hash;
}

}  // namespace

// Reads through a window of the file that moves as they need it: what lies one after another, as the
// folder list's offsets do, costs a read per page rather than one each.
class IconThemeCache::Window {
 public:
  explicit Window(const IconThemeCache& cache) : cache_(cache) {}

  std::optional<std::uint32_t> card32(std::uint32_t offset) {
    const QByteArrayView bytes = from(offset, 4);
    if (bytes.isEmpty()) return std::nullopt;
    return qFromBigEndian<std::uint32_t>(bytes.data());
  }
  // The NUL-terminated string at `offset`; nullopt when its end is not within the longest name.
  std::optional<QByteArray> string(std::uint32_t offset) {
    if (offset >= cache_.size_) return std::nullopt;
    const QByteArrayView text = from(offset, std::min(kLongestName, cache_.size_ - offset));
    const qsizetype end = text.first(std::min<qsizetype>(text.size(), kLongestName)).indexOf('\0');
    if (end < 0) return std::nullopt;
    return text.first(end).toByteArray();
  }

 private:
  // The window's bytes from `offset` on, at least `bytes` of them (empty when the file has not that
  // many there); the window moves to `offset` when they are not in it.
  QByteArrayView from(std::uint32_t offset, std::uint32_t bytes) {
    if (offset < start_ || std::uint64_t(offset - start_) + bytes > std::uint64_t(data_.size())) {
      if (offset > cache_.size_ || bytes > cache_.size_ - offset) return {};
      data_.resize(qsizetype(std::min(std::max(kWindow, bytes), cache_.size_ - offset)));
      start_ = offset;
      if (!cache_.readAt(offset, data_.data(), std::uint32_t(data_.size()))) {
        data_.clear();
        return {};
      }
    }
    return QByteArrayView(data_).sliced(offset - start_);
  }

  const IconThemeCache& cache_;
  std::uint32_t start_ = 0;
  QByteArray data_;
};

std::unique_ptr<IconThemeCache> IconThemeCache::open(const QString& themeFolder) {
  struct stat folder {};
  if (::stat(QFile::encodeName(themeFolder).constData(), &folder) != 0) return nullptr;
  const int file = ::open(QFile::encodeName(themeFolder + QStringLiteral("/icon-theme.cache")).constData(),
                          O_RDONLY | O_CLOEXEC);
  if (file < 0) return nullptr;
  struct stat cache {};
  if (::fstat(file, &cache) != 0 || cache.st_mtime < folder.st_mtime || cache.st_size < kHeaderSize ||
      cache.st_size > std::numeric_limits<std::uint32_t>::max()) {
    ::close(file);
    return nullptr;
  }
  std::unique_ptr<IconThemeCache> opened(new IconThemeCache(file, std::uint32_t(cache.st_size)));
  if (!opened->readHeader()) return nullptr;
  return opened;
}

IconThemeCache::~IconThemeCache() {
  ::close(file_);
}

bool IconThemeCache::readHeader() {
  unsigned char header[kHeaderSize];
  if (!readAt(0, header, kHeaderSize) || qFromBigEndian<std::uint16_t>(header) != 1) return false;
  hashOffset_ = qFromBigEndian<std::uint32_t>(header + 4);
  const std::uint32_t listOffset = qFromBigEndian<std::uint32_t>(header + 8);
  const auto buckets = card32(hashOffset_);
  const auto count = card32(listOffset);
  // Each bucket and each folder's offset lies within the file too.
  if (!buckets || *buckets == 0 || !count || *count > kMostFolders || *count > (size_ - listOffset) / 4 - 1 ||
      *buckets > (size_ - hashOffset_) / 4 - 1)
    return false;
  buckets_ = *buckets;
  return readDirectories(listOffset, *count);
}

bool IconThemeCache::readDirectories(std::uint32_t listOffset, std::uint32_t count) {
  Window window(*this);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> byPlace;  // (name's offset, folder)
  byPlace.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto offset = window.card32(listOffset + 4 + 4 * i);
    if (!offset) return false;
    byPlace.emplace_back(*offset, i);
  }
  // The names in the order they lie in the file, each read once: a written cache lays them out one after
  // another, a page of them a read, and a damaged one that names one name many times reads it once.
  std::sort(byPlace.begin(), byPlace.end());
  directories_.resize(qsizetype(count));
  std::optional<std::uint32_t> last;
  QString name;
  for (const auto& [offset, folder] : byPlace) {
    if (offset != last) {
      const auto text = window.string(offset);
      if (!text) return false;
      name = QFile::decodeName(*text);
      last = offset;
    }
    directories_[qsizetype(folder)] = name;
  }
  return true;
}

bool IconThemeCache::readAt(std::uint32_t offset, void* into, std::uint32_t bytes) const {
  if (offset > size_ || bytes > size_ - offset) return false;
  return ::pread(file_, into, bytes, off_t(offset)) == ssize_t(bytes);
}

std::optional<std::uint32_t> IconThemeCache::card32(std::uint32_t offset) const {
  unsigned char bytes[4];
  if (!readAt(offset, bytes, 4)) return std::nullopt;
  return qFromBigEndian<std::uint32_t>(bytes);
}

std::optional<bool> IconThemeCache::nameAt(std::uint32_t offset, const QByteArray& name) const {
  if (offset >= size_) return std::nullopt;
  // The name and its end, or as much as the file holds there (then it is another name).
  QByteArray text(int(std::min<std::uint32_t>(std::uint32_t(name.size()) + 1, size_ - offset)),
                  Qt::Uninitialized);
  if (!readAt(offset, text.data(), std::uint32_t(text.size()))) return std::nullopt;
  return text.size() == name.size() + 1 && text.startsWith(name) && text.back() == '\0';
}

std::optional<std::vector<IconThemeCache::Image>> IconThemeCache::imageList(std::uint32_t offset) const {
  // An icon has at most one image in each folder: what more it claims is damage, and would cost a
  // hostile count's memory. Images beyond the file's end fail their read.
  const auto count = card32(offset);
  if (!count || *count > std::uint32_t(directories_.size())) return std::nullopt;
  std::vector<unsigned char> bytes(std::size_t(*count) * kImageSize);
  if (!readAt(offset + 4, bytes.data(), std::uint32_t(bytes.size()))) return std::nullopt;
  std::vector<Image> images;
  for (std::uint32_t i = 0; i < *count; ++i) {
    const unsigned char* image = bytes.data() + std::size_t(i) * kImageSize;
    images.push_back({qFromBigEndian<std::uint16_t>(image), qFromBigEndian<std::uint16_t>(image + 2)});
  }
  return images;
}

std::optional<std::vector<IconThemeCache::Image>> IconThemeCache::images(const QString& name) const {
  const QByteArray key = name.toUtf8();
  auto icon = card32(hashOffset_ + 4 + 4 * (nameHash(key) % buckets_));
  for (int step = 0; icon && *icon != kNone; ++step) {
    unsigned char fields[kIconSize];
    if (step == kLongestChain || !readAt(*icon, fields, kIconSize)) return std::nullopt;
    const auto found = nameAt(qFromBigEndian<std::uint32_t>(fields + 4), key);
    if (!found) return std::nullopt;
    if (*found) return imageList(qFromBigEndian<std::uint32_t>(fields + 8));
    icon = qFromBigEndian<std::uint32_t>(fields);
  }
  if (!icon) return std::nullopt;
  return std::vector<Image>{};
}

}  // namespace hv::x11
