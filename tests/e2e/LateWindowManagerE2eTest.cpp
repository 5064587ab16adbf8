// At login the program may start before the window manager. On a private Xvfb without one, the program
// starts first, then openbox: the user's settings stay stored on and window switching works once the
// window manager runs.
#include "tests/e2e/ProgramFixture.h"

namespace hv::e2e {
namespace {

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
  ASSERT_TRUE(activate(w[0]));
  ASSERT_TRUE(activate(w[1]));
  tap("alt", "Tab");
  EXPECT_TRUE(staysActive(w[0])) << errors(pid);
  EXPECT_TRUE(x->running(pid));
}

}  // namespace
}  // namespace hv::e2e
