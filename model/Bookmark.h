#pragma once

#include <QUrl>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Color.h"

namespace hv {

// The raw values are also the stored form (the first one's spelling included).
enum class BookmarkType { ApplicaionType, FileType, LinkType, FolderType };

std::string_view rawValue(BookmarkType type);
// An unknown text is not an error: it reads as an application bookmark.
BookmarkType bookmarkTypeFromRawValue(std::string_view raw);

class Bookmark;
using BookmarkPtr = std::shared_ptr<Bookmark>;

// One entry of the bookmark grid. Shared between the list, the selection and the editor. `uid` is the
// lasting identity (equality); `id` identifies the record in list views and is drawn anew by every
// constructor.
class Bookmark {
 public:
  // A link bookmark (link, short symbol and colour may each be empty).
  static BookmarkPtr make(BookmarkType type, std::string displayName, std::optional<std::string> link = {},
                          std::optional<std::string> shortSymbol = {}, std::optional<Color> color = {});
  static BookmarkPtr make(std::string uid, BookmarkType type, std::string displayName,
                          std::optional<std::string> link, std::optional<std::string> shortSymbol,
                          std::optional<Color> color);
  // A bookmark of an application, file or folder.
  static BookmarkPtr make(BookmarkType type, std::string displayName, std::optional<QUrl> path);
  static BookmarkPtr make(std::string uid, BookmarkType type, std::string displayName,
                          std::optional<QUrl> path, std::optional<std::string> shortSymbol = {});

  // A record with exactly these fields, as read back from storage.
  static BookmarkPtr restore(std::int64_t id, std::string uid, BookmarkType type, std::string displayName,
                             std::optional<QUrl> path, std::optional<std::string> link,
                             std::optional<std::string> shortSymbol, std::optional<Color> color);

  static std::string newUid();
  static std::int64_t newId();

  BookmarkPtr copy() const;
  bool hasSameContent(const Bookmark& other) const;

  friend bool operator==(const Bookmark& a, const Bookmark& b) { return a.uid == b.uid; }

  std::int64_t id = 0;
  std::string uid;
  BookmarkType type = BookmarkType::ApplicaionType;
  std::string displayName;
  std::optional<QUrl> path;
  std::optional<std::string> link;
  std::optional<std::string> shortSymbol;
  std::optional<Color> color;
};

struct BookmarkUidHash {
  std::size_t operator()(const Bookmark& b) const { return std::hash<std::string>{}(b.uid); }
};

}  // namespace hv
