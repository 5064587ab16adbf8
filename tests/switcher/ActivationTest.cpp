/*
 * Drives the switcher's timed show and hide passes, and what releasing the panel activates or
 * opens, on the fake desktop and workspace. The fixture reads the newest fake panel's operation
 * log past its four build entries to follow the passes, the fades and the hover permission.
 * Activation cases check the calls made to the window server, accessibility and workspace, in
 * order. A subclass builds real files under a temporary folder and points the data-home variables
 * at it. This checks which stored bookmarks open and by which route, and that each refused one is
 * reported with a one-line reason.
 */
#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include "tests/platform/ScopedEnvironment.h"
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
    // Needs at least the four build entries in the log, or begin() + 4 would pass end().
    return {log.begin() + 4, log.end()};
  }
};

TEST_F(ActivationTest, ShowPassesAt40And200MillisecondsHoverFrom150) {
  start();
  std::size_t operationsAtCompletion = 99;
  // The completion runs inside showPanels, before the 40 ms pass, so it sees an empty log.
  SwitcherCore::showPanels([&] { operationsAtCompletion = panelLogSinceBuild().size(); });
  EXPECT_EQ(operationsAtCompletion, 0u) << "the completion runs before any show pass";
  EXPECT_TRUE(model().visible());
  EXPECT_TRUE(SwitcherCore::hotkeys().isEnabled(SwitcherCore::kNextBookmark));

  // 39 ms and then 1 ms: the first pass lands exactly at 40 ms.
  desktop.advance(milliseconds(39));
  EXPECT_TRUE(panelLogSinceBuild().empty());
  desktop.advance(milliseconds(1));
  EXPECT_THAT(panelLogSinceBuild(), ElementsAre("frame", "front", "key", "fade in"));
  EXPECT_EQ(panel().frame(), QRectF(0, 0, 1440, 900));
  EXPECT_EQ(panel().alpha(), 0) << "fading in over 0.14 s";
  // At 40 + 109 = 149 ms hover is still forbidden; at 150 ms it is allowed.
  desktop.advance(milliseconds(109));
  EXPECT_FALSE(model().canHover());
  desktop.advance(milliseconds(1));
  EXPECT_TRUE(model().canHover());
  // 150 + 50 = 200 ms brings the second pass, whose four operations make eight.
  desktop.advance(milliseconds(50));
  EXPECT_EQ(panelLogSinceBuild().size(), 8u) << "second pass at 0.2 s";
  EXPECT_EQ(panel().alpha(), 1);

  // Hiding without activation fades out over 140 ms, and the panel leaves the screen at the end.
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
    // A new panel for each case, so panel() and its log belong to this case alone.
    SwitcherCore::createPanels();
    SwitcherCore::showPanels([] {});
    // 30 ms falls before the first pass at 40 ms, and 100 ms falls between it and the second pass
    // at 200 ms; hiding drops whichever passes are still pending.
    desktop.advance(milliseconds(c.hideAfterMs));
    SwitcherCore::hidePanels(false);
    EXPECT_FALSE(model().visible());
    EXPECT_FALSE(SwitcherCore::hotkeys().isEnabled(SwitcherCore::kNextBookmark));
    // A full second more shows that no cancelled pass runs late.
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
  // The second showing starts at 200 ms, and hover is counted 150 ms from it, not from the first
  // showing.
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

  // Releasing with activation: the window server fronts A with window A1, two records are posted,
  // and A1's accessibility element is raised.
  SwitcherCore::hidePanels(true);
  using Call = fake::FakeWindowServer::Call;
  EXPECT_THAT(fake.windowServer.calls, ElementsAre(Call{"front process", a, first}, Call{"post record", a, 0},
                                                   Call{"post record", a, 0}));
  EXPECT_THAT(fake.accessibility.raised, ElementsAre(AXElement{first}));
  // Pins bytes at fixed offsets of the first posted record; the second record differs at offset 8.
  const Bytes& record = fake.windowServer.postedRecords.at(0);
  ASSERT_EQ(record.size(), 248u);
  EXPECT_EQ(record[4], 0xF8);
  EXPECT_EQ(record[8], 0x01);
  EXPECT_EQ(fake.windowServer.postedRecords.at(1)[8], 0x02);
  EXPECT_EQ(record[32], 0xFF);
  EXPECT_EQ(record[47], 0xFF);
  EXPECT_EQ(record[48], 0x00);
  EXPECT_EQ(record[58], 0x10);
  // The window number is read little-endian from bytes 60 to 63; the top byte is cast first
  // because shifting a promoted int left by 24 could overflow its sign bit.
  const WindowNumber recorded =
      record[60] | record[61] << 8 | record[62] << 16 | static_cast<WindowNumber>(record[63]) << 24;
  EXPECT_EQ(recorded, first);
  EXPECT_EQ(selection(), "") << "reset after activation";
}

TEST_F(ActivationTest, AWindowWithoutItsAccessibilityElementIsNotRaised) {
  allowWindowSwitching();
  const Pid a = app("A");
  const WindowNumber w = desktop.openWindow(a, "A1");
  // Without its element entry, the whole activation is skipped: neither the window server calls
  // nor the raise happen.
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
  // Throws away the requests from start-up and selection, so only those from the release are
  // compared.
  takeRequests();
  SwitcherCore::hidePanels(true);
  // B is activated ignoring others, unhidden, opened through its desktop entry, and then
  // activated.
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
  // Set to leading so that the reset to trailing on hiding can be seen.
  model().switchWindowDirection = HorizontalAlignment::leading;
  SwitcherCore::nextApplication(false);
  takeRequests();
  // Without activation, only the menu-bar owner A is activated again.
  SwitcherCore::hidePanels(false);
  EXPECT_THAT(takeRequests(), ElementsAre(Request{"activate", "A"}));
  EXPECT_EQ(selection(), "");
  EXPECT_EQ(model().switchWindowDirection(), HorizontalAlignment::trailing);
}

TEST_F(ActivationTest, TheCloseTileActivatesNothing) {
  const Pid a = app("A");
  fake.workspace.menuBarOwner = a;
  start();
  // With the close tile active, the release behaves like hiding without activation.
  model().closeWindowsActive = true;
  takeRequests();
  SwitcherCore::hidePanels(true);
  EXPECT_THAT(takeRequests(), ElementsAre(Request{"activate", "A"}));
}

// Stored bookmarks of every kind over real files: an applications folder of a private data home, a
// download folder, and the desktop entries the fake desktop knows as applications.
class StoredBookmarksTest : public ActivationTest {
 protected:
  StoredBookmarksTest() {
    // Both data variables point into the temporary root; the system folder is never created.
    environment.set("XDG_DATA_HOME", root.path() + "/data");
    environment.set("XDG_DATA_DIRS", root.path() + "/system");
    QDir().mkpath(root.filePath("data/applications"));
    QDir().mkpath(root.filePath("Downloads/folder"));
    // editor.desktop lies in the data home, while the two entries in Downloads differ in the
    // execute bit, which decides whether an application bookmark may run.
    entry("data/applications/editor.desktop", false);
    entry("Downloads/made-executable.desktop", true);
    entry("Downloads/free-game.desktop", false);
    // A name with a semicolon and spaces, to show that it reaches the handler as one URL.
    write("Downloads/My File; rm -rf.txt", "notes", false);
    write("Downloads/run.sh", "#!/bin/sh\ntouch ran\n", true);
  }
  QUrl file(const char* relative) const { return QUrl::fromLocalFile(root.filePath(relative)); }
  void write(const char* relative, const QByteArray& content, bool executable) {
    QFile f(root.filePath(relative));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    // Owner read and write, plus owner execute when asked, and no group or other bits.
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    f.setPermissions(executable ? mode | QFileDevice::ExeOwner : mode);
  }
  void entry(const char* relative, bool executable) {
    write(relative, "[Desktop Entry]\nType=Application\nName=E\nExec=e\n", executable);
    // The fake workspace knows each entry as an application named E, so no refusal comes from the
    // fake not knowing the file.
    fake.workspace.applicationEntries[root.filePath(relative)] = "E";
  }

  QTemporaryDir root;
  // Declared after root, so it is destroyed before the folder its variables point into.
  ScopedEnvironment environment;
};

TEST_F(StoredBookmarksTest, RecordsOpenByKindOnTheNextTurnAfterTheReset) {
  struct Case {
    BookmarkPtr bookmark;
    std::vector<Request> opened;
  };
  const auto url = [](const QUrl& u) { return u.toString().toStdString(); };
  const Case cases[] = {
      {Bookmark::make(BookmarkType::ApplicaionType, "Installed", file("data/applications/editor.desktop")),
       {{"open application", url(file("data/applications/editor.desktop"))}}},
      {Bookmark::make(BookmarkType::ApplicaionType, "Own", file("Downloads/made-executable.desktop")),
       {{"open application", url(file("Downloads/made-executable.desktop"))}}},
      // Files and folders go to the desktop's handler, never to a launcher.
      {Bookmark::make(BookmarkType::FileType, "File", file("Downloads/My File; rm -rf.txt")),
       {{"open url", url(file("Downloads/My File; rm -rf.txt"))}}},
      {Bookmark::make(BookmarkType::FileType, "Script", file("Downloads/run.sh")),
       {{"open url", url(file("Downloads/run.sh"))}}},
      {Bookmark::make(BookmarkType::FolderType, "Folder", file("Downloads/folder")),
       {{"open url", url(file("Downloads/folder"))}}},
      {Bookmark::make(BookmarkType::LinkType, "Bare", "example.org"), {{"open url", "http://example.org"}}},
      {Bookmark::make(BookmarkType::LinkType, "Https", "https://example.org/x"),
       {{"open url", "https://example.org/x"}}},
      {Bookmark::make(BookmarkType::LinkType, "Ftp", "ftp://host/a"), {{"open url", "ftp://host/a"}}},
      {Bookmark::make(BookmarkType::LinkType, "Path wins", QUrl("https://example.org/path")),
       {{"open url", "https://example.org/path"}}},
  };
  for (const Case& c : cases) {
    // Chosen by keyboard, so the only-by-click setting cannot skip it.
    model().setActiveBookmark(c.bookmark, SetBookmarkType::Keyboard);
    // Opening is posted: right after the release the selection is already cleared, but nothing is
    // requested until the desktop settles.
    SwitcherCore::hidePanels(true);
    EXPECT_TRUE(takeRequests().empty()) << "not yet opened";
    EXPECT_EQ(model().activeBookmark(), nullptr) << "the selection is reset before the bookmark opens";
    desktop.settle();
    EXPECT_EQ(takeRequests(), c.opened) << c.bookmark->displayName;
  }
}

// What the settings file may hold and the editor would refuse: nothing runs or opens, each says why in
// one line, and the stored list stays as it was.
TEST_F(StoredBookmarksTest, RecordsTheEditorWouldRefuseAreNotOpenedNorChanged) {
  BookmarkPtr linkWithBadPath = Bookmark::make(BookmarkType::LinkType, "Bad path", "example.org");
  // The link text is acceptable, but the path, which wins over it, is not.
  linkWithBadPath->path = QUrl("javascript:alert(1)");
  const std::vector<BookmarkPtr> refused = {
      Bookmark::make(BookmarkType::ApplicaionType, "Download", file("Downloads/free-game.desktop")),
      Bookmark::make(BookmarkType::ApplicaionType, "Script", file("Downloads/run.sh")),
      Bookmark::make(BookmarkType::ApplicaionType, "Remote", QUrl("https://example.org/x.desktop")),
      Bookmark::make(BookmarkType::ApplicaionType, "Gone", file("data/applications/gone.desktop")),
      Bookmark::make(BookmarkType::ApplicaionType, "No path", std::optional<QUrl>{}),
      Bookmark::make(BookmarkType::FileType, "Launcher", file("data/applications/editor.desktop")),
      Bookmark::make(BookmarkType::FileType, "Scheme", QUrl("javascript:alert(1)")),
      Bookmark::make(BookmarkType::FolderType, "Web", QUrl("https://example.org/")),
      Bookmark::make(BookmarkType::LinkType, "Script link", "javascript://%0aalert(1)"),
      Bookmark::make(BookmarkType::LinkType, "File link", "file:///etc/passwd"),
      Bookmark::make(BookmarkType::LinkType, "Data", "data://text/html,x"),
      Bookmark::make(BookmarkType::LinkType, "Port", "example.org:8080/a"),
      Bookmark::make(BookmarkType::LinkType, "Mail", "mailto:me@example.org"),
      Bookmark::make(BookmarkType::LinkType, "Spaces", " https://example.org/x"),
      Bookmark::make(BookmarkType::LinkType, "Long", "https://example.org/" + std::string(2048, 'a')),
      Bookmark::make(BookmarkType::LinkType, "Empty", ""),
      Bookmark::make(BookmarkType::LinkType, "Nothing"),
      linkWithBadPath,
      Bookmark::make(BookmarkType::LinkType, "Two\nlines", "javascript://x"),
  };
  // Assigning the list stores it, so the stored bytes can be compared after the refusals.
  model().bookmarks = refused;
  const auto stored = fake.defaults.dataValue(SwitcherModel::kBookmarksKey);
  ASSERT_TRUE(stored);

  ::testing::internal::CaptureStderr();
  // Called directly, without the panel, so each record is judged on its own.
  for (const BookmarkPtr& bookmark : refused) SwitcherCore::openBookmark(*bookmark);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(takeRequests().empty());
  // One newline per refused record, so each reason fits on one line.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), static_cast<long>(refused.size())) << said;
  for (const BookmarkPtr& bookmark : refused) {
    // The name with a newline is printed with ? in its place; this keeps its reason on one line.
    const std::string name = bookmark->displayName == "Two\nlines" ? "Two?lines" : bookmark->displayName;
    EXPECT_NE(said.find('"' + name + '"'), std::string::npos) << name;
  }
  // Refusal neither rewrites the stored bytes nor edits the list.
  EXPECT_EQ(fake.defaults.dataValue(SwitcherModel::kBookmarksKey), stored);
  EXPECT_EQ(model().bookmarks(), refused);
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
  // There is no reset between cases: each opens at most one link, and takeRequests empties the
  // log.
  for (const Case& c : cases) {
    settings().bookmarkOnlyClick = c.onlyByClick;
    model().setActiveBookmark(Bookmark::make(BookmarkType::LinkType, "L", "example.org"), c.how);
    SwitcherCore::hidePanels(true);
    desktop.settle();
    // With the setting on, only Tap and Keyboard open; Hover and None are skipped.
    EXPECT_EQ(takeRequests().size(), c.opens ? 1u : 0u)
        << "only by click " << c.onlyByClick << ", chosen by " << static_cast<int>(c.how);
  }
}

TEST_F(ActivationTest, QuitAsksOtherApplicationsButNeverOurOwnProgramNorTheDesktop) {
  app("Other");
  app("Desktop");
  // One application draws the desktop, one shares the program's process id under another bundle
  // id, and one shares its bundle id; each is excluded by a different rule.
  fake.workspace.applications.back().drawsDesktop = true;
  desktop.addApplication({.name = "Self by process", .bundleId = "org.example.renamed"});
  fake.workspace.applications.back().processIdentifier = fake.application.processIdentifier();
  desktop.addApplication({.name = "Self by id", .bundleId = fake.application.bundleIdentifier()});
  start();
  takeRequests();
  // Asks every listed application to quit, including the program's own entries and the desktop.
  for (const auto& entry : model().applications()) SwitcherCore::quitApplication(*entry);
  EXPECT_THAT(takeRequests(), ElementsAre(Request{"terminate", "Other"}));
  // The fake workspace reports no termination, so all four entries remain.
  EXPECT_EQ(model().applications().size(), 4u) << "the list changes only when the end is reported";
}

}  // namespace
}  // namespace hv
