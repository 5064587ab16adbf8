// The shell of the real program on a private Xvfb with openbox: its tray item, reached through a
// StatusNotifierWatcher of the test's own on the private session bus (the item and its menu are then
// D-Bus objects the test reads and clicks), the onboarding of the first launch, and the start at login
// that only an installed copy turns on.
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QObject>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "model/ApplicationStateModel.h"
#include "platform/PlistUserDefaults.h"
#include "tests/e2e/E2e.h"

namespace hv::e2e {

// The desktop side of the tray protocol: items register here, and a host is said to be present.
class StatusNotifierWatcher : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
  Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
  Q_PROPERTY(int ProtocolVersion READ protocolVersion)
  Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)

 public:
  bool isHostRegistered() const { return true; }
  int protocolVersion() const { return 0; }
  QStringList registeredItems() const { return items; }
  QStringList items;

 public slots:
  void RegisterStatusNotifierItem(const QString& service) { items << service; }
  void RegisterStatusNotifierHost(const QString&) {}

 signals:
  void StatusNotifierItemRegistered(const QString& service);
};

namespace {

using namespace std::chrono_literals;

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The labels of a menu layout (com.canonical.dbusmenu) and their item ids.
void collectLabels(const QDBusArgument& layout, std::map<QString, int>& ids) {
  int id = 0;
  QVariantMap properties;
  layout.beginStructure();
  layout >> id >> properties;
  if (properties.contains("label")) ids[properties.value("label").toString()] = id;
  layout.beginArray();
  while (!layout.atEnd()) {
    QDBusVariant child;
    layout >> child;
    collectLabels(child.variant().value<QDBusArgument>(), ids);
  }
  layout.endArray();
  layout.endStructure();
}

class ShellTest : public XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    if (HasFatalFailure()) return;
    home = x->folder() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(home);
    ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    settingsFile = home + "/config/halverdine/halverdine.plist";
    autostartFile = home + "/config/autostart/halverdine.desktop";
  }

  pid_t start(const std::string& program = HV_PROGRAM) {
    const pid_t pid = x->spawn({program});
    EXPECT_GT(pid, 0);
    return pid;
  }
  // The program's onboarding window, once it has appeared (empty when it has not).
  std::vector<unsigned long> onboarding(std::chrono::milliseconds within) {
    std::vector<unsigned long> found;
    waitUntil([&] { return !(found = x->windowsNamed("Welcome to Halverdine")).empty(); }, within);
    return found;
  }
  // Launching has finished: its last step is to handle SIGTERM.
  static bool launched(pid_t pid) {
    std::istringstream status(readFile("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with("SigCgt:")) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return false;
  }
  std::optional<bool> stored(const char* key) { return PlistUserDefaults(settingsFile).boolValue(key); }
  // Whether the program has this file mapped (a library or module it loaded).
  static bool hasLoaded(pid_t pid, const std::string& file) {
    return readFile("/proc/" + std::to_string(pid) + "/maps").find(file) != std::string::npos;
  }
  // A process's state letter (R, S, T, Z...) and its parent's id, from its /proc folder; state 0 when
  // there is no such process.
  struct ProcessStat {
    char state = 0;
    pid_t parent = 0;
  };
  static ProcessStat statOf(const std::filesystem::path& folder) {
    const std::string stat = readFile(folder.string() + "/stat");
    const std::size_t end = stat.rfind(')');
    ProcessStat result;
    if (end == std::string::npos ||
        !(std::istringstream(stat.substr(end + 2)) >> result.state >> result.parent))
      return {};
    return result;
  }
  static ProcessStat statOf(pid_t pid) { return statOf("/proc/" + std::to_string(pid)); }
  // Whether the process in this /proc folder runs the program at `path`: one that has ended runs none,
  // also while it is a zombie that its parent (perhaps an adoptive one) has not reaped.
  static bool runs(const std::filesystem::path& folder, const std::string& path) {
    std::error_code error;
    return std::filesystem::read_symlink(folder / "exe", error) == path;
  }
  // The child process of `pid` that runs the program at `path`; 0 when none does.
  static pid_t childRunning(pid_t pid, const std::string& path) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
      if (statOf(entry.path()).parent == pid && runs(entry.path(), path))
        return pid_t(std::stol(entry.path().filename().string()));
    }
    return 0;
  }
  void pastFirstStart() {
    PlistUserDefaults(settingsFile).set(ApplicationStateModel::kIsFirstApplicationLaunchKey, false);
  }

  // A tray on the private session bus, for the program started next: its item registers with `watcher`.
  void offerTray() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    ASSERT_TRUE(bus.registerObject("/StatusNotifierWatcher", &watcher,
                                   QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties |
                                       QDBusConnection::ExportAllSignals));
    ASSERT_TRUE(bus.registerService("org.kde.StatusNotifierWatcher"));
    trayOffered = true;
  }
  void TearDown() override {
    if (trayOffered) {
      QDBusConnection::sessionBus().unregisterService("org.kde.StatusNotifierWatcher");
      QDBusConnection::sessionBus().unregisterObject("/StatusNotifierWatcher");
    }
    XTest::TearDown();
  }
  // The menu of the program's tray item, once the item has registered and its menu lists `label`
  // (null when it does not in time); its items' ids by label in `ids`.
  std::unique_ptr<QDBusInterface> trayMenu(pid_t pid, const QString& label) {
    if (!waitUntil([&] { return !watcher.items.isEmpty(); }, 15s)) {
      ADD_FAILURE() << "no tray item\n" << readFile(x->logOf(pid));
      return nullptr;
    }
    QString service = watcher.items.first();
    QString itemPath = QStringLiteral("/StatusNotifierItem");
    if (const auto slash = service.indexOf('/'); slash > 0) {
      itemPath = service.mid(slash);
      service = service.left(slash);
    }
    QDBusInterface item(service, itemPath, "org.kde.StatusNotifierItem", QDBusConnection::sessionBus());
    const auto menuPath = item.property("Menu").value<QDBusObjectPath>();
    if (menuPath.path().isEmpty()) return nullptr;
    auto menu = std::make_unique<QDBusInterface>(service, menuPath.path(), "com.canonical.dbusmenu",
                                                 QDBusConnection::sessionBus());
    const bool listed = waitUntil([&] {
      const QDBusMessage reply = menu->call("GetLayout", 0, -1, QStringList());
      if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2) return false;
      ids.clear();
      collectLabels(reply.arguments().at(1).value<QDBusArgument>(), ids);
      return ids.count(label) > 0;
    });
    return listed ? std::move(menu) : nullptr;
  }
  void click(QDBusInterface& menu, const QString& label) {
    menu.call("Event", ids.at(label), QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u);
  }
  // The onboarding windows shown (mapped) now.
  std::vector<unsigned long> shownOnboarding() {
    std::vector<unsigned long> windows;
    std::istringstream out(
        x->run({"xdotool", "search", "--onlyvisible", "--name", "^Welcome to Halverdine$"}));
    for (unsigned long w = 0; out >> w;) windows.push_back(w);
    return windows;
  }

  std::string home;
  std::string settingsFile;
  std::string autostartFile;
  StatusNotifierWatcher watcher;
  bool trayOffered = false;
  std::map<QString, int> ids;
};

TEST_F(ShellTest, TheTrayItemShowsAndItsMenuTurnsWindowSwitchingOn) {
  offerTray();
  pastFirstStart();
  const pid_t pid = start();

  const auto menu = trayMenu(pid, "Switching app windows");
  ASSERT_TRUE(menu);
  EXPECT_TRUE(ids.count("Add a bookmark") && ids.count("Open at login") && ids.count("Quit"));
  EXPECT_NE(stored(ApplicationStateModel::kEnableWindowSwitchKey), true) << "off until turned on";

  click(*menu, "Switching app windows");
  EXPECT_TRUE(waitUntil([&] { return stored(ApplicationStateModel::kEnableWindowSwitchKey) == true; }))
      << "openbox lists and activates windows and Xvfb captures them: nothing to ask";
  EXPECT_TRUE(onboarding(300ms).empty());
}

// Another client (or a window manager's "destroy") destroys the onboarding's window: the program gets no
// close, only the window's end. Its video's player goes with it, and the tray menu opens a new one.
TEST_F(ShellTest, AnOnboardingDestroyedByAnotherClientTakesItsPlayerAndOpensAgain) {
  offerTray();
  const pid_t pid = start();
  const auto menu = trayMenu(pid, "How it works");
  ASSERT_TRUE(menu);
  const std::string player = HV_BUILD_DIR "/lib/halverdine/video-player";
  std::vector<unsigned long> shown;
  ASSERT_TRUE(waitUntil([&] { return (shown = shownOnboarding()).size() == 1; }, 15s))
      << readFile(x->logOf(pid));
  ASSERT_TRUE(waitUntil([&] { return childRunning(pid, player); }));

  x->run({"xdotool", "windowclose", std::to_string(shown.front())});
  EXPECT_TRUE(waitUntil([&] { return childRunning(pid, player) == 0; }, 10s))
      << "the player went with the window";

  click(*menu, "How it works");
  EXPECT_TRUE(waitUntil([&] { return shownOnboarding().size() == 1; }, 10s)) << readFile(x->logOf(pid));
  pid_t second = 0;
  ASSERT_TRUE(waitUntil([&] { return (second = childRunning(pid, player)) > 0; }))
      << "with a player of its own";
  EXPECT_TRUE(x->running(pid));

  // A program that ends without a word (killed) takes its player along too, even a stopped player: a
  // stopped process keeps every other signal pending, so only SIGKILL ends it.
  ::kill(second, SIGSTOP);
  ASSERT_TRUE(waitUntil([&] { return statOf(second).state == 'T'; }));
  ::kill(pid, SIGKILL);
  const bool playerEnded = waitUntil([&] { return !runs("/proc/" + std::to_string(second), player); }, 10s);
  EXPECT_TRUE(playerEnded) << "the stopped player outlived the killed program";
  if (!playerEnded) ::kill(second, SIGKILL);  // a failed run leaves no stopped player behind
}

TEST_F(ShellTest, OnlyTheFirstLaunchShowsTheOnboardingAndABuildTreeCopyWritesNoAutostartEntry) {
  const pid_t first = start();
  EXPECT_EQ(onboarding(15s).size(), 1u) << readFile(x->logOf(first));
  EXPECT_TRUE(waitUntil([&] { return childRunning(first, HV_BUILD_DIR "/lib/halverdine/video-player"); }))
      << "its video's player";
  EXPECT_FALSE(hasLoaded(first, "libQt6Multimedia")) << "the media libraries load in the player alone";
  EXPECT_TRUE(
      waitUntil([&] { return stored(ApplicationStateModel::kIsFirstApplicationLaunchKey) == false; }));
  EXPECT_FALSE(std::filesystem::exists(autostartFile));
  EXPECT_NE(readFile(x->logOf(first)).find("not starting at login"), std::string::npos) << "and says why";
  x->stop(first);

  const pid_t second = start();
  EXPECT_TRUE(waitUntil([&] { return launched(second); }, 15s));
  EXPECT_TRUE(onboarding(1s).empty());
  EXPECT_TRUE(x->running(second));
  EXPECT_FALSE(hasLoaded(second, "libQt6Multimedia")) << "the media backend waits for the onboarding";
}

TEST_F(ShellTest, AnInstalledCopyStartsItselfAtLoginAndSaysSo) {
  // A space and a '%' in the path: the entry quotes the one and doubles the other.
  const std::string prefix = home + "/prefix with space, 100%";
  ASSERT_EQ(std::system(("cmake --install '" HV_BUILD_DIR "' --prefix '" + prefix + "' > '" + home +
                         "/install.log' 2>&1")
                            .c_str()),
            0)
      << readFile(home + "/install.log");
  for (const char* file :
       {"/bin/halverdine", "/share/applications/halverdine.desktop",
        "/share/icons/hicolor/scalable/apps/halverdine.svg", "/share/halverdine/onboarding-3.mp4",
        "/lib/halverdine/video-player", "/lib/halverdine/network.so", "/lib/halverdine/gio.so"})
    EXPECT_TRUE(std::filesystem::exists(prefix + file)) << file;

  const pid_t pid = start(prefix + "/bin/halverdine");
  ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(autostartFile); }, 15s))
      << readFile(x->logOf(pid));
  EXPECT_NE(readFile(autostartFile).find("Exec=\"" + home + "/prefix with space, 100%%/bin/halverdine\""),
            std::string::npos)
      << readFile(autostartFile);
  EXPECT_TRUE(
      waitUntil([&] { return readFile(x->logOf(pid)).find("\"Open at login\"") != std::string::npos; }));
  ASSERT_EQ(onboarding(15s).size(), 1u);
  EXPECT_TRUE(waitUntil([&] { return childRunning(pid, prefix + "/lib/halverdine/video-player"); }))
      << "the installed player";
}

}  // namespace
}  // namespace hv::e2e

#include "ShellE2eTest.moc"
