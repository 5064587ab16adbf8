/*
 * Tests the BookmarkCore operations on the shared switcher list and the editor model, using the
 * fake platform of ModelsFixture. The fixture helpers fill the list with single-letter bookmarks,
 * read the names back as one string and count writes of the bookmarks key. The tests cover moving
 * with valid and invalid indices and adding, including the analytics event, uid clashes and the
 * limit of 48. They also cover the order in which opening the editor stores its selection around
 * showing the window, and the activation policy the base opener sets.
 */
#include <gtest/gtest.h>

#include "model/BookmarkCore.h"
#include "model/WindowsCore.h"
#include "tests/model/ModelsFixture.h"

namespace hv {
namespace {

class BookmarkCoreTest : public ModelsFixture {
 protected:
  // Names cycle A to Z; the whole list is stored in one assignment, and a copy is kept in list_ so
  // the returned reference outlives the local vector.
  std::vector<BookmarkPtr>& fill(int count) {
    std::vector<BookmarkPtr> list;
    for (int i = 0; i < count; ++i) {
      list.push_back(Bookmark::make(BookmarkType::LinkType, std::string(1, static_cast<char>('A' + i % 26))));
    }
    models().switcherModel.bookmarks = list;
    list_ = list;
    return list_;
  }
  std::string names() {
    std::string s;
    for (const auto& b : models().switcherModel.bookmarks()) s += b->displayName;
    return s;
  }
  // The number of writes the fake defaults saw for the bookmarks key.
  int writes() { return fake.defaults.writeCount(SwitcherModel::kBookmarksKey); }

  std::vector<BookmarkPtr> list_;
};

TEST_F(BookmarkCoreTest, MoveEndsTheBookmarkAtTheTargetIndexInOneStore) {
  struct Case {
    int from, to;
    const char* result;
  };
  for (const Case& c :
       {Case{0, 2, "BCAD"}, Case{3, 1, "ADBC"}, Case{1, 1, "ABCD"}, Case{0, 3, "BCDA"}, Case{3, 0, "DABC"}}) {
    fill(4);
    const int before = writes();
    BookmarkCore::moveBookmark(c.from, c.to);
    EXPECT_EQ(names(), c.result) << c.from << " -> " << c.to;
    EXPECT_EQ(writes(), before + 1) << c.from << " -> " << c.to;
  }
}

TEST_F(BookmarkCoreTest, MoveWithAnIndexOutsideTheListChangesNothing) {
  fill(4);
  const int before = writes();
  // With four bookmarks, -1 and 4 are out of range for both from and to, so a move past the last
  // index is refused too; none of these writes.
  for (auto [from, to] : {std::pair{-1, 2}, std::pair{0, 4}, std::pair{4, 0}, std::pair{2, -3}}) {
    BookmarkCore::moveBookmark(from, to);
  }
  EXPECT_EQ(names(), "ABCD");
  EXPECT_EQ(writes(), before);
}

TEST_F(BookmarkCoreTest, AddAppendsWritesOnceAndLogs) {
  fill(2);
  const int before = writes();
  auto docs = Bookmark::make(BookmarkType::LinkType, "Docs", "docs.example.org");
  // Returns true, appends at the end, writes once and logs one event with the type name and the
  // display name.
  EXPECT_TRUE(BookmarkCore::addBookmark(docs));
  EXPECT_EQ(models().switcherModel.bookmarks().back(), docs);
  EXPECT_EQ(writes(), before + 1);
  ASSERT_EQ(fake.analytics.events().size(), 1u);
  EXPECT_EQ(fake.analytics.events()[0],
            (LocalAnalytics::Event{"bookmark_added", {{"value", "LinkType"}, {"name", "Docs"}}}));
}

TEST_F(BookmarkCoreTest, AddGivesADuplicateUidAFreshOne) {
  auto& list = fill(2);
  // A new bookmark that reuses the uid of the first one in the list.
  auto twin =
      Bookmark::make(list[0]->uid, BookmarkType::LinkType, "Twin", "x.org", std::nullopt, std::nullopt);
  EXPECT_TRUE(BookmarkCore::addBookmark(twin));
  // The clash is resolved by a new 36-character uid, and the bookmark is still added.
  EXPECT_NE(twin->uid, list[0]->uid);
  EXPECT_EQ(twin->uid.size(), 36u);
  EXPECT_EQ(models().switcherModel.bookmarks().size(), 3u);
}

TEST_F(BookmarkCoreTest, AddRefusesBeyondTheLimit) {
  fill(48);
  const int before = writes();
  ::testing::internal::CaptureStderr();
  // At 48 the 49th is refused, with a message containing "full" on stderr, no write and no
  // analytics event.
  EXPECT_FALSE(BookmarkCore::addBookmark(Bookmark::make(BookmarkType::LinkType, "49th")));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("full"), std::string::npos);
  EXPECT_EQ(models().switcherModel.bookmarks().size(), 48u);
  EXPECT_EQ(writes(), before);
  EXPECT_TRUE(fake.analytics.events().empty());
}

TEST_F(BookmarkCoreTest, OpeningTheEditorPreparesItAroundTheWindowInOrder) {
  std::vector<std::string> log;
  // Replaces the opener so showing the window is recorded in the same log as the selection stores.
  WindowsCore::installAddBookmarkWindowOpener([&log] { log.push_back("window shown"); });
  auto& editor = models().addBookmarkStateModel;
  auto sub = editor.selectedBookmark.onStore(
      [&](const BookmarkPtr& b) { log.push_back(b ? "selected" : "cleared"); });

  auto existing = Bookmark::make(BookmarkType::LinkType, "Docs", "x.org", "Do", Color{0.1, 0.2, 0.3, 1});
  BookmarkCore::openEditBookmark(existing);
  // Editing shows the window first and stores the selection after it; the editor takes the colour
  // and uid, and tempEditBookmark is a distinct copy with equal content.
  EXPECT_EQ(log, (std::vector<std::string>{"window shown", "selected"}));
  EXPECT_FALSE(editor.isCreate());
  EXPECT_EQ(editor.bookmarkColor(), (Color{0.1, 0.2, 0.3, 1}));
  EXPECT_EQ(editor.resetBookmarkUUID(), existing->uid);
  ASSERT_TRUE(editor.tempEditBookmark);
  EXPECT_NE(editor.tempEditBookmark, existing);
  EXPECT_TRUE(editor.tempEditBookmark->hasSameContent(*existing));

  log.clear();
  fill(48);
  BookmarkCore::openAddBookmark();
  // Creating clears the selection before the window is shown, and with 48 bookmarks both the
  // browse button and the link field are disabled.
  EXPECT_EQ(log, (std::vector<std::string>{"cleared", "window shown"}));
  EXPECT_TRUE(editor.isCreate());
  EXPECT_EQ(editor.tempEditBookmark, nullptr);
  EXPECT_TRUE(editor.btnSelectAppIsDisabled()) << "a full list disables the browse button";
  EXPECT_TRUE(editor.isDisabledLinkField());
  // An empty opener removes the recording one again.
  WindowsCore::installAddBookmarkWindowOpener({});
}

TEST_F(BookmarkCoreTest, BaseOpenerMakesTheProgramRegular) {
  fake.application.setActivationPolicy(ActivationPolicy::Accessory);
  // With the base opener, opening the editor moves an Accessory program to Regular.
  BookmarkCore::openAddBookmark();
  EXPECT_EQ(fake.application.activationPolicy(), ActivationPolicy::Regular);
}

}  // namespace
}  // namespace hv
