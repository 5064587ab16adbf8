#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <functional>
#include <vector>

#include "platform/x11/DesktopApplications.h"
#include "platform/x11/DesktopEntry.h"
#include "platform/x11/XdgLaunchAtLogin.h"

namespace hv::x11 {
namespace {

bool writeFile(const QString& path, const QByteArray& text, bool executable = false) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) return false;
  file.close();
  return !executable || file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

bool waitFor(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition() && std::chrono::steady_clock::now() < deadline) QThread::msleep(20);
  return condition();
}

// The Exec line of a desktop entry as written in the file.
QString execInFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
    if (line.startsWith(QLatin1String("Exec="))) return line.mid(5);
  }
  return {};
}

class AutostartTest : public ::testing::Test {
 protected:
  // A copy installed under `prefix`: bin/halverdine beside share/applications/halverdine.desktop.
  QString install(const QString& prefix) {
    const QString root = dir.path() + "/" + prefix;
    const QString program = root + "/bin/halverdine";
    EXPECT_TRUE(writeFile(program, "#!/bin/sh\ntouch \"$0.ran\"\n", true));
    EXPECT_TRUE(writeFile(root + "/share/applications/halverdine.desktop",
                          "[Desktop Entry]\nType=Application\nName=Halverdine\nExec=halverdine\n"));
    return program;
  }

  QTemporaryDir dir;
  QString entry = dir.path() + "/config/autostart/halverdine.desktop";
};

// The entry runs the installed program wherever it lies: the path is quoted where the desktop-entry
// rules ask for it and '%' is doubled, and our own reader reads the path back. The desktop's library
// runs it too, except where the path holds a '%': it checks that the program is installed by the first
// argument of Exec before it turns "%%" back into '%', so it takes such an entry for one whose program
// is missing.
TEST_F(AutostartTest, AnInstalledCopysEntryRunsItWhateverItsPath) {
  struct Case {
    const char* prefix;
    const char* exec;  // as written in the file; {} stands for the temporary folder
  };
  const Case cases[] = {
      {"usr", "{}/usr/bin/halverdine"},
      {"with space", "\"{}/with space/bin/halverdine\""},
      {"100%", "{}/100%%/bin/halverdine"},
      {"say \"hi\"", R"("{}/say \\"hi\\"/bin/halverdine")"},
      {"it's $HOME", R"("{}/it's \\$HOME/bin/halverdine")"},
      {"back\\slash `tick`", R"("{}/back\\\\slash \\`tick\\`/bin/halverdine")"},
      {"50% \"off\" now", R"("{}/50%% \\"off\\" now/bin/halverdine")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    const QString program = install(c.prefix);
    const QString path = dir.path() + "/" + c.prefix + "/autostart.desktop";
    XdgLaunchAtLogin login(program, path);
    ASSERT_TRUE(login.unavailableReason().isEmpty());
    login.setEnabled(true);
    EXPECT_TRUE(login.isEnabled());
    EXPECT_EQ(execInFile(path), QString::fromUtf8(c.exec).replace("{}", dir.path()));
    const auto read = readDesktopEntry(path, "halverdine", {});
    ASSERT_TRUE(read);
    EXPECT_EQ(parseExec(read->exec, {}), QStringList{program});
    if (program.contains('%')) continue;
    QString error;
    EXPECT_TRUE(launchApplicationEntry(path, &error)) << error.toStdString();
    EXPECT_TRUE(waitFor([&] { return QFileInfo::exists(program + ".ran"); })) << "the library runs it";
  }
}

TEST_F(AutostartTest, EnablingWritesAndDisablingRemovesTheEntry) {
  XdgLaunchAtLogin login(install("usr"), entry);
  std::vector<bool> changes;
  auto subscription = login.enabledChanged.connect([&](bool enabled) { changes.push_back(enabled); });
  EXPECT_FALSE(login.isEnabled());
  login.setEnabled(true);
  login.setEnabled(true);
  EXPECT_TRUE(login.isEnabled());
  login.setEnabled(false);
  EXPECT_FALSE(QFile::exists(entry));
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));

  ASSERT_TRUE(writeFile(entry, "[Desktop Entry]\nType=Application\nExec=/usr/bin/halverdine\nHidden=true\n"));
  EXPECT_FALSE(login.isEnabled()) << "a hidden entry starts nothing";
}

// A copy run from its build folder never starts at login: it writes nothing and says why.
TEST_F(AutostartTest, ACopyInItsBuildFolderWritesNoEntry) {
  const QString program = dir.path() + "/build/halverdine";
  ASSERT_TRUE(writeFile(program, "#!/bin/sh\n", true));
  XdgLaunchAtLogin login(program, entry);
  int changes = 0;
  auto subscription = login.enabledChanged.connect([&](bool) { ++changes; });
  EXPECT_FALSE(login.unavailableReason().isEmpty());
  login.setEnabled(true);
  EXPECT_FALSE(QFile::exists(entry));
  EXPECT_FALSE(login.isEnabled());
  EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace hv::x11
