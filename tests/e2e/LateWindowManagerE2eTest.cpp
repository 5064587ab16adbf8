// At login the program may start before the window manager. On a private Xvfb without one, the program
// starts first, then openbox: the user's settings stay stored on, window switching works once the
// window manager runs, and the windows that were there before it are listed, not captured, while the
// switcher is hidden.
#include <cstring>

#include "tests/e2e/ProgramFixture.h"

namespace hv::e2e {
namespace {

// The lists of managed windows that a window manager which ended without clearing up (it crashed) leaves
// on the root. Openbox names itself before it lists the windows it finds; with these lists the program
// sees them listed the moment the next window manager names itself.
void leaveWindowLists(const XClient& client, xcb_window_t window) {
  xcb_connection_t* c = client.connection();
  for (const char* name : {"_NET_CLIENT_LIST", "_NET_CLIENT_LIST_STACKING"}) {
    auto* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    ASSERT_TRUE(atom);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, client.root(), atom->atom, XCB_ATOM_WINDOW, 32, 1, &window);
    std::free(atom);
  }
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

TEST_F(ProgramTest, SettingsSurviveAWindowManagerThatStartsLater) {
  enableWindowSwitching();
  PlistUserDefaults(settingsFile).set(ApplicationStateModel::kShowApplicationBagesKey, true);
  const auto storedOn = [&](const char* key) {
    return PlistUserDefaults(settingsFile).boolValue(key) == true;
  };

  const pid_t pid = x->spawn({HV_PROGRAM});
  const std::string waiting = "halverdine: \"Switching app windows\" waits for a window manager";
  ASSERT_TRUE(waitUntil([&] { return errors(pid).find(waiting) != std::string::npos; }, 15s)) << errors(pid);
  EXPECT_NE(errors(pid).find("halverdine: \"Show notifications\" waits for a window manager"),
            std::string::npos);
  EXPECT_TRUE(storedOn(ApplicationStateModel::kEnableWindowSwitchKey));
  EXPECT_TRUE(storedOn(ApplicationStateModel::kShowApplicationBagesKey));
  // Wider than the screen: a capture without a compositor redirects it and has its hidden part drawn.
  const auto early = startTestWindows(1, "early", "2000x200");
  ASSERT_EQ(early.size(), 1u);
  client->watchExposures(early[0]);
  leaveWindowLists(*client, early[0]);

  ASSERT_TRUE(x->startWindowManager());
  EXPECT_TRUE(waitUntil(
      [&] { return errors(pid).find("\"Switching app windows\" works now") != std::string::npos; }, 15s))
      << errors(pid);
  EXPECT_NE(errors(pid).find("\"Show notifications\" works now"), std::string::npos) << errors(pid);
  EXPECT_TRUE(storedOn(ApplicationStateModel::kEnableWindowSwitchKey));
  EXPECT_TRUE(storedOn(ApplicationStateModel::kShowApplicationBagesKey));

  // Alt+Tab goes to the next window of the active application.
  const auto w = startTestWindows(2, "w");
  ASSERT_EQ(w.size(), 2u);
  ASSERT_TRUE(activateSeen(pid, w[0]));
  ASSERT_TRUE(activateSeen(pid, w[1]));
  client->poll();
  EXPECT_FALSE(client->exposedOffScreen(early[0])) << "a window was captured while the switcher was hidden";
  tap("alt", "Tab");
  EXPECT_TRUE(staysActive(w[0])) << errors(pid);
  EXPECT_TRUE(x->running(pid));
}

}  // namespace
}  // namespace hv::e2e
