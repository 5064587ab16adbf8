/*
 * Tests how application folders are found from the XDG data variables and when a desktop launcher
 * file counts as trusted. Each case sets the variables through a ScopedEnvironment, and the
 * launcher tests write real files with set permissions and symlinks into a temporary directory.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/ApplicationFolders.h"
#include "tests/platform/ScopedEnvironment.h"

namespace hv {
namespace {

TEST(ApplicationFoldersTest, DataHomeThenEachDataDirIgnoringRelativeOnes) {
  struct Case {
    std::optional<QString> home, dirs;
    QStringList folders;
  };
  const QString userHome = QDir::homePath();
  // Relative entries in the dirs list are dropped and a trailing slash does not double. Unset
  // variables fall back to ~/.local/share and then /usr/local/share and /usr/share, and an empty
  // data home is treated as unset.
  const Case cases[] = {
      {"/d/home", "/a:relative/share:/b/", {"/d/home/applications", "/a/applications", "/b/applications"}},
      {std::nullopt,
       std::nullopt,
       {userHome + "/.local/share/applications", "/usr/local/share/applications", "/usr/share/applications"}},
      {"", "/a", {userHome + "/.local/share/applications", "/a/applications"}},
  };
  for (const Case& c : cases) {
    // Made inside the loop so each case's variables are undone before the next.
    ScopedEnvironment environment;
    environment.set("XDG_DATA_HOME", c.home);
    environment.set("XDG_DATA_DIRS", c.dirs);
    EXPECT_EQ(applicationFolders(), c.folders) << c.dirs.value_or("(unset)").toStdString();
  }
}

// Launchers in and out of the application folders of a private data home and data dir, with and without
// the user's execute bit.
class TrustedLauncherTest : public ::testing::Test {
 protected:
  // Both variables point into the temporary root, so only folders this fixture creates count as
  // application folders.
  TrustedLauncherTest() {
    environment.set("XDG_DATA_HOME", root.path() + "/data");
    environment.set("XDG_DATA_DIRS", root.path() + "/system");
  }
  QString at(const QString& relative) const { return root.filePath(relative); }
  // Writes a minimal application entry, then chmods it so the mode is exactly the one given.
  void write(const QString& relative, mode_t mode) {
    QDir().mkpath(QFileInfo(at(relative)).path());
    QFile file(at(relative));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=X\nExec=x\n");
    file.close();
    ASSERT_EQ(::chmod(QFile::encodeName(at(relative)).constData(), mode), 0);
  }
  // Makes a symlink at relative that points to target, creating its folder first.
  void link(const QString& relative, const QString& target) {
    QDir().mkpath(QFileInfo(at(relative)).path());
    ASSERT_TRUE(QFile::link(at(target), at(relative)));
  }

  QTemporaryDir root;
  ScopedEnvironment environment;
};

TEST_F(TrustedLauncherTest, InAnApplicationFolderOrExecutableAndOwn) {
  write("data/applications/mine.desktop", 0644);
  write("data/applications/games/nested.desktop", 0600);
  write("system/applications/installed.desktop", 0444);
  write("Downloads/free-game.desktop", 0644);
  write("Downloads/made-executable.desktop", 0744);
  write("Downloads/others-may-run.desktop", 0655);
  write("data/beside.desktop", 0644);
  write("data/applications-old/prefix.desktop", 0644);
  QDir().mkpath(at("Downloads/folder.desktop"));
  link("Downloads/to-installed.desktop", "system/applications/installed.desktop");
  link("data/applications/placed.desktop", "Downloads/free-game.desktop");

  struct Case {
    const char* path;
    bool trusted;
  };
  // Inside data/applications or system/applications an entry is trusted whatever its mode,
  // subfolders included. Outside them it needs the owner's execute bit: 0744 passes, while 0655
  // fails because only group and others may run it. A sibling like applications-old, a ".." path
  // that leaves the folder, a directory and a missing file are all refused. For links, the last
  // two cases show that a link is trusted when either its own place or its target is in a folder.
  const Case cases[] = {
      {"data/applications/mine.desktop", true},
      {"data/applications/games/nested.desktop", true},
      {"system/applications/installed.desktop", true},
      {"Downloads/free-game.desktop", false},
      {"Downloads/made-executable.desktop", true},
      {"Downloads/others-may-run.desktop", false},
      {"data/beside.desktop", false},
      {"data/applications-old/prefix.desktop", false},
      {"data/applications/../../Downloads/free-game.desktop", false},
      {"Downloads/folder.desktop", false},
      {"Downloads/missing.desktop", false},
      {"Downloads/to-installed.desktop", true},
      {"data/applications/placed.desktop", true},
  };
  for (const Case& c : cases) EXPECT_EQ(isTrustedLauncher(at(c.path)), c.trusted) << c.path;
}

TEST_F(TrustedLauncherTest, AnExecutableEntryOfAnotherUserIsNotTrusted) {
  // Giving the file to another user needs chown, which only root can do here.
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  write("Downloads/theirs.desktop", 0755);
  ASSERT_EQ(::chown(QFile::encodeName(at("Downloads/theirs.desktop")).constData(), 65534, 65534), 0);
  EXPECT_FALSE(isTrustedLauncher(at("Downloads/theirs.desktop")));
}

}  // namespace
}  // namespace hv
