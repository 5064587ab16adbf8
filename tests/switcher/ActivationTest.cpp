#include <gmock/gmock.h>

#include "tests/switcher/SwitcherFixture.h"

namespace hv {
namespace {

using ::testing::ElementsAre;
using Request = fake::FakeWorkspace::Request;
using std::chrono::milliseconds;

class ActivationTest : public SwitcherFixture {
 protected:
  fake::FakePanelWindow& panel() { return *fake.panels.created.back(); }
  // The operations on the panel since it was built (build: frame, key, front, out).
  std::vector<std::string> panelLogSinceBuild() {
    const auto& log = panel().log();
    return {log.begin() + 4, log.end()};
  }
};

TEST_F(ActivationTest, ShowPassesAt40And200MillisecondsHoverFrom150) {
  start();
  std::size_t operationsAtCompletion = 99;
  SwitcherCore::showPanels([&] { operationsAtCompletion = panelLogSinceBuild().size(); });
  EXPECT_EQ(operationsAtCompletion, 0u) << "the completion runs before any show pass";
  EXPECT_TRUE(model().visible());
  EXPECT_TRUE(SwitcherCore::hotkeys().isEnabled(SwitcherCore::kNextBookmark));

  desktop.advance(milliseconds(39));
  EXPECT_TRUE(panelLogSinceBuild().empty());
  desktop.advance(milliseconds(1));
  EXPECT_THAT(panelLogSinceBuild(), ElementsAre("frame", "front", "key", "fade in"));
  EXPECT_EQ(panel().frame(), QRectF(0, 0, 1440, 900));
  EXPECT_EQ(panel().alpha(), 0) << "fading in over 0.14 s";
  desktop.advance(milliseconds(109));
  EXPECT_FALSE(model().canHover());
  desktop.advance(milliseconds(1));
  EXPECT_TRUE(model().canHover());
  desktop.advance(milliseconds(50));
  EXPECT_EQ(panelLogSinceBuild().size(), 8u) << "second pass at 0.2 s";
  EXPECT_EQ(panel().alpha(), 1);

  SwitcherCore::hidePanels(false);
  desktop.advance(milliseconds(139));
  EXPECT_TRUE(panel().onScreen()) << "fading out over 0.14 s";
  desktop.advance(milliseconds(1));
  EXPECT_FALSE(panel().onScreen());
  EXPECT_EQ(panel().alpha(), 0);
}

TEST_F(ActivationTest, HidingCancelsThePassesNotYetRun) {
  struct Case {
    int hideAfterMs;
    std::vector<std::string> operations;
  };
  const Case cases[] = {
      {30, {"fade out", "out"}},
      {100, {"frame", "front", "key", "fade in", "fade out", "out"}},
  };
  for (const Case& c : cases) {
    SwitcherCore::createPanels();
    SwitcherCore::showPanels([] {});
    desktop.advance(milliseconds(c.hideAfterMs));
    SwitcherCore::hidePanels(false);
    EXPECT_FALSE(model().visible());
    EXPECT_FALSE(SwitcherCore::hotkeys().isEnabled(SwitcherCore::kNextBookmark));
    desktop.advance(milliseconds(1000));
    EXPECT_EQ(panelLogSinceBuild(), c.operations) << "hidden after " << c.hideAfterMs << " ms";
    EXPECT_FALSE(panel().onScreen());
    EXPECT_FALSE(model().canHover()) << "hover permission does not outlive the showing";
  }
}

TEST_F(ActivationTest, NextShowingAllowsHoverOnlyFrom150Milliseconds) {
  SwitcherCore::showPanels([] {});
  desktop.advance(milliseconds(100));
  SwitcherCore::hidePanels(false);
  desktop.advance(milliseconds(100));
  SwitcherCore::showPanels([] {});
  EXPECT_FALSE(model().canHover());
  desktop.advance(milliseconds(149));
  EXPECT_FALSE(model().canHover());
  desktop.advance(milliseconds(1));
  EXPECT_TRUE(model().canHover());
}

TEST_F(ActivationTest, ReleasingActivatesTheSelectedWindowThroughTheWindowServer) {
  allowWindowSwitching();
  const Pid a = app("A");
  const WindowNumber first = desktop.openWindow(a, "A1");
  desktop.openWindow(a, "A2");
  fake.workspace.menuBarOwner = a;
  start();
  SwitcherCore::showPanels([] {});
  model().setActiveWindow(window("A1"));

  SwitcherCore::hidePanels(true);
  using Call = fake::FakeWindowServer::Call;
  EXPECT_THAT(fake.windowServer.calls, ElementsAre(Call{"front process", a, first}, Call{"post record", a, 0},
                                                   Call{"post record", a, 0}));
  EXPECT_THAT(fake.accessibility.raised, ElementsAre(AXElement{first}));
  const Bytes& record = fake.windowServer.postedRecords.at(0);
  ASSERT_EQ(record.size(), 248u);
  EXPECT_EQ(record[4], 0xF8);
  EXPECT_EQ(record[8], 0x01);
  EXPECT_EQ(fake.windowServer.postedRecords.at(1)[8], 0x02);
  EXPECT_EQ(record[32], 0xFF);
  EXPECT_EQ(record[47], 0xFF);
  EXPECT_EQ(record[48], 0x00);
  EXPECT_EQ(record[58], 0x10);
  const WindowNumber recorded =
      record[60] | record[61] << 8 | record[62] << 16 | static_cast<WindowNumber>(record[63]) << 24;
  EXPECT_EQ(recorded, first);
  EXPECT_EQ(selection(), "") << "reset after activation";
}

TEST_F(ActivationTest, AWindowWithoutItsAccessibilityElementIsNotRaised) {
  allowWindowSwitching();
  const Pid a = app("A");
  const WindowNumber w = desktop.openWindow(a, "A1");
  fake.accessibility.elementWindowNumbers.erase(w);
  start();
  model().setActiveWindow(model().windows().front());
  SwitcherCore::hidePanels(true);
  EXPECT_TRUE(fake.windowServer.calls.empty());
  EXPECT_TRUE(fake.accessibility.raised.empty());
}

TEST_F(ActivationTest, ReleasingActivatesTheSelectedApplicationThenTheMenuBarOwner) {
  const Pid a = app("A");
  desktop.addApplication({.name = "B", .url = QUrl::fromLocalFile("/usr/share/applications/b.desktop")});
  fake.workspace.menuBarOwner = a;
  start();
  SwitcherCore::nextApplication(false);
  ASSERT_EQ(selection(), "app:B");
  takeRequests();
  SwitcherCore::hidePanels(true);
  EXPECT_THAT(takeRequests(),
              ElementsAre(Request{"activate ignoring", "B"}, Request{"unhide", "B"},
                          Request{"open application", "file:///usr/share/applications/b.desktop"},
                          Request{"activate", "B"}));
}

TEST_F(ActivationTest, HidingWithoutActivationStillReactivatesTheMenuBarOwnerAndResets) {
  const Pid a = app("A");
  app("B");
  fake.workspace.menuBarOwner = a;
  start();
  model().switchWindowDirection = HorizontalAlignment::leading;
  SwitcherCore::nextApplication(false);
  takeRequests();
  SwitcherCore::hidePanels(false);
  EXPECT_THAT(takeRequests(), ElementsAre(Request{"activate", "A"}));
  EXPECT_EQ(selection(), "");
  EXPECT_EQ(model().switchWindowDirection(), HorizontalAlignment::trailing);
}

TEST_F(ActivationTest, TheCloseTileActivatesNothing) {
  const Pid a = app("A");
  fake.workspace.menuBarOwner = a;
  start();
  model().closeWindowsActive = true;
  takeRequests();
  SwitcherCore::hidePanels(true);
  EXPECT_THAT(takeRequests(), ElementsAre(Request{"activate", "A"}));
}

TEST_F(ActivationTest, BookmarksOpenByKindOnTheNextTurnAfterTheReset) {
  struct Case {
    BookmarkPtr bookmark;
    std::vector<Request> opened;
  };
  const QUrl file = QUrl::fromLocalFile("/home/u/My File; rm -rf.txt");
  const Case cases[] = {
      {Bookmark::make(BookmarkType::ApplicaionType, "App",
                      QUrl::fromLocalFile("/usr/share/applications/x.desktop")),
       {{"open application", "file:///usr/share/applications/x.desktop"}}},
      // Files and folders go to the desktop's handler, never to a launcher.
      {Bookmark::make(BookmarkType::FileType, "File", file), {{"open url", file.toString().toStdString()}}},
      {Bookmark::make(BookmarkType::FolderType, "Folder", QUrl::fromLocalFile("/home/u")),
       {{"open url", "file:///home/u"}}},
      {Bookmark::make(BookmarkType::FileType, "No path", std::optional<QUrl>{}), {}},
      {Bookmark::make(BookmarkType::LinkType, "Bare", "example.org"), {{"open url", "http://example.org"}}},
      {Bookmark::make(BookmarkType::LinkType, "Port", "example.org:8080/a"),
       {{"open url", "http://example.org:8080/a"}}},
      {Bookmark::make(BookmarkType::LinkType, "Https", " https://example.org/x "),
       {{"open url", "https://example.org/x"}}},
      {Bookmark::make(BookmarkType::LinkType, "Mail", "mailto:me@example.org"),
       {{"open url", "mailto:me@example.org"}}},
      {Bookmark::make(BookmarkType::LinkType, "Empty", "  "), {}},
      {Bookmark::make(BookmarkType::LinkType, "Nothing"), {}},
      {Bookmark::make(BookmarkType::LinkType, "Path wins", QUrl("https://example.org/path")),
       {{"open url", "https://example.org/path"}}},
  };
  for (const Case& c : cases) {
    model().setActiveBookmark(c.bookmark, SetBookmarkType::Keyboard);
    SwitcherCore::hidePanels(true);
    EXPECT_TRUE(takeRequests().empty()) << "not yet opened";
    EXPECT_EQ(model().activeBookmark(), nullptr) << "the selection is reset before the bookmark opens";
    desktop.settle();
    EXPECT_EQ(takeRequests(), c.opened) << c.bookmark->displayName;
  }
}

TEST_F(ActivationTest, OpenBookmarksOnlyByClickSkipsOnesReachedByHovering) {
  struct Case {
    bool onlyByClick;
    SetBookmarkType how;
    bool opens;
  };
  const Case cases[] = {
      {false, SetBookmarkType::Hover, true}, {false, SetBookmarkType::None, true},
      {true, SetBookmarkType::Hover, false}, {true, SetBookmarkType::None, false},
      {true, SetBookmarkType::Tap, true},    {true, SetBookmarkType::Keyboard, true},
  };
  for (const Case& c : cases) {
    settings().bookmarkOnlyClick = c.onlyByClick;
    model().setActiveBookmark(Bookmark::make(BookmarkType::LinkType, "L", "example.org"), c.how);
    SwitcherCore::hidePanels(true);
    desktop.settle();
    EXPECT_EQ(takeRequests().size(), c.opens ? 1u : 0u)
        << "only by click " << c.onlyByClick << ", chosen by " << static_cast<int>(c.how);
  }
}

TEST_F(ActivationTest, QuitAsksOtherApplicationsButNeverOurOwnProgramNorTheDesktop) {
  app("Other");
  app("Desktop");
  fake.workspace.applications.back().drawsDesktop = true;
  desktop.addApplication({.name = "Self by process", .bundleId = "org.example.renamed"});
  fake.workspace.applications.back().processIdentifier = fake.application.processIdentifier();
  desktop.addApplication({.name = "Self by id", .bundleId = fake.application.bundleIdentifier()});
  start();
  takeRequests();
  for (const auto& entry : model().applications()) SwitcherCore::quitApplication(*entry);
  EXPECT_THAT(takeRequests(), ElementsAre(Request{"terminate", "Other"}));
  EXPECT_EQ(model().applications().size(), 4u) << "the list changes only when the end is reported";
}

}  // namespace
}  // namespace hv
