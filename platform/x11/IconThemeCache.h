#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace hv::x11 {

// The binary index that desktops write into a theme's folder (icon-theme.cache, version 1): for each icon
// name, the theme's sub-folders that hold it and in which file types. It is read in place, a few small
// reads a look-up, so that a theme of tens of thousands of icons costs no memory and no listing. Every
// offset is checked against the file's size; a damaged file answers "unknown" and the caller tests the
// files instead. Safe to use from any thread.
class IconThemeCache {
 public:
  // The file types of an image, as its flags tell them.
  enum Suffix : std::uint16_t { kXpm = 1, kSvg = 2, kPng = 4 };
  struct Image {
    std::uint16_t directory = 0;  // an index into directories()
    std::uint16_t suffixes = 0;
  };

  // The cache of the theme folder, when it has one that is readable, of version 1, and not older than
  // the folder (an older one misses what was installed since).
  static std::unique_ptr<IconThemeCache> open(const QString& themeFolder);
  ~IconThemeCache();
  IconThemeCache(const IconThemeCache&) = delete;
  IconThemeCache& operator=(const IconThemeCache&) = delete;

  // The sub-folders that images name, relative to the theme folder ("48x48/apps").
  const QStringList& directories() const { return directories_; }
  // The images of the icon of that name: none when the theme has no such icon; nullopt when the file
  // proves damaged, a chain of the name's bucket that loops or runs absurdly long included.
  std::optional<std::vector<Image>> images(const QString& name) const;

 private:
  class Window;

  IconThemeCache(int file, std::uint32_t size) : file_(file), size_(size) {}
  bool readHeader();
  bool readDirectories(std::uint32_t listOffset, std::uint32_t count);
  bool readAt(std::uint32_t offset, void* into, std::uint32_t bytes) const;
  std::optional<std::uint32_t> card32(std::uint32_t offset) const;
  // Whether the string at `offset` is `name`; nullopt when the offset lies outside the file.
  std::optional<bool> nameAt(std::uint32_t offset, const QByteArray& name) const;
  std::optional<std::vector<Image>> imageList(std::uint32_t offset) const;

  const int file_;
  const std::uint32_t size_;
  std::uint32_t hashOffset_ = 0, buckets_ = 0;
  QStringList directories_;
};

}  // namespace hv::x11
