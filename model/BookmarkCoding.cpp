/*
 * Turns bookmarks into property-list dictionaries and back, and whole lists into binary
 * property-list bytes. The decoding helpers throw DecodeError on the first missing key or wrong
 * kind; decode and decodeColor catch it and return none, passing the message out when a string is
 * given. Empty optional fields are written as the null marker text and read back as none.
 */
#include "model/BookmarkCoding.h"

namespace hv::bookmark_coding {
namespace {

// Carries the reason from the helpers up to the catch in decode or decodeColor.
struct DecodeError {
  std::string message;
};

const plist::Value& require(const plist::Value& dict, const char* key) {
  // A value that is not a dictionary fails here, before any lookup is tried.
  if (!dict.as<plist::Dictionary>()) throw DecodeError{"expected a dictionary"};
  const plist::Value* value = dict.find(key);
  if (!value) throw DecodeError{std::string("missing key \"") + key + "\""};
  return *value;
}

template <class T>
const T& requireKind(const plist::Value& value, const char* key) {
  const T* v = value.as<T>();
  if (!v) throw DecodeError{std::string("wrong kind of value under \"") + key + "\""};
  return *v;
}

bool isNull(const plist::Value& value) {
  const auto* s = value.as<std::string>();
  // A field counts as empty only when it is exactly this string; any other value, of any kind, is
  // taken as present.
  return s && *s == kNullMarker;
}

std::optional<std::string> optionalString(const plist::Value& dict, const char* key) {
  const auto& value = require(dict, key);
  if (isNull(value)) return std::nullopt;
  // Present but neither the marker nor a string, e.g. a number under "link", fails the whole
  // record.
  return requireKind<std::string>(value, key);
}

double requireReal(const plist::Value& dict, const char* key) {
  const auto& value = require(dict, key);
  if (const auto* d = value.as<double>()) return *d;
  // An integral component written by another encoder is still a number.
  if (const auto* i = value.as<std::int64_t>()) return static_cast<double>(*i);
  throw DecodeError{std::string("wrong kind of value under \"") + key + "\""};
}

// The URL coding: "relative" holds the text, "base" (optional) the base URL in the same coding.
plist::Value encodeUrl(const QUrl& url) {
  return plist::Dictionary{{"relative", url.toString(QUrl::FullyEncoded).toStdString()}};
}

QUrl decodeUrl(const plist::Value& value, int depth = 0) {
  // A chain of up to five URL dictionaries is read; a sixth level of "base" fails the record
  // instead of recursing further.
  if (depth > 4) throw DecodeError{"URL bases nested too deeply"};
  const auto& text = requireKind<std::string>(require(value, "relative"), "relative");
  QUrl url(QString::fromStdString(text), QUrl::StrictMode);
  // Both an empty text and one that strict parsing rejects fail the record.
  if (text.empty() || !url.isValid()) throw DecodeError{"\"path\" does not hold a URL"};
  if (const plist::Value* base = value.find("base")) url = decodeUrl(*base, depth + 1).resolved(url);
  return url;
}

template <class T, class F>
plist::Value optionalValue(const std::optional<T>& value, F&& encode) {
  // The encoder runs only for a present value.
  return value ? encode(*value) : plist::Value(kNullMarker);
}

BookmarkPtr decodeRecord(const plist::Value& value) {
  const auto id = requireKind<std::int64_t>(require(value, "id"), "id");
  const auto& uid = requireKind<std::string>(require(value, "uid"), "uid");
  // The type is the one field whose unknown text cannot fail the record.
  const auto type = bookmarkTypeFromRawValue(requireKind<std::string>(require(value, "type"), "type"));
  const auto& displayName = requireKind<std::string>(require(value, "displayName"), "displayName");
  const auto& pathValue = require(value, "path");
  std::optional<QUrl> path;
  if (!isNull(pathValue)) path = decodeUrl(pathValue);
  auto link = optionalString(value, "link");
  auto shortSymbol = optionalString(value, "shortSymbol");
  const auto& colorValue = require(value, "color");
  std::optional<Color> color;
  // The stored colour has no opacity, so a decoded one is always opaque.
  if (!isNull(colorValue)) {
    color = Color{requireReal(colorValue, "red"), requireReal(colorValue, "green"),
                  requireReal(colorValue, "blue"), 1};
  }
  return Bookmark::restore(id, uid, type, displayName, std::move(path), std::move(link),
                           std::move(shortSymbol), color);
}

}  // namespace

plist::Value encodeColor(const Color& color) {
  return plist::Dictionary{{"red", color.red}, {"green", color.green}, {"blue", color.blue}};
}

std::optional<Color> decodeColor(const plist::Value& value) {
  // Any missing or non-numeric component gives none instead of an error.
  try {
    return Color{requireReal(value, "red"), requireReal(value, "green"), requireReal(value, "blue"), 1};
  } catch (const DecodeError&) {
    return std::nullopt;
  }
}

plist::Value encode(const Bookmark& b) {
  return plist::Dictionary{
      {"id", b.id},
      {"uid", b.uid},
      {"type", std::string(rawValue(b.type))},
      {"displayName", b.displayName},
      {"path", optionalValue(b.path, encodeUrl)},
      {"link", optionalValue(b.link, [](const std::string& s) { return plist::Value(s); })},
      {"shortSymbol", optionalValue(b.shortSymbol, [](const std::string& s) { return plist::Value(s); })},
      {"color", optionalValue(b.color, encodeColor)},
  };
}

BookmarkPtr decode(const plist::Value& value, std::string* error) {
  try {
    return decodeRecord(value);
  } catch (const DecodeError& e) {
    if (error) *error = e.message;
    return nullptr;
  }
}

Bytes encodeList(const std::vector<BookmarkPtr>& bookmarks) {
  plist::Array array;
  array.reserve(bookmarks.size());
  // Every entry is dereferenced, so the list must hold no null pointers.
  for (const auto& b : bookmarks) array.push_back(encode(*b));
  return plist::toBinary(plist::Value(std::move(array)));
}

std::optional<std::vector<BookmarkPtr>> decodeList(const Bytes& data, std::string* error) {
  auto parsed = plist::parse(data);
  if (!parsed) {
    if (error) *error = "not a property list";
    return std::nullopt;
  }
  const auto* array = parsed->as<plist::Array>();
  if (!array) {
    if (error) *error = "not an array";
    return std::nullopt;
  }
  std::vector<BookmarkPtr> list;
  list.reserve(array->size());
  for (std::size_t i = 0; i < array->size(); ++i) {
    std::string why;
    // The index in the message counts from zero, e.g. "record 2: missing key \"uid\"" for the
    // third entry.
    auto bookmark = decode((*array)[i], &why);
    if (!bookmark) {
      if (error) *error = "record " + std::to_string(i) + ": " + why;
      // One bad record discards the records already decoded.
      return std::nullopt;
    }
    list.push_back(std::move(bookmark));
  }
  return list;
}

}  // namespace hv::bookmark_coding
