// The window cache against a real X server and window manager: what it answers after changes, compared
// with a backend built afresh (which reads everything from the server).
#include <gtest/gtest.h>

#include <map>

#include "platform/x11/X11Platform.h"
#include "tests/e2e/E2e.h"
#include "tests/x11/X11Fixture.h"

namespace hv::x11 {
namespace {

using e2e::waitUntil;

std::map<WindowNumber, QRectF> boundsListed(const Platform& p) {
  std::map<WindowNumber, QRectF> bounds;
  for (const auto& info : p.windowServer.windowList(false).value_or(std::vector<WindowInfo>{}))
    bounds[info.number] = info.bounds.value_or(QRectF());
  return bounds;
}

std::optional<std::string> titleListed(const Platform& p, WindowNumber window) {
  for (const auto& info : p.windowServer.windowList(false).value_or(std::vector<WindowInfo>{})) {
    if (info.number == window) return info.name;
  }
  return std::nullopt;
}

using X11WindowCacheTest = X11PlatformTest;

// A move reaches the cache through the window manager's frame, a resize through the client itself.
TEST_F(X11WindowCacheTest, MovedAndResizedWindowsAreWhereAFreshReadFindsThem) {
  const WindowNumber alpha = x->startXterm("alpha");
  const WindowNumber beta = x->startXterm("beta", "80x24+400+300");
  ASSERT_TRUE(alpha && beta);
  ASSERT_TRUE(waitUntil([&] { return boundsListed(p()).count(beta) > 0; }));  // known before the changes
  const auto before = boundsListed(p());
  const std::vector<std::vector<std::string>> changes = {
      {"windowmove", std::to_string(alpha), "300", "200"},
      {"windowsize", std::to_string(beta), "500", "300"},
      {"windowmove", std::to_string(beta), "20", "400"},
      {"windowsize", std::to_string(alpha), "240", "180"},
  };
  for (auto argv : changes) {
    argv.insert(argv.begin(), "xdotool");
    x->run(argv);
  }
  std::map<WindowNumber, QRectF> cached, read;
  const bool agreed = waitUntil([&] {
    X11Platform fresh(panels);
    cached = boundsListed(p());
    read = boundsListed(fresh.platform());
    return cached == read && read[alpha].topLeft() != before.at(alpha).topLeft() &&
           read[alpha].size() != before.at(alpha).size() &&
           read[beta].topLeft() != before.at(beta).topLeft() && read[beta].size() != before.at(beta).size();
  });
  EXPECT_TRUE(agreed);
  for (const WindowNumber window : {alpha, beta}) {
    EXPECT_EQ(cached[window], read[window])
        << "window " << window << " before " << before.at(window).x() << "," << before.at(window).y();
  }
}

// A listing made of several calls holds the desktop: a change the server already has appears only
// after the hold ends.
TEST_F(X11WindowCacheTest, AHeldListingSeesNoChangeUntilReleased) {
  const WindowNumber alpha = x->startXterm("alpha");
  ASSERT_TRUE(alpha);
  ASSERT_TRUE(waitUntil([&] { return titleListed(p(), alpha) == "alpha"; }));
  {
    const auto hold = p().windowServer.holdState();
    x->run({"xdotool", "set_window", "--name", "alpha renamed", std::to_string(alpha)});
    ASSERT_TRUE(waitUntil([&] {
      X11Platform fresh(panels);
      return titleListed(fresh.platform(), alpha) == "alpha renamed";
    }));
    EXPECT_EQ(titleListed(p(), alpha), "alpha");
    EXPECT_EQ(p().windowServer.windowTitle(alpha), "alpha");
    {
      const auto nested = p().windowServer.holdState();
      EXPECT_EQ(p().windowServer.windowTitle(alpha), "alpha");
    }
    EXPECT_EQ(p().windowServer.windowTitle(alpha), "alpha") << "the outer hold still holds";
  }
  EXPECT_TRUE(waitUntil([&] { return titleListed(p(), alpha) == "alpha renamed"; }));
}

}  // namespace
}  // namespace hv::x11
