#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/Bookmark.h"
#include "platform/PropertyList.h"

namespace hv {

// The stored form of bookmarks and colours: dictionaries with fixed keys, empty optional fields
// written as the null marker "$null".
namespace bookmark_coding {

inline constexpr const char* kNullMarker = "$null";

plist::Value encodeColor(const Color& color);
std::optional<Color> decodeColor(const plist::Value& value);

plist::Value encode(const Bookmark& bookmark);
// Every key must be present and of its kind; otherwise none, with the reason in `error` when given.
BookmarkPtr decode(const plist::Value& value, std::string* error = nullptr);

// A whole list as a binary property list, and back. Decoding yields no list at all when any record
// fails.
Bytes encodeList(const std::vector<BookmarkPtr>& bookmarks);
std::optional<std::vector<BookmarkPtr>> decodeList(const Bytes& data, std::string* error = nullptr);

}  // namespace bookmark_coding
}  // namespace hv
