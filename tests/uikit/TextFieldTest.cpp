/*
 * Drives the URL text field view and its core through real Qt input (keys, the clipboard, a
 * context menu, focus changes and mouse clicks) in a shown window. TextFieldTest adds fields bound
 * to a Model's published values and checks the core's text, the model and the view's state after
 * each action. TextFieldCoreTest builds the core alone, with bindings and handlers that append to
 * a log, so the order of its reports is compared whole. settle() follows every step whose effect
 * the widgets finish on a later turn of the event loop.
 */
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

#include <string>
#include <vector>

#include "platform/Published.h"
#include "tests/uikit/WidgetFixture.h"
#include "uikit/HexColor.h"
#include "uikit/OrquellTextFieldCore.h"
#include "uikit/OrquellTextFieldView.h"

namespace hv::kit {
namespace {

// Assigning either member reaches the bound fields at once: the placeholder test checks the new
// text without settling.
struct Model : hv::ObservableObject {
  hv::Published<std::string> link{*this, {}};
  hv::Published<int> focusIndex{*this, 0};
};

class TextFieldTest : public WidgetTest {
 protected:
  // The model is set before the field is built, so the field's first text comes from the binding;
  // the layout parents the field to the window.
  OrquellTextFieldView* addField(const std::string& text = {}) {
    model.link = text;
    auto* field = new OrquellTextFieldView(OrquellTextViewType::Primary, textBinding(model.link), "Paste URL",
                                           false, false, ColorScheme::Light, Binding<int>::constant(-1));
    layout->addWidget(field);
    return field;
  }
  void focusOther() {
    other->setFocus();
    settle();
  }

  Model model;
  // Member initializers run before the test body, so this edit is always the window's first
  // control and gives the focus somewhere to go.
  QLineEdit* other = [this] {
    auto* edit = new QLineEdit;
    layout->addWidget(edit);
    return edit;
  }();
};

// Only the plain Return submits; Alt+Return neither submits nor adds a line, so the text and the
// model both stay "abc".
TEST_F(TextFieldTest, ReturnSubmitsAndAltReturnDoesNothing) {
  auto* field = addField("abc");
  int submits = 0;
  field->onSubmit([&](OrquellTextFieldCore&) { ++submits; });
  show();
  field->core().setFocus();
  QTest::keyClick(&field->core(), Qt::Key_Return);
  QTest::keyClick(&field->core(), Qt::Key_Return, Qt::AltModifier);
  EXPECT_EQ(submits, 1);
  EXPECT_EQ(field->core().text(), "abc");
  EXPECT_EQ(model.link(), "abc");
}

// Both keys reach the owner's handler and the core keeps the focus; the second field has no
// handler, yet it also keeps the focus and gains no tab character.
TEST_F(TextFieldTest, TabAndShiftTabGoToTheOwnerAndTheFocusStays) {
  auto* field = addField();
  auto* silent = addField();
  int tabs = 0;
  field->onTab([&] { ++tabs; });
  show();
  field->core().setFocus();
  QTest::keyClick(&field->core(), Qt::Key_Tab);
  QTest::keyClick(&field->core(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(tabs, 2);
  EXPECT_TRUE(field->core().hasFocus());
  silent->core().setFocus();
  QTest::keyClick(&silent->core(), Qt::Key_Tab);
  EXPECT_TRUE(silent->core().hasFocus());
  EXPECT_EQ(silent->core().text(), "");
}

// "ab\r\ncd" loses both line-break characters and replaces "xyz" outright rather than being
// inserted at the cursor; a single Undo restores "xyz" in the core and in the model.
TEST_F(TextFieldTest, PasteReplacesEverythingWithOneLineAsOneUndoableEdit) {
  auto* field = addField("xyz");
  show();
  field->core().setFocus();
  QApplication::clipboard()->setText("ab\r\ncd");
  QTest::keySequence(&field->core(), QKeySequence::Paste);
  EXPECT_EQ(field->core().text(), "abcd");
  EXPECT_EQ(model.link(), "abcd");
  QTest::keySequence(&field->core(), QKeySequence::Undo);
  EXPECT_EQ(field->core().text(), "xyz");
  EXPECT_EQ(model.link(), "xyz");
}

TEST_F(TextFieldTest, ContextMenuPasteFollowsTheSameRule) {
  auto* field = addField("xyz");
  show();
  field->core().setFocus();
  QApplication::clipboard()->setText("a\nb");
  // The menu is found afterwards as the application's active popup, so it must still be open once
  // the event has been handled.
  QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5),
                              field->core().mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(&field->core(), &menuEvent);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_TRUE(menu);
  QAction* paste = nullptr;
  // The last action whose text contains "Paste" is kept; triggering it must turn "a\nb" into "ab",
  // as the keyboard paste does.
  for (QAction* action : menu->actions()) {
    if (action->text().contains("Paste")) paste = action;
  }
  ASSERT_TRUE(paste);
  paste->trigger();
  menu->close();
  EXPECT_EQ(field->core().text(), "ab");
  EXPECT_EQ(model.link(), "ab");
}

TEST_F(TextFieldTest, PasteWithoutTextChangesNothing) {
  auto* field = addField("xyz");
  show();
  field->core().setFocus();
  // The clipboard takes ownership of the mime data, which carries an image and no text.
  auto* image = new QMimeData;
  image->setImageData(QImage(4, 4, QImage::Format_RGB32));
  QApplication::clipboard()->setMimeData(image);
  QTest::keySequence(&field->core(), QKeySequence::Paste);
  EXPECT_EQ(field->core().text(), "xyz");
  EXPECT_EQ(model.link(), "xyz");
}

// Both typing and a direct call to pasteReplacingAll leave a disabled field unchanged.
TEST_F(TextFieldTest, DisabledFieldTakesNoTypingOrPaste) {
  auto* field = addField("xyz");
  field->setEnabled(false);
  show();
  field->core().setFocus();
  QTest::keyClicks(&field->core(), "abc");
  QApplication::clipboard()->setText("pasted");
  field->core().pasteReplacingAll();
  EXPECT_EQ(field->core().text(), "xyz");
  EXPECT_EQ(model.link(), "xyz");
  EXPECT_TRUE(field->state().disabled);
}

// The placeholder shows only while the text is empty and the field is not being edited.
TEST_F(TextFieldTest, PlaceholderFollowsTextAndEditing) {
  auto* empty = addField();
  show();
  EXPECT_TRUE(empty->placeholderShown());
  empty->core().setFocus();
  settle();
  EXPECT_TRUE(empty->state().editing);
  EXPECT_FALSE(empty->placeholderShown());  // still empty, but being edited
  focusOther();
  EXPECT_FALSE(empty->state().editing);
  EXPECT_TRUE(empty->placeholderShown());

  model.link = "https://example.org";  // the client
  EXPECT_EQ(empty->core().text(), "https://example.org");
  EXPECT_FALSE(empty->placeholderShown());
  model.link = "";
  EXPECT_TRUE(empty->placeholderShown());
}

TEST_F(TextFieldTest, FieldShownWithTextHidesThePlaceholder) {
  auto* field = addField("abc");
  show();
  EXPECT_FALSE(field->placeholderShown());
}

// The colour is read from the core's palette: #B7B7B7 while unfocused, #282828 once focus starts
// editing.
TEST_F(TextFieldTest, TypedTextIsGreyUnlessBeingEdited) {
  auto* field = addField("abc");
  show();
  auto textColor = [&] { return field->core().palette().color(QPalette::Text); };
  EXPECT_EQ(textColor(), toQColor(hexColor("#B7B7B7")));
  field->core().setFocus();
  settle();
  EXPECT_EQ(textColor(), toQColor(hexColor("#282828")));
}

// The core on its own, with recording bindings and handlers.
class TextFieldCoreTest : public WidgetTest {
 protected:
  std::vector<std::string> log;
  // The getters always return "ab" and 0 and the setters only log, so each entry records what the
  // core wrote, never stored state.
  OrquellTextFieldCore* core = [this] {
    auto* c = new OrquellTextFieldCore(
        Binding<QString>([] { return QString("ab"); },
                         [this](const QString& v) { log.push_back("text " + v.toStdString()); }),
        Binding<int>([] { return 0; },
                     [this](const int& v) { log.push_back("position " + std::to_string(v)); }));
    c->handlers().onEditingChanged = [this](bool b) { log.push_back(b ? "editing" : "not editing"); };
    c->handlers().onEditingCommit = [this] { log.push_back("commit"); };
    c->handlers().onFirstResponder = [this] { log.push_back("first responder"); };
    layout->addWidget(c);
    return c;
  }();
  QLineEdit* next = [this] {
    auto* edit = new QLineEdit;
    layout->addWidget(edit);
    return edit;
  }();
};

// The first key writes "text abc" before "editing" is reported, and then writes it again. The
// entry "abcd" shows that the core kept its own "abc" even though the getter still returns "ab".
TEST_F(TextFieldCoreTest, ReportsBeginChangeAndEndInOrder) {
  show();
  core->setFocus();
  core->end(false);
  QTest::keyClicks(core, "c");
  QTest::keyClicks(core, "d");
  next->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(log,
            (std::vector<std::string>{"first responder", "text abc", "editing", "text abc", "text abcd"}));
  settle();  // the end comes a turn later
  EXPECT_EQ(log, (std::vector<std::string>{"first responder", "text abc", "editing", "text abc", "text abcd",
                                           "commit", "not editing", "position -1"}));
}

// A focus-out whose reason is only window deactivation adds nothing. Tabbing away then commits and
// resets the position to -1, although no text ever changed.
TEST_F(TextFieldCoreTest, EndsEditingWithoutAnyChangeButNotWhenOnlyTheWindowDeactivates) {
  show();
  core->setFocus();
  QFocusEvent deactivated(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(core, &deactivated);
  settle();
  EXPECT_EQ(log, std::vector<std::string>{"first responder"});
  next->setFocus(Qt::TabFocusReason);
  settle();
  EXPECT_EQ(log, (std::vector<std::string>{"first responder", "commit", "not editing", "position -1"}));
}

// showBoundText puts "a\nb" in as given. The next keystroke reports "abc", which is that text with
// its line feed removed and the typed "c" added.
TEST_F(TextFieldCoreTest, BoundTextIsShownWithoutReportsAndLineFeedsGoOnTheNextEdit) {
  show();
  core->showBoundText("a\nb");
  EXPECT_EQ(core->text(), "a\nb");
  EXPECT_TRUE(log.empty());  // nothing; and showing the window gave the core no focus
  core->setFocus();
  core->end(false);
  QTest::keyClicks(core, "c");
  EXPECT_EQ(log.back(), "text abc");
}

// Focus follows the shared index even after show: 2 focuses the second field and 1 the first. 5
// matches no field's order, so the focus stays where it was.
TEST_F(TextFieldTest, FocusOrderFollowsTheOwnersIndex) {
  auto* first = addField();
  auto* second = addField();
  first->order(1);
  second->order(2);
  setSelectedFocusIndex(window, Binding<int>::of(model.focusIndex));
  model.focusIndex = 2;
  show();
  EXPECT_TRUE(second->core().hasFocus());
  model.focusIndex = 1;
  EXPECT_TRUE(first->core().hasFocus());
  model.focusIndex = 5;
  EXPECT_TRUE(first->core().hasFocus());
}

// With no index set on the window, the field and the plain edit get the same binding object; its
// writes are ignored and it reads 0, so only the field ordered 0 is focused on show.
TEST_F(TextFieldTest, DefaultFocusIndexIsSharedReadsZeroAndTakesNoWrites) {
  auto* zero = addField();
  auto* unordered = addField();
  zero->order(0);
  const Binding<int>& a = selectedFocusIndex(zero);
  const Binding<int>& b = selectedFocusIndex(other);
  EXPECT_EQ(&a, &b);
  a.set(3);
  EXPECT_EQ(a.get(), 0);
  show();
  EXPECT_TRUE(zero->core().hasFocus());
  EXPECT_FALSE(unordered->core().hasFocus());
}

// A window whose first control is a field opens with the field waiting: not focused, placeholder shown,
// the normal fill. A click starts editing.
TEST_F(TextFieldTest, AWindowOpensWithItsFirstFieldWaitingForAClick) {
  // With the edit gone the new field is the first control. The fill is sampled 20 pixels from the
  // right edge and 4 from the top: white while waiting, #F6F6F6 once the click starts editing.
  delete other;
  auto* field = addField();
  show();
  settle();
  EXPECT_FALSE(field->core().hasFocus());
  EXPECT_FALSE(field->state().editing);
  EXPECT_TRUE(field->placeholderShown());
  const QPoint fill(field->width() - 20, 4);
  EXPECT_EQ(field->grab().toImage().pixelColor(fill), toQColor(hexColor("#FFFFFF")));
  QTest::mouseClick(&field->core(), Qt::LeftButton, {}, QPoint(30, 18));
  settle();
  EXPECT_TRUE(field->core().hasFocus());
  EXPECT_TRUE(field->state().editing);
  EXPECT_EQ(field->grab().toImage().pixelColor(fill), toQColor(hexColor("#F6F6F6")));
}

// A client whose binding cannot be observed stores its value and repaints: the inputs follow at their
// next update, placeholder rule included, and the focus order is read again too.
TEST_F(TextFieldTest, BindingsThatCannotBeObservedAreReadAgainAtEachUpdate) {
  // The locals are captured by reference and cannot notify, so the fields see each change only
  // after window.update() and settle().
  QString link = "first";
  int focusIndex = 0;
  auto* field =
      new OrquellTextFieldView(OrquellTextViewType::Primary,
                               Binding<QString>([&] { return link; }, [&](const QString& v) { link = v; }),
                               "Paste URL", false, false, ColorScheme::Light, Binding<int>::constant(-1));
  auto* second = addField();
  layout->addWidget(field);
  field->order(1);
  second->order(2);
  // The setter discards writes, so the focus index changes only through the local variable.
  setSelectedFocusIndex(window, Binding<int>([&] { return focusIndex; }, [](const int&) {}));
  show();
  settle();
  EXPECT_EQ(field->core().text(), "first");
  EXPECT_FALSE(field->placeholderShown());

  link = "";  // the editor loading an empty bookmark
  focusIndex = 2;
  window.update();
  settle();
  EXPECT_EQ(field->core().text(), "");
  EXPECT_TRUE(field->placeholderShown());
  EXPECT_TRUE(second->core().hasFocus());

  focusIndex = 1;
  window.update();
  settle();
  EXPECT_TRUE(field->core().hasFocus());
  // Typing goes straight through the setter into link. After settling, the re-read binding returns
  // "typed", so the core keeps it.
  QTest::keyClicks(&field->core(), "typed");
  EXPECT_EQ(link, "typed");
  settle();
  EXPECT_EQ(field->core().text(), "typed");
}

}  // namespace
}  // namespace hv::kit
