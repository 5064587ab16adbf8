/*
 * Checks the kit button inside the shared widget fixture: tests build buttons with makeButton, add
 * them to the fixture's layout, show the window, then click, hover or grab pixels. Actions are
 * lambdas that append to a log or bump a counter, so a test can assert how often the action ran
 * and what state the rest of the window was in when it ran. Hover is driven by sending enter and
 * leave events straight to the widget. Look checks compare look() and palette colours with the
 * kit's gradients and hex colours. The accessibility test reads names and runs the press action
 * through QAccessible interfaces.
 */
#include <QAccessible>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include <memory>
#include <string>
#include <vector>

#include "tests/uikit/WidgetFixture.h"
#include "uikit/HexColor.h"
#include "uikit/OrquellButton.h"
#include "uikit/SettingsTemplate.h"
#include "uikit/Text.h"

namespace hv::kit {
namespace {

using Type = OrquellButtonType;

// The label factory returns a new 144 x 36 text each call; that fixed size is what the size-hint
// test reads back as 144 x 36, or 144 x 37 for a type drawn with a shadow row.
OrquellButton* makeButton(Type type, std::function<void()> action, bool disabled = false,
                          ColorScheme scheme = ColorScheme::Light) {
  return new OrquellButton(type, std::move(action), scheme, false, disabled, [] {
    auto* label = new Text("Save", TextStyle::buttonsAndForms(1));
    label->setFixedSize(144, 36);
    return label;
  });
}

// Enter carries the local point (5, 5) and that point mapped to global coordinates for both its
// window and screen positions; a plain Leave event needs no position.
void hover(QWidget& widget, bool inside) {
  if (inside) {
    QEnterEvent enter(QPointF(5, 5), widget.mapToGlobal(QPointF(5, 5)), widget.mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(&widget, &enter);
  } else {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&widget, &leave);
  }
}

class OrquellButtonTest : public WidgetTest {};

// The action records whether the field still has focus when it runs, so a log of just "action"
// shows the click took focus from the field before the action ran, and the field stays unfocused
// afterwards.
TEST_F(OrquellButtonTest, ClickEndsTheFocusedFieldsEditingBeforeTheAction) {
  std::vector<std::string> log;
  auto* field = new QLineEdit;
  auto* button =
      makeButton(Type::Primary, [&] { log.push_back(field->hasFocus() ? "action, focused" : "action"); });
  layout->addWidget(field);
  layout->addWidget(button);
  show();
  field->setFocus();
  ASSERT_TRUE(field->hasFocus());
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(log, std::vector<std::string>{"action"});
  EXPECT_FALSE(field->hasFocus());
}

// No show() and no parent here: the unique_ptr owns the button, and click() alone must run the
// action exactly once.
TEST_F(OrquellButtonTest, RunsItsActionOutsideAShownWindowToo) {
  int runs = 0;
  std::unique_ptr<OrquellButton> button(makeButton(Type::Secondary, [&] { ++runs; }));
  button->click();
  EXPECT_EQ(runs, 1);
}

// Each type gets its own counter, captured by reference with its index copied; both a mouse click
// and click() must leave it at 0, then after setEnabled(true) one mouse click brings it to 1. The
// streamed index names the failing type.
TEST_F(OrquellButtonTest, DisabledButtonOfAnyKindNeverRunsItsAction) {
  const Type types[] = {Type::Plain, Type::Primary, Type::Secondary, Type::Toolbar, Type::ToolbarBordered};
  int runs[5] = {};
  std::vector<OrquellButton*> buttons;
  for (int i = 0; i < 5; ++i) {
    buttons.push_back(makeButton(
        types[i], [&runs, i] { ++runs[i]; }, /*disabled=*/true));
    layout->addWidget(buttons.back());
  }
  show({320, 400});
  for (int i = 0; i < 5; ++i) {
    QTest::mouseClick(buttons[i], Qt::LeftButton);
    buttons[i]->click();
    EXPECT_EQ(runs[i], 0) << i;
    EXPECT_TRUE(buttons[i]->disabled());
    buttons[i]->setEnabled(true);
    QTest::mouseClick(buttons[i], Qt::LeftButton);
    EXPECT_EQ(runs[i], 1) << i;
  }
}

// The fill moves from buttonFill to the hovered gradient on enter, to the pressed gradient while
// down with hover still on, and back to buttonFill once released and left.
TEST_F(OrquellButtonTest, HoverAndPressChangeThePrimaryFill) {
  auto* button = makeButton(Type::Primary, [] {});
  layout->addWidget(button);
  show();
  EXPECT_EQ(button->look()->fill, Gradient::buttonFill());
  hover(*button, true);
  EXPECT_TRUE(button->hovered());
  EXPECT_EQ(button->look()->fill, Gradient::buttonFillHovered());
  button->setDown(true);
  EXPECT_EQ(button->look()->fill, Gradient::buttonFillPressed());
  button->setDown(false);
  hover(*button, false);
  EXPECT_EQ(button->look()->fill, Gradient::buttonFill());
}

// For the Plain type look() is empty while hovered() still follows the enter event.
TEST_F(OrquellButtonTest, PlainTracksHoverButDrawsNoShape) {
  auto* button = makeButton(Type::Plain, [] {});
  layout->addWidget(button);
  show();
  hover(*button, true);
  EXPECT_TRUE(button->hovered());
  EXPECT_FALSE(button->look());
}

// After the window's environment scheme turns dark, the bordered type's label becomes #F6F6F6 in
// both its look and its palette's WindowText, while Toolbar keeps #505050 from the light scheme
// passed to makeButton.
TEST_F(OrquellButtonTest, ToolbarBorderedFollowsTheEnvironmentsSchemeAndToolbarItsOwn) {
  auto* bordered = makeButton(Type::ToolbarBordered, [] {});
  auto* toolbar = makeButton(Type::Toolbar, [] {});
  layout->addWidget(bordered);
  layout->addWidget(toolbar);
  setEnvironmentColorScheme(window, ColorScheme::Dark);
  EXPECT_EQ(bordered->look()->label, hexColor("#F6F6F6"));
  EXPECT_EQ(bordered->palette().color(QPalette::WindowText), toQColor(hexColor("#F6F6F6")));
  EXPECT_EQ(toolbar->look()->label, hexColor("#505050"));
}

TEST_F(OrquellButtonTest, LabelDecidesTheSizeAndTakesTheStylesColourInEveryState) {
  auto* primary = makeButton(
      Type::Primary, [] {}, /*disabled=*/true);
  auto* toolbar = makeButton(Type::Toolbar, [] {});
  layout->addWidget(primary);
  layout->addWidget(toolbar);
  EXPECT_EQ(primary->sizeHint(), QSize(144, 37));  // one more row for the shadow
  EXPECT_EQ(toolbar->sizeHint(), QSize(144, 36));
  // The disabled label colour is #505050 at 0.4 opacity; enabling the button switches the active
  // WindowText to white.
  const QColor dimmed = toQColor(withOpacity(hexColor("#505050"), 0.4));
  auto* label = primary->findChild<Text*>();
  EXPECT_EQ(label->palette().color(QPalette::Disabled, QPalette::WindowText), dimmed);
  primary->setEnabled(true);
  EXPECT_EQ(label->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::white));
}

// Neither button is shown; grab() renders each at the fixed 144 x 37. Column 72 is the middle, row
// 2 is compared with the gradient's top colour and row 33 with its bottom colour, each channel
// within 12.
TEST_F(OrquellButtonTest, PrimaryPaintsItsGradientInsideTheBorder) {
  std::unique_ptr<OrquellButton> primary(makeButton(Type::Primary, [] {}));
  std::unique_ptr<OrquellButton> disabled(makeButton(
      Type::Primary, [] {}, true));
  primary->setFixedSize(144, 37);
  disabled->setFixedSize(144, 37);
  const QImage image = primary->grab().toImage();
  auto near = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12 &&
           std::abs(a.blue() - b.blue()) <= 12;
  };
  EXPECT_TRUE(near(image.pixelColor(72, 2), QColor("#4B91F7")))
      << image.pixelColor(72, 2).name().toStdString();
  EXPECT_TRUE(near(image.pixelColor(72, 33), QColor("#367AF6")))
      << image.pixelColor(72, 33).name().toStdString();
  EXPECT_NE(image.pixelColor(72, 0), image.pixelColor(72, 2));  // the 1-pixel border
  // Disabled: no fill, the window shows through inside the border.
  const QImage dim = disabled->grab().toImage();
  EXPECT_EQ(dim.pixelColor(72, 18), disabled->palette().color(QPalette::Window));
}

// A screen reader names each kit button by its label's text; an image-only label by the name its caller
// gave the image. The press action clicks.
TEST_F(OrquellButtonTest, ScreenReadersNameButtonsByTheirLabels) {
  // The four buttons cover the naming cases: a text label gives its text, an image label gives the
  // accessible name set on it, a menu row gives its title, and setAccessibleName on the button
  // replaces the label's name.
  int runs = 0;
  auto* save = makeButton(Type::Primary, [&] { ++runs; });
  auto* icon = new OrquellButton(
      Type::Toolbar, [] {}, ColorScheme::Light, false, false,
      [] {
        auto* image = new QLabel;
        image->setPixmap(QPixmap(16, 16));
        image->setAccessibleName("Settings");
        return image;
      });
  auto* row = new MenuNavigationItem("General", false, [] {});
  auto* named = makeButton(Type::Secondary, [] {});
  named->setAccessibleName("Browse for an application");
  for (QWidget* w : std::initializer_list<QWidget*>{save, icon, row, named}) layout->addWidget(w);
  show();
  // name asks Qt for the widget's accessibility interface and reads its Name text.
  auto name = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
  EXPECT_EQ(name(save), "Save");
  EXPECT_EQ(name(icon), "Settings");
  EXPECT_EQ(name(row), "General");
  EXPECT_EQ(name(named), "Browse for an application");
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(save);
  EXPECT_EQ(accessible->role(), QAccessible::Button);
  // Running the press action through the accessibility interface must run the button's action
  // once, as a click does.
  accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace hv::kit
