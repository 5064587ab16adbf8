/*
 * Drives the onboarding through a shell fixture whose fakes supply permission, launch-at-login,
 * key and queue state. Tests set the fake state, move IntroView to a step, directly or through
 * StatusBar::needChangeOnboardingStep, and check its main button, permission rows, stepper,
 * pictures and fix dialog. Other tests open the window the way the program does, through
 * WindowsCore, and check its record in settings, the activation policy and the permission poll.
 * The carousel's choice and opacity of rows, the shortcut texts and the intro video's external
 * player are also checked on their own.
 */
#include <gmock/gmock.h>
#include <signal.h>

#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "shell/FocusRing.h"
#include "shell/IntroVideo.h"
#include "shell/IntroView.h"
#include "shell/IntroWindow.h"
#include "shell/OnboardingPages.h"
#include "shell/StepperView.h"
#include "tests/shell/ShellFixture.h"
#include "uikit/OrquellButton.h"
#include "uikit/Text.h"

namespace hv {
namespace {

using namespace std::chrono_literals;
using Data = PermissionsCarousel::PermissionData;

class IntroViewTest : public ShellFixture {
 protected:
  // The state icons of the rows shown, "complete" or "info".
  static QStringList rowIcons(const IntroView& view) {
    QStringList icons;
    // Reads the accessible name of the tool button in each row, in the order findChildren returns
    // the rows.
    for (auto* item : view.carousel()->findChildren<PermissionsCarouselItem*>())
      icons << item->findChild<QToolButton*>()->accessibleName();
    return icons;
  }
  static void click(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    // The click goes to the button's centre through QTest, so it takes Qt's event path. The ASSERT
    // in this void helper only returns from the helper.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  }
  // The onboarding opened as the program opens it.
  IntroWindow* openWindow() {
    // The opener is installed first so that showIntroWindow creates an IntroWindow. The window is
    // then read back from settings, where it is recorded when shown.
    WindowsCore::installIntroOpener(&IntroWindow::showIntroWindow);
    WindowsCore::shared().showIntroWindow();
    return settings().introWindow();
  }
};

TEST_F(IntroViewTest, EachStepShowsItsRowsButtonAndStepper) {
  struct Case {
    int step;
    bool trusted;
    bool capture;
    QString button;
    QStringList icons;
  };
  // Step 0 shows one row, which follows trusted, and step 2 shows two rows, following trusted and
  // then capture. A failing row on either step turns the button into How to fix, while steps 1 and
  // 3 show no rows.
  const Case cases[] = {
      {0, true, false, "Next", {"complete"}},
      {0, false, true, "How to fix", {"info"}},
      {1, false, false, "Next", {}},
      {2, true, true, "Next", {"complete", "complete"}},
      {2, true, false, "How to fix", {"complete", "info"}},
      {2, false, false, "How to fix", {"info", "info"}},
      {3, false, false, "Next", {}},
      {4, false, false, "Got it", {}},
  };
  IntroView view;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << " trusted " << c.trusted << " capture "
                                    << c.capture);
    fake.accessibility.trusted = c.trusted;
    fake.accessibility.captureAllowed = c.capture;
    view.setCurrentStep(c.step);
    EXPECT_EQ(view.mainButtonTitle(), c.button);
    EXPECT_EQ(view.mainButton()->accessibleName(), c.button);
    EXPECT_EQ(rowIcons(view), c.icons);
    EXPECT_EQ(view.stepper()->backButton() != nullptr, c.step >= 1);
    // The stepper has five child widgets, plus the back button from step 1 on.
    EXPECT_EQ(view.stepper()->findChildren<QWidget*>().size(), std::size_t(5 + (c.step >= 1 ? 1 : 0)));
  }
}

TEST_F(IntroViewTest, RowsAreGreenAtFullStrengthOnlyForTheFirstMissingCheck) {
  fake.accessibility.trusted = false;
  fake.accessibility.captureAllowed = false;
  IntroView view;
  view.setCurrentStep(2);
  auto items = view.carousel()->findChildren<PermissionsCarouselItem*>();
  ASSERT_EQ(items.size(), 2);
  // With both checks missing, only the first row, accessibility, is at full opacity; the later row
  // is dimmed to 0.2.
  EXPECT_EQ(items[0]->opacity(), 1.0);
  EXPECT_EQ(items[1]->opacity(), 0.2);
  EXPECT_EQ(PermissionsCarousel::rowColor(items[0]->permission()), kit::Color::Base::green());
  // The help names what is checked.
  QWidget* help = items[1]->showHelp();
  EXPECT_TRUE(items[1]->help());
  EXPECT_THAT(PermissionsCarouselItem::helpText(Permission::ScreenRecord).toStdString(),
              testing::HasSubstr("Composite"));
  help->close();
  settle();
  // The help popover is deleted later, so deferred deletes are flushed before help() can report it
  // gone.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(items[1]->help());
}

TEST_F(IntroViewTest, TheCarouselShowsThreeRowsAroundTheFirstMissingOne) {
  auto rows = [](std::initializer_list<bool> enabled) {
    std::vector<Data> list;
    for (bool on : enabled)
      list.push_back({QUuid::createUuid(), Permission::Test, QString::number(list.size() + 1), on});
    return list;
  };
  auto titles = [](const std::vector<Data>& list) {
    QStringList names;
    for (const Data& d : list) names << d.title;
    return names.join(",");
  };
  struct Case {
    std::vector<Data> rows;
    QString visible;
    std::vector<double> opacity;
  };
  // Trace: in five rows where row 3 is the first one off, the window centres on it and shows
  // 2,3,4. When the first row off is the last one, or all rows are on, the last three show. With
  // fewer than three rows, all of them show. Full opacity goes only to the first row that is off.
  const Case cases[] = {
      {rows({true, true, false, true, true}), "2,3,4", {0.2, 1, 0.2}},
      {rows({true, true, true, true, false}), "3,4,5", {0.2, 0.2, 1}},
      {rows({true, true, true, true, true}), "3,4,5", {0.2, 0.2, 0.2}},
      {rows({false, true, false, true, true}), "1,2,3", {1, 0.2, 0.2}},
      {rows({true, false}), "1,2", {0.2, 1}},
      {rows({false}), "1", {1}},
      {{}, "", {}},
  };
  for (const Case& c : cases) {
    const auto visible = PermissionsCarousel::visiblePermissions(c.rows);
    EXPECT_EQ(titles(visible), c.visible);
    std::vector<double> opacity;
    for (std::size_t i = 0; i < visible.size(); ++i)
      opacity.push_back(PermissionsCarousel::rowOpacity(visible, i));
    EXPECT_EQ(opacity, c.opacity) << c.visible.toStdString();
  }
  // A carousel with no rows builds no child widgets at all.
  PermissionsCarousel empty({});
  EXPECT_TRUE(empty.findChildren<QWidget*>().isEmpty()) << "not even a rule";
}

TEST_F(IntroViewTest, OnlyAnIntegerStepInRangeIsTaken) {
  IntroView view;
  // The cases are sent in order, and a rejected value leaves the step as it was. 7 and −1 are out
  // of range, and a string or an empty variant is not an integer. A 64-bit 4 is taken, while the
  // double 2.0 is rejected and so leaves the 0 from the case before.
  const std::pair<QVariant, int> cases[] = {
      {QVariant(2), 2}, {QVariant(7), 2},   {QVariant(-1), 2}, {QVariant(QStringLiteral("4")), 2},
      {QVariant(), 2},  {QVariant(4LL), 4}, {QVariant(0), 0},  {QVariant(2.0), 0},
  };
  for (const auto& [step, expected] : cases) {
    StatusBar::needChangeOnboardingStep().send(step);
    EXPECT_EQ(view.currentStep(), expected) << step.toString().toStdString();
  }
}

TEST_F(IntroViewTest, TheButtonWalksTheStepsAndTurnsTheSettingsOn) {
  IntroView view;
  view.show();
  // Leaving step 0 turns on the badges setting. The window-switch setting is written only when
  // step 2 is left, not when it is reached.
  click(view.mainButton());
  EXPECT_EQ(view.currentStep(), 1);
  EXPECT_EQ(fake.defaults.boolValue(ApplicationStateModel::kShowApplicationBagesKey), true);
  click(view.mainButton());
  EXPECT_EQ(fake.defaults.boolValue(ApplicationStateModel::kEnableWindowSwitchKey), std::nullopt);
  click(view.mainButton());
  EXPECT_EQ(view.currentStep(), 3);
  EXPECT_EQ(fake.defaults.boolValue(ApplicationStateModel::kEnableWindowSwitchKey), true);
  // Back returns one step; from step 2, two clicks reach the last step and its "Got it".
  click(view.stepper()->backButton());
  EXPECT_EQ(view.currentStep(), 2);
  click(view.mainButton());
  click(view.mainButton());
  EXPECT_EQ(view.currentStep(), 4);
  EXPECT_EQ(view.mainButtonTitle(), "Got it");
}

TEST_F(IntroViewTest, AFailingCheckShowsHowToFixAndTheGrantTurnsTheButtonIntoNext) {
  fake.accessibility.trusted = false;
  IntroView view;
  view.show();
  // With accessibility missing, the click opens a message box and starts the poll, which the fake
  // queue's time drives. After 3 s the check still fails; once it is granted, one more second
  // turns the button into Next and ends the poll.
  click(view.mainButton());
  EXPECT_TRUE(Permissions::shared().isPolling());
  auto* fix = view.findChild<QMessageBox*>();
  ASSERT_NE(fix, nullptr) << "our dialog names what is missing";
  EXPECT_THAT(fix->text().toStdString(), testing::HasSubstr("window manager"));
  fake.mainQueue.advance(3s);
  EXPECT_EQ(view.mainButtonTitle(), "How to fix");
  fake.accessibility.trusted = true;
  fake.mainQueue.advance(1s);
  EXPECT_EQ(view.mainButtonTitle(), "Next");
  EXPECT_FALSE(Permissions::shared().isPolling());
}

TEST_F(IntroViewTest, HowToFixNamesTheCauseInOneBox) {
  struct Case {
    bool wayland;
    int step;
    bool trusted;
    const char* says;
  };
  const Case cases[] = {
      {true, 0, false, "X11 session"},
      {true, 2, true, "X11 session"},
      {false, 0, false, "window manager"},
      {false, 2, true, "captured"},
  };
  // On Wayland the box names the session type whichever check failed; otherwise it names the check
  // that failed.
  for (const Case& c : cases) {
    fake.accessibility.wayland = c.wayland;
    fake.accessibility.trusted = c.trusted;
    fake.accessibility.captureAllowed = false;
    IntroView view;
    view.show();
    view.setCurrentStep(c.step);
    // The first click opens the box and the second asks again, so the view must reuse its one box.
    click(view.mainButton());
    click(view.mainButton());
    ASSERT_NE(view.fixBox(), nullptr);
    EXPECT_EQ(view.findChildren<QMessageBox*>().size(), 1) << "one box, however often it is asked";
    EXPECT_THAT(view.fixBox()->text().toStdString(), testing::HasSubstr(c.says)) << c.step;
  }
}

TEST_F(IntroViewTest, ReturnTakesTheMainButtonAndTheKeyboardFocusShows) {
  IntroWindow* window = openWindow();
  // Keyboard focus and key clicks need an active window, so the test waits for activation first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  IntroView& view = *window->view();
  EXPECT_FALSE(view.focusRing()->ringRect()) << "it opens with no control focused";
  view.setCurrentStep(1);
  view.stepper()->backButton()->setFocus(Qt::TabFocusReason);
  // Return goes to the main button even while the Back button holds the focus.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(view.currentStep(), 2) << "Next, not Back";

  fake.accessibility.trusted = true;
  fake.accessibility.captureAllowed = true;
  // refreshPermissions picks up the granted fakes, so the button reads Next before Space is
  // pressed.
  view.refreshPermissions();
  settle();
  view.mainButton()->setFocus(Qt::TabFocusReason);
  const QRect button(view.mainButton()->mapTo(&view, QPoint(0, 0)), view.mainButton()->size());
  ASSERT_TRUE(view.focusRing()->ringRect());
  // The ring is shown for tab focus and must cover the whole button, in the view's coordinates.
  EXPECT_TRUE(view.focusRing()->ringRect()->contains(button));
  QTest::keyClick(view.mainButton(), Qt::Key_Space);
  EXPECT_EQ(view.currentStep(), 3);
  EXPECT_TRUE(view.mainButton()->hasFocus()) << "the focus goes on with the new step's button";
  window->close();
}

TEST_F(IntroViewTest, TheWindowTakesAStepPostedRightAfterItOpensAndASecondRequestRaisesIt) {
  IntroWindow* window = openWindow();
  ASSERT_NE(window, nullptr) << "recorded when shown";
  // The step is sent right after the window opens, and the window's view must take it.
  StatusBar::needChangeOnboardingStep().send(QVariant(2));
  EXPECT_EQ(window->view()->currentStep(), 2);
  EXPECT_EQ(window->windowTitle(), "Welcome to Halverdine");
  EXPECT_EQ(window->size(), QSize(645, 468));
  EXPECT_EQ(fake.application.activationPolicy(), ActivationPolicy::Regular);

  // A second open request keeps the recorded window and leaves its step in place.
  WindowsCore::shared().showIntroWindow();
  EXPECT_EQ(settings().introWindow(), window);
  EXPECT_EQ(window->view()->currentStep(), 2) << "at its step";
  window->close();
}

TEST_F(IntroViewTest, AnyCloseClearsTheRecordAndEndsThePoll) {
  fake.accessibility.trusted = false;
  QPointer<IntroWindow> window = openWindow();
  click(window->view()->mainButton());
  ASSERT_TRUE(Permissions::shared().isPolling());
  // Closing clears the record, sets the Accessory policy and ends the poll. Deferred deletes then
  // destroy the window, and advancing the queue after the grant exercises anything the window left
  // behind.
  window->close();
  EXPECT_EQ(settings().introWindow(), nullptr);
  EXPECT_EQ(fake.application.activationPolicy(), ActivationPolicy::Accessory);
  EXPECT_FALSE(Permissions::shared().isPolling());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window);
  fake.accessibility.trusted = true;
  fake.mainQueue.advance(5s);

  // "Got it" takes the same road.
  window = openWindow();
  window->view()->setCurrentStep(4);
  // "Got it" on the last step closes the window in the same way and clears the record.
  click(window->view()->mainButton());
  EXPECT_EQ(settings().introWindow(), nullptr);
}

TEST_F(IntroViewTest, PagesNameTheEngineShortcutsInBoldRuns) {
  // Bold runs hold the key names, each with its trailing space; the line breaks sit in the plain
  // runs.
  EXPECT_EQ(hotkeysDescription(), (std::vector<TextRun>{{"Press ", false},
                                                        {"Super+Tab ", true},
                                                        {"to switch between \nopen apps", false},
                                                        {", and ", false},
                                                        {"Super+` or Super+§ ", true},
                                                        {"\nto move through your bookmarks", false},
                                                        {".", false}}));
  EXPECT_EQ(windowsDescription().back(), (TextRun{"Alt+Tab", true}));
  OnboardingAutolaunch page;
  auto* toggle = page.findChild<LaunchAtLoginSwitch*>();
  ASSERT_NE(toggle, nullptr);
  // The switch writes through to launch-at-login, and a change made elsewhere must reach the
  // switch.
  click(toggle);
  EXPECT_TRUE(fake.launchAtLogin.enabled);
  fake.launchAtLogin.setEnabled(false);
  EXPECT_FALSE(toggle->isChecked()) << "the tray menu's changes reach the switch";
}

// The last step's switch and picture show the real state; a copy that cannot start at login shows both
// off, takes no click and says why beside the switch.
TEST_F(IntroViewTest, TheLastStepShowsTheRealLaunchAtLoginState) {
  struct Case {
    QString unavailable;
    bool enabled;
    QString picture;
  };
  const Case cases[] = {
      {{}, true, "onboarding-5@onboarding"},
      {{}, false, "onboarding-5-off@onboarding"},
      {"This copy runs from its build folder.", false, "onboarding-5-unavailable@onboarding"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture.toStdString());
    fake.launchAtLogin.unavailable = c.unavailable;
    fake.launchAtLogin.enabled = c.enabled;
    // sets counts the writes to launch-at-login, so clicking an unavailable switch must leave it
    // at 0.
    fake.launchAtLogin.sets = 0;
    IntroView view;
    view.setCurrentStep(4);
    auto* page = qobject_cast<OnboardingAutolaunch*>(view.page());
    ASSERT_NE(page, nullptr);
    auto* toggle = page->findChild<LaunchAtLoginSwitch*>();
    EXPECT_EQ(toggle->isChecked(), c.enabled);
    EXPECT_EQ(toggle->isEnabled(), c.unavailable.isEmpty());
    EXPECT_EQ(page->unavailableNote() ? page->unavailableNote()->text() : QString(), c.unavailable);
    EXPECT_EQ(view.picture()->objectName(), c.picture);
    // Only the unavailable case is shown and clicked, to check that the disabled switch writes
    // nothing.
    if (c.unavailable.isEmpty()) continue;
    view.show();
    click(toggle);
    EXPECT_EQ(fake.launchAtLogin.sets, 0);
  }
}

// The picture follows the switch, whether it changes on the page or in the tray menu.
TEST_F(IntroViewTest, TheLastStepsPictureFollowsTheSwitch) {
  IntroView view;
  view.setCurrentStep(4);
  view.show();
  click(view.page()->findChild<LaunchAtLoginSwitch*>());
  ASSERT_TRUE(fake.launchAtLogin.enabled);
  EXPECT_EQ(view.picture()->objectName(), "onboarding-5@onboarding");
  fake.launchAtLogin.setEnabled(false);
  EXPECT_EQ(view.picture()->objectName(), "onboarding-5-off@onboarding");
}

// Keys that another program holds, or that the keyboard layout lacks, are not named.
TEST_F(IntroViewTest, PagesNameOnlyTheShortcutsThatWereGrabbed) {
  const Shortcut tab = *SwitcherCore::hotkeyShortcut(SwitcherCore::kShowNextApplication);
  const Shortcut section = *SwitcherCore::hotkeyShortcut(SwitcherCore::kNextBookmarkSectionSign);
  const Shortcut altTab = *SwitcherCore::hotkeyShortcut(SwitcherCore::kNextWindow);
  struct Case {
    std::vector<Shortcut> missing;
    QString hotkeys;
    QString windows;
  };
  // With only the section-sign bookmark key taken, the bookmark sentence names only Super+`. With
  // both Tab shortcuts taken, the app-switch sentence disappears and the windows text ends without
  // a shortcut.
  const Case cases[] = {
      {{section},
       "Press Super+Tab to switch between \nopen apps, and Super+` \nto move through your bookmarks.",
       "Switch between the windows \nof one app: press Alt+Tab"},
      {{tab, altTab},
       "Press Super+` or Super+§ \nto move through your bookmarks.",
       "Switch between the windows \nof one app."},
  };
  for (const Case& c : cases) {
    // Each case resets the fixture and starts SwitcherCore again, so the grabs are tried only
    // against that case's taken keys.
    reset();
    fake.keys.takenByOthers.clear();
    for (const Shortcut& s : c.missing) fake.keys.takenByOthers.insert({s.carbonKeyCode, s.carbonModifiers});
    SwitcherCore::start();
    EXPECT_EQ(OnboardingHotkeys().descriptionText(), c.hotkeys);
    EXPECT_EQ(OnboardingWindows().descriptionText(), c.windows);
  }
}

TEST_F(IntroViewTest, TheFirstStepShowsTheVideoAndEachReturnStartsANewOne) {
  IntroView view;
  auto* first = dynamic_cast<IntroVideo*>(view.picture());
  ASSERT_NE(first, nullptr);
  view.setCurrentStep(1);
  EXPECT_EQ(dynamic_cast<IntroVideo*>(view.picture()), nullptr);
  // A QPointer tracks the first video, so its deletion can be seen after step 0 builds a new one.
  QPointer<QWidget> firstVideo = first;
  view.setCurrentStep(0);
  // The old column goes only once the deferred deletes are flushed.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(firstVideo) << "the column went, and its player with it";
  EXPECT_NE(dynamic_cast<IntroVideo*>(view.picture()), nullptr);
}

TEST_F(IntroViewTest, TheVideoPlaysInAPlayerOfItsOwnThatEndsWithTheColumn) {
  IntroVideo none(QString{});
  // An empty path or a missing file starts no player, and the column stays white.
  EXPECT_EQ(none.player(), nullptr) << "no file: a white column";
  IntroVideo missing(QStringLiteral("/nonexistent/onboarding-3.mp4"));
  EXPECT_EQ(missing.player(), nullptr);

  auto video = std::make_unique<IntroVideo>(QStringLiteral(HV_VIDEO));
  ASSERT_NE(video->player(), nullptr);
  video->resize(IntroView::kPictureWidth, IntroView::kSize.height());
  EXPECT_TRUE(video->frame().isNull());
  // Before the first frame, the middle of a 260 by 468 area is painted white.
  EXPECT_EQ(video->grab().toImage().pixelColor(130, 234), QColor(Qt::white))
      << "nothing before the first frame";
  // Decoding happens in the external player, so the test waits up to 20 s for the first frame.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !video->frame().isNull(); }, 20000))
      << "scripts/deps installs the H.264 decoder";
  EXPECT_EQ(video->frame().size(), QSize(260, 468));
  const QImage frame = video->frame().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(video->grab().toImage().convertToFormat(QImage::Format_RGB32), frame) << "drawn as it came";
  // Counts pixels with a lightness under 160; more than 1000 such pixels shows real picture
  // content rather than a white column.
  int dark = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) dark += frame.pixelColor(x, y).lightness() < 160;
  EXPECT_GT(dark, 1000) << "the panel's colours, not a white column";

  // The player runs as a process of its own, and its id is kept to check that destroying the video
  // ends it.
  const qint64 process = video->player()->processId();
  ASSERT_GT(process, 0);
  video.reset();
  // kill with signal 0 sends nothing and fails only once no such process exists, so the player
  // must be ended and reaped.
  EXPECT_TRUE(QTest::qWaitFor([&] { return ::kill(pid_t(process), 0) != 0; }, 10000))
      << "the player went with its column, and was reaped";
}

TEST_F(IntroViewTest, WithoutItsPlayerTheVideoColumnStaysWhiteAndSaysWhyOnce) {
  // Stderr is captured to check that two videos with a missing player produce only one line
  // between them.
  testing::internal::CaptureStderr();
  IntroVideo first(QStringLiteral(HV_VIDEO), QStringLiteral("/nonexistent/video-player"));
  IntroVideo second(QStringLiteral(HV_VIDEO), QStringLiteral("/nonexistent/video-player"));
  const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
  EXPECT_EQ(first.player(), nullptr);
  EXPECT_EQ(second.player(), nullptr);
  EXPECT_EQ(said.count(QLatin1Char('\n')), 1) << said.toStdString();
  EXPECT_TRUE(said.contains(QLatin1String("/nonexistent/video-player")) &&
              said.contains(QLatin1String("the onboarding shows no video")))
      << said.toStdString();
}

}  // namespace
}  // namespace hv
