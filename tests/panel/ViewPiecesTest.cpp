/*
 * Tests smaller panel pieces: ViewHovering's enter and exit reports under real mouse moves,
 * IconButton's hover image, clicks and tint, the symbol colour chosen by panelcolors::symbolOn,
 * the panel's compiled-in images, EffectView, and the screen attached to a widget tree. Each hover
 * test calls track once to build and show its window, then drives QTest::mouseMove in window
 * coordinates. Colour scheme and screen are set on an ancestor widget, and the checks read them
 * from a descendant.
 */
#include <gmock/gmock.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <algorithm>

#include "panel/EffectView.h"
#include "panel/IconButton.h"
#include "panel/PanelColors.h"
#include "panel/ScreenEnvironment.h"
#include "panel/ViewHovering.h"
#include "platform/fake/FakePlatform.h"
#include "uikit/HexColor.h"
#include "uikit/Images.h"
#include "uikit/Palette.h"

namespace hv {
namespace {

using ::testing::ElementsAre;

// A shown window holding one tracked view at (20, 20).
class HoveringTest : public ::testing::Test {
 protected:
  // Builds the view at (20,20) with a 30x30 child at its top-left and attaches ViewHovering, whose
  // callback appends to reports. The window is then shown and awaited, so the moves that follow
  // are delivered.
  void track(QSize size, ViewHovering::Reports mode) {
    view = new QWidget(&window);
    view->setGeometry(QRect(QPoint(20, 20), size));
    child = new QWidget(view);
    child->setGeometry(0, 0, 30, 30);
    hovering = new ViewHovering(
        *view, [this](bool inside) { reports.push_back(inside); }, mode);
    window.resize(400, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  // A move to a point in the view's coordinates.
  void moveTo(QPoint p) { QTest::mouseMove(window.windowHandle(), view->mapTo(&window, p)); }
  // (395,5) lies outside every view used here; the largest, at 300x300, spans 20 to 320.
  void moveOutside() { QTest::mouseMove(window.windowHandle(), QPoint(395, 5)); }

  // Declared first, so it outlives the window: closing the window at the end reports an exit.
  std::vector<bool> reports;
  // The window owns view and child as Qt children and deletes them.
  QWidget window;
  QWidget* view = nullptr;
  QWidget* child = nullptr;
  ViewHovering* hovering = nullptr;
};

// Ten moves inside give a single true. A move onto the child at (10,10) gives nothing more. The
// exit gives false, and re-entry over two moves gives one more true.
TEST_F(HoveringTest, FirstMoveReportsOncePerEntryAndEveryExit) {
  track({100, 126}, ViewHovering::Reports::FirstMove);
  moveOutside();
  for (int i = 0; i < 10; ++i) moveTo({40 + i, 60});
  moveTo({10, 10});  // over a child: still inside
  EXPECT_THAT(reports, ElementsAre(true));
  moveOutside();
  EXPECT_THAT(reports, ElementsAre(true, false));
  moveTo({50, 50});
  moveTo({51, 50});
  EXPECT_THAT(reports, ElementsAre(true, false, true));
}

// In EveryMove mode, each of the three moves inside reports true, and the exit reports false once.
TEST_F(HoveringTest, EveryMoveReportsEachMove) {
  track({100, 126}, ViewHovering::Reports::EveryMove);
  moveOutside();
  for (int i = 0; i < 3; ++i) moveTo({40 + i, 60});
  moveOutside();
  EXPECT_THAT(reports, ElementsAre(true, true, true, false));
}

// With a 300x300 view, (250,50) lies outside the tracked square, so nothing is reported. (50,250)
// enters it, and (250,250) lies outside it again.
TEST_F(HoveringTest, OnlyTheBottomLeftSquareIsTracked) {
  track({300, 300}, ViewHovering::Reports::FirstMove);
  moveOutside();
  moveTo({250, 50});
  EXPECT_TRUE(reports.empty()) << "top right of a large view";
  moveTo({50, 250});
  moveTo({250, 250});  // leaving the square counts as leaving
  EXPECT_THAT(reports, ElementsAre(true, false));
}

// setPerform swaps the callback without resetting the hover state. The view is already entered, so
// the next move reports to neither callback, and the exit reaches only the new one.
TEST_F(HoveringTest, ANewCallbackTakesTheNextReportAndKeepsTheHoverState) {
  track({100, 126}, ViewHovering::Reports::FirstMove);
  moveOutside();
  moveTo({40, 60});
  std::vector<bool> second;
  hovering->setPerform([&](bool inside) { second.push_back(inside); });
  EXPECT_TRUE(hovering->hovered());
  moveTo({41, 60});
  moveOutside();
  EXPECT_THAT(reports, ElementsAre(true));
  EXPECT_THAT(second, ElementsAre(false));
}

TEST(IconButtonTest, ShowsTheHoverImageOnlyWhenTheOwnerSaysSoAndOneExists) {
  struct Case {
    std::optional<QString> hoverIcon;
    bool isHover;
    QString shown;
  };
  const QString normal = "Size=Large, Type=delete";
  const QString hovered = "Size=Large, Type=deleteHover";
  // There are three cases: with a hover image but not hovered the normal one shows; hovered, the
  // hover one shows; hovered but with no hover image, the normal one shows.
  for (const Case& c : {Case{hovered, false, normal}, Case{hovered, true, hovered}, Case{{}, true, normal}}) {
    IconButton button(QSize(28, 28), normal, c.hoverIcon);
    button.setIsHover(c.isHover);
    EXPECT_EQ(button.currentIcon(), c.shown);
  }
}

// The button sits at the window's origin, so (10,10) is on it and (90,90) is off it: onHover gets
// true, then false. The click runs the handler once, and NoFocus means clicking never moves the
// focus.
TEST(IconButtonTest, ReportsThePointerAndRunsItsHandlerOnAClick) {
  QWidget window;
  int clicks = 0;
  auto* button = new IconButton(
      QSize(28, 28), "Size=Large, Type=edit", {}, [&] { ++clicks; }, &window);
  std::vector<bool> hover;
  button->onHover = [&](bool inside) { hover.push_back(inside); };
  window.resize(100, 100);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::mouseMove(window.windowHandle(), QPoint(10, 10));
  QTest::mouseMove(window.windowHandle(), QPoint(90, 90));
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(hover.front(), true);
  EXPECT_EQ(hover.at(1), false);
  EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
}

// A tinted button (the panel's bottom bar, the add tile) is drawn dark on the light card and white on the
// dark one, and follows a change of the scheme.
TEST(IconButtonTest, ATintedButtonTakesTheSchemesTextColour) {
  QWidget holder;
  auto* button = new IconButton(QSize(28, 28), "panel/add-large@switcher", {}, {}, &holder);
  button->setTinted(true);
  // The darkest and the lightest opaque pixel of the button as drawn.
  const auto drawn = [&] {
    QImage image(button->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    button->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    int darkest = 255, lightest = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, y);
        if (pixel.alpha() < 255) continue;
        darkest = std::min(darkest, pixel.value());
        lightest = std::max(lightest, pixel.value());
      }
    }
    return std::pair{darkest, lightest};
  };
  // The scheme is set on the holder only, and the same button is drawn again without being
  // touched.
  kit::setEnvironmentColorScheme(holder, kit::ColorScheme::Light);
  EXPECT_EQ(drawn(), std::pair(0x28, 0x28));
  kit::setEnvironmentColorScheme(holder, kit::ColorScheme::Dark);
  EXPECT_EQ(drawn(), std::pair(0xFF, 0xFF));
}

TEST(PanelColorsTest, ASymbolIsWhiteUnlessItsTileIsTooLightForWhite) {
  const hv::Color white = kit::hexColor("#FFFFFF"), dark = kit::Color::Gray::gray28();
  struct Case {
    const char* tile;
    hv::Color symbol;
  };
  // Dark and light tiles are mixed. Each case also needs a contrast ratio of at least 3 between
  // the chosen symbol and its tile.
  for (const Case& c : {Case{"#D03030", white}, Case{"#2080FF", white}, Case{"#000000", white},
                        Case{"#FF8800", dark}, Case{"#FFE000", dark}, Case{"#FFFFFF", dark}}) {
    const hv::Color tile = kit::hexColor(c.tile);
    EXPECT_EQ(panelcolors::symbolOn(tile), c.symbol) << c.tile;
    EXPECT_GE(contrastRatio(panelcolors::symbolOn(tile), tile), 3) << c.tile;
  }
}

TEST(PanelImagesTest, EveryImageNameOfThePanelIsCompiledIn) {
  for (const char* name :
       {"settings-icon@switcher", "add-small@swithcer", "add-large@switcher", "app-icon-128x128",
        "bookmark_file_bg", "bookmark_folder_bg", "Size=Large, Type=delete", "Size=Large, Type=deleteHover",
        "Size=Large, Type=edit", "Size=Large, Type=editHover", "info", "to-apps-arrow@switcher"}) {
    // A size of 28x28 at scale 2 gives a 56x56 pixmap; a null pixmap marks a name that was not
    // found.
    const QPixmap pixmap = kit::image(QStringLiteral("panel/") + name, QSizeF(28, 28), 2);
    EXPECT_FALSE(pixmap.isNull()) << name;
    EXPECT_EQ(pixmap.size(), QSize(56, 56)) << name;
  }
}

// The EffectView is made under a dark holder. Switching the holder to light changes the appearance
// of the same object, while its material and blending mode stay.
TEST(EffectViewTest, FollowsTheSchemeOfItsViewsWithoutBeingRebuilt) {
  QWidget holder;
  kit::setEnvironmentColorScheme(holder, kit::ColorScheme::Dark);
  auto* effect =
      new EffectView(kit::EffectMaterial::fullScreenUI, kit::EffectBlendingMode::behindWindow, &holder);
  EXPECT_EQ(effect->appearance(), kit::ColorScheme::Dark);
  kit::setEnvironmentColorScheme(holder, kit::ColorScheme::Light);
  EXPECT_EQ(effect->appearance(), kit::ColorScheme::Light);
  EXPECT_EQ(effect->material(), kit::EffectMaterial::fullScreenUI);
  EXPECT_EQ(effect->blendingMode(), kit::EffectBlendingMode::behindWindow);
}

// inner sits two levels below root. With no screen set, environmentScreen is empty and
// environmentScreenOrMain falls back to the fake's first screen, display 10. Setting root's screen
// reaches inner with one change event, and setting the same screen again sends none.
TEST(ScreenEnvironmentTest, ViewsReadTheirPanelsScreenElseTheMainScreen) {
  fake::FakePlatform fake;
  fake.screens.list = {{1, DisplayNumber{10}, QRectF(0, 0, 1440, 900), {}},
                       {2, DisplayNumber{20}, QRectF(1440, 0, 1920, 1080), {}}};
  QWidget root;
  auto* inner = new QWidget(new QWidget(&root));
  EXPECT_EQ(environmentScreen(inner), std::nullopt);
  EXPECT_EQ(environmentScreenOrMain(inner)->displayNumber, DisplayNumber{10});
  int changes = 0;
  struct Counter : QObject {
    int& n;
    explicit Counter(int& n) : n(n) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == kit::environmentChangeEvent()) ++n;
      // Returning false lets the event still reach inner.
      return false;
    }
  } counter(changes);
  inner->installEventFilter(&counter);
  setEnvironmentScreen(root, fake.screens.list[1]);
  EXPECT_EQ(environmentScreenOrMain(inner)->displayNumber, DisplayNumber{20});
  EXPECT_EQ(changes, 1);
  setEnvironmentScreen(root, fake.screens.list[1]);
  EXPECT_EQ(changes, 1) << "an unchanged screen is no change";
}

}  // namespace
}  // namespace hv
