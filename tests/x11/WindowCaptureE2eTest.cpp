// Window captures against a real X server and window manager: what they read, and what they leave behind
// on the server.
#include <gtest/gtest.h>
#include <xcb/composite.h>

#include <QImage>

#include "platform/x11/WindowCapture.h"
#include "tests/e2e/E2e.h"
#include "tests/e2e/XClient.h"
#include "tests/x11/X11Fixture.h"

namespace hv::x11 {
namespace {

using e2e::waitUntil;

class WindowCaptureTest : public e2e::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    if (HasFatalFailure()) return;
    connection = X11Connection::open();
    ASSERT_TRUE(connection);
    capture = std::make_unique<WindowCapture>(*connection);
    ASSERT_TRUE(capture->works());
    ASSERT_TRUE(client.connected());
  }

  // Two terminals at the same place, the second over the first.
  void openCoveredTerminal() {
    covered = x->startXterm("covered", "80x24+40+40");
    cover = x->startXterm("cover", "80x24+40+40");
    ASSERT_TRUE(covered && cover);
    ASSERT_TRUE(waitUntil([&] { return x->activeWindow() == cover; }));
  }

  // xterm draws black on white: a capture of the covered one that showed black would be mostly dark.
  bool capturesCoveredContent() {
    return waitUntil([&] {
      const auto previews = capture->capture({xcb_window_t(covered), xcb_window_t(cover)}, 100);
      return previews[0] && previews[1] && previews[0]->height() == 100 && litShare(*previews[0]) > 0.5 &&
             litShare(*previews[1]) > 0.5;
    });
  }

  // The direct child of the root that holds the window (the window manager's frame).
  xcb_window_t frameOf(xcb_window_t window) {
    xcb_connection_t* c = client.connection();
    for (int depth = 0; depth < 32; ++depth) {
      auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
      if (!tree) return XCB_NONE;
      const xcb_window_t parent = tree->parent;
      std::free(tree);
      if (parent == client.root() || parent == XCB_NONE) return window;
      window = parent;
    }
    return XCB_NONE;
  }

  // A window's pixmap can be named only while the window is redirected.
  bool redirected(xcb_window_t frame) {
    xcb_connection_t* c = client.connection();
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_generic_error_t* error =
        xcb_request_check(c, xcb_composite_name_window_pixmap_checked(c, frame, pixmap));
    if (!error) xcb_free_pixmap(c, pixmap);
    std::free(error);
    return !error;
  }

  std::unique_ptr<X11Connection> connection;
  std::unique_ptr<WindowCapture> capture;
  e2e::XClient client;
  unsigned long covered = 0, cover = 0;
};

TEST_F(WindowCaptureTest, WithoutACompositorACaptureReadsCoveredWindowsAndLeavesNothingRedirected) {
  openCoveredTerminal();
  ASSERT_FALSE(redirected(frameOf(covered))) << "nothing is redirected before the first capture";

  EXPECT_TRUE(capturesCoveredContent());
  for (const unsigned long window : {covered, cover})
    EXPECT_FALSE(redirected(frameOf(window))) << "the server keeps no pixmap of a window between captures";
}

TEST_F(WindowCaptureTest, UnderACompositorTheFramesItRedirectedAreReadAndStayItsOwn) {
  openCoveredTerminal();
  // This client stands in for a compositing manager: it owns the screen's selection and has redirected
  // every top-level window itself.
  xcb_connection_t* c = client.connection();
  const xcb_window_t owner = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, owner, client.root(), -1, -1, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  const char name[] = "_NET_WM_CM_S0";
  auto* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
  ASSERT_TRUE(atom);
  xcb_set_selection_owner(c, owner, atom->atom, XCB_CURRENT_TIME);
  std::free(atom);
  ASSERT_FALSE(xcb_request_check(
      c, xcb_composite_redirect_subwindows_checked(c, client.root(), XCB_COMPOSITE_REDIRECT_MANUAL)));

  EXPECT_TRUE(capturesCoveredContent());
  EXPECT_TRUE(redirected(frameOf(covered))) << "what the compositor redirected stays so";
}

}  // namespace
}  // namespace hv::x11
