// The README's first command, as a user runs it on a desktop: scripts/run from the checkout with DISPLAY
// set. It is pointed at this build folder (HV_BUILD_FOLDER, which the script documents): it then finds
// everything installed and built, and goes on to start the program as it would after a build of its own.
#include <filesystem>

#include "tests/e2e/ProgramFixture.h"

namespace hv::e2e {
namespace {

TEST_F(TerminalsTest, TheRunScriptBecomesTheProgramWhichTakesSuperTabAndEndsWithStatusZeroOnSigterm) {
  const auto alpha = x->startXterm("alpha");
  const auto beta = x->startXterm("beta", "80x24+500+300");
  ASSERT_TRUE(alpha && beta);
  ASSERT_TRUE(activate(beta));
  environment.set("HV_BUILD_FOLDER", QStringLiteral(HV_BUILD_DIR));
  const pid_t pid = start({HV_SOURCE_DIR "/scripts/run"});
  ASSERT_TRUE(x->running(pid)) << errors(pid);
  // The script has become the program of this build: what is sent to the one reaches the other.
  std::error_code error;
  EXPECT_EQ(std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error),
            std::filesystem::canonical(HV_PROGRAM));

  keys({"keydown", "super", "key", "Tab"});
  EXPECT_TRUE(waitUntil([&] { return !shownPanels().empty(); })) << errors(pid);
  keys({"keyup", "super"});
  EXPECT_TRUE(staysActive(alpha));
  EXPECT_TRUE(waitUntil([&] { return shownPanels().empty(); }));

  const int status = x->stop(pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status << "\n"
                                                             << errors(pid);
}

}  // namespace
}  // namespace hv::e2e
