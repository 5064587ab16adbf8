#include <gtest/gtest.h>

#include "platform/x11/X11WindowCache.h"

namespace hv::x11 {
namespace {

std::vector<xcb_window_t> numbers(const std::vector<ClientWindow>& clients) {
  std::vector<xcb_window_t> list;
  for (const auto& c : clients) list.push_back(c.window);
  return list;
}

// A process's windows: in the order asked for, without our panels, without windows that are listed but
// gone, and without another machine's window that reports the same process id.
TEST(DesktopStateTest, TheWindowsOfSomeProcessesInEitherOrder) {
  DesktopState state;
  const auto add = [&](xcb_window_t window, Pid pid, const char* machine, bool panel = false) {
    ClientWindow c;
    c.window = window;
    c.reportedPid = pid;
    c.machine = machine;
    c.panel = panel;
    state.clients.emplace(window, c);
  };
  add(1, 10, "here");
  add(2, 20, "here");
  add(3, 10, "here");
  add(4, 10, "here", true);
  add(6, 10, "elsewhere");
  state.clientList = {1, 2, 3, 4, 5, 6};
  state.stacking = {1, 4, 6, 5, 2, 3};  // bottom to top; 5 has vanished

  using Order = DesktopState::Order;
  EXPECT_EQ(numbers(state.windowsOf({10}, "here", Order::Oldest)), (std::vector<xcb_window_t>{1, 3}));
  EXPECT_EQ(numbers(state.windowsOf({10}, "here", Order::FrontToBack)), (std::vector<xcb_window_t>{3, 1}));
  EXPECT_EQ(numbers(state.windowsOf({20}, "here", Order::FrontToBack)), (std::vector<xcb_window_t>{2}));
  EXPECT_EQ(numbers(state.windowsOf({20, 10}, "here", Order::Oldest)), (std::vector<xcb_window_t>{1, 2, 3}));
  EXPECT_EQ(numbers(state.windowsOf({10, 20}, "here", Order::FrontToBack)),
            (std::vector<xcb_window_t>{3, 2, 1}));
  EXPECT_TRUE(state.windowsOf({30}, "here", Order::Oldest).empty());
  EXPECT_EQ(numbers(state.frontToBack()), (std::vector<xcb_window_t>{3, 2, 6, 1}));
}

}  // namespace
}  // namespace hv::x11
