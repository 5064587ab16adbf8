// The switcher panel of the real program, as a person sees it on the screen: the applications' icons and
// the selected application's previews on every monitor, the pointer's hover, clicks and drags, and the
// desktop's light or dark look. Windows of hv-test-windows carry an icon of a colour nothing else shows,
// and each of their windows a background colour of its own; tests find cards and previews by them.
#include <algorithm>
#include <numeric>

#include "model/BookmarkCoding.h"
#include "model/SwitcherModel.h"
#include "tests/e2e/ProgramFixture.h"
#include "tests/e2e/TestWindowIcon.h"

namespace hv::e2e {
namespace {

using Rect = XClient::Rect;

// hv-test-windows' background of its window `index`.
constexpr std::uint32_t windowColor(int index) {
  return 0x204060u + std::uint32_t(index) * 0x030507u;
}
constexpr Rect kLeft{0, 0, 800, 1000};
constexpr Rect kRight{800, 0, 800, 1000};
// Above the sample windows, which the tests keep low on the screen.
constexpr Rect kAbove{0, 0, 1600, 720};
constexpr Rect kLeftAbove{0, 0, 800, 720};
constexpr Rect kRightAbove{800, 0, 800, 720};
// The link tiles' colours of the sample bookmarks.
constexpr std::uint32_t kTileColors[] = {0xFF8800, 0x2080FF, 0x20A050, 0xA040C0};
// A card icon at its smallest is about 40 x 40 pixels; a preview at least 60 x 40.
constexpr int kIconPixels = 1000;
constexpr int kPreviewPixels = 1000;

class PanelTest : public ProgramTest {
 protected:
  void TearDown() override {
    x->run({"xrandr", "--delmonitor", "LEFT"});
    x->run({"xrandr", "--delmonitor", "RIGHT"});
    ProgramTest::TearDown();
  }

  void twoMonitors() {
    x->run({"xrandr", "--setmonitor", "LEFT", "800/211x1000/265+0+0", "screen"});
    x->run({"xrandr", "--setmonitor", "RIGHT", "800/211x1000/265+800+0", "none"});
    ASSERT_NE(x->run({"xrandr", "--listmonitors"}).find("RIGHT"), std::string::npos);
  }

  // An application of `count` windows titled "<name> <i>", known to the window manager, each moved low
  // on the screen (below y 740) so that what shows above is the panel's.
  std::vector<unsigned long> application(const std::string& name, int count, int x0) {
    x->spawn({HV_TEST_WINDOWS, std::to_string(count), name});
    std::vector<unsigned long> windows(std::size_t(count), 0);
    EXPECT_TRUE(waitUntil(
        [&] {
          const std::string clients = x->run({"xprop", "-root", "_NET_CLIENT_LIST"});
          for (int i = 0; i < count; ++i) {
            const auto found = x->windowsNamed(name + " " + std::to_string(i));
            std::ostringstream hex;
            if (!found.empty()) hex << "0x" << std::hex << found.front();
            windows[std::size_t(i)] =
                !found.empty() && clients.find(hex.str()) != std::string::npos ? found.front() : 0;
          }
          return std::all_of(windows.begin(), windows.end(), [](auto w) { return w != 0; });
        },
        20s));
    for (std::size_t i = 0; i < windows.size(); ++i) {
      x->run({"xdotool", "windowmove", std::to_string(windows[i]), std::to_string(x0 + int(i) * 60), "760"});
      EXPECT_TRUE(waitUntil([&] { return client->geometry(windows[i]).has_value(); }));
    }
    return windows;
  }

  // Column ranges of `rgb` in `area`, left to right: each run of columns that show the colour somewhere,
  // with the rows it spans (cards side by side give one run each).
  std::vector<Rect> runsOfColor(const Rect& area, std::uint32_t rgb) {
    const auto pixels = client->screenPixels(area);
    std::vector<Rect> runs;
    if (pixels.empty()) return runs;
    std::optional<Rect> open;
    for (int cx = 0; cx <= area.width; ++cx) {
      int top = area.height, bottom = -1;
      for (int cy = 0; cx < area.width && cy < area.height; ++cy) {
        if (pixels[std::size_t(cy) * area.width + cx] != rgb) continue;
        top = std::min(top, cy);
        bottom = cy;
      }
      if (bottom >= 0) {
        if (!open) open = Rect{area.x + cx, area.y + top, 0, 0};
        open->width = area.x + cx - open->x + 1;
        const int openBottom = open->height ? open->y + open->height : open->y;
        open->y = std::min(open->y, area.y + top);
        open->height = std::max(openBottom, area.y + bottom + 1) - open->y;
      } else if (open) {
        runs.push_back(*open);
        open.reset();
      }
    }
    return runs;
  }
  // Cards' icons: runs of the icon colour at least 30 pixels wide.
  std::vector<Rect> iconsOn(const Rect& area) {
    auto runs = runsOfColor(area, kTestWindowIconArgb & 0xFFFFFF);
    std::erase_if(runs, [](const Rect& r) { return r.width < 30 || r.height < 30; });
    return runs;
  }
  static std::pair<int, int> centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

  void pointerTo(std::pair<int, int> at) {
    keys({"mousemove", std::to_string(at.first), std::to_string(at.second)});
  }
  bool previewsShown(const Rect& area, std::initializer_list<int> windows) {
    return std::all_of(windows.begin(), windows.end(),
                       [&](int i) { return client->pixelsOfColor(area, windowColor(i)) >= kPreviewPixels; });
  }

  std::vector<std::string> storedBookmarkNames() {
    PlistUserDefaults defaults(settingsFile);
    const auto data = defaults.dataValue(SwitcherModel::kBookmarksKey);
    const auto list = data ? bookmark_coding::decodeList(*data) : std::nullopt;
    std::vector<std::string> names;
    if (list) {
      for (const auto& b : *list) names.push_back(b->displayName);
    }
    return names;
  }
  // The bookmarks' tiles on the screen, left to right, by their colours.
  std::vector<std::uint32_t> tileOrder() {
    std::vector<std::pair<int, std::uint32_t>> found;
    for (const std::uint32_t color : kTileColors) {
      const auto runs = runsOfColor(kAbove, color);
      if (runs.size() == 1) found.emplace_back(runs.front().x, color);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::uint32_t> order;
    for (const auto& f : found) order.push_back(f.second);
    return order;
  }
  // Four link bookmarks, "Link 1" to "Link 4", with the tiles' colours.
  void storeLinks() {
    PlistUserDefaults defaults(settingsFile);
    defaults.set(ApplicationStateModel::kIsFirstApplicationLaunchKey, false);
    std::vector<BookmarkPtr> links;
    for (int i = 0; i < 4; ++i) {
      const std::uint32_t c = kTileColors[i];
      links.push_back(Bookmark::make(
          BookmarkType::LinkType, "Link " + std::to_string(i + 1), "https://a.example", std::nullopt,
          Color{((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0}));
    }
    defaults.set(SwitcherModel::kBookmarksKey, bookmark_coding::encodeList(links));
  }
  // Mean brightness (0-255) of the area.
  double brightness(const Rect& area) {
    const auto pixels = client->screenPixels(area);
    const double sum = std::accumulate(pixels.begin(), pixels.end(), 0.0, [](double s, std::uint32_t p) {
      return s + 0.299 * ((p >> 16) & 0xFF) + 0.587 * ((p >> 8) & 0xFF) + 0.114 * (p & 0xFF);
    });
    return pixels.empty() ? 0 : sum / double(pixels.size());
  }
};

TEST_F(PanelTest, ADraggedBookmarkKeepsItsNewPlaceInTheSettingsAndAfterARestart) {
  storeLinks();
  const auto window = application("solo", 1, 40);
  ASSERT_TRUE(activate(window[0]));
  pid_t pid = start();

  keys({"keydown", "super", "key", "Tab"});
  const std::vector<std::uint32_t> initial(std::begin(kTileColors), std::end(kTileColors));
  ASSERT_TRUE(waitUntil([&] { return tileOrder() == initial; })) << tileOrder().size() << " tiles";
  const auto from = centre(runsOfColor(kAbove, kTileColors[0]).front());
  const auto to = centre(runsOfColor(kAbove, kTileColors[3]).front());
  pointerTo(from);
  keys({"mousedown", "1"});
  for (int step = 1; step <= 10; ++step)
    pointerTo({from.first + (to.first - from.first) * step / 10,
               from.second + (to.second - from.second) * step / 10});
  keys({"mouseup", "1"});
  const std::vector<std::string> moved{"Link 2", "Link 3", "Link 4", "Link 1"};
  EXPECT_TRUE(waitUntil([&] { return storedBookmarkNames() == moved; }));
  keys({"key", "Escape", "keyup", "super"});
  ASSERT_TRUE(waitUntil([&] { return shownPanels().empty(); }));

  x->stop(pid);
  pid = start();
  keys({"keydown", "super", "key", "Tab"});
  const std::vector<std::uint32_t> shown{kTileColors[1], kTileColors[2], kTileColors[3], kTileColors[0]};
  EXPECT_TRUE(waitUntil([&] { return tileOrder() == shown; }));
  keys({"key", "Escape", "keyup", "super"});
  EXPECT_EQ(storedBookmarkNames(), moved);
}

TEST_F(PanelTest, ThePanelTurnsDarkWhenTheDesktopDoes) {
  storeLinks();
  const auto window = application("solo", 1, 40);
  ASSERT_TRUE(activate(window[0]));
  start();
  const std::string conf = x->folder() + "/xsettingsd.conf";
  const std::vector<std::uint32_t> tiles(std::begin(kTileColors), std::end(kTileColors));
  // The brightness of the screen while the panel shows, once its tiles are drawn.
  const auto showingBrightness = [&] {
    keys({"keydown", "super", "key", "Tab"});
    EXPECT_TRUE(waitUntil([&] { return tileOrder() == tiles; }));
    const double level = brightness(kAbove);
    keys({"key", "Escape", "keyup", "super"});
    EXPECT_TRUE(waitUntil([&] { return shownPanels().empty(); }));
    return level;
  };
  const double light = showingBrightness();

  std::ofstream(conf) << "Net/ThemeName \"Adwaita-dark\"\n";
  const pid_t manager = x->spawn({"xsettingsd", "-c", conf});
  // The program follows the desktop while it runs; the change reaches it on its own time.
  double dark = light;
  EXPECT_TRUE(waitUntil([&] { return (dark = showingBrightness()) < light - 10; }, 10s))
      << "light " << light << ", dark " << dark;
  std::ofstream(conf) << "Net/ThemeName \"Adwaita\"\n";
  ::kill(manager, SIGHUP);
  double again = dark;
  EXPECT_TRUE(waitUntil([&] { return (again = showingBrightness()) > dark + 10; }, 10s))
      << "dark " << dark << ", light again " << again;
}

}  // namespace
}  // namespace hv::e2e
