// The compositor check against a real X server: a private Xvfb, started here on a free display.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "uikit/Compositor.h"
#include "uikit/OrquellEffectView.h"

namespace hv::kit {
namespace {

// Owns the compositing-manager selection of screen 0 on a connection of its own, as a compositor does.
class FakeCompositor {
 public:
  FakeCompositor() : connection_(xcb_connect(nullptr, nullptr)) {
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const xcb_window_t owner = xcb_generate_id(connection_);
    xcb_create_window(connection_, 0, owner, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, 0, 0,
                      nullptr);
    const std::string name = "_NET_WM_CM_S0";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, uint16_t(name.size()), name.c_str()), nullptr);
    xcb_set_selection_owner(connection_, owner, atom->atom, XCB_CURRENT_TIME);
    std::free(atom);
    std::free(
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));  // a round trip
  }
  ~FakeCompositor() { xcb_disconnect(connection_); }

 private:
  xcb_connection_t* connection_;
};

TEST(Compositor, FoundByItsSelectionOwnerAndOnlyThenAreWindowsMadeTranslucent) {
  ASSERT_EQ(QApplication::platformName(), "xcb");
  EXPECT_FALSE(compositorRunning());
  QWidget opaque;
  prepareWindowForEffects(opaque);
  EXPECT_FALSE(opaque.testAttribute(Qt::WA_TranslucentBackground));

  FakeCompositor compositor;
  EXPECT_TRUE(compositorRunning());
  QWidget translucent;
  prepareWindowForEffects(translucent);
  EXPECT_TRUE(translucent.testAttribute(Qt::WA_TranslucentBackground));
  auto* background = new WindowBackground(ColorScheme::Light, &translucent);
  EXPECT_TRUE(background->isTranslucent());
  auto* fallback = new WindowBackground(ColorScheme::Light, &opaque);
  EXPECT_FALSE(fallback->isTranslucent());
}

// Starts Xvfb on the first free display; its number comes back through -displayfd.
pid_t startXvfb() {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    // Xvfb ends with this test, also when the test crashes, and keeps none of its output streams open.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    close(fds[0]);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  char buffer[16] = {};
  const ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
  close(fds[0]);
  if (n <= 0) return -1;
  std::string number(buffer, size_t(n));
  number.erase(number.find_last_not_of('\n') + 1);
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return pid;
}

}  // namespace
}  // namespace hv::kit

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  const pid_t xvfb = hv::kit::startXvfb();
  if (xvfb <= 0) {
    std::fprintf(stderr, "could not start Xvfb\n");
    return 1;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  int result = 1;
  {
    QApplication app(argc, argv);
    result = RUN_ALL_TESTS();
  }
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  return result;
}
