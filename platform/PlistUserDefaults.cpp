#include "platform/PlistUserDefaults.h"

#include <fcntl.h>
#include <unistd.h>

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

// Far beyond any real defaults file (48 bookmarks are a few kilobytes); refuse to slurp anything larger.
constexpr std::uintmax_t kMaxFileSize = 16 * 1024 * 1024;

auto findKey(plist::Dictionary& dict, std::string_view key) {
  return std::find_if(dict.begin(), dict.end(), [&](const auto& entry) { return entry.first == key; });
}

bool writeAll(int fd, const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

PlistUserDefaults::PlistUserDefaults(std::filesystem::path file) : file_(std::move(file)) {
  load();
}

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
  if (!std::filesystem::exists(file_, ec)) return;
  const auto size = std::filesystem::file_size(file_, ec);
  if (ec || size > kMaxFileSize) {
    moveAside(ec ? "it cannot be read" : "it is too large");
    return;
  }
  std::ifstream in(file_, std::ios::binary);
  Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
  write();
}

void PlistUserDefaults::remove(std::string_view key) {
  if (auto it = findKey(values_, key); it != values_.end()) {
    values_.erase(it);
    write();
  }
}

void PlistUserDefaults::write() const {
  if (file_.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  const std::string text = plist::toXml(plist::Value(values_));
  auto temp = file_;
  temp += ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  bool ok = fd >= 0 && writeAll(fd, text) && ::fsync(fd) == 0;
  if (fd >= 0) ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temp.c_str(), file_.c_str()) == 0;
  if (!ok) {
    std::cerr << "halverdine: could not save settings to " << file_ << ": " << std::strerror(errno) << "\n";
    ::unlink(temp.c_str());
  }
}

}  // namespace hv
