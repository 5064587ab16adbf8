// What the panel takes from the desktop, on a private X server and session bus: the icons of running
// applications (found as the platform finds them: the desktop's grouping of windows into applications,
// then the look-up) and the light or dark look, followed live from the settings manager and the portal.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>

#include <csignal>
#include <fstream>

#include "platform/x11/DesktopAppearance.h"
#include "platform/x11/IconTheme.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/XdgIcons.h"
#include "tests/e2e/E2e.h"
#include "tests/e2e/SettingsManager.h"
#include "tests/e2e/TestWindowIcon.h"
#include "tests/platform/ScopedEnvironment.h"

namespace hv::e2e {
namespace {

using namespace std::chrono_literals;

// The settings portal as the desktop runs it: the color-scheme of org.freedesktop.appearance.
class FakePortal : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

 public:
  explicit FakePortal(unsigned scheme) : scheme_(scheme) {}
  void setScheme(unsigned scheme) {
    scheme_ = scheme;
    emit SettingChanged(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                        QDBusVariant(scheme));
  }

 public slots:
  QDBusVariant Read(const QString& group, const QString& key) {
    if (group == u"org.freedesktop.appearance" && key == u"color-scheme")
      return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme_)));
    return QDBusVariant(QString());
  }

 signals:
  void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

 private:
  unsigned scheme_;
};

// The program's desktop on a connection of its own, with the entries of the given folders: it groups the
// windows into applications and lists each one's windows to the icon look-up, as in the program.
struct IconDesktop {
  IconDesktop(const QStringList& entryFolders, const x11::IconTheme& theme)
      : entries(entryFolders), desktop(*connection, entries, 0), icons(&desktop, connection.get(), theme) {}

  // The application of a started program, once the desktop lists its window.
  std::optional<RunningApplicationInfo> applicationOf(pid_t pid) {
    std::optional<RunningApplicationInfo> found;
    waitUntil(
        [&] {
          if (const auto app = desktop.application(pid)) found = app->info;
          return found.has_value();
        },
        20s);
    return found;
  }

  const std::unique_ptr<x11::X11Connection> connection = x11::X11Connection::open();
  x11::DesktopEntries entries;
  x11::X11Desktop desktop;
  const x11::XdgIcons icons;
};

class DesktopTest : public XTest {
 protected:
  static std::string themeNamed(const std::string& name) { return "Net/ThemeName \"" + name + "\""; }

  QTemporaryDir data;
};

// Terminals set no _NET_WM_ICON: the entry of their class names their icon in the theme, and the entry
// whose Exec runs the same program stands for a terminal of another class.
TEST_F(DesktopTest, AProgramWithoutAWindowIconShowsTheIconOfItsEntry) {
  constexpr QRgb kEntryColour = 0xFF30C050;
  const QString icons = data.filePath("icons/hicolor/48x48/apps");
  ASSERT_TRUE(QDir().mkpath(icons) && QDir().mkpath(data.filePath("applications")));
  QImage square(48, 48, QImage::Format_ARGB32);
  square.fill(kEntryColour);
  ASSERT_TRUE(square.save(icons + "/hv-terminal.png"));
  QFile entryFile(data.filePath("applications/hv-terminal.desktop"));
  ASSERT_TRUE(entryFile.open(QIODevice::WriteOnly));
  entryFile.write(
      "[Desktop Entry]\nType=Application\nName=Terminal\nExec=xterm\nIcon=hv-terminal\n"
      "StartupWMClass=HvTerminal\n");
  entryFile.close();
  const x11::IconTheme theme(QStringList{data.filePath("icons")} + x11::IconTheme::standardIconFolders(),
                             {"hicolor"}, {});
  IconDesktop desktop({data.filePath("applications")}, theme);

  for (const auto& [title, arguments] :
       {std::pair("by class", std::vector<std::string>{"-class", "HvTerminal"}),
        std::pair("by program", std::vector<std::string>{})}) {
    std::vector<std::string> command{"xterm", "-T", title};
    command.insert(command.end(), arguments.begin(), arguments.end());
    command.insert(command.end(), {"-e", "sleep", "1000"});
    const pid_t pid = x->spawn(command);
    const auto application = desktop.applicationOf(pid);
    ASSERT_TRUE(application) << title;
    EXPECT_EQ(application->bundleIdentifier, "hv-terminal") << title;
    for (const auto window : x->windowsNamed(title))
      EXPECT_FALSE(desktop.connection->property(window, desktop.connection->atoms().NET_WM_ICON)
                       .words(XCB_ATOM_CARDINAL));
    const auto icon = desktop.icons.applicationIcon(*application, 48);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->pixel(24, 24), kEntryColour);
  }
}

// The old programs of X carry only a pixmap in WM_HINTS: a bitmap, shown black on white, cut out by its
// mask when it has one.
TEST_F(DesktopTest, AProgramWithOnlyAHintsPixmapShowsThatPixmap) {
  const x11::IconTheme theme({}, {}, {});
  IconDesktop desktop({data.path()}, theme);
  struct Case {
    const char* program;
    bool masked;
  };
  for (const Case c : {Case{"xlogo", true}, Case{"xcalc", false}}) {
    const pid_t pid = x->spawn({c.program});
    const auto application = desktop.applicationOf(pid);
    ASSERT_TRUE(application) << c.program;
    const auto icon = desktop.icons.applicationIcon(*application, 48);
    ASSERT_TRUE(icon) << c.program;
    int black = 0, clear = 0, other = 0;
    for (int y = 0; y < icon->height(); ++y) {
      for (int x1 = 0; x1 < icon->width(); ++x1) {
        const QRgb pixel = icon->pixel(x1, y);
        black += pixel == 0xFF000000;
        clear += qAlpha(pixel) == 0;
        other += pixel != 0xFF000000 && pixel != 0xFFFFFFFF && qAlpha(pixel) != 0;
      }
    }
    EXPECT_GT(black, 0) << c.program;
    EXPECT_EQ(other, 0) << c.program;
    EXPECT_EQ(clear > 0, c.masked) << c.program;
  }
}

TEST_F(DesktopTest, AnApplicationShowsItsEntrysThemeIconElseItsWindowsIcon) {
  const pid_t windows = x->spawn({HV_TEST_WINDOWS, "2", "iconic"});
  ASSERT_TRUE(waitUntil([&] { return x->windowsNamed("iconic 1").size() == 1; }));
  QTemporaryDir folder;
  const auto entry = [&](const QString& name, const QString& icon) {
    const QString path = folder.filePath(name + ".desktop");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        ("[Desktop Entry]\nType=Application\nName=" + name + "\nExec=true\nIcon=" + icon + "\n").toUtf8());
    return QUrl::fromLocalFile(path).toString().toStdString();
  };
  const x11::IconTheme theme(x11::IconTheme::standardIconFolders(), {"Adwaita", "hicolor"},
                             x11::IconTheme::standardPixmapFolders());
  IconDesktop desktop({}, theme);
  const x11::XdgIcons& icons = desktop.icons;

  RunningApplicationInfo application;
  application.processIdentifier = windows;
  // Once the window manager lists the windows.
  ASSERT_TRUE(waitUntil([&] { return icons.applicationIcon(application, 48).has_value(); }, 20s));
  for (const auto& bundle : {std::optional<std::string>{}, std::optional(entry("Gone", "no-such-icon"))}) {
    const auto icon = icons.applicationIcon(application, 48);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width(), 64);  // the smallest the window offers that is large enough
    EXPECT_EQ(icon->pixel(10, 10), kTestWindowIconArgb);
    application.bundleURL = bundle;
  }
  application.bundleURL = entry("Terminal", "utilities-terminal");
  const auto themed = icons.applicationIcon(application, 48);
  ASSERT_TRUE(themed);
  EXPECT_EQ(themed->size(), QSize(48, 48));
  EXPECT_NE(themed->pixel(24, 24), kTestWindowIconArgb);
  application.processIdentifier = 1;  // no windows, no entry
  application.bundleURL.reset();
  EXPECT_EQ(icons.applicationIcon(application, 48), std::nullopt);
}

// Two programs of one interpreter, each with a window icon of its own, beside a user's entry whose Exec
// runs a script with that interpreter: neither is that entry's program, and each keeps its own icon. A
// process that runs the script is the entry's, and since only its program file tells so, its window's
// own icon comes before the entry's.
TEST_F(DesktopTest, ProgramsOfOneInterpreterKeepTheirOwnIcons) {
  QTemporaryDir folder;
  ASSERT_TRUE(QDir(folder.path()).mkpath("applications"));
  const QString interpreter = folder.filePath("python3");
  ASSERT_TRUE(QFile::link(HV_TEST_WINDOWS, interpreter));
  QFile entry(folder.filePath("applications/mytool.desktop"));
  ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
  entry.write(("[Desktop Entry]\nType=Application\nName=My tool\nExec=" + interpreter +
               " /opt/mytool.py\nIcon=utilities-terminal\n")
                  .toUtf8());
  entry.close();
  const auto start = [&](const char* icon, const std::string& title) {
    ScopedEnvironment environment;
    environment.set("HV_TEST_WINDOWS_ICON", icon ? std::optional(QString(icon)) : std::nullopt);
    return x->spawn({interpreter.toStdString(), "1", title});
  };
  const pid_t red = start("ffd02020", "red");
  const pid_t blue = start("ff2020d0", "blue");
  const pid_t scripted = start(nullptr, "/opt/mytool.py");
  const x11::IconTheme theme(x11::IconTheme::standardIconFolders(), {"Adwaita", "hicolor"},
                             x11::IconTheme::standardPixmapFolders());
  IconDesktop desktop({folder.filePath("applications")}, theme);

  const auto colourOf = [&](const RunningApplicationInfo& application) {
    const auto icon = desktop.icons.applicationIcon(application, 48);
    return icon ? icon->pixel(10, 10) : 0u;
  };
  const auto redApp = desktop.applicationOf(red), blueApp = desktop.applicationOf(blue);
  ASSERT_TRUE(redApp && blueApp);
  EXPECT_NE(redApp->processIdentifier, blueApp->processIdentifier);
  EXPECT_EQ(redApp->bundleURL, std::nullopt);
  EXPECT_EQ(blueApp->bundleURL, std::nullopt);
  EXPECT_EQ(colourOf(*redApp), 0xffd02020u);
  EXPECT_EQ(colourOf(*blueApp), 0xff2020d0u);

  const auto scriptedApp = desktop.applicationOf(scripted);
  ASSERT_TRUE(scriptedApp);
  EXPECT_EQ(scriptedApp->bundleIdentifier, "mytool");
  EXPECT_EQ(colourOf(*scriptedApp), kTestWindowIconArgb);
}

TEST_F(DesktopTest, TheLookFollowsTheSettingsManagerWhileItStartsChangesAndEnds) {
  x11::XSettings settings(x11::X11Connection::open());
  x11::DesktopAppearance appearance(settings);
  int changes = 0;
  const Subscription counted = appearance.changed.connect([&] { ++changes; });
  EXPECT_FALSE(appearance.isDark());  // no manager, no portal

  SettingsManager manager(*x, themeNamed("Adwaita-dark"));
  ASSERT_TRUE(manager.ready());
  EXPECT_TRUE(waitUntil([&] { return appearance.isDark(); }));
  ASSERT_TRUE(manager.serve(themeNamed("Adwaita")));
  EXPECT_TRUE(waitUntil([&] { return !appearance.isDark(); }));
  ASSERT_TRUE(manager.serve(themeNamed("Arc-Dark")));
  EXPECT_TRUE(waitUntil([&] { return appearance.isDark(); }));
  manager.stop();
  EXPECT_TRUE(waitUntil([&] { return !appearance.isDark(); }));
  EXPECT_EQ(changes, 4);
}

TEST_F(DesktopTest, ThePortalsPreferenceComesBeforeTheThemeName) {
  QDBusConnection portalBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "portal");
  FakePortal portal(2);  // prefers light
  ASSERT_TRUE(portalBus.registerObject("/org/freedesktop/portal/desktop", &portal,
                                       QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
  ASSERT_TRUE(portalBus.registerService("org.freedesktop.portal.Desktop"));
  SettingsManager manager(*x, themeNamed("Adwaita-dark"));
  ASSERT_TRUE(manager.ready());

  x11::XSettings settings(x11::X11Connection::open());
  x11::DesktopAppearance appearance(settings);
  // The manager answers at once; the portal's reply then overrules it.
  EXPECT_TRUE(appearance.isDark());
  EXPECT_TRUE(waitUntil([&] { return !appearance.isDark(); }));
  portal.setScheme(1);  // prefers dark
  EXPECT_TRUE(waitUntil([&] { return appearance.isDark(); }));
  ASSERT_TRUE(manager.serve(themeNamed("Adwaita")));
  portal.setScheme(0);  // no preference: the theme name decides
  EXPECT_TRUE(waitUntil([&] { return !appearance.isDark(); }));

  portalBus.unregisterService("org.freedesktop.portal.Desktop");
  portalBus.unregisterObject("/org/freedesktop/portal/desktop");
  QDBusConnection::disconnectFromBus("portal");
}

}  // namespace
}  // namespace hv::e2e

#include "DesktopE2eTest.moc"
