// The X11 backend's calls that any thread may make, made from other threads while the main thread
// follows the desktop's changes (its windows, its icon theme) and a thread of their own the desktop
// entries; and the platform going while such a call runs. Built and run under ThreadSanitizer too
// (scripts/test).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QTemporaryDir>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/x11/DesktopEntries.h"
#include "platform/x11/X11Platform.h"
#include "tests/e2e/E2e.h"
#include "tests/x11/X11Fixture.h"

namespace hv::x11 {
namespace {

using e2e::waitUntil;

class X11Threads : public e2e::XTest {
 protected:
  NoPanels panels;
};

TEST_F(X11Threads, ReadsAndCapturesFromOtherThreadsWhileTheDesktopChanges) {
  const WindowNumber alpha = x->startXterm("alpha");
  const WindowNumber beta = x->startXterm("beta");
  ASSERT_TRUE(alpha && beta);
  X11Platform platform(panels);
  Platform& p = platform.platform();
  ASSERT_TRUE(waitUntil([&] { return p.windowServer.windowList(false)->size() == 2; }));
  const Pid owner = *p.windowServer.windowList(false)->front().ownerPid;

  std::atomic<bool> stop{false};
  std::atomic<int> titled{0}, captured{0};
  std::thread reader([&] {
    while (!stop) {
      if (p.windowServer.windowTitle(alpha)) ++titled;
      p.windowServer.windowOwnerName(beta);
      p.accessibility.windowsOfApplication(owner);
      p.accessibility.isProcessTrusted(false);
      for (const auto& image : p.windowServer.captureWindows({alpha, beta}, 50)) captured += image ? 1 : 0;
    }
  });
  for (int i = 0; i < 5; ++i) {
    x->run({"xdotool", "set_window", "--name", "alpha " + std::to_string(i), std::to_string(alpha)});
    waitUntil([&] { return p.windowServer.windowTitle(alpha) == "alpha " + std::to_string(i); });
    p.windowServer.windowList(false);
  }
  stop = true;
  reader.join();
  EXPECT_GT(titled.load(), 0);
  EXPECT_GT(captured.load(), 0);
  EXPECT_EQ(p.windowServer.windowTitle(alpha), "alpha 4");
}

TEST_F(X11Threads, ThePlatformEndsOnlyAfterItsBackgroundWork) {
  const WindowNumber alpha = x->startXterm("alpha");
  ASSERT_TRUE(alpha);
  std::atomic<int> begun{0}, ended{0};
  {
    X11Platform platform(panels);
    Platform& p = platform.platform();
    ASSERT_TRUE(waitUntil([&] { return p.windowServer.windowTitle(alpha).has_value(); }));
    for (int i = 0; i < 4; ++i) {
      p.background.async([&p, &begun, &ended, alpha] {
        ++begun;
        for (int k = 0; k < 20; ++k) p.windowServer.captureWindows({alpha}, 100);
        ++ended;
      });
    }
    ASSERT_TRUE(waitUntil([&] { return begun > 0; }));
  }
  // Each job that began ran to its end before the platform went; a job begun later would use what is
  // gone, which the sanitizer runs of this test report.
  EXPECT_EQ(ended.load(), begun.load());
}

// The user chooses one icon theme after another while look-ups run on other threads: each look-up finds
// the icon in one of the chains, whole.
TEST(IconThemeThreads, LooksUpWhileTheChainChanges) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  QStringList files;
  for (const QString theme : {"First", "Second"}) {
    const QString folder = root.filePath("icons/" + theme + "/32x32/apps");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile index(root.filePath("icons/" + theme + "/index.theme"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nDirectories=32x32/apps\n[32x32/apps]\nSize=32\n");
    QImage square(32, 32, QImage::Format_ARGB32);
    square.fill(Qt::red);
    ASSERT_TRUE(square.save(folder + "/term.png"));
    files.push_back(folder + "/term.png");
  }
  IconTheme theme({root.filePath("icons")}, {"First"}, {});
  std::atomic<int> found = 0;
  std::vector<std::thread> readers;
  for (int i = 0; i < 4; ++i) {
    readers.emplace_back([&] {
      for (int k = 0; k < 200; ++k) {
        const auto file = theme.lookUp("term", 32);
        const auto image = theme.load("term", 32);
        found += file && files.contains(*file) && image && image->pixel(16, 16) == QColor(Qt::red).rgb();
      }
    });
  }
  for (int k = 0; k < 200; ++k) theme.setThemes({k % 2 ? "First" : "Second"});
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(found.load(), 4 * 200);
}

// Look-ups from other threads while an entry is saved again and again, each change read on the entries'
// own thread; then the entries end while a reading may still run. Every look-up finds the entry, in one
// of its versions (each saved whole: a new file put in the old one's place).
TEST(DesktopEntriesThreads, LooksUpWhileAnEntryChanges) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const auto save = [&](int version) {
    QSaveFile file(folder.filePath("hv-tool.desktop"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nExec=true\nStartupWMClass=HvTool\nName=Tool " +
               QByteArray::number(version) + "\n");
    ASSERT_TRUE(file.commit());
  };
  save(0);
  std::atomic<bool> stop = false;
  std::atomic<int> looked = 0, found = 0;
  {
    DesktopEntries entries({folder.path()});
    std::vector<std::thread> readers;
    for (int i = 0; i < 2; ++i) {
      readers.emplace_back([&] {
        while (!stop) {
          const auto entry = entries.match({"hv-tool", "HvTool", ""});
          ++looked;
          found += entry && entry->id == "hv-tool" && entry->name.startsWith("Tool ");
        }
      });
    }
    for (int version = 1; version <= 5; ++version) {
      save(version);
      EXPECT_TRUE(waitUntil([&] {
        const auto entry = entries.byId("hv-tool");
        return entry && entry->name == "Tool " + QString::number(version);
      }));
    }
    stop = true;
    for (std::thread& reader : readers) reader.join();
    save(6);
  }
  EXPECT_GT(looked.load(), 0);
  EXPECT_EQ(found.load(), looked.load());
}

}  // namespace
}  // namespace hv::x11
