// The compositor check against a real X server: the private Xvfb of the end-to-end tests, without a
// window manager (tests/e2e/XvfbSession.h).

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <string>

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

TEST_F(CompositorX11, FoundByItsSelectionOwnerAndOnlyThenAreWindowsMadeTranslucent) {
  ASSERT_EQ(QApplication::platformName(), "xcb");
  x11::X11Compositor check;
  Compositor::install(&check);
  EXPECT_FALSE(compositorRunning());
  QWidget opaque;
  prepareWindowForEffects(opaque);
  EXPECT_FALSE(opaque.testAttribute(Qt::WA_TranslucentBackground));

  CompositingManager manager;
  EXPECT_TRUE(compositorRunning());
  QWidget translucent;
  prepareWindowForEffects(translucent);
  EXPECT_TRUE(translucent.testAttribute(Qt::WA_TranslucentBackground));
  auto* background = new WindowBackground(ColorScheme::Light, &translucent);
  EXPECT_TRUE(background->isTranslucent());
  auto* fallback = new WindowBackground(ColorScheme::Light, &opaque);
  EXPECT_FALSE(fallback->isTranslucent());
  Compositor::install(nullptr);
}

}  // namespace
}  // namespace hv::kit
