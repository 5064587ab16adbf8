// The X11 backend when the display is missing or goes away (Qt on its offscreen platform, so that Qt's
// own connection does not end the process first).
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>

#include "platform/x11/X11Platform.h"
#include "tests/e2e/E2e.h"
#include "tests/x11/X11Fixture.h"

namespace hv::x11 {
namespace {

using X11ConnectionTest = e2e::XTest;

TEST_F(X11ConnectionTest, LosingTheServerIsReportedOnce) {
  NoPanels panels;
  X11Platform platform(panels);
  ASSERT_TRUE(platform.hasDisplay());
  int lost = 0;
  auto subscription = platform.connectionLost.connect([&] { ++lost; });
  x->stopServer();
  EXPECT_TRUE(e2e::waitUntil([&] { return lost == 1; }));
  // Calls after the loss give empty answers, never a crash.
  EXPECT_TRUE(platform.platform().workspace.runningApplications().empty());
  EXPECT_EQ(platform.platform().windowServer.windowTitle(1), std::nullopt);
  EXPECT_FALSE(e2e::waitUntil([&] { return lost > 1; }, std::chrono::milliseconds(100)));
}

TEST_F(X11ConnectionTest, WithoutADisplayEverythingIsEmptyAndNothingIsAllowed) {
  const QByteArray display = qgetenv("DISPLAY");
  qunsetenv("DISPLAY");
  qputenv("WAYLAND_DISPLAY", "wayland-test");
  NoPanels panels;
  ::testing::internal::CaptureStderr();
  {
    X11Platform platform(panels);
    Platform& p = platform.platform();
    EXPECT_FALSE(platform.hasDisplay());
    EXPECT_FALSE(p.accessibility.isProcessTrusted(true));
    EXPECT_FALSE(p.accessibility.screenCaptureAllowed());
    EXPECT_TRUE(p.workspace.runningApplications().empty());
    EXPECT_EQ(p.windowServer.windowList(false), std::nullopt);
    EXPECT_FALSE(p.keys.grab(1, {keycode::Tab, carbon::Command}));
    EXPECT_EQ(p.modifiers.currentFlags(), 0u);
  }
  const std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find("needs an X11 session"), std::string::npos) << message;
  qunsetenv("WAYLAND_DISPLAY");
  qputenv("DISPLAY", display);
}

TEST_F(X11ConnectionTest, BadgesArriveOnTheSessionBus) {
  const std::string socket = x->folder() + "/bus";
  ASSERT_GT(
      x->spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + socket}), 0);
  ASSERT_TRUE(e2e::waitUntil([&] { return QFileInfo::exists(QString::fromStdString(socket)); }));
  const QString address = QString::fromStdString("unix:path=" + socket);
  qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
  LauncherBadges badges;
  QDBusConnection sender = QDBusConnection::connectToBus(address, "badge-sender");
  ASSERT_TRUE(sender.isConnected());
  QDBusMessage update =
      QDBusMessage::createSignal("/com/example/mail", "com.canonical.Unity.LauncherEntry", "Update");
  update << QString("application://mail.desktop")
         << QVariantMap{{"count", QVariant::fromValue(qint64(5))}, {"count-visible", true}};
  // The subscription reaches the bus on a connection of its own and may come after a first signal: the
  // sender repeats it, as launchers do on every change.
  EXPECT_TRUE(e2e::waitUntil([&] {
    sender.send(update);
    return e2e::waitUntil([&] { return badges.badge("mail") == "5"; }, std::chrono::milliseconds(100));
  }));
  QDBusConnection::disconnectFromBus("badge-sender");
  qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
}  // namespace hv::x11
