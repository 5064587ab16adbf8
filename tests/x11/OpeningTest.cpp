// Opening files, folders and applications through the desktop's own library, on a private desktop:
// applications folder, default applications and language are set for the whole test program before
// anything reads them (the library reads them once).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <cstdlib>

#include "platform/x11/DesktopApplications.h"
#include "platform/x11/DesktopEntries.h"
#include "platform/x11/X11Workspace.h"

namespace hv::x11 {
namespace {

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
    return path;
  }();
  return root;
}
const bool environmentSet = !privateDesktop().isEmpty();

void writeFile(const QString& path, const QByteArray& text, bool executable = false) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
  file.close();
  if (executable) file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

bool waitForFile(const QString& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!QFileInfo::exists(path) && std::chrono::steady_clock::now() < deadline) QThread::msleep(20);
  return QFileInfo::exists(path);
}

// An "opener" application that the desktop uses for scripts and folders: it writes down what it was
// given. And a script that would leave a marker of its own if it were ever run.
class OpeningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(environmentSet);
    work = privateDesktop() + "/work-" + QString::number(++count);
    QDir().mkpath(work + "/folder");
    writeFile(work + "/opener.sh", "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.opened\"\n", true);
    writeFile(privateDesktop() + "/data/applications/opener.desktop",
              "[Desktop Entry]\nType=Application\nName=Opener\nName[de]=Oeffner\nExec=" +
                  (work + "/opener.sh").toUtf8() + " %f\n");
    writeFile(privateDesktop() + "/config/mimeapps.list",
              "[Default Applications]\napplication/x-shellscript=opener.desktop\n"
              "inode/directory=opener.desktop\n");
    writeFile(work + "/script.sh", "#!/bin/sh\ntouch \"$0.ran\"\n", true);
  }

  static inline int count = 0;
  QString work;
  DesktopEntries entries{{privateDesktop() + "/data/applications"}};
  X11Workspace workspace{nullptr, entries, 1};
};

TEST_F(OpeningTest, AnExecutableFileIsOpenedWithItsApplicationNeverRun) {
  const QString opened = work + "/opener.sh.opened";
  workspace.openURL(QUrl::fromLocalFile(work + "/script.sh"));
  ASSERT_TRUE(waitForFile(opened));
  QFile result(opened);
  ASSERT_TRUE(result.open(QIODevice::ReadOnly));
  EXPECT_EQ(result.readAll(), (work + "/script.sh").toUtf8());
  QThread::msleep(200);
  EXPECT_FALSE(QFileInfo::exists(work + "/script.sh.ran"));
}

TEST_F(OpeningTest, FoldersGoToTheirApplicationAndApplicationEntriesLaunch) {
  workspace.openURL(QUrl::fromLocalFile(work + "/folder"));
  EXPECT_TRUE(waitForFile(work + "/opener.sh.opened"));

  // An application entry launches, its Exec split by the library (no shell).
  writeFile(work + "/launched.sh", "#!/bin/sh\ntouch \"$0.started\"\n", true);
  writeFile(work + "/launcher.desktop", "[Desktop Entry]\nType=Application\nName=Launcher\nExec=" +
                                            (work + "/launched.sh").toUtf8() + "\n");
  workspace.openApplication(QUrl::fromLocalFile(work + "/launcher.desktop"));
  EXPECT_TRUE(waitForFile(work + "/launched.sh.started"));
}

TEST_F(OpeningTest, TheDefaultApplicationOfAFileIsNamedInTheUsersLanguage) {
  const auto opener = workspace.defaultApplicationForFile(work + "/script.sh");
  ASSERT_TRUE(opener);
  EXPECT_EQ(*opener, QUrl::fromLocalFile(privateDesktop() + "/data/applications/opener.desktop"));
  EXPECT_EQ(workspace.applicationEntryName(opener->toLocalFile()), "Oeffner");
  EXPECT_EQ(workspace.defaultApplicationForFile(work + "/folder"), opener);
  writeFile(work + "/notes.unknown-type", "\x01\x02\x03");
  EXPECT_FALSE(workspace.defaultApplicationForFile(work + "/notes.unknown-type"));
}

}  // namespace
}  // namespace hv::x11
