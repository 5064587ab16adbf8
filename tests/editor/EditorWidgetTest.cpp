/*
 * Drives the real editor window, its colour picker and the file dialog with Qt test events on top
 * of ModelsFixture, checking what shows, what is enabled and what reaches AddBookmarkStateModel.
 * Tests open the editor through BookmarkCore, then change the model directly or click and type,
 * calling settle() so posted events take effect before each check. The fixture installs the window
 * opener for each test and removes the window and the opener afterwards. Two tests need no window:
 * besideEditor's placement arithmetic and the file chooser's start folder.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

#include "editor/AddBookmarkView.h"
#include "editor/AddBookmarkWindow.h"
#include "editor/BookmarkPreview.h"
#include "editor/CirclePallete.h"
#include "editor/ColorPickerWindow.h"
#include "editor/CustomColorPicker.h"
#include "editor/CustomSlider.h"
#include "editor/LimitedField.h"
#include "editor/QtFileChooser.h"
#include "model/BookmarkCore.h"
#include "model/WindowsCore.h"
#include "panel/BookmarkCard.h"
#include "tests/model/ModelsFixture.h"
#include "uikit/OrquellButton.h"
#include "uikit/OrquellTextFieldCore.h"
#include "uikit/OrquellTextFieldView.h"
#include "uikit/Text.h"

namespace hv {
namespace {

// Runs several rounds of events, so that work posted while handling one round is also done before
// the test checks.
void settle() {
  for (int i = 0; i < 4; ++i) QApplication::processEvents();
}

class EditorWidgetTest : public ModelsFixture {
 protected:
  // Each test gets the opener, so BookmarkCore's open calls create a real AddBookmarkWindow.
  EditorWidgetTest() { installAddBookmarkWindowOpener(); }
  // Deletes any window left open and installs an empty opener, so neither carries into the next
  // test.
  ~EditorWidgetTest() override {
    delete models().applicationStateModel.addBookmarkWindow();
    WindowsCore::installAddBookmarkWindowOpener({});
  }
  AddBookmarkStateModel& editor() { return models().addBookmarkStateModel; }
  AddBookmarkWindow* window() { return models().applicationStateModel.addBookmarkWindow(); }
  AddBookmarkView& view() { return window()->view(); }
  void open() {
    BookmarkCore::openAddBookmark();
    settle();
  }
  void edit(const BookmarkPtr& bookmark) {
    models().switcherModel.bookmarks.modify([&](std::vector<BookmarkPtr>& l) { l.push_back(bookmark); });
    BookmarkCore::openEditBookmark(bookmark);
    settle();
  }
  // What shows: each control that is visible, and whether it is enabled.
  std::string controls() {
    std::string s;
    auto add = [&](const char* name, QWidget& w) {
      // Hidden controls are left out, so the string also shows which buttons exist in a state,
      // such as delete only while editing.
      if (!w.isVisible()) return;
      s += name;
      s += w.isEnabled() ? "+ " : "- ";
    };
    add("browse", view().browseButton());
    add("link", view().linkField());
    add("add", view().addButton());
    add("delete", view().deleteButton());
    add("reset", view().resetButton());
    return s;
  }
  ColorPickerWindow* picker() { return dynamic_cast<ColorPickerWindow*>(editor().colorWindow()); }
  void typeLink(const char* text) {
    editor().urlLink = text;
    settle();
  }
};

TEST_F(EditorWidgetTest, ControlsPerState) {
  open();
  ASSERT_TRUE(window());
  EXPECT_EQ(window()->windowTitle(), "Bookmark editor");
  EXPECT_EQ(view().size(), QSize(534, 440));
  // An empty create form: browse and link on, add off, reset and delete hidden.
  EXPECT_EQ(controls(), "browse+ link+ add- ");
  EXPECT_FALSE(view().preview().shownKind());

  typeLink("example.com");
  // A valid link turns browsing off and add on, and shows reset.
  EXPECT_EQ(controls(), "browse- link+ add+ reset+ ");
  EXPECT_EQ(view().addButton().isEnabled(), true);

  typeLink("Example.com");
  EXPECT_EQ(controls(), "browse- link+ add- reset+ ");
  EXPECT_TRUE(view().linkField().state().error);
  EXPECT_FALSE(view().message().text().isEmpty());

  // Opening an edit shows delete, and a file target turns the link field off.
  edit(Bookmark::make(BookmarkType::FileType, "Notes", QUrl::fromLocalFile("/tmp/notes.txt")));
  EXPECT_EQ(controls(), "browse+ link- add+ delete+ reset+ ");
  EXPECT_EQ(view().preview().shownKind(), BookmarkType::FileType);

  // A full list: nothing can be entered.
  window()->close();
  // Opened afresh against 48 stored bookmarks, the form shows nothing that could be entered.
  std::vector<BookmarkPtr> full;
  for (int i = 0; i < 48; ++i) full.push_back(Bookmark::make(BookmarkType::LinkType, "b", "example.com"));
  models().switcherModel.bookmarks = full;
  open();
  EXPECT_EQ(controls(), "browse- link- add- ");
}

TEST_F(EditorWidgetTest, AddShowsSuccessAndANewRequestBringsTheFormBack) {
  open();
  typeLink("example.com");
  // A real click on the add button, then settle() so the success view has been shown before the
  // checks.
  QTest::mouseClick(&view().addButton(), Qt::LeftButton);
  settle();
  EXPECT_TRUE(view().succesState());
  EXPECT_EQ(view().successTitle().text(), "Your bookmark was added!");
  EXPECT_EQ(models().switcherModel.bookmarks().size(), 1u);

  AddBookmarkWindow* first = window();
  // A second open reuses the window, returns from the success view to the form and asks the fake
  // window server to activate it.
  open();
  EXPECT_EQ(window(), first) << "a second request raises the same window";
  EXPECT_FALSE(view().succesState());
  EXPECT_GE(fake.windowServer.calls.size(), 1u) << "activated through the window manager";
}

TEST_F(EditorWidgetTest, NameAndSymbolAreCutInCharactersAsTheUserEdits) {
  open();
  typeLink("example.com");
  LimitedField& symbol = view().preview().symbolField();
  LimitedField& name = view().preview().nameField();
  ASSERT_TRUE(symbol.isVisible());
  symbol.setFocus();
  // Typed keys go through the widget: the third letter is cut off, in the model and in the field.
  QTest::keyClicks(&symbol, "abc");
  EXPECT_EQ(editor().editBookmarkShortSymbol(), "ab");
  EXPECT_EQ(symbol.text(), "ab");

  name.selectAll();
  QTest::keyClicks(&name, "abcdefghijklmn");
  EXPECT_EQ(editor().editBookmarkText(), "abcdefghijklm");

  const QString emoji = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");
  QApplication::clipboard()->setText(emoji.repeated(14));
  name.selectAll();
  // Pasting 14 family emoji keeps 13 whole ones, none split into its joined parts.
  name.paste();
  EXPECT_EQ(QString::fromStdString(editor().editBookmarkText()), emoji.repeated(13));

  QApplication::clipboard()->setText(QString(10000, 'x'));
  name.selectAll();
  name.paste();
  EXPECT_EQ(editor().editBookmarkText(), std::string(13, 'x')) << "a long paste is cut in one step";

  // A value set elsewhere is shown as it is, and not set again (the cursor stays).
  name.setCursorPosition(3);
  editor().editBookmarkText = editor().editBookmarkText();
  EXPECT_EQ(name.cursorPosition(), 3);
}

TEST_F(EditorWidgetTest, TheEditorOpensWithNothingFocused) {
  // A link with no symbol yet: a focused centred field would hide its "Aa".
  edit(Bookmark::make(BookmarkType::LinkType, "Docs", "docs.example.org", "", Color{0, 0, 1, 1}));
  window()->activateWindow();
  // Waits until the editor is active, so any focus it would set on opening has landed before the
  // check.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
  EXPECT_EQ(QApplication::focusWidget(), nullptr);
  EXPECT_TRUE(view().preview().symbolField().isVisible());
}

TEST_F(EditorWidgetTest, AChosenNameShowsFromItsStartAndAClickSelectsItWhole) {
  QTemporaryDir home;
  QDir(home.path()).mkdir("Downloads");
  open();
  window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
  LimitedField& name = view().preview().nameField();
  // takeChosenPath stands in the dialog's place with a Downloads folder in a temporary home.
  editor().takeChosenPath(home.filePath("Downloads"));
  settle();
  ASSERT_EQ(name.text(), "Downloads");
  EXPECT_EQ(name.cursorPosition(), 0) << "the start shows, not \"ownloads\"";

  QTest::mouseClick(&name, Qt::LeftButton, {}, name.rect().center());
  // A click on a proposed name selects it whole, so typing replaces it.
  EXPECT_EQ(name.selectedText(), "Downloads");
  EXPECT_EQ(name.cursorPosition(), 0);
  QTest::keyClicks(&name, "My downloads!");
  EXPECT_EQ(editor().editBookmarkText(), "My downloads!");
  name.clearFocus();
  EXPECT_EQ(name.cursorPosition(), 0) << "out of focus the start shows again";
  QTest::mouseClick(&name, Qt::LeftButton, {}, name.rect().center());
  EXPECT_TRUE(name.selectedText().isEmpty()) << "a name the user typed is edited in place";

  // The "Bookmark" a link gets is replaced, not typed into.
  editor().reset();
  typeLink("example.com");
  // Focus is dropped first, as before the earlier clicks, so this click enters the field and
  // selects the proposed "Bookmark".
  name.clearFocus();
  QTest::mouseClick(&name, Qt::LeftButton, {}, name.rect().center());
  QTest::keyClicks(&name, "Example");
  EXPECT_EQ(editor().editBookmarkText(), "Example");

  // A saved name is the user's own.
  window()->close();
  edit(Bookmark::make(BookmarkType::LinkType, "Docs", "docs.example.org", "Do", Color{0, 0, 1, 1}));
  QTest::mouseClick(&view().preview().nameField(), Qt::LeftButton, {},
                    view().preview().nameField().rect().center());
  EXPECT_TRUE(view().preview().nameField().selectedText().isEmpty());
}

TEST_F(EditorWidgetTest, EscapeCases) {
  // Creating: closes without a target, not with one.
  open();
  typeLink("example.com");
  // With a target, Escape leaves the window open; after reset() the form has none, and Escape
  // closes it.
  QTest::keyClick(window(), Qt::Key_Escape);
  EXPECT_TRUE(window());
  editor().reset();
  QTest::keyClick(window(), Qt::Key_A);
  EXPECT_TRUE(window()) << "other keys do nothing";
  // From inside the link field too.
  QTest::keyClick(&view().linkField().core(), Qt::Key_Escape);
  EXPECT_FALSE(window());

  // Editing: closes while nothing changed; a picked but uncommitted colour is no change.
  const auto link =
      Bookmark::make(BookmarkType::LinkType, "Docs", "docs.example.org", "Do", Color{0, 0, 1, 1});
  edit(link);
  // While editing, a picked but uncommitted colour is no change, and typing the old name back
  // counts as none.
  editor().bookmarTempColor = Color{1, 0, 0, 1};
  EXPECT_TRUE(shouldCloseOnEscape(editor()));
  editor().editBookmarkText = "Docs2";
  EXPECT_FALSE(shouldCloseOnEscape(editor()));
  editor().editBookmarkText = "Docs";
  EXPECT_TRUE(shouldCloseOnEscape(editor()));
  editor().deleteTarget();
  EXPECT_TRUE(shouldCloseOnEscape(editor())) << "after Delete";
  // After Delete, Escape closes the window and leaves no edited uid and no bookmarks.
  QTest::keyClick(window(), Qt::Key_Escape);
  EXPECT_FALSE(window());
  EXPECT_EQ(editor().resetBookmarkUUID(), std::nullopt);
  EXPECT_TRUE(models().switcherModel.bookmarks().empty());
}

TEST_F(EditorWidgetTest, PickerDragRevertCommitAndOnePickerAtATime) {
  open();
  typeLink("example.com");
  const Color committed = editor().bookmarkColor();
  // Moved to the top-left of the available area so the picker fits on the right and its position
  // can be checked exactly.
  window()->move(window()->screen()->availableGeometry().topLeft());
  settle();
  QTest::mouseClick(&view().preview().colorButton(), Qt::LeftButton);
  settle();
  ColorPickerWindow* first = picker();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->size(), QSize(240, 337));
  // QRect::right() is one less than left + width, hence the + 1 before the gap.
  EXPECT_EQ(first->frameGeometry().left(), window()->frameGeometry().right() + 1 + ColorPickerWindow::kGap)
      << "beside the editor, clear of its title bar";
  EXPECT_EQ(first->frameGeometry().top(), window()->frameGeometry().top());
  QTest::mouseClick(&view().preview().colorButton(), Qt::LeftButton);
  settle();
  EXPECT_EQ(picker(), first) << "a second click raises the same picker";

  // A drag on the wheel recolours the working colour (the tile) live.
  CirclePallete& wheel = first->picker().wheel();
  // Pressed near the right rim, then moved to straight above the centre, which gives a hue near
  // 0.25 while the button is held; the release leaves the committed colour alone.
  QTest::mousePress(&wheel, Qt::LeftButton, {}, QPoint(200, 103));
  QTest::mouseMove(&wheel, QPoint(103, 10));
  const Hsb dragged = hsbComponents(editor().bookmarTempColor());
  EXPECT_NEAR(dragged.hue, 0.25, 0.01);
  QTest::mouseRelease(&wheel, Qt::LeftButton, {}, QPoint(103, 10));
  EXPECT_EQ(editor().bookmarkColor(), committed);

  // The editor moves: the picker follows by the same step.
  const QPoint before = first->pos();
  window()->move(window()->pos() + QPoint(40, 25));
  settle();
  EXPECT_EQ(first->pos(), before + QPoint(40, 25));

  first->close();  // the close box reverts
  settle();
  EXPECT_EQ(editor().bookmarTempColor(), committed);
  EXPECT_EQ(editor().colorWindow(), nullptr);

  window()->openColorPicker();
  settle();
  // A click near the left rim picks a colour; applyColor then commits it and closes the picker.
  QTest::mouseClick(&picker()->picker().wheel(), Qt::LeftButton, {}, QPoint(10, 103));
  const Color picked = editor().bookmarTempColor();
  editor().applyColor();  // "Done"
  settle();
  EXPECT_EQ(editor().bookmarkColor(), picked);
  EXPECT_EQ(editor().colorWindow(), nullptr);
}

TEST(ColorPickerPlacementTest, BesideTheEditorOnTheSideWithRoom) {
  const QRect screen(0, 0, 1920, 1080);
  const QSize picker(242, 367);
  struct Case {
    const char* what;
    QRect editor;
    QPoint expected;
  };
  // With a gap of 8 and a 242 by 367 picker: the centred editor ends at 1229, so the picker goes
  // to 1237. At 1380 there is no room on the right, so it goes left to 1130. One low on the screen
  // is lifted to 1080 - 367 = 713. With no room either side, the roomier side is taken and the
  // picker pushed back onto the screen.
  const Case cases[] = {
      {"centred: right", QRect(693, 305, 536, 470), QPoint(1229 + 8, 305)},
      {"near the right edge: left", QRect(1380, 100, 536, 470), QPoint(1380 - 8 - 242, 100)},
      {"just room on the right", QRect(1920 - 536 - 8 - 242, 0, 536, 470), QPoint(1920 - 242, 0)},
      {"low on the screen: lifted", QRect(100, 900, 536, 470), QPoint(644, 1080 - 367)},
      {"no room either side: the roomier one", QRect(-20, 0, 1900, 470), QPoint(1920 - 242, 0)},
  };
  for (const Case& c : cases) {
    const QPoint at = ColorPickerWindow::besideEditor(c.editor, picker, screen);
    EXPECT_EQ(at, c.expected) << c.what;
    EXPECT_TRUE(screen.contains(QRect(at, picker))) << c.what;
  }
  // The left has 200 and the right 20, so the left is taken; 200 - 8 - 242 = -50 is pushed back to
  // 0.
  EXPECT_EQ(ColorPickerWindow::besideEditor(QRect(200, 0, 1700, 470), picker, screen), QPoint(0, 0))
      << "more room on the left";
}

TEST_F(EditorWidgetTest, SliderAtTheBlackEndKeepsHueAndSaturation) {
  open();
  typeLink("example.com");
  // For (0.2, 0.4, 0.8) the brightness is the largest part, 0.8; saturation (0.8 - 0.2) / 0.8 =
  // 0.75; hue (4 - 0.2 / 0.6) / 6 ≈ 0.6111, as the later checks expect.
  editor().bookmarkColor = Color{0.2, 0.4, 0.8, 1};
  editor().bookmarTempColor = Color{0.2, 0.4, 0.8, 1};
  window()->openColorPicker();
  settle();
  CustomColorPicker& content = picker()->picker();
  EXPECT_NEAR(content.brightness(), 0.8, 1e-9);
  CustomSlider& slider = content.slider();
  // Turned by half a turn: the knob's leading edge at 0.2 of the travel counts from the right.
  const int knob = static_cast<int>(slider.width() - 8 - slider.ratio() * (slider.width() - 16));
  QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(knob, 8));
  // Dragging 50 past the right end brings the brightness to kBrightnessFloor while hue and
  // saturation stay as they were.
  QTest::mouseMove(&slider, QPoint(slider.width() + 50, 8));
  const Hsb black = hsbComponents(editor().bookmarTempColor());
  EXPECT_NEAR(black.brightness, CustomColorPicker::kBrightnessFloor, 1e-12);
  EXPECT_NEAR(black.hue, 0.6111, 1e-3);
  EXPECT_NEAR(black.saturation, 0.75, 1e-6);
  QTest::mouseMove(&slider, QPoint(slider.width() / 2, 8));
  QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(slider.width() / 2, 8));
  const Hsb back = hsbComponents(editor().bookmarTempColor());
  EXPECT_GT(back.brightness, 0.3);
  EXPECT_NEAR(back.hue, 0.6111, 1e-3) << "the same hue brightens again";
}

TEST_F(EditorWidgetTest, APressOnTheKnobLeavesTheValue) {
  open();
  typeLink("example.com");
  // A brightness between two steps of the slider.
  const Color committed = colorFromHsb({0.6, 0.5, 0.537, 1});
  editor().bookmarkColor = committed;
  editor().bookmarTempColor = committed;
  window()->openColorPicker();
  settle();
  CustomSlider& slider = picker()->picker().slider();
  // A press and a move of zero distance on the knob must not snap 0.537 to the slider's step; the
  // value and the working colour stay exactly as they were.
  const QPoint knob(static_cast<int>(slider.width() - 8 - slider.ratio() * (slider.width() - 16)), 8);
  QTest::mousePress(&slider, Qt::LeftButton, {}, knob);
  QTest::mouseMove(&slider, knob);
  QTest::mouseRelease(&slider, Qt::LeftButton, {}, knob);
  EXPECT_EQ(slider.value(), 0.537);
  EXPECT_EQ(editor().bookmarTempColor(), committed);
}

TEST_F(EditorWidgetTest, TheColourButtonsWheelRunsClockwise) {
  open();
  typeLink("example.com");
  const QImage button = view().preview().colorButton().grab().toImage();
  const QPoint centre(button.width() / 2, button.height() / 2);
  // A quarter turn clockwise from the right (straight down) is the second colour, red; three quarters
  // (straight up) the fourth, green.
  const QColor down = button.pixelColor(centre + QPoint(0, 6));
  const QColor up = button.pixelColor(centre - QPoint(0, 6));
  EXPECT_GT(down.red(), 200);
  EXPECT_LT(down.green(), 120);
  EXPECT_GT(up.green(), 200);
  EXPECT_LT(up.red(), 120);
}

TEST_F(EditorWidgetTest, TheOpenDialogStartsInTheHomeFolder) {
  QWidget parent;
  QtFileChooser chooser(&parent);
  // The dialog is created as a child of parent, so findChild can reach it.
  chooser.chooseAppFileOrFolder([](std::optional<QString>) {});
  auto* dialog = parent.findChild<QFileDialog*>();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->directory().absolutePath().toStdString(),
            QDir(QDir::homePath()).absolutePath().toStdString());
  EXPECT_NE(QDir::currentPath(), QDir::homePath()) << "the case shows nothing when both are one";
}

TEST_F(EditorWidgetTest, TheEditorGoesWithItsPickerAndNothingDangles) {
  open();
  typeLink("example.com");
  const Color committed = editor().bookmarkColor();
  window()->openColorPicker();
  settle();
  editor().bookmarTempColor = Color{1, 0, 0, 1};
  // Closing the editor with the picker open reverts the working colour and leaves the model no
  // pointer to the picker.
  window()->close();
  settle();
  EXPECT_EQ(editor().colorWindow(), nullptr);
  EXPECT_EQ(editor().bookmarTempColor(), committed) << "closing the editor reverts the picker";
  EXPECT_EQ(window(), nullptr);

  // Destroyed outright with the picker open.
  open();
  typeLink("example.com");
  window()->openColorPicker();
  settle();
  // Deleting the window outright must clear both the model's picker pointer and its window
  // pointer.
  delete window();
  EXPECT_EQ(editor().colorWindow(), nullptr);
  EXPECT_EQ(models().applicationStateModel.addBookmarkWindow(), nullptr);
}

// The editor's tile and the grid's card ask the one icon look-up (off the main thread), so that a bookmark
// never shows one icon in the editor and another in the panel.
TEST_F(EditorWidgetTest, ABookmarkShowsTheSameIconInTheEditorAsInTheGrid) {
  QTemporaryDir folder;
  const QString entry = folder.filePath("viewer.desktop");
  QFile file(entry);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[Desktop Entry]\n");
  file.close();
  // The fake icon source answers this entry in green, so a green pixel shows the icon came from
  // it.
  fake.icons.entryColors[entry] = Qt::green;
  const BookmarkPtr bookmark =
      Bookmark::make(BookmarkType::ApplicaionType, "Viewer", QUrl::fromLocalFile(entry));
  edit(bookmark);
  BookmarkCard card(bookmark);
  card.resize(card.sizeHint());
  const auto paintBoth = [&] { return std::pair(view().preview().grab().toImage(), card.grab().toImage()); };

  // Nothing is looked up before the first paint. That paint asks for the icon; running the
  // background work and then the main queue delivers it, and the second paint shows it in both. A
  // single entry in lookUps shows that both widgets shared one request.
  EXPECT_TRUE(fake.icons.lookUps.empty());
  paintBoth();
  fake.background.runAll();
  fake.mainQueue.runPending();
  const auto [tile, grid] = paintBoth();
  EXPECT_EQ(tile.pixel(BookmarkPreview::kTileArea / 2 + 16, BookmarkPreview::kTileArea / 2),
            QColor(Qt::green).rgb());
  EXPECT_EQ(grid.pixel(50, 50), QColor(Qt::green).rgb());
  EXPECT_EQ(fake.icons.lookUps, std::vector<QString>{"entry " + entry});
}

}  // namespace
}  // namespace hv
