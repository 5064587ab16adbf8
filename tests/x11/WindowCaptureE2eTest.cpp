// Window captures against a real X server and window manager: what they read, and what they leave behind
// on the server.
#include <gtest/gtest.h>
#include <poll.h>
#include <xcb/composite.h>
#include <xcb/res.h>

#include <QImage>

#include <atomic>
#include <map>
#include <string>
#include <thread>

#include "platform/x11/WindowCapture.h"
#include "tests/e2e/E2e.h"
#include "tests/e2e/XClient.h"
#include "tests/x11/X11Fixture.h"

namespace hv::x11 {
namespace {

using e2e::waitUntil;

// A top-level window on a connection of its own that asks to hear of exposures and never draws (a client
// that hangs): all it shows is its background, which the server paints. Placed where it asks to be.
class SilentWindow {
 public:
  SilentWindow(std::uint32_t rgb, int x, int y) : c_(xcb_connect(nullptr, nullptr)) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    window_ = xcb_generate_id(c_);
    const std::uint32_t values[] = {rgb, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, std::int16_t(x), std::int16_t(y), 400,
                      300, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    // WM_NORMAL_HINTS with a position the user gave: the window manager keeps it.
    std::uint32_t hints[18] = {1 /* USPosition */, std::uint32_t(x), std::uint32_t(y)};
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
                        32, 18, hints);
    xcb_map_window(c_, window_);
    xcb_flush(c_);
  }
  ~SilentWindow() {
    stop_ = true;
    if (vanishing_.joinable()) vanishing_.join();
    xcb_disconnect(c_);
  }

  xcb_window_t window() const { return window_; }
  // From now on, the next exposure makes the window go: it is destroyed instead of drawn. The exposures
  // of its mapping, already sent, are dropped first.
  void vanishWhenExposed() {
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) std::free(event);
    vanishing_ = std::thread([this] {
      bool exposed = false;
      while (!exposed && !stop_ && !xcb_connection_has_error(c_)) {
        pollfd socket{xcb_get_file_descriptor(c_), POLLIN, 0};
        ::poll(&socket, 1, 50);
        while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
          exposed = exposed || (event->response_type & 0x7F) == XCB_EXPOSE;
          std::free(event);
        }
      }
      if (!exposed) return;
      xcb_destroy_window(c_, window_);
      xcb_flush(c_);
      vanished_ = true;
    });
  }
  bool vanished() const { return vanished_; }

 private:
  xcb_connection_t* c_;
  xcb_window_t window_ = XCB_NONE;
  std::thread vanishing_;
  std::atomic<bool> stop_ = false;
  std::atomic<bool> vanished_ = false;
};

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

  // A silent window (of 0x3060A0) under a terminal.
  void openCoveredSilentWindow() {
    silent = std::make_unique<SilentWindow>(0x3060A0, 40, 40);
    ASSERT_TRUE(waitUntil([&] { return client.viewable(silent->window()); }));
    cover = x->startXterm("cover", "80x24+40+40");
    ASSERT_TRUE(cover);
    ASSERT_TRUE(waitUntil([&] { return x->activeWindow() == cover; }));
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

  // Waits until the server has handled everything the capture's connection sent.
  void settleCapture() {
    xcb_connection_t* own = connection->get();
    std::free(xcb_get_input_focus_reply(own, xcb_get_input_focus(own), nullptr));
  }
  // Whether the frame is redirected once the server has handled all that the capture's connection sent
  // (the capture gives the frames back without waiting for the server, and this asks on another
  // connection). A window's pixmap can be named only while the window is redirected.
  bool redirected(xcb_window_t frame) {
    settleCapture();
    xcb_connection_t* c = client.connection();
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_generic_error_t* error =
        xcb_request_check(c, xcb_composite_name_window_pixmap_checked(c, frame, pixmap));
    if (!error) xcb_free_pixmap(c, pixmap);
    std::free(error);
    return !error;
  }

  // What the capture's connection holds on the server (watches, pixmaps, pictures...) once it has handled
  // everything that connection sent, by type.
  std::map<std::string, std::uint32_t> heldByCapture() {
    settleCapture();
    xcb_connection_t* own = connection->get();
    xcb_connection_t* c = client.connection();
    auto* resources = xcb_res_query_client_resources_reply(
        c, xcb_res_query_client_resources(c, xcb_get_setup(own)->resource_id_base), nullptr);
    std::map<std::string, std::uint32_t> held;
    if (!resources) return {{"(no answer)", 1}};
    for (auto it = xcb_res_query_client_resources_types_iterator(resources); it.rem; xcb_res_type_next(&it)) {
      if (it.data->count == 0) continue;
      auto* name = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, it.data->resource_type), nullptr);
      held[name ? std::string(xcb_get_atom_name_name(name), xcb_get_atom_name_name_length(name)) : "?"] =
          it.data->count;
      std::free(name);
    }
    std::free(resources);
    return held;
  }

  // The share of a picture's pixels of exactly that opaque colour, read as stored: a pixel whose alpha
  // byte is not 0xFF lets whatever is behind a translucent panel show through.
  static double shareOf(const QImage& image, QRgb rgb) {
    int same = 0;
    for (int y = 0; y < image.height(); ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x) same += row[x] == (0xFF000000 | rgb);
    }
    return double(same) / (image.width() * image.height());
  }

  std::unique_ptr<X11Connection> connection;
  std::unique_ptr<WindowCapture> capture;
  e2e::XClient client;
  unsigned long covered = 0, cover = 0;
  std::unique_ptr<SilentWindow> silent;
};

TEST_F(WindowCaptureTest, WithoutACompositorACaptureReadsCoveredWindowsAndLeavesNothingRedirected) {
  openCoveredTerminal();
  ASSERT_FALSE(redirected(frameOf(covered))) << "nothing is redirected before the first capture";

  EXPECT_TRUE(capturesCoveredContent());
  for (const unsigned long window : {covered, cover})
    EXPECT_FALSE(redirected(frameOf(window))) << "the server keeps no pixmap of a window between captures";
}

// Redirected, the silent window's hidden part is painted by the server and the client is told to draw it;
// it never does, and the capture reads it once it has waited as long as it waits for anyone.
TEST_F(WindowCaptureTest, ACoveredClientThatNeverDrawsGetsItsPreviewAndTheCaptureKeepsNothing) {
  ASSERT_NO_FATAL_FAILURE(openCoveredSilentWindow());

  const auto previews = capture->capture({silent->window(), xcb_window_t(cover)}, 100);
  ASSERT_TRUE(previews[0] && previews[1]);
  EXPECT_GT(shareOf(*previews[0], 0x3060A0), 0.9);
  EXPECT_GT(litShare(*previews[1]), 0.5);
  EXPECT_EQ(heldByCapture(), (std::map<std::string, std::uint32_t>{}));
  EXPECT_FALSE(redirected(frameOf(silent->window())));
}

TEST_F(WindowCaptureTest, AWindowThatGoesWhileItsCaptureWaitsCostsNoOtherPreviewAndLeavesNothingHeld) {
  ASSERT_NO_FATAL_FAILURE(openCoveredSilentWindow());
  silent->vanishWhenExposed();

  // The capture's redirection exposes the silent window, which then goes: before its read, or after.
  const auto previews = capture->capture({silent->window(), xcb_window_t(cover)}, 100);
  ASSERT_TRUE(waitUntil([&] { return silent->vanished(); }));
  ASSERT_TRUE(previews[1]);
  EXPECT_GT(litShare(*previews[1]), 0.5);
  EXPECT_EQ(heldByCapture(), (std::map<std::string, std::uint32_t>{}));
  EXPECT_FALSE(redirected(frameOf(xcb_window_t(cover))));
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

// hv-test-windows paints nothing but a background of its own colour, 0x204060 for the first window.
TEST_F(WindowCaptureTest, UnderACompositorJustStartedEveryPreviewShowsTheWindowsOwnPixels) {
  const pid_t windows = x->spawn({HV_TEST_WINDOWS, "1", "Editor"});
  ASSERT_TRUE(waitUntil([&] { return x->windowsNamed("Editor 0").size() == 1; })) << x->logOf(windows);
  const auto editor = xcb_window_t(x->windowsNamed("Editor 0").front());
  xcb_connection_t* c = client.connection();
  const char name[] = "_NET_WM_CM_S0";
  auto* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
  ASSERT_TRUE(atom);
  const xcb_atom_t selection = atom->atom;
  std::free(atom);
  const pid_t compositor = x->spawn({"picom", "--backend", "xrender"});
  ASSERT_TRUE(waitUntil([&] {
    auto* owner = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_NONE;
    std::free(owner);
    return owned;
  })) << x->logOf(compositor);

  // From the moment the selection is taken until the compositor has redirected the frame and beyond:
  // each preview is either none or the window's colour, never what the server's memory held before.
  int previews = 0;
  EXPECT_TRUE(waitUntil([&] {
    const auto preview = capture->capture({editor}, 100).front();
    if (preview) {
      ++previews;
      EXPECT_GT(shareOf(*preview, 0x204060), 0.9) << "preview " << previews;
    }
    return previews >= 3 && redirected(frameOf(editor));
  })) << x->logOf(compositor);
}

}  // namespace
}  // namespace hv::x11
