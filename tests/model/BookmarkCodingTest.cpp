/*
 * Tests the conversion between Bookmark and plist records in bookmark_coding. storedRecord is one
 * complete record, and with derives variants from it by replacing or removing a key. The tests
 * check a full round trip and the "$null" marker for empty optionals. They check that opacity is
 * dropped, which damaged fields are tolerated and which are rejected with an error, and how a URL
 * with a base is resolved. They also check that a list decodes only when every record does, from
 * binary or XML. The last tests cover equality by uid and the form of a new uid.
 */
#include <gtest/gtest.h>

#include "model/BookmarkCoding.h"

namespace hv {
namespace {

using namespace bookmark_coding;

// Eight keys in the exact order encode writes them, so the encoded form of its decoding compares
// equal to it.
plist::Value storedRecord() {
  return plist::Dictionary{
      {"id", std::int64_t{-4242424242424242}},
      {"uid", "0C6E4B1A-7D2F-4E8A-9B3C-5D6E7F8A9B0C"},
      {"type", "FolderType"},
      {"displayName", "Projects"},
      {"path", plist::Dictionary{{"relative", "file:///home/user/My%20Projects/"}}},
      {"link", "$null"},
      {"shortSymbol", "Pr"},
      {"color", plist::Dictionary{{"red", 0.5}, {"green", 0.25}, {"blue", 1.0}}},
  };
}

// Returns a copy with every entry of key removed; a given value is then appended at the end, so a
// replaced key changes position, while nullopt just removes it.
plist::Value with(plist::Value record, const std::string& key, std::optional<plist::Value> value) {
  auto& dict = std::get<plist::Dictionary>(record.storage);
  std::erase_if(dict, [&](const auto& entry) { return entry.first == key; });
  if (value) dict.emplace_back(key, *value);
  return record;
}

TEST(BookmarkCoding, StoredRecordReadsBackWithEveryField) {
  auto b = decode(storedRecord());
  ASSERT_TRUE(b);
  EXPECT_EQ(b->id, -4242424242424242);
  EXPECT_EQ(b->uid, "0C6E4B1A-7D2F-4E8A-9B3C-5D6E7F8A9B0C");
  EXPECT_EQ(b->type, BookmarkType::FolderType);
  EXPECT_EQ(b->displayName, "Projects");
  // The "relative" text is read as a URL, so "%20" comes back as a space.
  EXPECT_EQ(b->path, QUrl::fromLocalFile("/home/user/My Projects/"));
  EXPECT_EQ(b->link, std::nullopt);
  EXPECT_EQ(b->shortSymbol, "Pr");
  EXPECT_EQ(b->color, (Color{0.5, 0.25, 1.0, 1}));
  EXPECT_EQ(encode(*b), storedRecord()) << "encoding writes the same eight keys in the same order";
}

TEST(BookmarkCoding, EmptyOptionalsAreStoredAsTheNullMarker) {
  // Only type and name are given, leaving path, link, short symbol and colour empty.
  auto b = Bookmark::make(BookmarkType::LinkType, "Empty");
  const plist::Value stored = encode(*b);
  for (const char* key : {"path", "link", "shortSymbol", "color"}) {
    ASSERT_NE(stored.find(key), nullptr) << key;
    EXPECT_EQ(*stored.find(key), plist::Value("$null")) << key;
  }
  auto back = decode(stored);
  ASSERT_TRUE(back);
  // Besides content, id and uid survive the round trip.
  EXPECT_TRUE(back->hasSameContent(*b));
  EXPECT_EQ(back->id, b->id);
  EXPECT_EQ(back->uid, b->uid);
}

TEST(BookmarkCoding, OpacityIsDroppedAndReadsBackAsOne) {
  // An opacity of 0.5 is not stored: only red, green and blue are written, and decoding sets
  // opacity to 1.
  auto b = Bookmark::make(BookmarkType::LinkType, "Docs", "docs.example.org", "Do", Color{1, 0.5, 0, 0.5});
  const plist::Value stored = encode(*b);
  EXPECT_EQ(*stored.find("color"),
            (plist::Value(plist::Dictionary{{"red", 1.0}, {"green", 0.5}, {"blue", 0.0}})));
  EXPECT_EQ(decode(stored)->color, (Color{1, 0.5, 0, 1}));
}

TEST(BookmarkCoding, TolerantAndStrictReadsOfOneRecord) {
  struct Case {
    const char* what;
    plist::Value record;
    bool decodes;
  };
  // An unknown type string and a "$null" link are tolerated; a missing or wrongly typed field, a
  // colour short of a component, a path that is a plain string rather than a dictionary, an empty
  // URL and a non-dictionary record each fail.
  const Case cases[] = {
      {"unknown kind reads as an application", with(storedRecord(), "type", plist::Value("FolderTyp")), true},
      {"link equal to the null marker reads as none", with(storedRecord(), "link", plist::Value("$null")),
       true},
      {"missing shortSymbol", with(storedRecord(), "shortSymbol", std::nullopt), false},
      {"missing color", with(storedRecord(), "color", std::nullopt), false},
      {"id of the wrong kind", with(storedRecord(), "id", plist::Value("12")), false},
      {"colour without blue",
       with(storedRecord(), "color", plist::Value(plist::Dictionary{{"red", 1.0}, {"green", 1.0}})), false},
      {"path that is no URL coding", with(storedRecord(), "path", plist::Value("file:///tmp")), false},
      {"path with an empty URL",
       with(storedRecord(), "path", plist::Value(plist::Dictionary{{"relative", ""}})), false},
      {"record that is no dictionary", plist::Value(plist::Array{}), false},
  };
  for (const auto& c : cases) {
    std::string error;
    auto b = decode(c.record, &error);
    EXPECT_EQ(static_cast<bool>(b), c.decodes) << c.what << ": " << error;
    if (!c.decodes) {
      // Every rejected record must also fill in the error text.
      EXPECT_FALSE(error.empty()) << c.what;
    }
  }
  // The unknown type falls back to ApplicaionType while the other fields are still read.
  EXPECT_EQ(decode(with(storedRecord(), "type", plist::Value("FolderTyp")))->type,
            BookmarkType::ApplicaionType);
  EXPECT_EQ(decode(with(storedRecord(), "type", plist::Value("FolderTyp")))->displayName, "Projects");
}

TEST(BookmarkCoding, UrlWithABaseResolvesAgainstIt) {
  auto record =
      with(storedRecord(), "path",
           plist::Value(plist::Dictionary{{"relative", "notes.txt"},
                                          {"base", plist::Dictionary{{"relative", "file:///home/u/"}}}}));
  EXPECT_EQ(decode(record)->path, QUrl("file:///home/u/notes.txt"));
}

TEST(BookmarkCoding, ListIsAllOrNothing) {
  std::vector<BookmarkPtr> list{
      Bookmark::make(BookmarkType::FileType, "a", QUrl::fromLocalFile("/tmp/a")),
      Bookmark::make(BookmarkType::LinkType, "b", "example.org", "B", Color{0, 0, 1, 1})};
  auto back = decodeList(encodeList(list));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 2u);
  EXPECT_TRUE((*back)[1]->hasSameContent(*list[1]));

  // One record without a colour makes the whole list fail, not just that entry.
  const plist::Value broken = plist::Array{storedRecord(), with(storedRecord(), "color", std::nullopt)};
  EXPECT_FALSE(decodeList(plist::toBinary(broken)));
  // A single dictionary at the top level is rejected, because the list must be an array.
  EXPECT_FALSE(decodeList(plist::toBinary(storedRecord()))) << "top level must be an array";
  const std::string xml = plist::toXml(plist::Value(plist::Array{storedRecord()}));
  EXPECT_TRUE(decodeList(Bytes(xml.begin(), xml.end()))) << "the XML form is read too";
}

TEST(Bookmark, EqualityByUidAndContentComparison) {
  // Same uid, different names: equal and hashed alike, yet not the same content.
  auto a = Bookmark::make("SAME", BookmarkType::LinkType, "One", "x.org", std::nullopt, std::nullopt);
  auto b = Bookmark::make("SAME", BookmarkType::LinkType, "Two", "x.org", std::nullopt, std::nullopt);
  EXPECT_EQ(*a, *b);
  EXPECT_EQ(BookmarkUidHash{}(*a), BookmarkUidHash{}(*b));
  EXPECT_FALSE(a->hasSameContent(*b));

  // A fresh uid makes them unequal even though the content matches.
  auto c = Bookmark::make(BookmarkType::LinkType, "One", "x.org");
  EXPECT_NE(*a, *c);
  EXPECT_TRUE(a->hasSameContent(*c));

  // copy gives a new object that keeps both uid and id.
  auto copy = a->copy();
  EXPECT_NE(copy.get(), a.get());
  EXPECT_EQ(*copy, *a);
  EXPECT_EQ(copy->id, a->id);
}

TEST(Bookmark, NewUidIsUpperCaseUuidText) {
  const std::string uid = Bookmark::newUid();
  ASSERT_EQ(uid.size(), 36u);
  // Hyphens at 8, 13, 18 and 23 give the 8-4-4-4-12 grouping, and no lower-case hex letter may
  // appear.
  for (std::size_t i : {8u, 13u, 18u, 23u}) EXPECT_EQ(uid[i], '-');
  EXPECT_EQ(uid.find_first_of("abcdef"), std::string::npos);
}

}  // namespace
}  // namespace hv
