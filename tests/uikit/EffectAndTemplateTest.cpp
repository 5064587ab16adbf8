/*
 * Checks effect views, the window background, the settings template and bundle values inside the
 * window that WidgetTest provides. The compositor tests install a ScriptedCompositor, drive its
 * answer with set, and remove it again with install(nullptr), so the next test starts with none
 * installed. The template tests share one fixture that builds a two-row menu and a group box
 * inside a SettingsTemplateView. After show has laid them out, they check sizes, offsets,
 * antialiasing and clicks.
 */
#include <QLabel>
#include <QScrollArea>

#include "platform/Compositor.h"
#include "tests/uikit/WidgetFixture.h"
#include "uikit/Bundle.h"
#include "uikit/Compositor.h"
#include "uikit/HexColor.h"
#include "uikit/OrquellEffectView.h"
#include "uikit/SettingsTemplate.h"
#include "uikit/Text.h"

namespace hv::kit {
namespace {

TEST(EffectView, AppearanceByTypeAndScheme) {
  constexpr auto L = ColorScheme::Light;
  constexpr auto D = ColorScheme::Dark;
  // Dark and Light fix the appearance whatever the scheme is, and only LightDark follows it.
  EXPECT_EQ(effectAppearance(EffectViewType::Dark, L), D);
  EXPECT_EQ(effectAppearance(EffectViewType::Dark, D), D);
  EXPECT_EQ(effectAppearance(EffectViewType::Light, L), L);
  EXPECT_EQ(effectAppearance(EffectViewType::Light, D), L);
  EXPECT_EQ(effectAppearance(EffectViewType::LightDark, L), L);
  EXPECT_EQ(effectAppearance(EffectViewType::LightDark, D), D);
}

class EffectTest : public WidgetTest {};

TEST_F(EffectTest, WithoutACompositorTheWindowBackgroundFillsItsContainerOpaquely) {
  EXPECT_FALSE(compositorRunning());  // offscreen: no X connection at all
  prepareWindowForEffects(window);
  EXPECT_FALSE(window.testAttribute(Qt::WA_TranslucentBackground));
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // With no parent given, the backgrounds join the window through the layout, which splits the 300
  // px of height between the two.
  auto* light = new WindowBackground(ColorScheme::Light);
  auto* dark = new WindowBackground(ColorScheme::Dark);
  layout->addWidget(light);
  layout->addWidget(dark);
  show({400, 300});
  EXPECT_EQ(light->width(), 400);
  EXPECT_EQ(light->height() + dark->height(), 300);
  EXPECT_FALSE(light->isTranslucent());
  // One pixel inside each half must be fully opaque, bright for light and dark for dark.
  const QColor lightPixel = light->grab().toImage().pixelColor(10, 10);
  const QColor darkPixel = dark->grab().toImage().pixelColor(10, 10);
  EXPECT_EQ(lightPixel.alpha(), 255);
  EXPECT_EQ(darkPixel.alpha(), 255);
  EXPECT_GT(lightPixel.lightness(), 200);
  EXPECT_LT(darkPixel.lightness(), 40);
}

// Counts the questions; starts and stops when the test says.
class ScriptedCompositor : public Compositor {
 public:
  // Counting every call lets the tests prove that repaints do not ask again. The counter is
  // mutable because isRunning is const.
  bool isRunning() const override {
    ++asked;
    return running;
  }
  // Stores the answer and then notifies, and views that follow the change do not call isRunning
  // again, as asked stays unchanged across set.
  void set(bool value) {
    running = value;
    changed.send(value);
  }
  bool running = false;
  mutable int asked = 0;
};

TEST_F(EffectTest, TheCompositorIsAskedOncePerShowingAndFollowed) {
  ScriptedCompositor compositor;
  Compositor::install(&compositor);
  window.setAttribute(Qt::WA_TranslucentBackground);
  auto* background = new WindowBackground(ColorScheme::Light);
  layout->addWidget(background);
  show();
  // Three repaints after one show still leave asked at 1, so the answer is taken once per showing.
  for (int i = 0; i < 3; ++i) background->repaint();
  EXPECT_EQ(compositor.asked, 1);
  EXPECT_FALSE(background->isTranslucent());
  // The change signal alone turns the shown background translucent and lowers the alpha of its
  // pixels below 255.
  compositor.set(true);
  EXPECT_TRUE(background->isTranslucent());
  EXPECT_LT(background->grab().toImage().pixelColor(10, 10).alpha(), 255);
  // The compositor stops while the background is hidden, and showing it again asks once more,
  // bringing asked to 2.
  background->hide();
  compositor.set(false);
  background->show();
  EXPECT_EQ(compositor.asked, 2);
  EXPECT_FALSE(background->isTranslucent());
  Compositor::install(nullptr);
}

TEST_F(EffectTest, WithinAWindowTransparentBelowTheMaterialIsSeenThroughOnlyWithACompositor) {
  ScriptedCompositor compositor;
  Compositor::install(&compositor);
  window.setAttribute(Qt::WA_TranslucentBackground);
  // Inside a translucent window this material's tint is fully opaque until a compositor runs, then
  // its opacity drops below 1.
  auto* effect = new OrquellEffectView(EffectMaterial::fullScreenUI, EffectBlendingMode::withinWindow,
                                       EffectViewType::LightDark, ColorScheme::Light);
  layout->addWidget(effect);
  show();
  EXPECT_FALSE(effect->isTranslucent());
  EXPECT_EQ(effect->materialTint().opacity, 1);
  compositor.set(true);
  EXPECT_TRUE(effect->isTranslucent());
  EXPECT_LT(effect->materialTint().opacity, 1);
  Compositor::install(nullptr);
}

TEST_F(EffectTest, MaterialTypeAndBlendingStayWhileTheSchemeFollows) {
  auto* effect = new OrquellEffectView(EffectMaterial::headerView, EffectBlendingMode::withinWindow,
                                       EffectViewType::LightDark, ColorScheme::Light);
  layout->addWidget(effect);
  show();
  // A LightDark view follows the new scheme in its appearance, while the material it was built
  // with stays.
  effect->setColorScheme(ColorScheme::Dark);
  EXPECT_EQ(effect->appearance(), ColorScheme::Dark);
  EXPECT_EQ(effect->material(), EffectMaterial::headerView);
  // Within the window the tint lies over the window's own drawing.
  EXPECT_TRUE(effect->isTranslucent());
}

class SettingsTemplateTest : public WidgetTest {
 protected:
  int clicks = 0;
  // Fields initialise in declaration order, so clicks exists before this row's callback can fire,
  // and general exists before the menu lambda adds it.
  MenuNavigationItem* general = new MenuNavigationItem("General", true, [this] { ++clicks; });
  QWidget* menu = [this] {
    auto* box = new QWidget;
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(general);
    rows->addWidget(new MenuNavigationItem("Shortcuts", false, [] {}));
    return box;
  }();
  QLabel* groupLabel = new QLabel("Group");
  OrquellGroupBox* group = new OrquellGroupBox(groupLabel, new QLabel("Content"));
  // The settings view is handed the menu and the group, and each test adds it to the window's
  // layout.
  SettingsTemplateView* settings = new SettingsTemplateView(ColorScheme::Dark, "Settings", menu, group);
};

TEST_F(SettingsTemplateTest, ColumnsRowsAndGroupsHaveTheirSizes) {
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(settings);
  show({716, 400});
  // The row's geometry is relative to its menu box, so it is shifted by the box's offset into
  // settings coordinates.
  const QRect row = general->geometry().translated(general->parentWidget()->mapTo(settings, QPoint()));
  EXPECT_EQ(row.size(), QSize(170, 28));
  EXPECT_EQ(row.left(), 6);
  // The row's text starts 20 px from the left of the settings view, which is 14 px inside a row
  // that starts at 6.
  EXPECT_EQ(general->findChild<Text*>()->mapTo(settings, QPoint()).x(), 20);
  EXPECT_EQ(group->width(), SettingsTemplateView::kContentWidth);
  EXPECT_EQ(group->mapTo(settings, QPoint()).x(), SettingsTemplateView::kSidebarWidth);
  EXPECT_GE(groupLabel->parentWidget()->height(), 35);
  // The template asks for the light appearance inside, whatever its window background shows.
  EXPECT_EQ(environmentColorScheme(general), ColorScheme::Light);
}

TEST_F(SettingsTemplateTest, WiderWindowsStretchBothAreasAndTheSidebarColumnStaysCentred) {
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(settings);
  show({1000, 400});
  auto* sidebarArea = settings->findChild<WindowBackground*>();
  // Three parents up from the row is the sidebar column. At 1000 px its width stays fixed while
  // the sidebar area grows, and the centres may differ by 1 px of rounding.
  const QWidget* column = general->parentWidget()->parentWidget()->parentWidget();
  EXPECT_EQ(column->width(), SettingsTemplateView::kSidebarWidth);
  EXPECT_GT(sidebarArea->width(), SettingsTemplateView::kSidebarWidth);
  EXPECT_NEAR(column->geometry().center().x(), sidebarArea->rect().center().x(), 1);
  EXPECT_EQ(column->y(), 0);
}

TEST_F(SettingsTemplateTest, GroupBoxCornersAreAntialiased) {
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(settings);
  show({716, 400});
  // Along the top-left corner's curve some pixels are between the panel and what lies behind it.
  const QImage image = settings->grab().toImage();
  const QPoint origin = group->mapTo(settings, QPoint());
  int between = 0;
  for (int i = 0; i < 4; ++i) {
    const QColor c = image.pixelColor(origin + QPoint(i, i));
    // A diagonal pixel counts when it differs both from the panel interior, sampled at (20, 20),
    // and from #F6F6F6, so only blended edge colours count.
    between += c != image.pixelColor(origin + QPoint(20, 20)) && c != toQColor(hexColor("#F6F6F6"));
  }
  EXPECT_GT(between, 0);
}

TEST_F(SettingsTemplateTest, AMenuRowTakesClicksAcrossItsRoundedArea) {
  layout->addWidget(settings);
  show({716, 400});
  // (160, 14) lies right of the text but inside the 170 x 28 row and counts. (1, 1) lies outside
  // the rounded corner and does not, which leaves clicks at 1.
  QTest::mouseClick(general, Qt::LeftButton, {}, QPoint(160, 14));  // right of the text
  QTest::mouseClick(general, Qt::LeftButton, {}, QPoint(1, 1));     // outside the rounded corner
  EXPECT_EQ(clicks, 1);
  general->setActive(false);
  EXPECT_FALSE(general->isActive());
}

TEST_F(SettingsTemplateTest, InvisibleScrollersReserveNoRoom) {
  auto* area = new QScrollArea;
  auto* tall = new QWidget;
  tall->setMinimumSize(100, 2000);
  area->setWidget(tall);
  area->setFrameShape(QFrame::NoFrame);
  applyInvisibleScrollers(*area);
  layout->addWidget(area);
  show();
  // A viewport as wide as the area shows that no room is kept for a scroll bar, even though the
  // 2000 px child overflows.
  EXPECT_EQ(area->viewport()->width(), area->width());
}

TEST(Bundle, ValuesThatAreMissingOrNotStringsAreAbsent) {
  // kBundleVersion holds an integer, so bundleVersion reports it as absent, and no executable name
  // is given at all.
  const Bundle bundle("/opt/app", {{Bundle::kShortVersion, "1.2"}, {Bundle::kBundleVersion, 7}});
  EXPECT_EQ(bundle.shortVersion(), "1.2");
  EXPECT_EQ(bundle.bundleVersion(), std::nullopt);
  EXPECT_EQ(bundle.executableName(), std::nullopt);
  // main() describes the running program, which here is the test executable.
  EXPECT_EQ(Bundle::main().executableName(), "uikit_tests");
  EXPECT_EQ(Bundle("", {{Bundle::kShortVersion, ""}}).shortVersion(), "");  // empty is a value
}

TEST(Bundle, TheProgramHasItsOwnIconAndItsVersion) {
  // The application version feeds main()'s short version, and clearing it makes the value absent
  // again.
  QCoreApplication::setApplicationVersion("0.1");
  EXPECT_EQ(Bundle::main().shortVersion(), "0.1");
  QCoreApplication::setApplicationVersion({});
  EXPECT_EQ(Bundle::main().shortVersion(), std::nullopt);
  // Ours, not the desktop's icon for an executable file: the image's own colour in its middle.
  const QImage icon = Bundle::main().applicationIcon().pixmap(64, 64).toImage();
  ASSERT_FALSE(icon.isNull());
  // A pixel at the top centre of a 64 px rendering must have the program icon's own colour.
  EXPECT_EQ(icon.pixelColor(32, 6), toQColor(hexColor("#2F3A4A")));
}

}  // namespace
}  // namespace hv::kit
