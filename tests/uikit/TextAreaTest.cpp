/*
 * Tests the kit's text area and its core editor widget inside the shared fixture. Most tests bind
 * the area to a Published string in Model through textBinding, type into core() with QTest, and
 * read the result back from the model. A second QLineEdit, other, sits in every layout so a test
 * can move focus away and end editing. Handlers set on core().handlers() record sizes, editing
 * changes and commits, and settle() runs deferred work before those are checked.
 */
#include <QClipboard>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMimeData>
#include <QTextCursor>

#include <string>
#include <vector>

#include "platform/Published.h"
#include "tests/uikit/WidgetFixture.h"
#include "uikit/OrquellTextArea.h"
#include "uikit/OrquellTextAreaCore.h"

namespace hv::kit {
namespace {

struct Model : hv::ObservableObject {
  hv::Published<std::string> note{*this, {}};
};

class TextAreaTest : public WidgetTest {
 protected:
  // The text is written into the model before the area is built, so the area starts with it; the
  // position binding is a constant -1.
  OrquellTextArea* addArea(const std::string& text = {}) {
    model.note = text;
    auto* area = new OrquellTextArea(OrquellTextAreaType::Primary, textBinding(model.note), "Notes", 4, true,
                                     false, false, ColorScheme::Light, Binding<int>::constant(-1));
    layout->addWidget(area);
    return area;
  }

  Model model;
  // Member initialisers run before the test body, so this field is in the layout ahead of any
  // area.
  QLineEdit* other = [this] {
    auto* edit = new QLineEdit;
    layout->addWidget(edit);
    return edit;
  }();
};

// The handler records the reported size and checks that the window passed is the fixture's own.
TEST_F(TextAreaTest, ReturnBreaksTheLineAndTheLaidOutSizeFollows) {
  auto* area = addArea();
  QSizeF reported;
  area->core().handlers().onTextDidChange = [&](QSizeF size, QWidget* window) {
    reported = size;
    EXPECT_EQ(window, &this->window);
  };
  show();
  area->core().setFocus();
  QTest::keyClicks(&area->core(), "a");
  QTest::keyClick(&area->core(), Qt::Key_Return);
  QTest::keyClicks(&area->core(), "b");
  EXPECT_EQ(model.note(), "a\nb");
  settle();
  // Two lines must report at least two line heights plus kLineSpacing, less one for rounding, and
  // less than three line heights.
  const double line = QFontMetricsF(area->core().font()).height();
  EXPECT_GE(reported.height(), 2 * line + OrquellTextAreaCore::kLineSpacing - 1);
  EXPECT_LT(reported.height(), 3 * line);
}

// Both keys must reach the onTab callback, counting 2, while the text stays "x" and focus stays in
// the core.
TEST_F(TextAreaTest, TabAndShiftTabNeverInsertAnything) {
  auto* area = addArea("x");
  int tabs = 0;
  area->onTab([&] { ++tabs; });
  show();
  area->core().setFocus();
  QTest::keyClick(&area->core(), Qt::Key_Tab);
  QTest::keyClick(&area->core(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(tabs, 2);
  EXPECT_EQ(area->core().toPlainText(), "x");
  EXPECT_TRUE(area->core().hasFocus());
}

// Typing leaves the cursor at 11; replacing the model with "hi" must clamp it to 2, so the next
// keystroke appends.
TEST_F(TextAreaTest, SelectionPastTheEndOfAShortenedTextIsClamped) {
  auto* area = addArea();
  show();
  area->core().setFocus();
  QTest::keyClicks(&area->core(), "hello world");
  model.note = "hi";
  EXPECT_EQ(area->core().toPlainText(), "hi");
  EXPECT_EQ(area->core().textCursor().position(), 2);
  QTest::keyClicks(&area->core(), "!");
  EXPECT_EQ(model.note(), "hi!");
}

// Markup in the model shows literally; pasting data that holds both HTML and plain text inserts
// only the plain text, and the document holds no italic tag. The clipboard takes ownership of the
// mime data.
TEST_F(TextAreaTest, TextIsNeverReadAsMarkup) {
  auto* area = addArea("<b>bold</b>");
  show();
  EXPECT_EQ(area->core().toPlainText(), "<b>bold</b>");
  area->core().setFocus();
  area->core().moveCursor(QTextCursor::End);
  auto* rich = new QMimeData;
  rich->setHtml("<i>x</i>");
  rich->setText("plain");
  QApplication::clipboard()->setMimeData(rich);
  area->core().paste();
  EXPECT_EQ(model.note(), "<b>bold</b>plain");
  EXPECT_FALSE(area->core().document()->toHtml().contains("<i>"));
}

// A two-line paste must be undone by a single undo.
TEST_F(TextAreaTest, PasteIsOneUndoableEdit) {
  auto* area = addArea("ab");
  show();
  area->core().setFocus();
  area->core().moveCursor(QTextCursor::End);
  QApplication::clipboard()->setText("x\ny");
  area->core().paste();
  EXPECT_EQ(model.note(), "abx\ny");
  area->core().undo();
  EXPECT_EQ(model.note(), "ab");
}

// A press at (150, 40) on the viewport focuses the core and starts editing, hiding the
// placeholder; moving focus to other ends editing, and the empty area shows its placeholder again.
TEST_F(TextAreaTest, APressAnywhereStartsEditingAtOnce) {
  auto* area = addArea();
  show();
  EXPECT_TRUE(area->placeholderShown());
  QTest::mouseClick(area->core().viewport(), Qt::LeftButton, {}, QPoint(150, 40));
  EXPECT_TRUE(area->core().hasFocus());
  EXPECT_TRUE(area->state().editing);
  EXPECT_FALSE(area->placeholderShown());
  other->setFocus();
  settle();
  EXPECT_FALSE(area->state().editing);
  EXPECT_TRUE(area->placeholderShown());
}

TEST_F(TextAreaTest, DisabledAreaTakesNoTyping) {
  auto* area = addArea("x");
  area->setEnabled(false);
  show();
  area->core().setFocus();
  QTest::keyClicks(&area->core(), "abc");
  EXPECT_EQ(model.note(), "x");
}

// Expected order: focus fires first responder; typing writes the text, then editing starts; losing
// focus writes the text again, commits, ends editing, writes a last time and resets the position
// to -1. The getter always returns an empty string, yet every write carries the typed "a".
TEST_F(TextAreaTest, EndOfEditingCommitsReportsWritesTheTextAndResetsThePosition) {
  std::vector<std::string> log;
  auto* core = new OrquellTextAreaCore(
      Binding<QString>([] { return QString(); },
                       [&](const QString& v) { log.push_back("text " + v.toStdString()); }),
      Binding<int>([] { return 0; }, [&](const int& v) { log.push_back("position " + std::to_string(v)); }));
  core->handlers().onEditingChanged = [&](bool b) { log.push_back(b ? "editing" : "not editing"); };
  core->handlers().onEditingCommit = [&] { log.push_back("commit"); };
  core->handlers().onFirstResponder = [&] { log.push_back("first responder"); };
  layout->addWidget(core);
  show();
  core->setFocus();
  QTest::keyClicks(core, "a");
  other->setFocus();
  settle();
  EXPECT_EQ(log, (std::vector<std::string>{"first responder", "text a", "editing", "text a", "commit",
                                           "not editing", "text a", "position -1"}));
}

// The getter reads note on each call, so after note changes, update() and settle() must show the
// new two-line text and hide the placeholder.
TEST_F(TextAreaTest, APlainBindingIsReadAgainAtEachUpdate) {
  QString note = "one";
  auto* area =
      new OrquellTextArea(OrquellTextAreaType::Primary,
                          Binding<QString>([&] { return note; }, [&](const QString& v) { note = v; }),
                          "Notes", 4, true, false, false, ColorScheme::Light, Binding<int>::constant(-1));
  layout->addWidget(area);
  show();
  settle();
  EXPECT_FALSE(area->core().hasFocus());  // a window does not focus its first input
  note = "two\nlines";
  area->update();
  settle();
  EXPECT_EQ(area->core().toPlainText(), "two\nlines");
  EXPECT_FALSE(area->placeholderShown());
}

}  // namespace
}  // namespace hv::kit
