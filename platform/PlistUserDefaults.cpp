/*
 * Keeps a defaults domain in memory as an ordered key-value list loaded from one property-list
 * file, and writes the whole list back as XML after stores. `set` and `remove` call `stored`,
 * which writes at once unless a `deferWrites` hold is live. During a hold it marks the data
 * unwritten and schedules one delayed write on the queue. `flush`, run when the last hold ends and
 * from the destructor, cancels that pending write and writes whatever is left. A file that fails
 * to load is renamed aside; if the rename fails, `file_` is cleared and `write` does nothing.
 */
#include "platform/PlistUserDefaults.h"

#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

namespace hv {
namespace {

// How long a deferred store may wait for the file.
constexpr auto kDeferredWriteDelay = std::chrono::seconds(1);

// Far beyond any real defaults file (48 bookmarks are a few kilobytes); refuse to slurp anything larger.
constexpr std::uintmax_t kMaxFileSize = 16 * 1024 * 1024;

// Returns an iterator to the first entry with that key. Because `set` updates a found entry
// instead of appending, stores never add a second entry for a key.
auto findKey(plist::Dictionary& dict, std::string_view key) {
  return std::find_if(dict.begin(), dict.end(), [&](const auto& entry) { return entry.first == key; });
}

}  // namespace

PlistUserDefaults::PlistUserDefaults(std::filesystem::path file, MainQueue* queue)
    : file_(std::move(file)), queue_(queue) {
  load();
}

PlistUserDefaults::~PlistUserDefaults() {
  flush();
}

// An empty variable counts as unset. With HOME=/home/u and no XDG_CONFIG_HOME, domain "prefs"
// gives /home/u/.config/halverdine/prefs.plist.
std::filesystem::path PlistUserDefaults::defaultPath(std::string_view domain) {
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".config";
  } else {
    base = std::filesystem::temp_directory_path();
  }
  return base / "halverdine" / (std::string(domain) + ".plist");
}

void PlistUserDefaults::load() {
  std::error_code ec;
  // A missing file, or one whose existence cannot be checked, leaves the domain empty and moves
  // nothing aside.
  if (!std::filesystem::exists(file_, ec)) return;
  const auto size = std::filesystem::file_size(file_, ec);
  if (ec || size > kMaxFileSize) {
    moveAside(ec ? "it cannot be read" : "it is too large");
    return;
  }
  std::ifstream in(file_, std::ios::binary);
  Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An empty file is left in place and the domain starts empty, unlike an unparseable file, which
  // is moved aside.
  if (data.empty()) return;
  auto parsed = plist::parse(data);
  const auto* dict = parsed ? parsed->as<plist::Dictionary>() : nullptr;
  if (!dict) {
    moveAside("it is not a property-list dictionary");
    return;
  }
  values_ = *dict;
}

void PlistUserDefaults::moveAside(std::string_view reason) {
  // The suffix is seconds since the epoch, so prefs.plist becomes prefs.plist.corrupt-<seconds>.
  const auto stamp =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  auto aside = file_;
  aside += ".corrupt-" + std::to_string(stamp);
  std::error_code ec;
  std::filesystem::rename(file_, aside, ec);
  std::cerr << "halverdine: settings file " << file_ << " was not loaded because " << reason << "; ";
  if (ec) {
    std::cerr << "it could not be moved aside (" << ec.message() << "), so settings will not be saved.\n";
    // Never overwrite what we could not read.
    file_.clear();
  } else {
    std::cerr << "it was kept as " << aside << " and the program starts with default settings.\n";
  }
}

std::optional<plist::Value> PlistUserDefaults::object(std::string_view key) const {
  for (const auto& [k, v] : values_) {
    if (k == key) return v;
  }
  return std::nullopt;
}

void PlistUserDefaults::set(std::string_view key, plist::Value value) {
  if (auto it = findKey(values_, key); it != values_.end()) {
    it->second = std::move(value);
  } else {
    values_.emplace_back(std::string(key), std::move(value));
  }
  stored();
}

void PlistUserDefaults::remove(std::string_view key) {
  if (auto it = findKey(values_, key); it != values_.end()) {
    values_.erase(it);
    stored();
  }
}

std::shared_ptr<void> PlistUserDefaults::deferWrites() {
  ++deferrals_;
  // The returned pointer owns nothing. Its deleter only ends the hold, so this object must outlive
  // every hold. Holds nest, and the flush happens only when the count returns to zero.
  return std::shared_ptr<void>(static_cast<void*>(this), [this](void*) {
    if (--deferrals_ == 0) flush();
  });
}

void PlistUserDefaults::flush() {
  // Cancelling keeps a delayed write already queued from running later, including after
  // destruction, since its lambda captures `this`.
  if (pendingWrite_) pendingWrite_->cancel();
  writeScheduled_ = false;
  writeUnwritten();
}

void PlistUserDefaults::stored() {
  // With no hold live, every store rewrites the file immediately.
  if (deferrals_ == 0) return write();
  unwritten_ = true;
  // The exchange keeps at most one delayed write pending per batch. Without a queue nothing is
  // scheduled, and the data waits for `flush`.
  if (!queue_ || std::exchange(writeScheduled_, true)) return;
  pendingWrite_ = queue_->asyncAfter(kDeferredWriteDelay, [this] {
    writeScheduled_ = false;
    writeUnwritten();
  });
}

void PlistUserDefaults::writeUnwritten() {
  // Clearing the flag before writing means a batch of deferred stores is written once.
  if (std::exchange(unwritten_, false)) write();
}

void PlistUserDefaults::write() const {
  // The path is empty only after `moveAside` failed to rename an unreadable file.
  if (file_.empty()) return;
  std::error_code ec;
  // A failure here is not reported on its own; it shows up as the open below failing.
  std::filesystem::create_directories(file_.parent_path(), ec);
  const std::string text = plist::toXml(plist::Value(values_));
  // Written whole to a file beside it, synced and renamed over it: a crash leaves the old or the new.
  QSaveFile file(QString::fromStdString(file_.string()));
  // Each step runs only if the previous one succeeded. The file is restricted to owner read/write,
  // and `commit` replaces the target only when the whole text was written.
  const bool ok =
      file.open(QIODevice::WriteOnly) &&
      file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
      file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()) &&
      file.commit();
  if (!ok) {
    std::cerr << "halverdine: could not save settings to " << file_ << ": "
              << file.errorString().toStdString() << "\n";
  }
}

}  // namespace hv
