#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "panel/IconCache.h"
#include "platform/fake/FakePlatform.h"

namespace hv {
namespace {

QApplication& qtApplication() {
  static int argc = 1;
  static char name[] = "icon-tests";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = new QApplication(argc, argv);
  return *instance;
}

QRgb centre(const QPixmap& pixmap) {
  const QImage image = pixmap.toImage();
  return image.pixel(image.width() / 2, image.height() / 2);
}

class IconCacheTest : public ::testing::Test {
 protected:
  IconCacheTest() {
    qtApplication();
    EXPECT_TRUE(folder.isValid());
  }

  QString touch(const QString& name, const QDateTime& modified = QDateTime::currentDateTime()) {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\n");
    file.flush();  // else the write at closing sets the time anew
    file.setFileTime(modified, QFileDevice::FileModificationTime);
    return path;
  }
  // What the background finds, delivered on the main queue.
  void settle() {
    platform.background.runAll();
    platform.mainQueue.runPending();
  }
  // With the URL of its desktop entry, as the workspace gives it.
  static RunningApplication application(Pid pid, const QString& entry = {}) {
    RunningApplication app;
    app.app.processIdentifier = pid;
    if (!entry.isEmpty()) app.app.bundleURL = QUrl::fromLocalFile(entry).toString().toStdString();
    return app;
  }

  // A bookmark of the application whose desktop entry is at `entry`.
  static BookmarkPtr applicationBookmark(const QString& entry) {
    return Bookmark::make(BookmarkType::ApplicaionType, "App", std::optional(QUrl::fromLocalFile(entry)));
  }

  fake::FakePlatform platform;
  QTemporaryDir folder;
  IconCache cache;
};

TEST_F(IconCacheTest, AnswersWithTheFallbackAtOnceAndWithTheIconOnceLookedUp) {
  const QString entry = touch("editor.desktop");
  platform.icons.entryColors[entry] = Qt::red;
  QSignalSpy changed(&cache, &IconCache::iconsChanged);

  const QPixmap first = cache.applicationIcon(application(10, entry), 64);
  EXPECT_EQ(centre(first), centre(IconCache::fallbackIcon(64)));
  EXPECT_TRUE(platform.icons.lookUps.empty()) << "looked up on the caller's path";
  EXPECT_EQ(changed.count(), 0);

  settle();
  EXPECT_EQ(changed.count(), 1);
  const QPixmap icon = cache.applicationIcon(application(10, entry), 64);
  EXPECT_EQ(icon.size(), QSize(64, 64));
  EXPECT_EQ(centre(icon), QColor(Qt::red).rgb());
  // Asking again while a look-up runs starts no second one.
  cache.applicationIcon(application(11, entry), 32);
  EXPECT_EQ(platform.icons.lookUps.size(), 1u);
}

TEST_F(IconCacheTest, IconsPreparedBeforeAShowingAreThereAtItsFirstPaint) {
  const QString entry = touch("player.desktop");
  const QString document = touch("song.ogg");
  const QString opener = touch("tagger.desktop");
  platform.icons.entryColors = {{entry, Qt::green}, {opener, Qt::blue}};
  platform.workspace.defaultApplications["ogg"] = QUrl::fromLocalFile(opener);
  const auto running = std::make_shared<RunningApplication>(application(30, entry));
  const BookmarkPtr file =
      Bookmark::make(BookmarkType::FileType, "Song", std::optional(QUrl::fromLocalFile(document)));
  const BookmarkPtr link = Bookmark::make(BookmarkType::LinkType, "Site", "https://a.b");

  cache.setApplications({running});
  cache.setBookmarks({file, link});
  EXPECT_TRUE(platform.icons.lookUps.empty()) << "looked up off the caller's path";
  settle();
  const std::size_t lookUps = platform.icons.lookUps.size();
  EXPECT_EQ(centre(cache.applicationIcon(*running, 64)), QColor(Qt::green).rgb());
  const auto fileIcon = cache.bookmarkIcon(*file, 46);
  ASSERT_TRUE(fileIcon);
  EXPECT_EQ(centre(*fileIcon), QColor(Qt::blue).rgb());
  EXPECT_EQ(platform.icons.lookUps.size(), lookUps) << "nothing looked up again";
}

TEST_F(IconCacheTest, EachKindOfCardLooksUpItsOwnIcon) {
  const QString entry = touch("viewer.desktop");
  const QString document = touch("notes.txt");
  const QString opener = touch("writer.desktop");
  platform.icons.entryColors = {{entry, Qt::green}, {opener, Qt::blue}};
  platform.icons.windowColors[20] = Qt::yellow;
  platform.workspace.defaultApplications["txt"] = QUrl::fromLocalFile(opener);
  const auto url = [](const QString& path) { return std::optional<QUrl>(QUrl::fromLocalFile(path)); };

  const QRgb fallback = centre(IconCache::fallbackIcon(48));
  const auto running = [&](Pid pid) {
    return [&, pid] { return std::optional(cache.applicationIcon(application(pid), 48)); };
  };
  struct Case {
    const char* what;
    std::function<std::optional<QPixmap>()> ask;
    std::optional<QRgb> centre;  // none: no icon at all
  };
  const std::vector<Case> cases{
      {"application without an entry: its window's icon", running(20), QColor(Qt::yellow).rgb()},
      {"application bookmark: its entry's icon",
       [&] {
         return cache.bookmarkIcon(*Bookmark::make(BookmarkType::ApplicaionType, "Viewer", url(entry)), 48);
       },
       QColor(Qt::green).rgb()},
      {"file bookmark: the icon of the application that opens it",
       [&] {
         return cache.bookmarkIcon(*Bookmark::make(BookmarkType::FileType, "Notes", url(document)), 48);
       },
       QColor(Qt::blue).rgb()},
      {"file that nothing opens: the plain page, not the application fallback",
       [&] {
         return cache.bookmarkIcon(*Bookmark::make(BookmarkType::FileType, "Odd", url(entry + ".x")), 48);
       },
       std::nullopt},
      {"application bookmark without an icon: none, each view draws its own stand-in",
       [&] {
         return cache.bookmarkIcon(*Bookmark::make(BookmarkType::ApplicaionType, "Odd", url(document)), 48);
       },
       std::nullopt},
      {"application without any icon", running(21), fallback},
      {"link",
       [&] { return cache.bookmarkIcon(*Bookmark::make(BookmarkType::LinkType, "Site", "https://a.b"), 48); },
       std::nullopt},
  };
  for (const Case& c : cases) {
    c.ask();
    settle();
    const auto icon = c.ask();
    EXPECT_EQ(icon ? std::optional(centre(*icon)) : std::nullopt, c.centre) << c.what;
  }
}

// A wide icon would overflow a square tile drawn at its width, or look squashed stretched into it; one
// drawn to its edges would poke out of the tile's rounded corners.
TEST_F(IconCacheTest, AnIconOfAnyShapeComesSquareWithinTheIconsBody) {
  platform.icons.iconSize = QSize(300, 100);
  platform.icons.windowColors[60] = Qt::red;
  cache.applicationIcon(application(60), 50);
  settle();
  const QImage icon = cache.applicationIcon(application(60), 50).toImage();
  EXPECT_EQ(icon.size(), QSize(50, 50));
  // Drawn 40 x 13.3 in the middle (the body is 80 % of the side), clear around.
  const QRgb red = QColor(Qt::red).rgb();
  for (const QPoint drawn : {QPoint(25, 25), QPoint(6, 25), QPoint(43, 25), QPoint(25, 20), QPoint(25, 30)})
    EXPECT_EQ(icon.pixel(drawn), red) << drawn.x() << "," << drawn.y();
  for (const QPoint clear : {QPoint(3, 25), QPoint(46, 25), QPoint(25, 17), QPoint(25, 33)})
    EXPECT_EQ(qAlpha(icon.pixel(clear)), 0) << clear.x() << "," << clear.y();
}

TEST_F(IconCacheTest, AFileIsLookedUpAgainOnlyOnceItChanged) {
  const QDateTime before = QDateTime::currentDateTime().addSecs(-60);
  const QString entry = touch("player.desktop", before);
  platform.icons.entryColors[entry] = Qt::red;
  const auto ask = [&] { return cache.applicationIcon(application(30, entry), 32); };
  ask();
  settle();

  // Within the interval the file is not even looked at; after it, an unchanged file keeps its icon.
  platform.icons.entryColors[entry] = Qt::blue;
  touch("player.desktop", before.addSecs(10));
  ask();
  EXPECT_EQ(platform.background.pendingCount(), 0u);
  platform.mainQueue.advance(IconCache::kRecheckInterval);
  touch("player.desktop", before);
  ask();
  settle();
  EXPECT_EQ(centre(ask()), QColor(Qt::red).rgb());
  EXPECT_EQ(platform.icons.lookUps.size(), 1u);

  // A new modification time: looked up again, and the views hear of it.
  QSignalSpy changed(&cache, &IconCache::iconsChanged);
  platform.mainQueue.advance(IconCache::kRecheckInterval);
  touch("player.desktop", before.addSecs(10));
  ask();
  settle();
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(centre(ask()), QColor(Qt::blue).rgb());
}

TEST_F(IconCacheTest, AProcessWithoutAnIconYetIsAskedAgainButOneWithAnIconIsKept) {
  const auto ask = [&] { return cache.applicationIcon(application(40), 32); };
  ask();
  settle();
  platform.icons.windowColors[40] = Qt::cyan;  // the window set its icon late
  platform.mainQueue.advance(IconCache::kRecheckInterval);
  ask();
  settle();
  EXPECT_EQ(centre(ask()), QColor(Qt::cyan).rgb());

  platform.mainQueue.advance(IconCache::kRecheckInterval * 10);
  ask();
  EXPECT_EQ(platform.background.pendingCount(), 0u);
  EXPECT_EQ(platform.icons.lookUps.size(), 2u);
}

TEST_F(IconCacheTest, TheIconsOfEndedProcessesAreForgotten) {
  platform.icons.windowColors = {{40, Qt::cyan}, {41, Qt::red}};
  const auto ask = [&](Pid pid) { return centre(cache.applicationIcon(application(pid), 32)); };
  ask(40);
  ask(41);
  settle();
  cache.setApplications({std::make_shared<RunningApplication>(application(41))});
  EXPECT_EQ(ask(41), QColor(Qt::red).rgb()) << "kept";
  EXPECT_EQ(platform.background.pendingCount(), 0u) << "not looked up again";
  EXPECT_EQ(ask(40), centre(IconCache::fallbackIcon(32)));
  EXPECT_EQ(platform.background.pendingCount(), 1u) << "forgotten: looked up afresh";

  cache.setApplications({});  // while the look-up of 40 runs
  settle();
  EXPECT_EQ(ask(40), centre(IconCache::fallbackIcon(32))) << "what it found is not brought back";
  EXPECT_EQ(platform.background.pendingCount(), 1u);
}

// A session runs many programs one after another: each one's icon is looked up while it runs, and none
// is kept once it has quit; a bookmark's icon stays while the bookmark is stored.
TEST_F(IconCacheTest, KeepsOnlyTheIconsThatRunningApplicationsAndStoredBookmarksShow) {
  const QString saved = touch("saved.desktop");
  const QString residentEntry = touch("resident.desktop");
  platform.icons.entryColors = {{saved, Qt::green}, {residentEntry, Qt::red}};
  const auto resident = std::make_shared<RunningApplication>(application(10, residentEntry));
  const BookmarkPtr bookmark = applicationBookmark(saved);
  cache.setBookmarks({bookmark});
  constexpr int kPrograms = 50;
  for (int i = 0; i < kPrograms; ++i) {
    const QString entry = touch(QStringLiteral("program%1.desktop").arg(i));
    platform.icons.entryColors[entry] = Qt::blue;
    const auto program = std::make_shared<RunningApplication>(application(100 + i, entry));
    cache.setApplications({resident, program});
    settle();
    EXPECT_EQ(centre(cache.applicationIcon(*program, 32)), QColor(Qt::blue).rgb()) << i;
    cache.setApplications({resident});
  }
  EXPECT_EQ(cache.size(), 2u) << "the resident application's icon and the bookmark's";
  EXPECT_EQ(platform.icons.lookUps.size(), std::size_t(kPrograms + 2));
  EXPECT_EQ(centre(cache.applicationIcon(*resident, 32)), QColor(Qt::red).rgb());
  ASSERT_TRUE(cache.bookmarkIcon(*bookmark, 32));
  EXPECT_EQ(platform.background.pendingCount(), 0u) << "nothing that shows was looked up again";

  cache.setBookmarks({});
  cache.setApplications({});
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_FALSE(cache.bookmarkIcon(*bookmark, 32)) << "looked up afresh";
  EXPECT_EQ(platform.background.pendingCount(), 1u);
}

// The bookmark editor shows the icon of a bookmark that is not stored yet, and of each path typed on the
// way: the last few stay while the lists change, the older ones go.
TEST_F(IconCacheTest, OfTheIconsNothingListedShowsTheLastFewAskedForStay) {
  std::vector<BookmarkPtr> drafts;
  for (std::size_t i = 0; i <= IconCache::kOthersKept; ++i) {
    const QString entry = touch(QStringLiteral("draft%1.desktop").arg(i));
    platform.icons.entryColors[entry] = Qt::magenta;
    drafts.push_back(applicationBookmark(entry));
    cache.bookmarkIcon(*drafts.back(), 32);
    settle();
  }
  cache.setApplications({});  // the lists change meanwhile
  EXPECT_EQ(cache.size(), IconCache::kOthersKept);
  EXPECT_TRUE(cache.bookmarkIcon(*drafts.back(), 32)) << "the last one";
  EXPECT_EQ(platform.background.pendingCount(), 0u);
  EXPECT_FALSE(cache.bookmarkIcon(*drafts.front(), 32)) << "the first one, dropped";
  EXPECT_EQ(platform.background.pendingCount(), 1u);
}

// The user chose another icon theme: what shows is looked up again at once (its entry file did not
// change), showing the old icon until the new one arrives; what nothing shows is dropped.
TEST_F(IconCacheTest, WhenTheDesktopsIconsChangeWhatShowsIsLookedUpAgainAndTheRestIsDropped) {
  const QString entry = touch("terminal.desktop");
  const QString draft = touch("draft.desktop");
  platform.icons.entryColors = {{entry, Qt::red}, {draft, Qt::green}};
  const auto running = std::make_shared<RunningApplication>(application(10, entry));
  cache.setApplications({running});
  cache.bookmarkIcon(*applicationBookmark(draft), 32);
  settle();
  ASSERT_EQ(cache.size(), 2u);

  platform.icons.entryColors[entry] = Qt::blue;
  QSignalSpy changed(&cache, &IconCache::iconsChanged);
  platform.icons.changed.send();
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(platform.background.pendingCount(), 1u) << "looked up before anything asks";
  EXPECT_EQ(centre(cache.applicationIcon(*running, 32)), QColor(Qt::red).rgb());
  settle();
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(centre(cache.applicationIcon(*running, 32)), QColor(Qt::blue).rgb());
}

TEST_F(IconCacheTest, ALookUpThatEndsAfterItsCacheIsDropped) {
  auto shortLived = std::make_unique<IconCache>();
  shortLived->applicationIcon(application(50), 32);
  shortLived.reset();
  settle();  // nothing to deliver to, nothing crashes
  EXPECT_EQ(platform.icons.lookUps.size(), 1u);
}

}  // namespace
}  // namespace hv
