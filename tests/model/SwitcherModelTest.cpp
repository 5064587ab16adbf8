/*
 * Tests how the switcher model loads bookmarks and per-display column counts from the fake
 * defaults domain and stores them back, how it works out bookmark columns, and how its selection
 * setters behave. The fixture resets the shared models before each test. The first `model()` call
 * then loads from whatever the test put into `fake.defaults`, stored as binary property lists as
 * the model itself writes them. Tests that call `Models::resetShared()` partway through force a
 * second load, to check that a stored value reads back or that a load writes nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "model/BookmarkCoding.h"
#include "tests/model/ModelsFixture.h"

namespace hv {
namespace {

class SwitcherModelTest : public ModelsFixture {
 protected:
  SwitcherModel& model() { return models().switcherModel; }

  // The launch date is 1000 − `secondsAgo` seconds past the default date, so a smaller argument is
  // newer: app(10) is at 990 s and app(5) at 995 s. Two calls with the same argument give equal
  // dates.
  static RunningApplicationPtr app(int secondsAgo) {
    auto a = std::make_shared<RunningApplication>();
    a->lastLaunchDate = Date{} + std::chrono::seconds(1000 - secondsAgo);
    return a;
  }
  // Encodes the dictionary the way the model stores it: one binary property list under the
  // column-count key.
  void storeQuantities(plist::Dictionary dict) {
    fake.defaults.set(SwitcherModel::kHorizontalQuantityKey, plist::toBinary(plist::Value(std::move(dict))));
  }
};

TEST_F(SwitcherModelTest, EmptyDomainLoadsEmptyAndWritesNothing) {
  EXPECT_TRUE(model().bookmarks().empty());
  EXPECT_TRUE(model().horizontalQuantity().empty());
  // `totalWrites` counts every set on the fake domain, so zero shows that reading an empty domain
  // stores no defaults back.
  EXPECT_EQ(fake.defaults.totalWrites(), 0);
}

TEST_F(SwitcherModelTest, StoredBookmarksOfTheWrongKindGiveAnEmptyList) {
  // A string where data is expected.
  fake.defaults.set(SwitcherModel::kBookmarksKey, "not data");
  EXPECT_TRUE(model().bookmarks().empty());
}

TEST_F(SwitcherModelTest, UndecodableBookmarksAreKeptAsideNotOverwritten) {
  // A well-formed property list, an array holding one dictionary with only an "id", that the
  // bookmark decoder rejects.
  const plist::Value broken = plist::Array{plist::Dictionary{{"id", 1}}};
  const Bytes blob = plist::toBinary(broken);
  fake.defaults.set(SwitcherModel::kBookmarksKey, blob);

  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(model().bookmarks().empty());
  const std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find("could not be read"), std::string::npos) << message;
  // The exact unreadable bytes are copied aside under their own key, so a later save of the list
  // cannot lose them.
  EXPECT_EQ(fake.defaults.dataValue(SwitcherModel::kUnreadableBookmarksKey), blob);

  // This modify stores a new list and so writes the bookmarks key; the copy set aside must stay as
  // it was.
  model().bookmarks.modify([](auto& list) { list.push_back(Bookmark::make(BookmarkType::LinkType, "new")); });
  EXPECT_EQ(fake.defaults.dataValue(SwitcherModel::kUnreadableBookmarksKey), blob)
      << "the next save keeps it";

  // A second start with the same unreadable value does not keep a second copy.
  fake.defaults.set(SwitcherModel::kBookmarksKey, blob);
  // Drops the loaded container, so the `models()` call below loads again from the same unreadable
  // bytes.
  Models::resetShared();
  ::testing::internal::CaptureStderr();
  models();
  ::testing::internal::GetCapturedStderr();
  // One write across both loads: the second load, meeting the same bytes, adds no second copy.
  EXPECT_EQ(fake.defaults.writeCount(SwitcherModel::kUnreadableBookmarksKey), 1);
}

TEST_F(SwitcherModelTest, EveryStoreOfTheListWritesItOnceAndItLoadsBack) {
  auto a = Bookmark::make(BookmarkType::FileType, "a", QUrl::fromLocalFile("/tmp/a"));
  // Assigning the same one-element list twice.
  model().bookmarks = {a};
  model().bookmarks = {a};
  EXPECT_EQ(fake.defaults.writeCount(SwitcherModel::kBookmarksKey), 2) << "equal values are written again";
  model().bookmarks.modify([](auto& list) {
    list.push_back(Bookmark::make(BookmarkType::LinkType, "b"));
    list.push_back(Bookmark::make(BookmarkType::LinkType, "c"));
  });
  // A modify with two pushes counts as one store, so the count goes from 2 to 3.
  EXPECT_EQ(fake.defaults.writeCount(SwitcherModel::kBookmarksKey), 3);

  // Reloads from the stored bytes; order and contents must survive the round trip.
  Models::resetShared();
  ASSERT_EQ(model().bookmarks().size(), 3u);
  EXPECT_EQ(*model().bookmarks()[0], *a);
  EXPECT_EQ(model().bookmarks()[2]->displayName, "c");
}

// Traced key by key: "1"→1, "+2"→2, "-0"→0 and "007"→7 are kept. "abc", "", "-3" and "4294967296"
// are dropped, and their values are never read.
TEST_F(SwitcherModelTest, ColumnCountKeysFollowTheDecimalRule) {
  storeQuantities(
      {{"1", 5}, {"abc", 3}, {"+2", 4}, {"-0", 6}, {"4294967296", 2}, {"", 9}, {"007", 1}, {"-3", 8}});
  EXPECT_EQ(model().horizontalQuantity(), (std::map<DisplayNumber, int>{{0, 6}, {1, 5}, {2, 4}, {7, 1}}));
}

TEST_F(SwitcherModelTest, AnOutOfRangeColumnCountIsDroppedAloneAndReportedOnce) {
  // 2^40 and −2^40 do not fit an int. Only those two entries are dropped, and one stderr line
  // names both keys, each in quotes.
  storeQuantities({{"1", 5}, {"2", std::int64_t{1} << 40}, {"3", -(std::int64_t{1} << 40)}, {"4", 7}});
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(model().horizontalQuantity(), (std::map<DisplayNumber, int>{{1, 5}, {4, 7}}));
  const std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find("\"2\" \"3\""), std::string::npos) << message;
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  // The single write is the `storeQuantities` call itself.
  EXPECT_EQ(fake.defaults.totalWrites(), 1) << "nothing written by loading";
}

TEST_F(SwitcherModelTest, ColumnCountsThatAreNotAMapOfIntegersLoadEmpty) {
  // One value that is not an integer empties the whole map, whereas an out-of-range integer drops
  // only its own entry.
  storeQuantities({{"1", 5}, {"2", "wide"}});
  EXPECT_TRUE(model().horizontalQuantity().empty());
}

TEST_F(SwitcherModelTest, StoringColumnCountsWritesDecimalKeys) {
  // Display 7 must be written as the string key "7", the same decimal form the loader parses.
  model().horizontalQuantity = {{7, 4}};
  auto stored = plist::parse(*fake.defaults.dataValue(SwitcherModel::kHorizontalQuantityKey));
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored, plist::Value(plist::Dictionary{{"7", 4}}));
}

TEST_F(SwitcherModelTest, BookmarkColumnsNeverFallBelowOne) {
  // Stored counts of 0, −4 and 1000000 test the lower and upper limits.
  model().horizontalQuantity = {{1, 6}, {2, 0}, {3, -4}, {4, 1000000}};
  struct Case {
    std::optional<DisplayNumber> display;
    double width;
    int columns;
  };
  // Positive stored counts are used as they stand (display 1 → 6). Zero and negative give 1, and
  // 1000000 is limited to 48 at width 1440. Displays with no stored count (9, or none) get a count
  // from the width: 1440 → 12, 1040 → 8, while 300 or −1 still give 1.
  for (const Case& c : {Case{1, 1440, 6}, Case{2, 1440, 1}, Case{3, 1440, 1}, Case{4, 1440, 48},
                        Case{9, 1440, 12}, Case{std::nullopt, 1040, 8}, Case{9, 300, 1}, Case{9, -1, 1}}) {
    EXPECT_EQ(model().bookmarkColumns(c.display, c.width), c.columns) << c.width;
  }
}

TEST_F(SwitcherModelTest, SelectionOperations) {
  auto first = app(10);
  // Same launch date as `first`, which is how the model tells that this application is already
  // selected.
  auto sameMoment = app(10);
  auto bookmark = Bookmark::make(BookmarkType::LinkType, "b");
  RunningWindow window;
  window.windowNumber = 42;
  window.title = "w";

  model().setActiveApplication(first);
  model().needAdditionalTimeForWindows = true;
  int stores = 0;
  // Counts every `objectWillChange` emission for as long as `sub` lives.
  auto sub = model().objectWillChange.connect([&] { ++stores; });
  model().setActiveApplication(sameMoment);
  EXPECT_EQ(stores, 0) << "an application of the same activation moment is already selected";
  EXPECT_EQ(model().activeApp(), first);

  // Selecting a window keeps the application selected.
  model().setActiveWindow(window);
  EXPECT_EQ(model().activeApp(), first);
  EXPECT_EQ(model().activeWindow(), window);
  stores = 0;
  model().setActiveWindow(window);
  EXPECT_EQ(stores, 0);

  // Selecting a bookmark clears both the application and the window.
  model().setActiveBookmark(bookmark, SetBookmarkType::Keyboard);
  EXPECT_EQ(model().activeApp(), nullptr);
  EXPECT_EQ(model().activeWindow(), std::nullopt);
  stores = 0;
  // A copy of the same bookmark with another kind causes one store, and `activeBookmark` still
  // holds the first pointer.
  model().setActiveBookmark(bookmark->copy(), SetBookmarkType::Hover);
  EXPECT_EQ(stores, 1) << "only the kind is stored again";
  EXPECT_EQ(model().lastBookmarkActiveType(), SetBookmarkType::Hover);
  EXPECT_EQ(model().activeBookmark(), bookmark);

  model().needAdditionalTimeForWindows = true;
  // Selecting an application clears the bookmark, its kind and the extra-time flag.
  model().setActiveApplication(app(5));
  EXPECT_FALSE(model().needAdditionalTimeForWindows());
  EXPECT_EQ(model().activeBookmark(), nullptr);
  EXPECT_EQ(model().lastBookmarkActiveType(), SetBookmarkType::None);
}

TEST_F(SwitcherModelTest, ResetClearsTheSelectionOnly) {
  // The fields below split into those `reset` clears (bookmark, its kind, direction, close-windows
  // flag) and those it leaves (visible, only-windows, mode).
  model().visible = true;
  model().mode = SwitcherMode::EditHorizontalQuantity;
  model().switchOnlyWindows = true;
  model().setActiveBookmark(Bookmark::make(BookmarkType::LinkType, "b"), SetBookmarkType::Tap);
  model().switchWindowDirection = HorizontalAlignment::leading;
  model().closeWindowsActive = true;
  model().reset();
  EXPECT_EQ(model().activeBookmark(), nullptr);
  EXPECT_EQ(model().lastBookmarkActiveType(), SetBookmarkType::None);
  EXPECT_EQ(model().switchWindowDirection(), HorizontalAlignment::trailing);
  EXPECT_FALSE(model().closeWindowsActive());
  EXPECT_TRUE(model().visible());
  EXPECT_TRUE(model().switchOnlyWindows());
  EXPECT_EQ(model().mode(), SwitcherMode::EditHorizontalQuantity);
}

}  // namespace
}  // namespace hv
