/*
 * Builds the tray item on the fake desktop with a scripted update feed. The cases check the menu's
 * entries, the switches and the permission checks behind them, update results on the icon and the
 * update item, the desktop's light or dark look, and what the remaining items do. tray() may be
 * called several times in one case. Each call replaces the fetcher, the updater and the bar, and
 * routes update outcomes and opened addresses into vectors the cases read. A fetch finishes only
 * when a case calls answer(), so a case controls when each fetch ends and in what order.
 */
#include <gmock/gmock.h>

#include <QSignalSpy>

#include "tests/shell/ShellFixture.h"

namespace hv {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

class StatusBarTest : public ShellFixture {
 protected:
  // The tray item as the program builds it at launch.
  // `withFeed`: the build has an update feed.
  StatusBar& tray(const QString& site = {}, bool withFeed = true) {
    // `fetcher` stays a plain pointer for the case to answer through while the Updater owns it;
    // without a feed it is null and the updater gets no fetcher.
    fetcher = withFeed ? new ScriptedFetcher() : nullptr;
    updater = std::make_unique<Updater>(QStringLiteral("1.2.0"), std::unique_ptr<FeedFetcher>(fetcher));
    bar = std::make_unique<StatusBar>(fake.platform(), *updater, site);
    bar->showUpdateOutcome = [this](const Updater::Outcome& outcome) { outcomes.push_back(outcome); };
    bar->openUrl = [this](const QUrl& url) { opened.push_back(url); };
    bar->buildMenu();
    return *bar;
  }
  // The menu's entries, separators as "-".
  QStringList entries() {
    QStringList titles;
    for (QAction* action : bar->mainMenu()->actions())
      titles << (action->isSeparator() ? "-" : action->text());
    return titles;
  }

  ScriptedFetcher* fetcher = nullptr;
  std::unique_ptr<Updater> updater;
  std::unique_ptr<StatusBar> bar;
  std::vector<Updater::Outcome> outcomes;
  std::vector<QUrl> opened;
};

TEST_F(StatusBarTest, TheMenuHasNineEntriesInThreeGroupsAndTheSiteOnlyWhenBuiltIn) {
  tray(QStringLiteral("https://halverdine.example/"));
  EXPECT_EQ(entries(), (QStringList{"Add a bookmark", "-", "Open at login", "Show notifications",
                                    "Open bookmarks only by click", "Switching app windows", "-",
                                    "Check for updates", "Halverdine.example", "How it works", "-", "Quit"}));
  // The site item opens exactly the address given to tray().
  bar->halverdineComMenuItem->trigger();
  EXPECT_THAT(opened, ElementsAre(QUrl("https://halverdine.example/")));

  tray();
  EXPECT_EQ(entries(), (QStringList{"Add a bookmark", "-", "Open at login", "Show notifications",
                                    "Open bookmarks only by click", "Switching app windows", "-",
                                    "Check for updates", "How it works", "-", "Quit"}));
  // A null pointer shows the item was never made.
  EXPECT_EQ(bar->halverdineComMenuItem, nullptr);

  tray({}, /*withFeed=*/false);
  EXPECT_EQ(entries(), (QStringList{"Add a bookmark", "-", "Open at login", "Show notifications",
                                    "Open bookmarks only by click", "Switching app windows", "-",
                                    "How it works", "-", "Quit"}))
      << "nothing to check in a build without a feed";
  EXPECT_EQ(bar->checkUpdatesItem, nullptr);
}

TEST_F(StatusBarTest, ALeftClickOnTheIconOpensTheMenu) {
  tray();
  // Only the Trigger reason, a plain click, opens the menu; a middle click leaves it hidden.
  emit bar->statusBar->activated(QSystemTrayIcon::Trigger);
  EXPECT_TRUE(bar->mainMenu()->isVisible());
  bar->mainMenu()->hide();
  emit bar->statusBar->activated(QSystemTrayIcon::MiddleClick);
  EXPECT_FALSE(bar->mainMenu()->isVisible());
}

TEST_F(StatusBarTest, SwitchesFollowTheirChecksAndEndWithTheModelsValue) {
  enum Item { Launch, Badges, OnlyClick, WindowSwitch };
  struct Case {
    Item item;
    bool trusted;
    bool capture;
    bool storedBefore;
    bool storedAfter;
    std::optional<int> onboardingStep;  // the onboarding opened at this step
    bool reloadQueued;
  };
  // Reading the table: turning window switching on needs both the accessibility and the capture
  // checks, and turning badges on needs the accessibility check alone. When a needed check fails,
  // the value stays off and the onboarding opens at step 2 or 0. Turning a switch off needs no
  // check, and neither do the other two switches. Only a successful turn-on of window switching
  // queues a reload.
  const Case cases[] = {
      {WindowSwitch, true, true, false, true, std::nullopt, true},
      {WindowSwitch, true, false, false, false, 2, false},
      {WindowSwitch, false, true, false, false, 2, false},
      {WindowSwitch, false, false, true, false, std::nullopt, false},
      {Badges, true, false, false, true, std::nullopt, false},
      {Badges, false, true, false, false, 0, false},
      {Badges, false, false, true, false, std::nullopt, false},
      {OnlyClick, false, false, false, true, std::nullopt, false},
      {OnlyClick, false, false, true, false, std::nullopt, false},
      {Launch, false, false, false, true, std::nullopt, false},
      {Launch, false, false, true, false, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.item << " trusted " << c.trusted << " capture "
                                    << c.capture << " stored " << c.storedBefore);
    // The fake platform outlives the loop, so each case sets every fake value it relies on;
    // reset() renews only the shared models, engine and poll.
    reset();
    fake.accessibility.trusted = c.trusted;
    fake.accessibility.captureAllowed = c.capture;
    fake.launchAtLogin.enabled = c.item == Launch && c.storedBefore;
    const char* key = c.item == Badges      ? ApplicationStateModel::kShowApplicationBagesKey
                      : c.item == OnlyClick ? ApplicationStateModel::kBookmarkOnlyClickKey
                                            : ApplicationStateModel::kEnableWindowSwitchKey;
    // Launch at login is kept in the fake autostart entry; the other switches are kept in the
    // defaults under their key.
    if (c.item != Launch) fake.defaults.set(key, c.storedBefore);
    tray();
    // Indexed by Item, so this order must match the enum's.
    QAction* items[] = {bar->startAtLoginMenuItem, bar->enableAppBagesMenuItem, bar->openBookmarkClick,
                        bar->enableWindowSwitchMenuItem};
    QAction* item = items[c.item];
    ASSERT_EQ(item->isChecked(), c.storedBefore);
    // Cleared after building so that only the trigger's own effects are measured.
    SwitcherCore::shared().getWindowsAXUIWork = nullptr;
    introOpened = 0;
    steps.clear();

    item->trigger();

    const bool stored =
        c.item == Launch ? fake.launchAtLogin.enabled : fake.defaults.boolValue(key).value_or(false);
    EXPECT_EQ(stored, c.storedAfter);
    EXPECT_EQ(item->isChecked(), c.storedAfter) << "the mark shows the value, not Qt's own toggle";
    EXPECT_EQ(introOpened, c.onboardingStep ? 1 : 0);
    EXPECT_EQ(steps, c.onboardingStep ? std::vector<QVariant>{QVariant(*c.onboardingStep)}
                                      : std::vector<QVariant>{});
    EXPECT_EQ(SwitcherCore::shared().getWindowsAXUIWork != nullptr, c.reloadQueued);
  }
}

TEST_F(StatusBarTest, WindowSwitchingStoredOnLeavesTheFirstReadToTheSwitcher) {
  fake.defaults.set(ApplicationStateModel::kEnableWindowSwitchKey, true);
  tray();
  EXPECT_TRUE(bar->enableWindowSwitchMenuItem->isChecked());
  EXPECT_EQ(SwitcherCore::shared().getWindowsAXUIWork, nullptr);
}

TEST_F(StatusBarTest, ChangesMadeElsewhereReachTheMarks) {
  tray();
  settings().bookmarkOnlyClick = true;
  // Both changes go through setters, so the marks follow without the menu opening.
  fake.launchAtLogin.setEnabled(true);
  EXPECT_TRUE(bar->openBookmarkClick->isChecked());
  EXPECT_TRUE(bar->startAtLoginMenuItem->isChecked());
  // The autostart entry changed behind the program's back: read again when the menu opens.
  fake.launchAtLogin.enabled = false;
  // Emitting aboutToShow runs the same re-read that opening the menu does.
  emit bar->mainMenu()->aboutToShow();
  EXPECT_FALSE(bar->startAtLoginMenuItem->isChecked());
}

TEST_F(StatusBarTest, ACopyThatCannotStartAtLoginShowsItsItemOffAndInertAndSaysWhy) {
  fake.launchAtLogin.unavailable = "This copy runs from its build folder.";
  tray();
  QAction* item = bar->startAtLoginMenuItem;
  EXPECT_FALSE(item->isChecked());
  EXPECT_FALSE(item->isEnabled());
  EXPECT_EQ(item->toolTip(), fake.launchAtLogin.unavailable);
  EXPECT_TRUE(bar->mainMenu()->toolTipsVisible());
  item->trigger();
  // No call reached the fake autostart entry.
  EXPECT_EQ(fake.launchAtLogin.sets, 0);
}

TEST_F(StatusBarTest, UpdateResultsChangeTheIconAndTheItem) {
  tray();
  ASSERT_EQ(fetcher->fetches, 1) << "a silent check at start";
  // A QString result is a failure, and it leaves the plain icon.
  fetcher->answer(QString("offline"));
  EXPECT_EQ(bar->iconName(), "tray-logo");
  const QByteArray newer = R"({"version": "1.10.0", "page": "https://example.org/releases"})";
  const QByteArray same = R"({"version": "1.2", "page": "https://example.org/releases"})";
  struct Step {
    FeedFetcher::Result result;
    bool hasUpdate;
  };
  // 1.10.0 is newer than 1.2.0 because components compare as numbers (10 > 2), while 1.2 equals
  // 1.2.0. A failure or a malformed feed after an update was found clears the flag again.
  const Step sequence[] = {{newer, true}, {same, false},           {newer, true}, {QString("offline"), false},
                           {newer, true}, {QByteArray("{"), false}};
  for (const Step& step : sequence) {
    updater->checkSilently();
    fetcher->answer(step.result);
    EXPECT_EQ(bar->hasUpdate, step.hasUpdate);
    EXPECT_EQ(bar->iconName(), step.hasUpdate ? "tray-logo-notification" : "tray-logo");
    EXPECT_EQ(bar->checkUpdatesItem->text(), step.hasUpdate ? "New update ready" : "Check for updates");
  }
  EXPECT_TRUE(outcomes.empty()) << "silent checks tell nobody";
}

// On a desktop gone dark that Qt's palette does not follow, the tray gets the light glyph and the menu
// dark colours; back to light, both return.
TEST_F(StatusBarTest, TheIconAndTheMenuFollowTheDesktopsLook) {
  tray();
  const auto menuIsDark = [&] {
    // Lightness runs from 0 to 255, so a value below 128 counts as dark.
    return bar->mainMenu()->palette().color(QPalette::Window).lightness() < 128;
  };
  for (const bool dark : {true, false}) {
    fake.appearance.setDark(dark);
    EXPECT_EQ(bar->iconName(), dark ? "tray-logo@dark" : "tray-logo");
    EXPECT_EQ(menuIsDark(), dark);
  }
}

TEST_F(StatusBarTest, TheSilentCheckRunsEveryTwelveHours) {
  tray();
  // Counting the start check as 1, the next fetch falls exactly at 12 h, and 24 h more bring two
  // further fetches, making 4.
  fake.mainQueue.advance(12h - 1s);
  EXPECT_EQ(fetcher->fetches, 1);
  fake.mainQueue.advance(1s);
  EXPECT_EQ(fetcher->fetches, 2);
  fake.mainQueue.advance(24h);
  EXPECT_EQ(fetcher->fetches, 4);
  // The updater still owns the fetcher, so any fetch a leftover timer started would still be
  // counted.
  bar.reset();
  fake.mainQueue.advance(24h);
  EXPECT_EQ(fetcher->fetches, 4) << "the timer goes with the tray item";
}

TEST_F(StatusBarTest, TheUpdateItemTellsEachOutcomeAFailureIncluded) {
  tray();
  // Answering the start-up check first matters: answer() serves the oldest fetch, so otherwise the
  // first interactive answer would go to it.
  fetcher->answer(QString("the silent check at start"));
  using Kind = Updater::Outcome::Kind;
  bar->checkUpdatesItem->trigger();
  // A failure's reason is the QString result, passed on unchanged.
  fetcher->answer(QString("Host not found"));
  bar->checkUpdatesItem->trigger();
  fetcher->answer(QByteArray(R"({"version": "1.2.0", "page": "https://example.org/"})"));
  bar->checkUpdatesItem->trigger();
  fetcher->answer(QByteArray(R"({"version": "2.0", "page": "https://example.org/2"})"));
  ASSERT_EQ(outcomes.size(), 3u);
  EXPECT_EQ(outcomes[0].kind, Kind::Failed);
  EXPECT_EQ(outcomes[0].reason, "Host not found");
  EXPECT_EQ(outcomes[1].kind, Kind::UpToDate);
  EXPECT_EQ(outcomes[2].kind, Kind::Available);
  EXPECT_EQ(outcomes[2].update, (UpdateInfo{"2.0", QUrl("https://example.org/2")}));
  // An interactive check that finds an update sets the flag, as a silent one does.
  EXPECT_TRUE(bar->hasUpdate);

  // A build without a feed says so rather than "up to date".
  Updater none(QStringLiteral("1.0"), nullptr);
  std::vector<Updater::Outcome> told;
  auto watch = none.userCheckFinished.connect([&](const Updater::Outcome& o) { told.push_back(o); });
  // With no fetcher, the outcome arrives before checkInteractively returns.
  none.checkInteractively();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].kind, Kind::Failed);
  EXPECT_EQ(told[0].reason, "This build has no update feed.");
}

TEST_F(StatusBarTest, ARebuildLeavesAnOpenMenuUntilItCloses) {
  tray();
  QPointer<QMenu> open = bar->mainMenu();
  open->show();
  // A found update rebuilds the menu while the old one is on screen.
  updater->checkSilently();
  fetcher->answer(QByteArray(R"({"version": "9", "page": "https://example.org/"})"));
  // Lets the queued work of the rebuild run.
  settle();
  ASSERT_NE(bar->mainMenu(), open.data());
  EXPECT_TRUE(open) << "still open under the pointer";
  open->hide();
  settle();
  // processEvents does not run deferred deletes outside an event loop, so they are sent here
  // before the QPointer is checked.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(open);
}

TEST_F(StatusBarTest, AddABookmarkHidesThePanelWithoutActivatingThenOpensTheEditor) {
  tray();
  Models::shared().switcherModel.visible = true;
  // isCreate starts false, so seeing it turn true shows the editor opened to create a bookmark.
  Models::shared().addBookmarkStateModel.isCreate = false;
  bar->addBookmarkMenuItem->trigger();
  EXPECT_FALSE(Models::shared().switcherModel.visible());
  EXPECT_EQ(fake.application.activationPolicy(), ActivationPolicy::Regular) << "the editor's opener ran";
  EXPECT_TRUE(Models::shared().addBookmarkStateModel.isCreate());
}

TEST_F(StatusBarTest, HowItWorksOpensTheOnboardingAndQuitTakesTheQuitRoad) {
  tray();
  bar->howItWorksMenuItem->trigger();
  EXPECT_EQ(introOpened, 1);
  EXPECT_TRUE(steps.empty()) << "at the step it shows";
  bar->quitMenuItem->trigger();
  EXPECT_TRUE(fake.application.terminated);
}

}  // namespace
}  // namespace hv
