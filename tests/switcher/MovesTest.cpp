/*
 * Checks the switcher's keyboard moves against a fixed scene: three applications sorted as A, B,
 * C, where A owns three windows, plus any bookmarks a test adds. Each case sets a selection with
 * select(), calls one SwitcherCore move and compares selection() with a description such as
 * "app:B", "window:W1", "close:A" or "bookmark:3". Most tests loop over a table of cases. select()
 * calls model().reset() at the start of every case, so each case begins on its own. Some tests
 * also check side effects: the switch direction, the bookmark activation type, pending repeat work
 * and the request for more window time.
 */
#include <gmock/gmock.h>

#include "tests/switcher/SwitcherFixture.h"

namespace hv {
namespace {

// Applications A, B, C (A in front); A has windows W0, W1, W2 (in that order), B and C none.
class MovesTest : public SwitcherFixture {
 protected:
  // Builds the scene before start(). Window switching is allowed, and the three applications are
  // given the numbers 300, 200 and 100. A's windows are opened W2, W1, W0, the reverse of the
  // order the class comment lists them in, and A is made the menu bar owner.
  MovesTest() {
    allowWindowSwitching();
    const Pid a = app("A", 300);
    app("B", 200);
    app("C", 100);
    for (const char* title : {"W2", "W1", "W0"}) desktop.openWindow(a, title);
    fake.workspace.menuBarOwner = a;
    start();
    // After start() the list is replaced by a copy sorted by name, so every table can rely on the
    // order A, B, C.
    model().applications = orderedABC();
  }

  // Sorts a copy by localized name; the names A, B, C come out in that order.
  std::vector<RunningApplicationPtr> orderedABC() {
    auto list = model().applications();
    std::sort(list.begin(), list.end(),
              [](const auto& x, const auto& y) { return x->app.localizedName < y->app.localizedName; });
    return list;
  }
  // Linear search by localized name. It returns nullptr when no listed application has that name,
  // and select() passes that value on unchanged.
  RunningApplicationPtr application(const std::string& name) {
    for (const auto& entry : model().applications()) {
      if (entry->app.localizedName == name) return entry;
    }
    return nullptr;
  }
  // Selects from a description as `selection()` gives it; "" selects nothing.
  void select(const std::string& what) {
    // Resetting first means every case starts from nothing selected; a description without a
    // colon, such as "", stops right after the reset.
    model().reset();
    const auto colon = what.find(':');
    if (colon == std::string::npos) return;
    // Splits at the first colon, so "window:W1" gives the kind "window" and the name "W1".
    const std::string kind = what.substr(0, colon), name = what.substr(colon + 1);
    if (kind == "bookmark") {
      for (const auto& b : model().bookmarks()) {
        // Every bookmark whose display name matches is activated in turn, so with duplicate names
        // the last match is the one left active.
        if (b->displayName == name) model().setActiveBookmark(b, SetBookmarkType::Keyboard);
      }
      return;
    }
    if (kind == "window") {
      // Window descriptions always make A the active application first, so they only fit A's
      // windows.
      model().setActiveApplication(application("A"));
      model().setActiveWindow(window(name));
      return;
    }
    // Both "app:" and "close:" select the named application, and any other kind also lands here;
    // only "close:" sets closeWindowsActive.
    model().setActiveApplication(application(name));
    if (kind == "close") model().closeWindowsActive = true;
  }
  // Names the bookmarks "0", "1", and so on, so that "bookmark:N" matches by display name.
  void addBookmarks(int count) {
    std::vector<BookmarkPtr> list;
    for (int i = 0; i < count; ++i)
      list.push_back(Bookmark::make(BookmarkType::LinkType, std::to_string(i), "x.org"));
    model().bookmarks = list;
  }
  const Screen& screen() { return fake.screens.list.front(); }
  // True while a move started with repeat on still has repeat work pending.
  bool repeating() { return core().hotkeyRepeatWork != nullptr; }
};

// From A, next gives B and previous gives C, and from C next wraps to A. With nothing selected or
// a bookmark selected, next starts at A and previous at C.
TEST_F(MovesTest, ApplicationMovesWrapAround) {
  struct Case {
    std::string from;
    bool forward;
    std::string to;
  };
  const Case cases[] = {
      {"app:A", true, "app:B"}, {"app:A", false, "app:C"}, {"app:C", true, "app:A"},
      {"", true, "app:A"},      {"", false, "app:C"},      {"bookmark:0", true, "app:A"},
  };
  addBookmarks(1);
  for (const Case& c : cases) {
    select(c.from);
    c.forward ? SwitcherCore::nextApplication(false) : SwitcherCore::previousApplication(false);
    EXPECT_EQ(selection(), c.to) << c.from << (c.forward ? " next" : " previous");
  }
}

TEST_F(MovesTest, AnApplicationNoLongerListedStartsFromTheEnds) {
  select("app:B");
  const RunningApplicationPtr ended = model().activeApp();
  // Erases index 1, which is B in the sorted list, leaving A and C.
  model().applications.modify([](auto& list) { list.erase(list.begin() + 1); });
  SwitcherCore::nextApplication(false);
  EXPECT_EQ(selection(), "app:A");
  // Puts the removed B back as active, so the previous move also starts from an unlisted
  // application; it lands on C, the last entry.
  model().activeApp = ended;
  SwitcherCore::previousApplication(false);
  EXPECT_EQ(selection(), "app:C");
}

// No applications and no bookmarks: moves requested with repeat on select nothing and leave no
// repeat pending.
TEST_F(MovesTest, MovesOverEmptyListsDoNothingAndStartNoRepeat) {
  model().applications = {};
  select("");
  SwitcherCore::nextApplication(true);
  SwitcherCore::previousBookmark(true);
  EXPECT_EQ(selection(), "");
  EXPECT_FALSE(repeating());
}

// With bookmarks P and Q, moves wrap both ways. Nothing selected, or an application selected,
// starts at P going next. Every bookmark move records the Keyboard activation type.
TEST_F(MovesTest, BookmarkMovesWrapAroundAndFollowTheUid) {
  model().bookmarks = {Bookmark::make(BookmarkType::LinkType, "P", "p.org"),
                       Bookmark::make(BookmarkType::LinkType, "Q", "q.org")};
  struct Case {
    std::string from;
    bool forward;
    std::string to;
  };
  for (const Case& c :
       {Case{"", true, "bookmark:P"}, Case{"", false, "bookmark:Q"}, Case{"bookmark:Q", true, "bookmark:P"},
        Case{"bookmark:P", false, "bookmark:Q"}, Case{"app:A", true, "bookmark:P"}}) {
    select(c.from);
    c.forward ? SwitcherCore::nextBookmark(false) : SwitcherCore::previousBookmark(false);
    EXPECT_EQ(selection(), c.to) << c.from;
    EXPECT_EQ(model().lastBookmarkActiveType(), SetBookmarkType::Keyboard);
  }
  // The editor saved P anew (new id, same uid): it keeps its place.
  select("bookmark:P");
  // Builds a replacement for P with the same uid but different content. Swapping it into the list
  // while P is selected must keep P's place, so next still reaches Q.
  BookmarkPtr edited = Bookmark::make(model().bookmarks()[0]->uid, BookmarkType::LinkType, "P",
                                      std::optional<std::string>("p2.org"), {}, {});
  model().bookmarks.modify([&](auto& list) { list[0] = edited; });
  SwitcherCore::nextBookmark(false);
  EXPECT_EQ(selection(), "bookmark:Q");
}

// In the table, "next only" stays inside the active application: W0, W1, W2, the close tile, then
// W0 again. A selected application counts as its first window, so from app:A it goes to W1. Plain
// "next" leaves after the last window for the next application, and "next only" on B, which has no
// windows, stays on B. Previous from the first window or from A goes to C.
TEST_F(MovesTest, WindowMoves) {
  struct Case {
    std::string from;
    std::string move;
    std::string to;
  };
  const Case cases[] = {
      {"app:A", "next only", "window:W1"},
      {"window:W1", "next only", "window:W2"},
      {"window:W2", "next only", "close:A"},
      {"close:A", "next only", "window:W0"},
      {"window:W0", "next", "window:W1"},
      {"window:W2", "next", "app:B"},
      {"app:B", "next only", "app:B"},
      {"app:B", "next", "app:C"},
      {"window:W1", "previous", "window:W0"},
      {"window:W0", "previous", "app:C"},
      {"app:A", "previous", "app:C"},
      // Stepping back never touches the close tile's flag.
      {"close:A", "previous", "close:C"},
  };
  for (const Case& c : cases) {
    select(c.from);
    if (c.move == "previous") {
      SwitcherCore::previousWindow(false);
      // Previous moves set the direction to leading. Next moves set it to trailing and record
      // whether they were limited to windows.
      EXPECT_EQ(model().switchWindowDirection(), HorizontalAlignment::leading);
    } else {
      SwitcherCore::nextWindow(false, c.move == "next only");
      EXPECT_EQ(model().switchWindowDirection(), HorizontalAlignment::trailing);
      EXPECT_EQ(model().switchOnlyWindows(), c.move == "next only");
    }
    EXPECT_EQ(selection(), c.to) << c.from << ", " << c.move;
  }
}

// Here the background work started while the switcher is visible replaces the window entries with
// new ids, and the moves must still find W2's place in the new list.
TEST_F(MovesTest, WindowMovesKeepTheirPlaceWhenPreviewsReplaceTheList) {
  model().visible = true;
  SwitcherCore::refreshWindowList();
  select("window:W2");
  desktop.finishBackgroundWork();
  ASSERT_NE(window("W2").id, model().activeWindow()->id) << "the capture made new entries";
  SwitcherCore::previousWindow(false);
  EXPECT_EQ(selection(), "window:W1");
  SwitcherCore::nextWindow(false, false);
  EXPECT_EQ(selection(), "window:W2");
}

// B gets two windows. A repeating next from W1 reaches W2 at once, app:B after 330 ms of fake
// time, and B1 after 80 ms more.
TEST_F(MovesTest, ARepeatedWindowMovePassesOnToTheNextApplicationsSecondWindow) {
  const Pid b = application("B")->app.processIdentifier;
  desktop.openWindow(b, "B1");
  desktop.openWindow(b, "B0");
  SwitcherCore::refreshWindowList();
  select("window:W1");
  SwitcherCore::nextWindow(true, false);
  EXPECT_EQ(selection(), "window:W2");
  desktop.advance(std::chrono::milliseconds(330));
  EXPECT_EQ(selection(), "app:B");
  desktop.advance(std::chrono::milliseconds(80));
  EXPECT_EQ(selection(), "window:B1") << "the first window counts as the current one";
  // Ends the pending repeat before the test finishes.
  SwitcherCore::stopHotkeyRepeat();
}

// Right from the last window goes to the next application, and left from the first window to the
// previous one. Inside the strip the arrows step one window. Bookmarks wrap at both ends, and with
// nothing selected an arrow selects nothing.
TEST_F(MovesTest, LeftAndRightArrows) {
  addBookmarks(3);
  struct Case {
    std::string from;
    bool right;
    std::string to;
  };
  const Case cases[] = {
      {"window:W2", true, "app:B"},        {"window:W0", false, "app:C"},
      {"window:W1", true, "window:W2"},    {"app:B", true, "app:C"},
      {"app:B", false, "app:A"},           {"bookmark:2", true, "bookmark:0"},
      {"bookmark:0", false, "bookmark:2"}, {"", true, ""},
  };
  for (const Case& c : cases) {
    select(c.from);
    c.right ? SwitcherCore::moveRight() : SwitcherCore::moveLeft();
    EXPECT_EQ(selection(), c.to) << c.from << (c.right ? " right" : " left");
  }
  EXPECT_FALSE(repeating()) << "arrows never start the auto-repeat";
}

// Ten bookmarks in four columns form the rows 0–3, 4–7 and 8–9. Down adds four (1→5); from 7,
// where 11 does not exist, it lands on the last bookmark, 9, and down from 9 stays put. Up
// subtracts four (9→5, 4→0), and up from the first row goes to app:A. Down from B enters the grid
// at bookmark 0. Up from A enters its window strip at W0, up from W2 also gives W0, and up from B,
// which has no windows, stays on B.
TEST_F(MovesTest, UpAndDownThroughTheStripTheRowAndTheGrid) {
  addBookmarks(10);
  // Stores four columns under this screen's display number.
  model().horizontalQuantity = {{*screen().displayNumber, 4}};
  struct Case {
    std::string from;
    bool down;
    std::string to;
  };
  const Case cases[] = {
      {"bookmark:1", true, "bookmark:5"},
      {"bookmark:7", true, "bookmark:9"},
      {"bookmark:9", true, "bookmark:9"},
      {"bookmark:4", false, "bookmark:0"},
      {"bookmark:3", false, "app:A"},
      {"bookmark:9", false, "bookmark:5"},
      {"app:B", true, "bookmark:0"},
      {"app:A", false, "window:W0"},
      {"window:W2", false, "window:W0"},
      {"app:B", false, "app:B"},
      {"", true, ""},
  };
  for (const Case& c : cases) {
    select(c.from);
    c.down ? SwitcherCore::moveDown(screen()) : SwitcherCore::moveUp(screen());
    EXPECT_EQ(selection(), c.to) << c.from << (c.down ? " down" : " up");
  }
}

// Down from a window returns to its application and sets needAdditionalTimeForWindows. With the
// bookmarks then emptied, down from the application has no target.
TEST_F(MovesTest, DownFromTheStripReturnsToTheRowAndAsksForMoreTime) {
  select("window:W1");
  SwitcherCore::moveDown(screen());
  EXPECT_EQ(selection(), "app:A");
  EXPECT_TRUE(model().needAdditionalTimeForWindows());
  model().bookmarks = {};
  SwitcherCore::moveDown(screen());
  EXPECT_EQ(selection(), "app:A") << "no bookmarks: nowhere to go";
}

// With 30 bookmarks and a second screen added, the test expects down from bookmark 1 and up from
// bookmark 20 to leave the selection unchanged. Up from bookmark 3 and down from B behave as in
// the single-screen grid.
TEST_F(MovesTest, ScreensWithDifferentColumnCountsKeepVerticalGridMovesInsideTheGrid) {
  addBookmarks(30);
  desktop.addScreen(QRectF(1440, 0, 1280, 800), DisplayNumber{2});
  struct Case {
    std::string from;
    bool down;
    std::string to;
  };
  for (const Case& c : {Case{"bookmark:1", true, "bookmark:1"}, Case{"bookmark:20", false, "bookmark:20"},
                        Case{"bookmark:3", false, "app:A"}, Case{"app:B", true, "bookmark:0"}}) {
    select(c.from);
    c.down ? SwitcherCore::moveDown(screen()) : SwitcherCore::moveUp(screen());
    EXPECT_EQ(selection(), c.to) << c.from << (c.down ? " down" : " up");
  }
}

// Without other input the width decides: 1440 wide gives 12 columns and 1280 gives 10. A stored
// count for the display number overrides the width, and a 300-wide screen still gets one column.
// The count the screen's grid last showed overrides the stored count.
TEST_F(MovesTest, ColumnCounts) {
  EXPECT_EQ(SwitcherCore::bookmarkColumns(screen()), 12) << "1440 points wide";
  EXPECT_EQ(SwitcherCore::bookmarkColumns({9, DisplayNumber{9}, QRectF(0, 0, 1280, 800), {}}), 10);
  model().horizontalQuantity = {{*screen().displayNumber, 5}};
  EXPECT_EQ(SwitcherCore::bookmarkColumns(screen()), 5) << "a stored count wins";
  EXPECT_EQ(SwitcherCore::bookmarkColumns({9, std::nullopt, QRectF(0, 0, 300, 800), {}}), 1)
      << "never below one";
  model().shownBookmarkColumns[screen().id] = 8;
  EXPECT_EQ(SwitcherCore::bookmarkColumns(screen()), 8) << "what the screen's grid shows wins";
  // Cleared so the shown count of 8 does not override the stored zero used below.
  model().shownBookmarkColumns.clear();

  // A stored count of zero moves the grid one bookmark at a time, inside the list.
  addBookmarks(3);
  // With zero columns, down from the last bookmark stays on 2 and up steps back one, to 1.
  model().horizontalQuantity = {{*screen().displayNumber, 0}};
  select("bookmark:2");
  SwitcherCore::moveDown(screen());
  EXPECT_EQ(selection(), "bookmark:2");
  SwitcherCore::moveUp(screen());
  EXPECT_EQ(selection(), "bookmark:1");
}

}  // namespace
}  // namespace hv
