// The compositor check against a real X server: the private Xvfb of the end-to-end tests, without a
// window manager (tests/e2e/XvfbSession.h).

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/x11/X11Compositor.h"
#include "tests/e2e/E2e.h"
#include "uikit/Compositor.h"
#include "uikit/OrquellEffectView.h"

namespace hv::kit {
namespace {

// Owns the compositing-manager selection of screen 0 on a connection of its own, as a compositor does.
class CompositingManager {
 public:
  CompositingManager() : connection_(xcb_connect(nullptr, nullptr)) {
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
  ~CompositingManager() { xcb_disconnect(connection_); }

 private:
  xcb_connection_t* connection_;
};

using CompositorX11 = e2e::XTest;

// Runs the event loop until the check answers `running` (the selection events arrive asynchronously).
bool waitFor(bool running) {
  QDeadlineTimer deadline(5000);
  while (compositorRunning() != running && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return compositorRunning() == running;
}

TEST_F(CompositorX11, FoundByItsSelectionOwnerAndOnlyThenAreWindowsMadeTranslucent) {
  ASSERT_EQ(QApplication::platformName(), "xcb");
  x11::X11Compositor check;
  Compositor::install(&check);
  std::vector<bool> changes;
  hv::Subscription following = followCompositor([&](bool running) { changes.push_back(running); });
  EXPECT_FALSE(compositorRunning());
  QWidget opaque;
  prepareWindowForEffects(opaque);
  EXPECT_FALSE(opaque.testAttribute(Qt::WA_TranslucentBackground));

  auto manager = std::make_unique<CompositingManager>();
  EXPECT_TRUE(waitFor(true));
  QWidget translucent;
  prepareWindowForEffects(translucent);
  EXPECT_TRUE(translucent.testAttribute(Qt::WA_TranslucentBackground));
  auto* background = new WindowBackground(ColorScheme::Light, &translucent);
  EXPECT_TRUE(background->isTranslucent());
  auto* fallback = new WindowBackground(ColorScheme::Light, &opaque);
  EXPECT_FALSE(fallback->isTranslucent());

  manager.reset();  // the compositor ends
  EXPECT_TRUE(waitFor(false));
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  Compositor::install(nullptr);
}

}  // namespace
}  // namespace hv::kit
