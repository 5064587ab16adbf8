/*
 * Tests for the bookmark grid's layout arithmetic, the grid view model's choice of columns and its
 * drag reordering, the column range a screen allows, and the column editor's view model. The
 * fixture tests set fields on model() and then build view models. Several of them keep one view
 * model across model changes, which shows that layout(), editing() and the editor's bounds are
 * read from the current model on each call. Stored counts are keyed by display number, while the
 * editor's live count and its held flag are keyed by screen id.
 */
#include <gmock/gmock.h>

#include "model/BookmarkCore.h"
#include "model/Models.h"
#include "panel/BookmarksCountSettings.h"
#include "panel/BookmarksGrid.h"
#include "panel/BookmarksGridLayout.h"
#include "tests/switcher/SwitcherFixture.h"

namespace hv {
namespace {

using ::testing::ElementsAre;

// Screen id 1 with display number 10, so stored counts below use key 10 and live editor counts use
// key 1.
const Screen k1440{1, DisplayNumber{10}, QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875)};

// Names run "1" to "count" in order, so names() after a move shows where each original position
// went; a count of 0 gives an empty list.
std::vector<BookmarkPtr> links(int count) {
  std::vector<BookmarkPtr> list;
  for (int i = 1; i <= count; ++i)
    list.push_back(
        Bookmark::make(BookmarkType::LinkType, std::to_string(i), std::string("https://example.com")));
  return list;
}

// Each case implies cards 100 wide and rows 126 high. For example, 5 cards in 3 columns make one
// full row plus a row of 2, so the size is 300 by 252, and the 2 leftover cards, 200 wide in a 300
// width, start at 50. Held empty cells are 94 wide and fill the rest of the last row. Without
// fullWidth the grid is only as wide as its cards, so 2 cards in 6 columns are 200 wide.
TEST(BookmarksGridLayoutTest, CountsSizesAndTheCentredLastRow) {
  struct Case {
    int count, columns;
    bool held, fullWidth;
    int fullRows, rows, emptyCells;
    QSizeF size;
    qreal lastRowLeft;  // x of the first card of the incomplete row (-1: none)
  };
  const std::vector<Case> cases = {
      {5, 3, false, false, 1, 2, 0, {300, 252}, 50},
      {3, 3, false, false, 1, 1, 0, {300, 126}, -1},
      {2, 6, false, false, 0, 1, 0, {200, 126}, 0},
      {5, 4, true, true, 1, 2, 3, {400, 252}, (400 - 100 - 3 * 94) / 2.0},
      {8, 4, true, true, 2, 2, 0, {400, 252}, -1},
      {2, 6, true, true, 0, 1, 4, {600, 126}, (600 - 200 - 4 * 94) / 2.0},
      {0, 6, true, true, 0, 0, 0, {600, 0}, -1},
  };
  for (const Case& c : cases) {
    const BookmarksGridLayout layout{
        .count = c.count, .columns = c.columns, .withEmptyCells = c.held, .fullWidth = c.fullWidth};
    const auto what = ::testing::Message() << c.count << " in " << c.columns;
    EXPECT_EQ(layout.fullRows(), c.fullRows) << what;
    EXPECT_EQ(layout.rows(), c.rows) << what;
    EXPECT_EQ(layout.shownEmptyCells(), c.emptyCells) << what;
    EXPECT_EQ(QSizeF(layout.width(), layout.height()), c.size) << what;
    // Index fullRows * columns is the first card of the incomplete row; cases with -1 have no such
    // row.
    if (c.lastRowLeft >= 0) {
      EXPECT_EQ(layout.cardFrame(layout.fullRows() * c.columns).left(), c.lastRowLeft) << what;
    }
  }
  const BookmarksGridLayout five{.count = 5, .columns = 4, .withEmptyCells = true, .fullWidth = true};
  // Five cards in 4 columns leave 3 empty cells; the first starts at the fifth card's right edge,
  // in the second row 5 below its top, 94 by 116.
  EXPECT_EQ(five.emptyCellFrame(0), QRectF(five.cardFrame(4).right(), 126 + 5, 94, 116))
      << "right after the cards";
  // The second card starts at x 100, so its square is inset 12 from the card's left and top and is
  // 76 on each side.
  EXPECT_EQ(five.square(1), QRectF(112, 12, 76, 76));
}

class GridModelTest : public SwitcherFixture {
 protected:
  // Defaults to k1440; passing std::nullopt builds a view model with no screen.
  BookmarksGrid::ViewModel grid(std::optional<Screen> screen = k1440) {
    return BookmarksGrid::ViewModel(screen);
  }
  std::vector<std::string> names() {
    std::vector<std::string> list;
    for (const auto& b : model().bookmarks()) list.push_back(b->displayName);
    return list;
  }
};

// The table shows the order of precedence. The editor's live count for screen id 1 wins, but only
// in EditHorizontalQuantity mode. Next comes the stored count for display number 10, used only
// when positive. Otherwise the grid takes the most columns the width holds: 12 at 1440, 1 at a 300
// width. A live 0, a missing display number or a missing screen all give 6.
TEST_F(GridModelTest, ColumnsComeFromTheStoredCountTheEditorOrTheWidth) {
  struct Case {
    const char* what;
    std::optional<Screen> screen;
    std::map<DisplayNumber, int> stored;
    SwitcherMode mode;
    std::map<ScreenId, int> edited;
    int columns;
  };
  const Screen narrow{2, DisplayNumber{20}, QRectF(0, 0, 300, 600), {}};
  const Screen unnumbered{3, std::nullopt, QRectF(0, 0, 1440, 900), {}};
  const std::vector<Case> cases = {
      {"width default", k1440, {}, SwitcherMode::Default, {}, 12},
      {"stored", k1440, {{10, 7}}, SwitcherMode::Default, {}, 7},
      {"another display's count", k1440, {{11, 7}}, SwitcherMode::Default, {}, 12},
      {"a stored 0 counts as none", k1440, {{10, 0}}, SwitcherMode::Default, {}, 12},
      {"a negative count too", k1440, {{10, -4}}, SwitcherMode::Default, {}, 12},
      {"the editor's live count", k1440, {{10, 7}}, SwitcherMode::EditHorizontalQuantity, {{1, 9}}, 9},
      {"editing without an entry", k1440, {{10, 7}}, SwitcherMode::EditHorizontalQuantity, {}, 12},
      {"an edited 0: the least the screen offers",
       k1440,
       {},
       SwitcherMode::EditHorizontalQuantity,
       {{1, 0}},
       6},
      {"stored above what the width holds", k1440, {{10, 30}}, SwitcherMode::Default, {}, 12},
      {"live count only in the editor", k1440, {{10, 7}}, SwitcherMode::Default, {{1, 9}}, 7},
      {"too narrow for a column", narrow, {}, SwitcherMode::Default, {}, 1},
      {"no display number", unnumbered, {{10, 7}}, SwitcherMode::Default, {}, 6},
      {"no screen", std::nullopt, {}, SwitcherMode::Default, {}, 6},
  };
  // Every case overwrites all three model fields, so no case inherits another's stored or live
  // count.
  for (const Case& c : cases) {
    model().horizontalQuantity = c.stored;
    model().mode = c.mode;
    model().editHorizontalQuantity = c.edited;
    EXPECT_EQ(grid(c.screen).columns(), c.columns) << c.what;
  }
}

// The maximum comes from the width: 12 at 1440, 16 at 1920, 5 at 800. The minimum is 6, or 1 when
// the width holds fewer than six. A positive maxRows raises the minimum to what the rows need, for
// example 30 in 4 rows needs ceil(30 / 4) = 8. That need is capped at the maximum, so 48 in 2 rows
// still gives 12. A maxRows of 0, or no bookmarks, leaves the minimum at 6.
TEST(ColumnRangeTest, FromWhatTheWidthHoldsDownToWhatTheHeightNeeds) {
  struct Case {
    const char* what;
    qreal width;
    int count, maxRows;
    int minimum, maximum;
  };
  const std::vector<Case> cases = {
      {"1440, no limit", 1440, 48, 0, 6, 12},
      {"1920", 1920, 10, 4, 6, 16},
      {"48 in 4 rows: no fewer than 12", 1440, 48, 4, 12, 12},
      {"30 in 4 rows", 1440, 30, 4, 8, 12},
      {"rows that cannot fit even at the widest", 1440, 48, 2, 12, 12},
      {"narrower than six columns: from 1", 800, 9, 0, 1, 5},
      {"narrow and short", 800, 9, 2, 5, 5},
      {"too narrow for a column", 300, 3, 0, 1, 1},
      {"no bookmarks", 1440, 0, 1, 6, 12},
  };
  for (const Case& c : cases) {
    const ColumnRange range = ColumnRange::forScreen(c.width, c.count, c.maxRows);
    EXPECT_EQ(range, (ColumnRange{c.minimum, c.maximum})) << c.what;
  }
}

// The grid shows the chosen count wherever its rows fit; only where they cannot does it take the fewest
// columns that fit, and the column editor offers and starts from the same.
TEST_F(GridModelTest, TheChosenCountShowsWhereverItsRowsFit) {
  // 28 bookmarks in the stored 7 columns make exactly 4 rows, within maxRows.
  model().bookmarks = links(28);
  model().horizontalQuantity = {{10, 7}};
  auto vm = grid();
  vm.maxRows = 4;
  EXPECT_EQ(vm.layout().columns, 7);
  EXPECT_EQ(vm.layout().rows(), 4);
  // Same view model: 48 in 7 columns would need 7 rows, so it takes ceil(48 / 4) = 12, and the
  // editor starts from that same 12.
  model().bookmarks = links(48);
  EXPECT_EQ(vm.layout().columns, 12) << "7 rows of 7 cannot fit";
  EXPECT_EQ(BookmarksCountSettings::ViewModel(k1440, vm.maxRows).initialQuantity(), 12);
}

// With a stored 8, seven bookmarks fill one row and no empty cells show.
TEST_F(GridModelTest, TheGridFollowsTheModelAndTheSlidersHoldOnlyForItsOwnScreen) {
  model().bookmarks = links(7);
  model().horizontalQuantity = {{10, 8}};
  auto vm = grid();
  EXPECT_EQ(vm.layout().shownEmptyCells(), 0);
  // The held flag is keyed by screen id, and this grid is on screen 1.
  model().edittingHorizontalQuantity = {{2, true}};
  EXPECT_FALSE(vm.editing()) << "another screen's slider";
  model().mode = SwitcherMode::EditHorizontalQuantity;
  model().editHorizontalQuantity = {{1, 6}};
  model().edittingHorizontalQuantity = {{1, true}};
  // A live 6 held on screen 1: 7 cards leave 1 in the second row plus 5 empty cells, and the width
  // is 6 times 100.
  EXPECT_EQ(vm.layout().shownEmptyCells(), 5);
  EXPECT_EQ(vm.layout().width(), 600);
  model().edittingHorizontalQuantity = {{1, false}};
  EXPECT_EQ(vm.layout().shownEmptyCells(), 0);
}

// moveFor gives a pair of indices that moveBookmark applies, and the dragged bookmark lands at the
// square it was dropped over. For example, dragging 1 onto the fourth square shifts 2, 3 and 4
// forward.
TEST_F(GridModelTest, DraggingOverAnotherSquareMovesTheBookmarkToItsPlace) {
  struct Case {
    int dragged, over;
    std::vector<std::string> order;
  };
  for (const Case& c : {Case{0, 3, {"2", "3", "4", "1"}}, Case{3, 0, {"4", "1", "2", "3"}},
                        Case{1, 2, {"1", "3", "2", "4"}}}) {
    model().bookmarks = links(4);
    auto vm = grid();
    const BookmarksGridLayout layout = vm.layout();
    const BookmarkPtr picked = vm.bookmarkAtSquare(layout.square(c.dragged).center());
    ASSERT_NE(picked, nullptr);
    const auto move = vm.moveFor(picked->uid, layout.square(c.over).center());
    ASSERT_TRUE(move);
    BookmarkCore::moveBookmark(move->first, move->second);
    EXPECT_EQ(names(), c.order);
  }
}

// The squares cover only part of each card. Six past square 0's right edge is still inside card 0
// but outside its square, and (50, 110) lies in card 0 below its square.
TEST_F(GridModelTest, NothingMovesOverEmptySpaceOrTheDraggedBookmarksOwnSquare) {
  model().bookmarks = links(4);
  auto vm = grid();
  const BookmarksGridLayout layout = vm.layout();
  const QPointF gap(layout.square(0).right() + 6, layout.square(0).center().y());
  EXPECT_EQ(vm.bookmarkAtSquare(gap), nullptr) << "a press between squares picks nothing up";
  EXPECT_EQ(vm.bookmarkAtSquare(QPointF(50, 110)), nullptr) << "nor one on the title";
  const std::string first = model().bookmarks()[0]->uid;
  EXPECT_FALSE(vm.moveFor(first, gap));
  EXPECT_FALSE(vm.moveFor(first, layout.square(0).center())) << "its own square: nothing stored";
  // An unknown uid gives no move either.
  EXPECT_FALSE(vm.moveFor("gone", layout.square(1).center()));
}

// The layout is taken before the delete, so this checks that the lookup uses the list as it is
// after the erase.
TEST_F(GridModelTest, AfterADeleteTheCardInTheFreedPlaceIsPickedUpThere) {
  model().bookmarks = links(4);
  auto vm = grid();
  const QPointF secondPlace = vm.layout().square(1).center();
  model().bookmarks.modify([](auto& list) { list.erase(list.begin() + 1); });
  const BookmarkPtr picked = vm.bookmarkAtSquare(secondPlace);
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(picked->displayName, "3");
  const auto move = vm.moveFor(picked->uid, vm.layout().square(0).center());
  ASSERT_TRUE(move);
  // The first index is where the bookmark now sits (1) and the second is the target square (0).
  EXPECT_EQ(*move, std::pair(1, 0));
}

class ColumnEditorModelTest : public SwitcherFixture {};

// appear() sets the start and writes it at once as the live count under the screen's id; with no
// screen nothing is written. A start above the maximum, or a stored 0, becomes the maximum, so a
// stored 6 on an 800-wide screen starts at 5. A screen with no display number starts at 6,
// matching its grid.
TEST_F(ColumnEditorModelTest, SliderBoundsAndStartByScreen) {
  struct Case {
    const char* what;
    std::optional<Screen> screen;
    std::map<DisplayNumber, int> stored;
    int minimum, maximum, start;
  };
  const auto wide = [](qreal width, std::optional<DisplayNumber> number = DisplayNumber{10}) {
    return Screen{1, number, QRectF(0, 0, width, 900), {}};
  };
  const std::vector<Case> cases = {
      {"1440 without a stored count", wide(1440), {}, 6, 12, 12},
      {"1920", wide(1920), {}, 6, 16, 16},
      {"1280", wide(1280), {}, 6, 10, 10},
      {"stored 8", wide(1440), {{10, 8}}, 6, 12, 8},
      {"stored above the maximum", wide(1440), {{10, 20}}, 6, 12, 12},
      {"stored 0 counts as none", wide(1440), {{10, 0}}, 6, 12, 12},
      {"narrower than six columns", wide(700), {}, 1, 4, 4},
      {"narrower, stored 6", wide(800), {{10, 6}}, 1, 5, 5},
      {"no display number: what its grid shows", wide(1920, std::nullopt), {}, 6, 16, 6},
      {"no screen", std::nullopt, {}, 6, 12, 12},
  };
  for (const Case& c : cases) {
    model().horizontalQuantity = c.stored;
    BookmarksCountSettings::ViewModel editor(c.screen);
    editor.appear();
    EXPECT_EQ(editor.minimum(), c.minimum) << c.what;
    EXPECT_EQ(editor.maximum(), c.maximum) << c.what;
    EXPECT_EQ(editor.range(), c.start) << c.what;
    if (c.screen) {
      EXPECT_EQ(model().editHorizontalQuantity().at(c.screen->id), c.start) << c.what << ": shown at once";
    } else {
      EXPECT_TRUE(model().editHorizontalQuantity().empty()) << c.what;
    }
  }
}

// Whatever the screen, opening the editor leaves the grid as it was, and Save right away stores what
// the grid showed.
TEST_F(ColumnEditorModelTest, OpeningTheEditorChangesNothing) {
  // A wide screen with a stored 7 and 48 bookmarks shows 12, so Save here stores 12 under display
  // 10 and replaces the 7.
  struct Case {
    const char* what;
    Screen screen;
    std::map<DisplayNumber, int> stored;
    int bookmarks, maxRows;
  };
  const std::vector<Case> cases = {
      {"narrow, nothing stored", {1, DisplayNumber{10}, QRectF(0, 0, 800, 900), {}}, {}, 9, 4},
      {"narrow, stored 6", {1, DisplayNumber{10}, QRectF(0, 0, 800, 900), {}}, {{10, 6}}, 9, 4},
      {"wide, stored 7", k1440, {{10, 7}}, 20, 4},
      {"wide, stored 7 that cannot fit", k1440, {{10, 7}}, 48, 4},
  };
  for (const Case& c : cases) {
    model().bookmarks = links(c.bookmarks);
    model().horizontalQuantity = c.stored;
    model().mode = SwitcherMode::Default;
    model().visible = true;
    auto shown = BookmarksGrid::ViewModel(c.screen);
    shown.maxRows = c.maxRows;
    // Taken in Default mode, before the editor exists, to compare with what the grid shows once it
    // is open.
    const int before = shown.layout().columns;
    model().mode = SwitcherMode::EditHorizontalQuantity;
    BookmarksCountSettings::ViewModel editor(c.screen, c.maxRows);
    editor.appear();
    EXPECT_EQ(editor.range(), before) << c.what;
    EXPECT_EQ(shown.layout().columns, before) << c.what;
    EXPECT_GE(before, editor.minimum()) << c.what;
    EXPECT_LE(before, editor.maximum()) << c.what;
    editor.save();
    EXPECT_EQ(model().horizontalQuantity().at(10), before) << c.what;
  }
}

// Both editors appear, but only the first is edited. setKnobHeld and setRange set screen 1's held
// flag and live count. Save and close alike end editing, hide the panel and drop screen 1's live
// entry. Only Save adds 9 under display 10, leaving display 20's 11 as it was, in the model and in
// what loadHorizontalQuantity reads back.
TEST_F(ColumnEditorModelTest, SaveStoresOnlyItsOwnDisplayCancelNothingAndBothEndEditing) {
  const Screen second{2, DisplayNumber{20}, QRectF(1440, 0, 1920, 1080), {}};
  for (bool save : {true, false}) {
    model().horizontalQuantity = {{20, 11}};
    model().visible = true;
    model().mode = SwitcherMode::EditHorizontalQuantity;
    {
      BookmarksCountSettings::ViewModel first(k1440);
      BookmarksCountSettings::ViewModel other(second);
      first.appear();
      other.appear();
      first.setKnobHeld(true);
      first.setRange(9);
      EXPECT_TRUE(model().edittingHorizontalQuantity().at(k1440.id));
      EXPECT_EQ(model().editHorizontalQuantity().at(k1440.id), 9);
      first.setKnobHeld(false);
      EXPECT_FALSE(model().edittingHorizontalQuantity().at(k1440.id));
      save ? first.save() : first.close();
      EXPECT_EQ(model().mode(), SwitcherMode::Default) << save;
      EXPECT_FALSE(model().visible()) << save;
      EXPECT_FALSE(model().editHorizontalQuantity().contains(k1440.id)) << save;
      const std::map<DisplayNumber, int> expected =
          save ? std::map<DisplayNumber, int>{{10, 9}, {20, 11}} : std::map<DisplayNumber, int>{{20, 11}};
      EXPECT_EQ(model().horizontalQuantity(), expected) << save;
      EXPECT_EQ(Models::shared().switcherModel.loadHorizontalQuantity(), expected) << "stored: " << save;
    }
    // Leaving the scope destroys the second editor, whose live entry for screen 2 goes with it.
    EXPECT_TRUE(model().editHorizontalQuantity().empty()) << "the other editor went with its view";
  }
}

// The editor is destroyed while its knob is still held, and neither the held flag nor the grid's
// empty cells outlive it.
TEST_F(ColumnEditorModelTest, ClosingWhileTheKnobIsHeldLeavesNoEmptyCellsBehind) {
  model().bookmarks = links(5);
  model().mode = SwitcherMode::EditHorizontalQuantity;
  {
    BookmarksCountSettings::ViewModel editor(k1440);
    editor.appear();
    editor.setKnobHeld(true);
    SwitcherCore::hidePanels(false);  // Command-Escape while dragging: the knob's release never comes
  }
  EXPECT_TRUE(model().edittingHorizontalQuantity().empty());
  EXPECT_EQ(BookmarksGrid::ViewModel(k1440).layout().shownEmptyCells(), 0);
}

// Stored counts are keyed by display number, and a screen without one cannot save.
TEST_F(ColumnEditorModelTest, AScreenWithoutADisplayNumberCannotSave) {
  const Screen unnumbered{3, std::nullopt, QRectF(0, 0, 1440, 900), {}};
  BookmarksCountSettings::ViewModel editor(unnumbered);
  EXPECT_FALSE(editor.canSave());
  EXPECT_TRUE(BookmarksCountSettings::ViewModel(k1440).canSave());
}

}  // namespace
}  // namespace hv
