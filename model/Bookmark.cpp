/*
 * Creates, copies and compares bookmark records, and maps each bookmark type to and from its
 * stored text. Every make overload ends in restore, which fills a fresh shared record field by
 * field; make draws a new id each time and a new uid unless one is given. Equality rests on the
 * uid, while hasSameContent compares only what the user sees and edits, ignoring both id and uid.
 */
#include "model/Bookmark.h"

#include <QHashFunctions>
#include <QUuid>

#include <array>

namespace hv {
namespace {

// One row per enumerator; both lookups scan this table, so a new type needs a row here to get a
// stored text.
constexpr std::array<std::pair<BookmarkType, std::string_view>, 4> kRawValues{{
    {BookmarkType::ApplicaionType, "ApplicaionType"},
    {BookmarkType::FileType, "FileType"},
    {BookmarkType::LinkType, "LinkType"},
    {BookmarkType::FolderType, "FolderType"},
}};

}  // namespace

std::string_view rawValue(BookmarkType type) {
  for (const auto& [t, raw] : kRawValues) {
    if (t == type) return raw;
  }
  // Not reached for the four listed types; a value outside them yields the first row's text.
  return kRawValues.front().second;
}

BookmarkType bookmarkTypeFromRawValue(std::string_view raw) {
  for (const auto& [t, text] : kRawValues) {
    if (text == raw) return t;
  }
  // Matching is exact and case-sensitive, so "filetype" also falls back to an application
  // bookmark.
  return BookmarkType::ApplicaionType;
}

std::string Bookmark::newUid() {
  // A random UUID as upper-case text without braces, so its hex digits never appear in lower case.
  return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
}

std::int64_t Bookmark::newId() {
  // The hash of a fresh UUID: any 64-bit value, negative ones included.
  return static_cast<std::int64_t>(qHash(QUuid::createUuid(), QHashSeed::globalSeed()));
}

BookmarkPtr Bookmark::restore(std::int64_t id, std::string uid, BookmarkType type, std::string displayName,
                              std::optional<QUrl> path, std::optional<std::string> link,
                              std::optional<std::string> shortSymbol, std::optional<Color> color) {
  auto b = std::make_shared<Bookmark>();
  b->id = id;
  b->uid = std::move(uid);
  b->type = type;
  b->displayName = std::move(displayName);
  b->path = std::move(path);
  b->link = std::move(link);
  b->shortSymbol = std::move(shortSymbol);
  b->color = color;
  return b;
}

BookmarkPtr Bookmark::make(BookmarkType type, std::string displayName, std::optional<std::string> link,
                           std::optional<std::string> shortSymbol, std::optional<Color> color) {
  return make(newUid(), type, std::move(displayName), std::move(link), std::move(shortSymbol), color);
}

BookmarkPtr Bookmark::make(std::string uid, BookmarkType type, std::string displayName,
                           std::optional<std::string> link, std::optional<std::string> shortSymbol,
                           std::optional<Color> color) {
  // A link bookmark is always built without a path.
  return restore(newId(), std::move(uid), type, std::move(displayName), std::nullopt, std::move(link),
                 std::move(shortSymbol), color);
}

BookmarkPtr Bookmark::make(BookmarkType type, std::string displayName, std::optional<QUrl> path) {
  return make(newUid(), type, std::move(displayName), std::move(path));
}

BookmarkPtr Bookmark::make(std::string uid, BookmarkType type, std::string displayName,
                           std::optional<QUrl> path, std::optional<std::string> shortSymbol) {
  // A path bookmark is always built without a link and without a colour.
  return restore(newId(), std::move(uid), type, std::move(displayName), std::move(path), std::nullopt,
                 std::move(shortSymbol), std::nullopt);
}

BookmarkPtr Bookmark::copy() const {
  // The copy is a separate record with the same id and uid, so it compares equal to the original.
  return std::make_shared<Bookmark>(*this);
}

bool Bookmark::hasSameContent(const Bookmark& other) const {
  return type == other.type && displayName == other.displayName && path == other.path && link == other.link &&
         shortSymbol == other.shortSymbol && color == other.color;
}

}  // namespace hv
