// Opening files, folders and applications through the desktop's own library, on a private desktop:
// applications folder, default applications and language are set for the whole test program, and the
// files the library reads from them are written once, before anything reads them. The library keeps
// what it read for the life of the process and notices later changes only when its file monitor, on a
// thread of its own, gets round to them: a test that rewrote them would race that monitor.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <sys/prctl.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <functional>

#include "platform/x11/DesktopApplications.h"
#include "platform/x11/DesktopEntries.h"
#include "platform/x11/X11Workspace.h"

namespace hv::x11 {
namespace {

bool writeFile(const QString& path, const QByteArray& text, bool executable = false) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) return false;
  file.close();
  return !executable || file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

// The "opener" application that the desktop uses for scripts and folders writes down what it was given,
// beside it: "<path>.opened".
const QString& privateDesktop() {
  static const QString root = [] {
    static QTemporaryDir dir;  // as long as the test program
    const QString path = dir.path();
    for (const char* folder : {"/data/applications", "/config", "/system"}) QDir().mkpath(path + folder);
    qputenv("XDG_DATA_HOME", (path + "/data").toUtf8());
    // The system's data stays visible for its database of file types.
    qputenv("XDG_DATA_DIRS", (path + "/system:/usr/local/share:/usr/share").toUtf8());
    qputenv("XDG_CONFIG_HOME", (path + "/config").toUtf8());
    qputenv("XDG_CONFIG_DIRS", (path + "/system").toUtf8());
    qputenv("XDG_CURRENT_DESKTOP", "TestDesktop");
    qputenv("LANGUAGE", "de");
    qputenv("GIO_USE_VFS", "local");
    const bool written =
        writeFile(path + "/opener.sh", "#!/bin/sh\nprintf '%s' \"$1\" > \"$1.opened\"\n", true) &&
        writeFile(path + "/data/applications/opener.desktop",
                  "[Desktop Entry]\nType=Application\nName=Opener\nName[de]=Oeffner\nExec=" +
                      (path + "/opener.sh").toUtf8() + " %f\n") &&
        writeFile(path + "/config/mimeapps.list",
                  "[Default Applications]\napplication/x-shellscript=opener.desktop\n"
                  "inode/directory=opener.desktop\n");
    return written ? path : QString();
  }();
  return root;
}
const bool desktopReady = !privateDesktop().isEmpty();

bool waitFor(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition() && std::chrono::steady_clock::now() < deadline) QThread::msleep(20);
  return condition();
}

// The program adopts the processes that their starters leave behind (the desktop's library starts
// applications detached), so that "no child left" covers everything a call started, however it did.
const bool adoptsOrphans = prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;

bool everyStartedProcessEnded() {
  return adoptsOrphans && waitFor([] {
           pid_t pid;
           while ((pid = waitpid(-1, nullptr, WNOHANG)) > 0) {
           }
           return pid < 0 && errno == ECHILD;
         });
}

// A script that would leave a marker of its own if it were ever run.
class OpeningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(desktopReady);
    work = privateDesktop() + "/work-" + QString::number(++count);
    QDir().mkpath(work + "/folder");
    ASSERT_TRUE(writeFile(work + "/script.sh", "#!/bin/sh\ntouch \"$0.ran\"\n", true));
  }

  static inline int count = 0;
  QString work;
  DesktopEntries entries{{privateDesktop() + "/data/applications"}};
  X11Workspace workspace{nullptr, entries, 1};
};

TEST_F(OpeningTest, AnExecutableFileIsOpenedWithItsApplicationNeverRun) {
  const QString script = work + "/script.sh";
  workspace.openURL(QUrl::fromLocalFile(script));
  ASSERT_TRUE(everyStartedProcessEnded());
  QFile result(script + ".opened");
  ASSERT_TRUE(result.open(QIODevice::ReadOnly));
  EXPECT_EQ(result.readAll(), script.toUtf8());
  EXPECT_FALSE(QFileInfo::exists(script + ".ran"));
}

TEST_F(OpeningTest, FoldersGoToTheirApplicationAndApplicationEntriesLaunch) {
  workspace.openURL(QUrl::fromLocalFile(work + "/folder"));
  EXPECT_TRUE(waitFor([&] { return QFileInfo::exists(work + "/folder.opened"); }));

  // An application entry launches, its Exec split by the library (no shell).
  ASSERT_TRUE(writeFile(work + "/launched.sh", "#!/bin/sh\ntouch \"$0.started\"\n", true));
  ASSERT_TRUE(writeFile(
      work + "/launcher.desktop",
      "[Desktop Entry]\nType=Application\nName=Launcher\nExec=" + (work + "/launched.sh").toUtf8() + "\n"));
  workspace.openApplication(QUrl::fromLocalFile(work + "/launcher.desktop"));
  EXPECT_TRUE(waitFor([&] { return QFileInfo::exists(work + "/launched.sh.started"); }));
}

TEST_F(OpeningTest, TheDefaultApplicationOfAFileIsNamedInTheUsersLanguage) {
  const auto opener = workspace.defaultApplicationForFile(work + "/script.sh");
  ASSERT_TRUE(opener);
  EXPECT_EQ(*opener, QUrl::fromLocalFile(privateDesktop() + "/data/applications/opener.desktop"));
  EXPECT_EQ(workspace.applicationEntryName(opener->toLocalFile()), "Oeffner");
  EXPECT_EQ(workspace.defaultApplicationForFile(work + "/folder"), opener);
  ASSERT_TRUE(writeFile(work + "/notes.unknown-type", "\x01\x02\x03"));
  EXPECT_FALSE(workspace.defaultApplicationForFile(work + "/notes.unknown-type"));
}

}  // namespace
}  // namespace hv::x11
