// The switcher panel of the real program, as a person sees it on the screen: the applications' icons and
// the selected application's previews on every monitor, the pointer's hover, clicks and drags, the
// column editor of each screen, the bookmark editor opened from the panel, and the desktop's light or dark
// look. Windows of hv-test-windows carry an icon of a colour nothing else shows,
// and each of their windows a background colour of its own; tests find cards and previews by them.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <sstream>

#include "model/BookmarkCoding.h"
#include "model/SwitcherModel.h"
#include "platform/Color.h"
#include "platform/PropertyList.h"
#include "tests/e2e/ProgramFixture.h"
#include "tests/e2e/SettingsManager.h"
#include "tests/e2e/TestWindowIcon.h"
#include "tests/platform/ScopedEnvironment.h"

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
// The link tiles' colours of the sample bookmarks, "Link 1" first.
constexpr std::uint32_t kTileColors[] = {0xFF8800, 0x2080FF, 0x20A050, 0xA040C0,
                                         0xD03030, 0x20B0B0, 0x808000};
const std::vector<std::uint32_t> kFourTiles(kTileColors, kTileColors + 4);
// The add tile's plus and the bottom bar's icons on the light card, where their strokes are whole.
constexpr std::uint32_t kCardSymbol = 0x282828;
// The disc of a bookmark toolbar's buttons.
constexpr std::uint32_t kToolbarButton = 0xF4F4F4;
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

  // LEFT from x 0 to `leftWidth`, RIGHT from there to the screen's end.
  void twoMonitors(int leftWidth = 800) {
    const std::string left = std::to_string(leftWidth), right = std::to_string(1600 - leftWidth);
    x->run({"xrandr", "--setmonitor", "LEFT", left + "/211x1000/265+0+0", "screen"});
    x->run({"xrandr", "--setmonitor", "RIGHT", right + "/211x1000/265+" + left + "+0", "none"});
    ASSERT_NE(x->run({"xrandr", "--listmonitors"}).find("RIGHT"), std::string::npos);
  }

  // An application of `count` windows titled "<name> <i>", each moved low on the screen.
  std::vector<unsigned long> application(const std::string& name, int count, int x0) {
    x->spawn({HV_TEST_WINDOWS, std::to_string(count), name});
    std::vector<std::string> titles;
    for (int i = 0; i < count; ++i) titles.push_back(name + " " + std::to_string(i));
    return placedLow(titles, x0);
  }
  // The windows titled `titles`, once the window manager knows them all, each moved low on the screen
  // (below y 740, 60 pixels apart from x `x0`) so that what shows above is the panel's.
  std::vector<unsigned long> placedLow(const std::vector<std::string>& titles, int x0) {
    std::vector<unsigned long> windows(titles.size(), 0);
    EXPECT_TRUE(waitUntil(
        [&] {
          const std::string clients = x->run({"xprop", "-root", "_NET_CLIENT_LIST"});
          for (std::size_t i = 0; i < titles.size(); ++i) {
            const auto found = x->windowsNamed(titles[i]);
            std::ostringstream hex;
            if (!found.empty()) hex << "0x" << std::hex << found.front();
            windows[i] = !found.empty() && clients.find(hex.str()) != std::string::npos ? found.front() : 0;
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
  // Cards' icons: runs of the icon colour (the sample windows' own, unless named) at least 30 pixels wide.
  std::vector<Rect> iconsOn(const Rect& area, std::uint32_t rgb = kTestWindowIconArgb & 0xFFFFFF) {
    auto runs = runsOfColor(area, rgb);
    std::erase_if(runs, [](const Rect& r) { return r.width < 30 || r.height < 30; });
    return runs;
  }
  static std::pair<int, int> centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

  void pointerTo(std::pair<int, int> at) {
    keys({"mousemove", std::to_string(at.first), std::to_string(at.second)});
  }
  void clickAt(std::pair<int, int> at) {
    keys({"mousemove", std::to_string(at.first), std::to_string(at.second), "click", "1"});
  }
  // Clicks at `at` until `done` holds: the panel takes clicks only a moment after it shows.
  bool clickUntil(std::pair<int, int> at, const std::function<bool()>& done) {
    return waitUntil([&] {
      clickAt(at);
      return waitUntil(done, 300ms);
    });
  }
  // Moves the pointer to and fro on `at` until `done` holds, waiting `each` after every move. The panel
  // takes hovering only a moment after it shows, its cards are on screen before that, and only a move
  // counts: a pointer that reached a card earlier selects nothing by resting there.
  bool hoverUntil(std::pair<int, int> at, const std::function<bool()>& done,
                  std::chrono::milliseconds each = 300ms, std::chrono::milliseconds timeout = 5s) {
    int side = 1;
    return waitUntil(
        [&] {
          pointerTo({at.first + side, at.second});
          side = -side;
          return waitUntil(done, each);
        },
        timeout);
  }
  // The active bookmark card's toolbar, there a moment after the pointer moved on the card: its edit
  // button, a light disc, sits on the tile's top right corner.
  bool toolbarShown(const Rect& tile) {
    return client->pixelsOfColor({tile.x + tile.width - 22, tile.y - 18, 40, 40}, kToolbarButton) > 100;
  }

  void showSwitcher() { keys({"keydown", "super", "key", "Tab"}); }
  // Escape, then Super let go: nothing is activated.
  void closeSwitcher() {
    keys({"key", "Escape", "keyup", "super"});
    EXPECT_TRUE(waitUntil([&] { return shownPanels().empty(); }));
  }

  // The shown panel of the monitor that begins at `left` (the panel nearest to it on its right), and
  // what it draws there (without a compositor the window is cut to it), in root coordinates.
  std::optional<Rect> drawnPart(int left) {
    std::optional<std::pair<xcb_window_t, Rect>> nearest;
    for (const xcb_window_t panel : shownPanels()) {
      const auto frame = client->geometry(panel);
      if (frame && frame->x >= left && (!nearest || frame->x < nearest->second.x)) nearest = {panel, *frame};
    }
    if (!nearest) return std::nullopt;
    const auto& [panel, frame] = *nearest;
    const std::string info = x->run({"xwininfo", "-shape", "-id", std::to_string(panel)});
    const auto at = info.find("Window shape extents:");
    Rect r;
    if (at == std::string::npos || std::sscanf(info.c_str() + at, "Window shape extents: %dx%d+%d+%d",
                                               &r.width, &r.height, &r.x, &r.y) != 4)
      return std::nullopt;
    return Rect{frame.x + r.x, frame.y + r.y, r.width, r.height};
  }
  bool previewsShown(const Rect& area, std::initializer_list<int> windows) {
    return std::all_of(windows.begin(), windows.end(),
                       [&](int i) { return client->pixelsOfColor(area, windowColor(i)) >= kPreviewPixels; });
  }

  // The stored bookmarks as "<name> <link>".
  std::vector<std::string> storedBookmarks() {
    PlistUserDefaults defaults(settingsFile);
    const auto data = defaults.dataValue(SwitcherModel::kBookmarksKey);
    const auto list = data ? bookmark_coding::decodeList(*data) : std::nullopt;
    std::vector<std::string> bookmarks;
    if (list) {
      for (const auto& b : *list) bookmarks.push_back(b->displayName + " " + b->link.value_or(""));
    }
    return bookmarks;
  }
  std::vector<std::string> storedBookmarkNames() {
    std::vector<std::string> names;
    for (const std::string& b : storedBookmarks()) names.push_back(b.substr(0, b.rfind(' ')));
    return names;
  }
  // The bookmarks' tiles in `area`, left to right, by their colours.
  std::vector<std::uint32_t> tileOrder(const Rect& area = kAbove) {
    std::vector<std::pair<int, std::uint32_t>> found;
    for (const std::uint32_t color : kTileColors) {
      const auto runs = runsOfColor(area, color);
      if (runs.size() == 1) found.emplace_back(runs.front().x, color);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::uint32_t> order;
    for (const auto& f : found) order.push_back(f.second);
    return order;
  }
  // How many tiles the first row of the bookmarks grid in `area` holds.
  int firstRowTiles(const Rect& area) {
    std::vector<int> tops;
    for (const std::uint32_t color : kTileColors) {
      const auto runs = runsOfColor(area, color);
      if (runs.size() == 1) tops.push_back(runs.front().y);
    }
    if (tops.empty()) return 0;
    const int first = *std::min_element(tops.begin(), tops.end());
    return int(std::count_if(tops.begin(), tops.end(), [&](int top) { return top < first + 20; }));
  }
  // `count` link bookmarks, "Link 1" onwards, with the tiles' colours.
  void storeLinks(int count = 4) {
    PlistUserDefaults defaults(settingsFile);
    defaults.set(ApplicationStateModel::kIsFirstApplicationLaunchKey, false);
    std::vector<BookmarkPtr> links;
    for (int i = 0; i < count; ++i) {
      const std::uint32_t c = kTileColors[i];
      links.push_back(
          Bookmark::make(BookmarkType::LinkType, "Link " + std::to_string(i + 1),
                         "https://" + std::to_string(i + 1) + ".example", std::nullopt,
                         Color{((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0}));
    }
    defaults.set(SwitcherModel::kBookmarksKey, bookmark_coding::encodeList(links));
  }
  // The stored column counts, by display.
  std::map<std::string, std::int64_t> storedColumns() {
    std::map<std::string, std::int64_t> columns;
    const auto data = PlistUserDefaults(settingsFile).dataValue(SwitcherModel::kHorizontalQuantityKey);
    const auto parsed = data ? plist::parse(*data) : std::nullopt;
    const auto* dict = parsed ? parsed->as<plist::Dictionary>() : nullptr;
    if (dict) {
      for (const auto& [display, count] : *dict)
        if (const auto* n = count.as<std::int64_t>()) columns[display] = *n;
    }
    return columns;
  }
  // Mean brightness (0-255) of the area.
  double brightness(const Rect& area) {
    const auto pixels = client->screenPixels(area);
    const double sum = std::accumulate(pixels.begin(), pixels.end(), 0.0, [](double s, std::uint32_t p) {
      return s + 0.299 * ((p >> 16) & 0xFF) + 0.587 * ((p >> 8) & 0xFF) + 0.114 * (p & 0xFF);
    });
    return pixels.empty() ? 0 : sum / double(pixels.size());
  }

  // Whether the shown panels' windows are whole, as under a compositor, rather than cut to the panel.
  bool composited() {
    const auto shown = shownPanels();
    return !shown.empty() && std::all_of(shown.begin(), shown.end(), [&](xcb_window_t panel) {
      return x->run({"xwininfo", "-shape", "-id", std::to_string(panel)}).find("No window shape") !=
             std::string::npos;
    });
  }

  xcb_atom_t intern(const std::string& name) {
    xcb_connection_t* c = client->connection();
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.c_str()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
  }

  // The desktop in one colour, `rgb`: the root's background, and its pixmap that a compositor paints. What
  // it returns gives the server's own desktop back when it goes (the X server serves the next tests).
  std::shared_ptr<void> paintDesktop(std::uint32_t rgb) {
    xcb_connection_t* c = client->connection();
    const xcb_window_t root = client->root();
    const xcb_atom_t rootPixmapAtom = intern("_XROOTPMAP_ID");
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    const xcb_gcontext_t pen = xcb_generate_id(c);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_create_pixmap(c, screen->root_depth, pixmap, root, screen->width_in_pixels, screen->height_in_pixels);
    xcb_create_gc(c, pen, pixmap, XCB_GC_FOREGROUND, &rgb);
    const xcb_rectangle_t whole{0, 0, screen->width_in_pixels, screen->height_in_pixels};
    xcb_poly_fill_rectangle(c, pixmap, pen, 1, &whole);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, rootPixmapAtom, XCB_ATOM_PIXMAP, 32, 1, &pixmap);
    xcb_change_window_attributes(c, root, XCB_CW_BACK_PIXMAP, &pixmap);
    xcb_clear_area(c, 1, root, 0, 0, 0, 0);
    xcb_flush(c);
    return std::shared_ptr<void>(nullptr, [c, root, rootPixmapAtom, pixmap, pen](void*) {
      const uint32_t serversOwn = XCB_BACK_PIXMAP_NONE;
      xcb_change_window_attributes(c, root, XCB_CW_BACK_PIXMAP, &serversOwn);
      xcb_clear_area(c, 1, root, 0, 0, 0, 0);
      xcb_delete_property(c, root, rootPixmapAtom);
      xcb_free_gc(c, pen);
      xcb_free_pixmap(c, pixmap);
      xcb_flush(c);
    });
  }
};

// How well a text in `area` reads on what lies behind it: the contrast of its most distinct pixel with the
// area's most common colour (what the text is drawn on), and how many pixels stand out from that at all.
struct Legibility {
  double contrast = 1;
  int marks = 0;
};
Color rgbColor(std::uint32_t rgb) {
  return Color{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}
Legibility legibility(const std::vector<std::uint32_t>& pixels) {
  std::map<std::uint32_t, int> counts;
  for (const std::uint32_t p : pixels) ++counts[p];
  if (counts.empty()) return {};
  const Color behind =
      rgbColor(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                 return a.second < b.second;
               })->first);
  Legibility seen;
  for (const std::uint32_t p : pixels) {
    const double ratio = contrastRatio(rgbColor(p), behind);
    seen.contrast = std::max(seen.contrast, ratio);
    seen.marks += ratio >= 1.3;
  }
  return seen;
}

TEST_F(PanelTest, SuperTabShowsEveryMonitorTheApplicationsAndTheSelectedOnesPreviews) {
  twoMonitors();
  const auto trio = application("trio", 3, 40);
  const auto solo = application("solo", 1, 900);
  ASSERT_TRUE(activate(trio[0]) && activate(solo[0]));  // Super+Tab selects the trio
  enableWindowSwitching();
  start();

  showSwitcher();
  for (const Rect& monitor : {kLeftAbove, kRightAbove}) {
    SCOPED_TRACE(monitor.x);
    EXPECT_TRUE(waitUntil([&] { return iconsOn(monitor).size() == 2; }))
        << iconsOn(monitor).size() << " application icons";
    EXPECT_TRUE(waitUntil([&] { return previewsShown(monitor, {0, 1, 2}); }));
  }
  keys({"keyup", "super"});
  EXPECT_TRUE(staysActive(trio[0]));
}

TEST_F(PanelTest, HoverSelectsAnApplicationAndAClickActivatesAnApplicationOrAWindow) {
  const auto trio = application("trio", 3, 40);
  const auto solo = application("solo", 1, 700);
  const auto other = application("other", 1, 1000);
  for (const auto w : {trio[0], solo[0], other[0]}) ASSERT_TRUE(activate(w));  // row: other, solo, trio
  enableWindowSwitching();
  const pid_t pid = start();

  // Super+Tab selects "solo", whose one window shows no strip.
  showSwitcher();
  std::vector<Rect> cards;
  ASSERT_TRUE(waitUntil([&] { return (cards = iconsOn(kAbove)).size() == 3; })) << cards.size() << " cards";
  EXPECT_FALSE(previewsShown(kAbove, {0}));
  closeSwitcher();
  // Pointing at the trio's card selects it, and with it its first window: its previews show. The pointer
  // is on the card before the panel takes hovering, as when a person moves there at once.
  pointerTo(centre(cards[2]));
  showSwitcher();
  ASSERT_TRUE(waitUntil([&] { return iconsOn(kAbove).size() == 3; }));
  EXPECT_TRUE(hoverUntil(centre(cards[2]), [&] { return previewsShown(kAbove, {0, 1, 2}); }));
  // A click on the first card brings that application forward and closes the switcher.
  clickAt(centre(cards[0]));
  EXPECT_TRUE(becomesActive(other[0]));
  EXPECT_TRUE(waitUntil([&] { return shownPanels().empty(); }));
  keys({"keyup", "super"});
  EXPECT_TRUE(staysActive(other[0]));

  // A click on a window's preview brings that window forward.
  ASSERT_TRUE(activateSeen(pid, trio[0]) && activateSeen(pid, solo[0]));  // Super+Tab selects the trio
  showSwitcher();
  std::vector<Rect> third;
  ASSERT_TRUE(waitUntil([&] { return (third = runsOfColor(kAbove, windowColor(2))).size() == 1; }));
  clickAt(centre(third.front()));
  EXPECT_TRUE(becomesActive(trio[2]));
  EXPECT_TRUE(waitUntil([&] { return shownPanels().empty(); }));
  keys({"keyup", "super"});
  EXPECT_TRUE(staysActive(trio[2]));
}

TEST_F(PanelTest, TheColumnEditorChangesItsOwnScreenSavesItsDisplayOnlyAndCancelRestores) {
  // LEFT takes 6 or 7 columns; RIGHT fits fewer than the editor's least, 6.
  constexpr int kLeftWidth = 940;
  twoMonitors(kLeftWidth);
  storeLinks(7);
  const auto solo = application("solo", 1, 40);
  ASSERT_TRUE(activate(solo[0]));
  start();
  const Rect left{0, 0, kLeftWidth, 740}, right{kLeftWidth, 0, 1600 - kLeftWidth, 740};
  // The editor of a screen lies centred, 106 above its bottom: Cancel, the slider, Save in one row.
  const int row = 1000 - 106 - 24, editorLeft = (kLeftWidth - 506) / 2;
  const std::pair<int, int> cancel{editorLeft + 54, row}, save{editorLeft + 506 - 54, row};
  const std::pair<int, int> sliderStart{editorLeft + 145, row}, sliderEnd{editorLeft + 361, row};
  // Shows the switcher and opens the left screen's column editor through the card's settings button.
  const auto editLeftColumns = [&] {
    showSwitcher();
    std::optional<Rect> card;
    ASSERT_TRUE(waitUntil([&] { return (card = drawnPart(0)).has_value(); }));
    const std::pair<int, int> settings{card->x + 28, card->y + card->height - 28};
    ASSERT_TRUE(clickUntil(settings, [&] {
      const auto drawn = drawnPart(0);
      return drawn && drawn->y + drawn->height > row;
    })) << "no column editor";
  };

  showSwitcher();
  EXPECT_TRUE(waitUntil([&] { return firstRowTiles(left) == 7 && firstRowTiles(right) == 4; }))
      << firstRowTiles(left) << " and " << firstRowTiles(right) << " tiles in the first rows";
  closeSwitcher();

  // The slider changes the left screen's grid while it moves; Save stores the left display's count
  // alone and ends editing on both screens.
  editLeftColumns();
  const int rightEditing = firstRowTiles(right);
  clickAt(sliderStart);
  EXPECT_TRUE(waitUntil([&] { return firstRowTiles(left) == 6; })) << firstRowTiles(left);
  EXPECT_EQ(firstRowTiles(right), rightEditing);
  EXPECT_TRUE(storedColumns().empty());
  clickAt(save);
  EXPECT_TRUE(waitUntil([&] { return storedColumns().size() == 1; }));
  EXPECT_EQ(storedColumns().begin()->second, 6);
  EXPECT_TRUE(waitUntil([&] { return shownPanels().empty(); }));
  keys({"keyup", "super"});

  // Cancel puts back the stored count and stores nothing.
  editLeftColumns();
  clickAt(sliderEnd);
  EXPECT_TRUE(waitUntil([&] { return firstRowTiles(left) == 7; })) << firstRowTiles(left);
  clickAt(cancel);
  EXPECT_TRUE(waitUntil([&] { return shownPanels().empty(); }));
  keys({"keyup", "super"});
  EXPECT_EQ(storedColumns().size(), 1u);
  EXPECT_EQ(storedColumns().begin()->second, 6);

  // The next showing: no editor on either screen, the saved count on the left.
  showSwitcher();
  EXPECT_TRUE(waitUntil([&] { return firstRowTiles(left) == 6 && firstRowTiles(right) == 4; }));
  for (const int screen : {0, kLeftWidth}) {
    const auto drawn = drawnPart(screen);
    ASSERT_TRUE(drawn.has_value());
    EXPECT_LT(drawn->y + drawn->height, row - 60) << "an editor still shows on the screen at " << screen;
  }
  closeSwitcher();
}

TEST_F(PanelTest, TheAddTileOpensTheEditorAndACardsEditButtonRenamesOrDeletesItsBookmark) {
  PlistUserDefaults(settingsFile).set(ApplicationStateModel::kIsFirstApplicationLaunchKey, false);
  const auto solo = application("solo", 1, 40);
  ASSERT_TRUE(activate(solo[0]));
  pid_t pid = start();
  const auto editor = [&] {
    const auto found = x->windowsNamed("Bookmark editor");
    return found.empty() ? 0ul : found.front();
  };
  // A click into the editor's client area.
  const auto clickInEditor = [&](int cx, int cy) {
    keys({"mousemove", "--window", std::to_string(editor()), std::to_string(cx), std::to_string(cy), "click",
          "1"});
  };

  // Without bookmarks the panel shows the large add tile (drawn dark on the light card) in the middle of
  // its card.
  showSwitcher();
  std::optional<Rect> card;
  ASSERT_TRUE(waitUntil([&] { return (card = drawnPart(0)).has_value(); }));
  std::vector<Rect> plus;
  ASSERT_TRUE(waitUntil([&] {
    plus = runsOfColor({card->x, card->y + card->height / 3, card->width, card->height / 2}, kCardSymbol);
    return !plus.empty();
  }));
  ASSERT_TRUE(clickUntil(centre(plus.front()), [&] { return editor() != 0; })) << errors(pid);
  EXPECT_TRUE(waitUntil([&] { return shownPanels().empty(); }));
  keys({"keyup", "super"});
  EXPECT_TRUE(staysActive(editor()));
  keys({"key", "Escape"});
  ASSERT_TRUE(waitUntil([&] { return editor() == 0; }));
  x->stop(pid);

  // Four bookmarks; the first card's edit button (top right, once the pointer rests on the card).
  storeLinks();
  pid = start();
  const auto editFirstBookmark = [&] {
    showSwitcher();
    ASSERT_TRUE(waitUntil([&] { return !tileOrder().empty(); }));
    const Rect tile = runsOfColor(kAbove, tileOrder().front()).front();
    ASSERT_TRUE(hoverUntil(
        centre(tile), [&] { return toolbarShown(tile); }, 1500ms, 10s))
        << "no toolbar";
    clickAt({tile.x + tile.width - 2, tile.y + 2});
    ASSERT_TRUE(waitUntil([&] { return editor() != 0; }));
    keys({"keyup", "super"});
    ASSERT_TRUE(staysActive(editor()));
  };

  // Edit, a new name, Save: stored in place, the others kept.
  editFirstBookmark();
  clickInEditor(266, 282);
  keys({"key", "ctrl+a", "type", "--delay", "20", "Renamed"});
  clickInEditor(267, 361);
  const std::vector<std::string> renamed{"Renamed https://1.example", "Link 2 https://2.example",
                                         "Link 3 https://3.example", "Link 4 https://4.example"};
  EXPECT_TRUE(waitUntil([&] { return storedBookmarks() == renamed; }))
      << storedBookmarks().size() << " stored";
  keys({"key", "Escape"});
  ASSERT_TRUE(waitUntil([&] { return editor() == 0; }));

  // Edit, Delete: gone, the others kept.
  editFirstBookmark();
  clickInEditor(40, 409);
  const std::vector<std::string> rest(renamed.begin() + 1, renamed.end());
  EXPECT_TRUE(waitUntil([&] { return storedBookmarks() == rest; })) << storedBookmarks().size();
}

TEST_F(PanelTest, ADraggedBookmarkKeepsItsNewPlaceInTheSettingsAndAfterARestart) {
  storeLinks();
  const auto window = application("solo", 1, 40);
  ASSERT_TRUE(activate(window[0]));
  pid_t pid = start();

  keys({"keydown", "super", "key", "Tab"});
  ASSERT_TRUE(waitUntil([&] { return tileOrder() == kFourTiles; })) << tileOrder().size() << " tiles";
  const Rect first = runsOfColor(kAbove, kTileColors[0]).front();
  const auto from = centre(first), to = centre(runsOfColor(kAbove, kTileColors[3]).front());
  // The grid takes the pointer a moment after the tiles show: its toolbar says the card took the hover.
  ASSERT_TRUE(hoverUntil(
      from, [&] { return toolbarShown(first); }, 1500ms, 10s))
      << "no toolbar";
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

// Over a black desktop under a compositor, the light card's margin beside the first tile: it reads as the
// light material, at least #CDCDCD, unless the compositor blurs behind it. The desktop offers blur once
// its root lists the blur property among what it supports; the panel then asks for it over its card and
// keeps the material's light tint.
TEST_F(PanelTest, UnderACompositorTheCardReadsOverADarkDesktopAndAsksForBlurWhereItIsOffered) {
  storeLinks();
  const auto window = application("solo", 1, 40);
  ASSERT_TRUE(activate(window[0]));
  // What the window manager says it supports, kept whole to be put back however the test ends (the X
  // server serves the next tests).
  xcb_connection_t* c = client->connection();
  const xcb_atom_t supportedAtom = intern("_NET_SUPPORTED");
  std::vector<xcb_atom_t> supported;
  if (xcb_get_property_reply_t* reply = xcb_get_property_reply(
          c, xcb_get_property(c, 0, client->root(), supportedAtom, XCB_ATOM_ATOM, 0, 4096), nullptr)) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    supported.assign(atoms, atoms + xcb_get_property_value_length(reply) / 4);
    std::free(reply);
  }
  ASSERT_FALSE(supported.empty()) << "the window manager lists what it supports";
  const auto setSupported = [&](const std::vector<xcb_atom_t>& atoms) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, client->root(), supportedAtom, XCB_ATOM_ATOM, 32,
                        uint32_t(atoms.size()), atoms.data());
    xcb_flush(c);
  };
  const std::shared_ptr<void> restore(nullptr, [&](void*) { setSupported(supported); });
  const auto desktop = paintDesktop(0x000000);
  x->spawn({"picom", "--backend", "xrender"});
  start();

  // One showing: whether the panel saw the compositor (its window is whole, not cut to the card), the
  // darkest channel of the card's margin left of the first tile, and the blur the panel asked for.
  struct Look {
    bool composited = false;
    int margin = 0;
    std::pair<int, int> at;            // the margin's place on the screen
    std::uint32_t desktop = 0xFFFFFF;  // what the screen's corner shows, beside the panel
    std::string blur;
    std::pair<int, int> window;  // where the panel's window begins on the screen
    // Whether the blur asked for (in the window's coordinates) covers the margin.
    bool blurCoversMargin() const {
      const auto listed = blur.find("= ");
      if (listed == std::string::npos) return false;
      std::vector<int> numbers;
      std::istringstream in(blur.substr(listed + 2));
      for (std::string n; std::getline(in, n, ',');) numbers.push_back(std::stoi(n));
      const int x = at.first - window.first, y = at.second - window.second;
      for (std::size_t i = 0; i + 3 < numbers.size(); i += 4) {
        if (x >= numbers[i] && x < numbers[i] + numbers[i + 2] && y >= numbers[i + 1] &&
            y < numbers[i + 1] + numbers[i + 3])
          return true;
      }
      return false;
    }
  };
  const auto look = [&] {
    Look seen;
    showSwitcher();
    std::vector<Rect> tile;
    if (waitUntil([&] { return (tile = runsOfColor(kAbove, kTileColors[0])).size() == 1; })) {
      seen.at = {tile[0].x - 40, tile[0].y + tile[0].height / 2};
      seen.desktop = client->screenPixels({4, 4, 1, 1}).front();
      // The margin comes from the same picture as the tile's centre in the tile's own colour: the panel
      // at its full opacity, never a frame of its fade-in.
      const Rect both{seen.at.first, seen.at.second, 40 + tile[0].width / 2 + 1, 4};
      waitUntil([&] {
        const std::vector<std::uint32_t> pixels = client->screenPixels(both);
        if (pixels.empty() || pixels[std::size_t(both.width) - 1] != kTileColors[0]) return false;
        seen.margin = 255;
        for (int y = 0; y < both.height; ++y) {
          for (int x = 0; x < 4; ++x) {
            const std::uint32_t p = pixels[std::size_t(y * both.width + x)];
            seen.margin = std::min({seen.margin, int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)});
          }
        }
        return true;
      });
      for (const xcb_window_t panel : shownPanels()) {
        const std::string id = std::to_string(panel);
        seen.composited =
            x->run({"xwininfo", "-shape", "-id", id}).find("No window shape") != std::string::npos;
        seen.blur += x->run({"xprop", "-id", id, "_KDE_NET_WM_BLUR_BEHIND_REGION"});
        if (const auto frame = client->geometry(panel)) seen.window = {frame->x, frame->y};
      }
    }
    closeSwitcher();
    return seen;
  };
  const auto asksForBlur = [](const Look& seen) { return seen.blur.find("= ") != std::string::npos; };

  // picom takes the compositing selection on its own time: a later showing sees it.
  Look plain;
  ASSERT_TRUE(waitUntil([&] { return (plain = look()).composited; }, 20s));
  EXPECT_EQ(plain.desktop, 0u) << "a black desktop";
  EXPECT_GE(plain.margin, 0xCD);
  EXPECT_FALSE(asksForBlur(plain)) << plain.blur;

  std::vector<xcb_atom_t> withBlur = supported;
  withBlur.push_back(intern("_KDE_NET_WM_BLUR_BEHIND_REGION"));
  setSupported(withBlur);
  Look blurred;
  EXPECT_TRUE(waitUntil([&] { return asksForBlur(blurred = look()); }, 10s)) << blurred.blur;
  EXPECT_TRUE(blurred.blurCoversMargin()) << blurred.blur;
  EXPECT_LT(blurred.margin, plain.margin) << "the material's own light tint over the blur";
}

// The panel's window covers only what the panel draws, with a compositor and without one: the windows'
// bubble that comes with the selection leaves the card's pixels where they were on the screen, and a
// click beside the panel, outside its window, still closes the switcher without a switch.
TEST_F(PanelTest, TheCardStaysInPlaceAsTheBubbleComesAndAClickBesideThePanelCloses) {
  storeLinks();
  const auto trio = application("trio", 3, 40);
  const auto other = application("other", 1, 700);
  const auto solo = application("solo", 1, 1000);
  // The row: solo, other, trio. Super+Tab selects other (one window: no bubble), Tab then the trio.
  ASSERT_TRUE(activate(trio[0]) && activate(other[0]) && activate(solo[0]));
  enableWindowSwitching();
  for (const bool compositor : {false, true}) {
    SCOPED_TRACE(compositor ? "under a compositor" : "without a compositor");
    const pid_t picom = compositor ? x->spawn({"picom", "--backend", "xrender"}) : 0;
    const pid_t pid = start();
    // A compositor takes its selection on its own time: a later showing sees it.
    ASSERT_TRUE(waitUntil(
        [&] {
          showSwitcher();
          const bool seen =
              waitUntil([&] { return tileOrder() == kFourTiles; }) && composited() == compositor;
          closeSwitcher();
          return seen;
        },
        20s));

    showSwitcher();
    ASSERT_TRUE(waitUntil([&] { return tileOrder() == kFourTiles; }));
    const std::vector<Rect> tile = runsOfColor(kAbove, kTileColors[0]);
    keys({"key", "Tab"});
    EXPECT_TRUE(waitUntil([&] { return previewsShown(kAbove, {0, 1, 2}); })) << "the trio's bubble";
    EXPECT_EQ(runsOfColor(kAbove, kTileColors[0]), tile) << "the card's pixels where they were";

    EXPECT_TRUE(clickUntil({5, 5}, [&] { return shownPanels().empty(); })) << "a click beside the panel";
    keys({"keyup", "super"});
    EXPECT_TRUE(staysActive(solo[0])) << "nothing switched";
    x->stop(pid);
    if (picom) x->stop(picom);
  }
}

// A windows strip wider than its monitor: the window the keys select shows whole on the narrow monitor,
// as the whole strip does on the wide one, and release brings forward the window that was seen.
TEST_F(PanelTest, TheSelectedWindowShowsWholeOnAMonitorNarrowerThanTheStrip) {
  twoMonitors(600);  // four previews and the "Close" tile need about 900 pixels
  const Rect narrow{0, 0, 600, 720}, wide{600, 0, 1000, 720};
  const auto many = application("many", 4, 40);
  for (const auto w : many) ASSERT_TRUE(activate(w));  // the strip: 3, 2, 1, 0
  enableWindowSwitching();
  start();

  // Alt+Tab steps through the windows alone: the third step selects the last card, window 0.
  keys({"keydown", "alt", "key", "Tab", "key", "Tab", "key", "Tab"});
  const auto widthOn = [&](const Rect& monitor, int window) {
    const auto runs = runsOfColor(monitor, windowColor(window));
    return runs.size() == 1 ? runs.front().width : 0;
  };
  ASSERT_TRUE(waitUntil([&] { return previewsShown(wide, {0, 1, 2, 3}); })) << "the whole strip";
  const int whole = widthOn(wide, 0);
  EXPECT_GT(whole, 100);
  EXPECT_TRUE(waitUntil([&] { return widthOn(narrow, 0) == whole; }))
      << widthOn(narrow, 0) << " of " << whole << " pixels of the selected preview on the narrow monitor";
  keys({"keyup", "alt"});
  EXPECT_TRUE(becomesActive(many[0]));
}

// The add tile's words under its plus and the column editor's title read (3:1 at least against what lies
// right behind them) with a compositor and without one, over a white and a black desktop. The one window
// lies in the screen's top right corner, clear of the panel and of the editor, where the desktop shows.
TEST_F(PanelTest, TheAddTilesWordsAndTheColumnEditorsTitleReadOverAWhiteAndABlackDesktop) {
  const auto solo = application("solo", 1, 0);
  x->run({"xdotool", "windowmove", std::to_string(solo[0]), "1400", "0"});
  ASSERT_TRUE(activate(solo[0]));
  // The editor's title: 21 high, above the row (48 high, 106 above the screen's bottom) and 8 apart;
  // its middle, where its plate lies whatever the text's width.
  const Rect title{800 - 60, 1000 - 106 - 48 - 8 - 21, 120, 21};
  // Two pictures of `area` alike: nothing fades in or out there.
  const auto settled = [&](const Rect& area, Legibility& seen, std::chrono::milliseconds timeout = 5s) {
    return waitUntil(
        [&] {
          const auto first = client->screenPixels(area);
          const bool still = first == client->screenPixels(area);
          seen = legibility(first);
          return still && seen.marks >= 30;
        },
        timeout);
  };
  for (const bool compositor : {false, true}) {
    const pid_t picom = compositor ? x->spawn({"picom", "--backend", "xrender"}) : 0;
    const pid_t pid = start();
    for (const std::uint32_t desktopColor : {0xFFFFFFu, 0x000000u}) {
      SCOPED_TRACE(std::string(compositor ? "under a compositor" : "without a compositor") +
                   (desktopColor ? ", white desktop" : ", black desktop"));
      const auto desktop = paintDesktop(desktopColor);
      // One still picture of the screen's middle band, where the card lies (a compositor takes its
      // selection on its own time: a later showing sees it). In it the plus: its circle and bar, 28 wide,
      // in the middle of the screen (clear of the card's corners, whose edge may blend into the colour on
      // a black desktop).
      const Rect band{400, 0, 800, 1000};
      std::vector<std::uint32_t> picture;
      const auto at = [&](int px, int py) {
        return picture[std::size_t((py - band.y) * band.width + px - band.x)];
      };
      Rect plus;
      const auto findPlus = [&] {
        int left = 840, right = 759, top = 720, bottom = -1;
        for (int py = 0; py < 720; ++py) {
          for (int px = 760; px < 840; ++px) {
            if (at(px, py) != kCardSymbol) continue;
            left = std::min(left, px), right = std::max(right, px);
            top = std::min(top, py), bottom = std::max(bottom, py);
          }
        }
        plus = Rect{left, top, right - left + 1, bottom - top + 1};
        return plus.width >= 20 && plus.width <= 30 && plus.height >= 20 && plus.height <= 30;
      };
      // The plus in the same place in two pictures a poll apart: the panel may come onto the screen
      // before it has taken its last place and size, and the settings button is found from this picture.
      const auto stillPlus = [&] {
        std::optional<Rect> before;
        return waitUntil([&] {
          picture = client->screenPixels(band);
          if (composited() != compositor || picture != client->screenPixels(band) || !findPlus()) {
            before.reset();
            return false;
          }
          const bool still = before == plus;
          before = plus;
          return still;
        });
      };
      ASSERT_TRUE(waitUntil(
          [&] {
            showSwitcher();
            const bool seen = stillPlus();
            if (!seen) closeSwitcher();
            return seen;
          },
          20s))
          << "no add tile: a plus " << plus.width << " x " << plus.height;

      // The settings button, 28 in from the card's left edge and 28 up from its bottom: the card's edges
      // found from its middle row, and down beside the button, clear of the words, where its flat colour
      // ends (its corners may differ from the middle by a level).
      const auto settingsButton = [&] {
        const int y = centre(plus).second;
        const std::uint32_t card = at(plus.x - 4, y);
        const auto onCard = [&](int px, int py) {
          const std::uint32_t p = at(px, py);
          return std::abs(int(p & 0xFF) - int(card & 0xFF)) <= 2 &&
                 std::abs(int((p >> 8) & 0xFF) - int((card >> 8) & 0xFF)) <= 2 &&
                 std::abs(int(p >> 16) - int(card >> 16)) <= 2;
        };
        int left = plus.x - 4;
        while (left > band.x && onCard(left - 1, y)) --left;
        int bottom = y;
        while (bottom < band.y + band.height - 1 && onCard(left + 18, bottom)) ++bottom;
        return std::pair{left + 28, bottom - 28};
      };
      // A still picture may yet be of a first place and size, which the panel leaves a moment later:
      // each click goes where the button is in a still picture taken just before it (none is taken once
      // the editor dims the card).
      std::pair<int, int> button;
      ASSERT_TRUE(waitUntil(
          [&] {
            if (stillPlus()) clickAt(button = settingsButton());
            Legibility seen;
            return settled(title, seen, 3s);
          },
          20s))
          << "no column editor: the settings button taken at " << button.first << ", " << button.second;

      // The words under the plus, in the picture that the click that opened the editor was aimed by.
      const auto [middle, y] = centre(plus);
      const Rect under{middle - 60, y + 22, 120, 24};
      std::vector<std::uint32_t> wordsPixels;
      for (int py = under.y; py < under.y + under.height; ++py)
        for (int px = under.x; px < under.x + under.width; ++px) wordsPixels.push_back(at(px, py));
      const Legibility words = legibility(wordsPixels);
      EXPECT_GE(words.marks, 30) << "no words under the plus";
      EXPECT_GE(words.contrast, 3.0) << "\"Add your bookmarks\"";
      Legibility heading;
      ASSERT_TRUE(settled(title, heading));
      EXPECT_GE(heading.contrast, 3.0) << "the column editor's title";
      closeSwitcher();
    }
    x->stop(pid);
    if (picom) x->stop(picom);
  }
}

// Under a compositor the column editor dims the whole screen, and the panel's window grows to cover it: the
// selected application's bubble stays where it was, each of its previews whole under the dimming, above a
// card with bookmarks and above one that holds the add tile. Over a black desktop, where the light card's
// edges show and the dimming is seen in the screen's corner.
TEST_F(PanelTest, UnderACompositorTheColumnEditorLeavesEveryPreviewWhereItWas) {
  const auto trio = application("trio", 3, 40);
  const auto solo = application("solo", 1, 1000);
  ASSERT_TRUE(activate(trio[0]) && activate(solo[0]));  // the row: solo, trio; Super+Tab selects the trio
  enableWindowSwitching();
  const auto desktop = paintDesktop(0x000000);
  const pid_t picom = x->spawn({"picom", "--backend", "xrender"});
  // The previews of the trio's windows in `colors`, window 0 first: each where it shows once, else none.
  const auto previews = [&](const std::vector<std::uint32_t>& colors) {
    std::vector<Rect> found;
    for (const std::uint32_t color : colors) {
      const auto runs = runsOfColor(kAbove, color);
      if (runs.size() != 1) return std::vector<Rect>{};
      found.push_back(runs.front());
    }
    return found;
  };
  const std::vector<std::uint32_t> plain{windowColor(0), windowColor(1), windowColor(2)};
  // A colour as the dim layer (#444444 at 36%) leaves it: the screen's own pixel nearest to the blend.
  const auto dimmed = [&](std::uint32_t rgb) {
    const auto blend = [](std::uint32_t c, int shift) {
      return int(std::lround(((c >> shift) & 0xFF) * 0.64 + 0x44 * 0.36));
    };
    std::map<std::uint32_t, int> near;
    for (const std::uint32_t p : client->screenPixels(kAbove)) {
      bool close = true;
      for (const int shift : {0, 8, 16})
        close = close && std::abs(int((p >> shift) & 0xFF) - blend(rgb, shift)) <= 2;
      if (close) ++near[p];
    }
    const auto most = std::max_element(near.begin(), near.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == near.end() ? rgb : most->first;
  };
  const auto describe = [](const std::vector<Rect>& rects) {
    std::ostringstream out;
    for (const Rect& r : rects) out << " " << r.width << "x" << r.height << "+" << r.x << "+" << r.y;
    return out.str();
  };
  const auto light = [](std::uint32_t p) { return std::min({p >> 16, (p >> 8) & 0xFF, p & 0xFF}) >= 0x80; };
  for (const int links : {4, 0}) {
    SCOPED_TRACE(links ? "with bookmarks" : "without bookmarks");
    storeLinks(links);
    const pid_t pid = start();
    // A compositor takes its selection on its own time: a later showing sees it. The previews in two
    // pictures alike: the panel no longer fades in.
    std::vector<Rect> before;
    ASSERT_TRUE(waitUntil(
        [&] {
          showSwitcher();
          const bool seen = waitUntil([&] {
            return composited() && (before = previews(plain)).size() == 3 && before == previews(plain);
          });
          if (!seen) closeSwitcher();
          return seen;
        },
        20s))
        << "the trio's previews:" << describe(before);

    // The card's left edge, found from the first application's icon, and its bottom edge, down from the
    // icon clear of the bar's button and the grid; the settings button lies 28 in from both.
    const auto icons = iconsOn(kAbove);
    ASSERT_FALSE(icons.empty());
    const int y = centre(icons.front()).second;
    const auto row = client->screenPixels({0, y, icons.front().x, 1});
    int left = icons.front().x;
    while (left > 0 && light(row[std::size_t(left - 1)])) --left;
    const int below = icons.front().y + icons.front().height;
    const auto column = client->screenPixels({left + 45, below, 1, 1000 - below});
    int bottom = below;
    while (bottom < 999 && light(column[std::size_t(bottom - below + 1)])) ++bottom;
    ASSERT_TRUE(clickUntil({left + 28, bottom - 28},
                           [&] {
                             return client->screenPixels({4, 4, 1, 1}).front() != 0;
                           }))
        << "no column editor: the card from " << left << " to " << bottom;

    std::vector<Rect> after;
    EXPECT_TRUE(waitUntil([&] {
      std::vector<std::uint32_t> dim;
      for (const std::uint32_t color : plain) dim.push_back(dimmed(color));
      return (after = previews(dim)) == before;
    })) << "before:"
        << describe(before) << "\nafter:" << describe(after);
    closeSwitcher();
    x->stop(pid);
  }
  x->stop(picom);
}

TEST_F(PanelTest, OnlySuperQQuitsTheSelectedApplication) {
  const auto keep = application("keep", 1, 40);
  const auto gone = application("gone", 1, 400);
  ASSERT_TRUE(activate(keep[0]) && activate(gone[0]));  // row: gone, keep; Super+Tab selects keep
  start();
  showSwitcher();
  ASSERT_TRUE(waitUntil([&] { return iconsOn(kAbove).size() == 2; }));
  keys({"key", "shift+q", "key", "ctrl+q", "key", "Tab", "key", "q"});
  EXPECT_TRUE(waitUntil([&] { return x->windowsNamed("gone 0").empty(); }, 10s));
  EXPECT_FALSE(x->windowsNamed("keep 0").empty());
  keys({"keyup", "super"});
}

// Two processes of one program (its desktop entry in the user's folder) are one application: one card
// with the windows of both in its strip, a switch to it brings its most recent window, and Super+Q
// closes every window of both.
TEST_F(PanelTest, TheProcessesOfOneProgramAreOneApplication) {
  const std::string data = x->folder() + "/program-data";
  std::filesystem::create_directories(data + "/applications");
  std::ofstream(data + "/applications/testwin.desktop")
      << "[Desktop Entry]\nType=Application\nName=Test windows\nExec=" << HV_TEST_WINDOWS
      << "\nStartupWMClass=TestWin\n";
  ScopedEnvironment environment;
  environment.set("XDG_DATA_HOME", QString::fromStdString(data));
  const auto first = application("first", 1, 40);
  const auto second = application("second", 2, 400);
  const auto other = x->startXterm("other", "80x24+1000+760");
  ASSERT_TRUE(other);
  ASSERT_TRUE(activate(second[0]) && activate(first[0]) && activate(other));  // row: other, the program
  enableWindowSwitching();
  const pid_t pid = start();

  showSwitcher();
  EXPECT_TRUE(waitUntil([&] { return iconsOn(kAbove).size() == 1; })) << iconsOn(kAbove).size() << " cards";
  // "first 0" and "second 0" share a colour: two previews of it, one of "second 1".
  EXPECT_TRUE(waitUntil([&] { return runsOfColor(kAbove, windowColor(0)).size() == 2; }))
      << runsOfColor(kAbove, windowColor(0)).size() << " previews";
  EXPECT_TRUE(previewsShown(kAbove, {1}));
  keys({"keyup", "super"});
  EXPECT_TRUE(staysActive(first[0]));

  ASSERT_TRUE(activateSeen(pid, other));  // Super+Tab selects the program
  showSwitcher();
  ASSERT_TRUE(waitUntil([&] { return iconsOn(kAbove).size() == 1; }));
  keys({"key", "q"});
  EXPECT_TRUE(waitUntil(
      [&] {
        return x->windowsNamed("first 0").empty() && x->windowsNamed("second 0").empty() &&
               x->windowsNamed("second 1").empty();
      },
      10s));
  EXPECT_FALSE(x->windowsNamed("other").empty());
  keys({"keyup", "super"});
}

// A Tk program: one window titled argv[1], of the background colour argv[2], with an icon of argv[3].
constexpr const char* kTkProgram = R"(import sys, tkinter
root = tkinter.Tk()
root.title(sys.argv[1])
root.geometry("200x150")
root.configure(background=sys.argv[2])
icon = tkinter.PhotoImage(width=64, height=64)
icon.put(sys.argv[3], to=(0, 0, 64, 64))
root.iconphoto(True, icon)
root.mainloop()
)";

// Runs kTkProgram as `how` tells the interpreter to (a script file, "-m" and a module, "-c" and code),
// its window titled `title` and of the sample windows' colour `color`. Every window keeps Tk's default
// class, and Tk numbers the second and later ones: "tk", "tk #2", "tk #3".
void runTk(XvfbSession& x, const std::vector<std::string>& how, const std::string& title, int color) {
  const auto colorName = [](std::uint32_t rgb) {
    char name[8];
    std::snprintf(name, sizeof name, "#%06x", unsigned(rgb & 0xFFFFFF));
    return std::string(name);
  };
  std::vector<std::string> argv{"/usr/bin/python3"};
  argv.insert(argv.end(), how.begin(), how.end());
  argv.insert(argv.end(), {title, colorName(windowColor(color)), colorName(kTestWindowIconArgb)});
  x.spawn(argv);
}

// The copies of one script are one application all the same, with both windows in its strip, and Super+Q
// closes both; another script of the interpreter, its window of the same class, stays an application of
// its own.
TEST_F(PanelTest, TheCopiesOfOneTkScriptAreOneApplicationAndAnotherScriptStaysApart) {
  const std::string script = x->folder() + "/sample.py", another = x->folder() + "/another.py";
  for (const std::string& file : {script, another}) std::ofstream(file) << kTkProgram;
  runTk(*x, {script}, "copy 0", 0);
  runTk(*x, {script}, "copy 1", 1);
  runTk(*x, {another}, "another", 2);
  const auto windows = placedLow({"copy 0", "copy 1", "another"}, 40);
  // Row: another, the copies.
  ASSERT_TRUE(activate(windows[0]) && activate(windows[1]) && activate(windows[2]));
  enableWindowSwitching();
  start();

  showSwitcher();
  EXPECT_TRUE(waitUntil([&] { return iconsOn(kAbove).size() == 2; })) << iconsOn(kAbove).size() << " cards";
  EXPECT_TRUE(waitUntil([&] { return previewsShown(kAbove, {0, 1}); })) << "both copies in the strip";
  EXPECT_FALSE(previewsShown(kAbove, {2}));
  keys({"key", "q"});
  EXPECT_TRUE(
      waitUntil([&] { return x->windowsNamed("copy 0").empty() && x->windowsNamed("copy 1").empty(); }, 10s));
  EXPECT_FALSE(x->windowsNamed("another").empty());
  keys({"keyup", "super"});
}

// Tk programs that run no script file, two modules run by name and two pieces of code given one document,
// are four applications though Tk names all their windows alike: Super+Q on one spares the others.
TEST_F(PanelTest, TkProgramsOfNoScriptFileAreEachAnApplicationOfItsOwn) {
  for (const char* module : {"first_module", "second_module"}) {
    std::ofstream(x->folder() + "/" + module + ".py") << kTkProgram;
  }
  ScopedEnvironment environment;
  environment.set("PYTHONPATH", QString::fromStdString(x->folder()));
  runTk(*x, {"-m", "first_module"}, "module 0", 0);
  runTk(*x, {"-m", "second_module"}, "module 1", 1);
  // The code passes over its document, an existing file, before it reads its window's title.
  const std::string document = x->folder() + "/first_module.py";
  const std::string code = std::string("import sys\nsys.argv.pop(1)\n") + kTkProgram;
  runTk(*x, {"-c", code, document}, "code 2", 2);
  runTk(*x, {"-c", code + "# another program\n", document}, "code 3", 3);
  const std::vector<std::string> titles{"module 0", "module 1", "code 2", "code 3"};
  const auto windows = placedLow(titles, 40);
  const auto survivors = [&](std::initializer_list<int> gone) {
    for (int i = 0; i < int(titles.size()); ++i) {
      const bool ended = std::find(gone.begin(), gone.end(), i) != gone.end();
      EXPECT_EQ(x->windowsNamed(titles[i]).empty(), ended) << titles[i];
    }
  };
  enableWindowSwitching();
  const pid_t pid = start();
  // Row: code 2, module 0, module 1, code 3; Super+Tab selects the first module.
  ASSERT_TRUE(activateSeen(pid, windows[3]) && activateSeen(pid, windows[1]) &&
              activateSeen(pid, windows[0]) && activateSeen(pid, windows[2]));

  showSwitcher();
  EXPECT_TRUE(waitUntil([&] { return iconsOn(kAbove).size() == 4; })) << iconsOn(kAbove).size() << " cards";
  keys({"key", "q"});
  EXPECT_TRUE(waitUntil([&] { return x->windowsNamed("module 0").empty(); }, 10s));
  EXPECT_TRUE(waitUntil([&] { return iconsOn(kAbove).size() == 3; })) << iconsOn(kAbove).size() << " cards";
  survivors({0});
  keys({"keyup", "super"});

  // Row: module 1, code 2, code 3; Super+Tab selects the first piece of code.
  ASSERT_TRUE(activateSeen(pid, windows[3]) && activateSeen(pid, windows[2]) &&
              activateSeen(pid, windows[1]));
  showSwitcher();
  ASSERT_TRUE(waitUntil([&] { return iconsOn(kAbove).size() == 3; }));
  keys({"key", "q"});
  EXPECT_TRUE(waitUntil([&] { return x->windowsNamed("code 2").empty(); }, 10s));
  EXPECT_TRUE(waitUntil([&] { return iconsOn(kAbove).size() == 2; })) << iconsOn(kAbove).size() << " cards";
  survivors({0, 2});
  keys({"keyup", "super"});
}

TEST_F(PanelTest, ThePanelTurnsDarkWhenTheDesktopDoes) {
  storeLinks();
  const auto window = application("solo", 1, 40);
  ASSERT_TRUE(activate(window[0]));
  start();
  // The brightness of the screen while the panel shows, once its tiles are drawn.
  const auto showingBrightness = [&] {
    keys({"keydown", "super", "key", "Tab"});
    EXPECT_TRUE(waitUntil([&] { return tileOrder() == kFourTiles; }));
    const double level = brightness(kAbove);
    keys({"key", "Escape", "keyup", "super"});
    EXPECT_TRUE(waitUntil([&] { return shownPanels().empty(); }));
    return level;
  };
  const double light = showingBrightness();

  SettingsManager manager(*x, "Net/ThemeName \"Adwaita-dark\"");
  ASSERT_TRUE(manager.ready());
  // The program follows the desktop while it runs; the change reaches it on its own time.
  double dark = light;
  EXPECT_TRUE(waitUntil([&] { return (dark = showingBrightness()) < light - 10; }, 10s))
      << "light " << light << ", dark " << dark;
  ASSERT_TRUE(manager.serve("Net/ThemeName \"Adwaita\""));
  double again = dark;
  EXPECT_TRUE(waitUntil([&] { return (again = showingBrightness()) > dark + 10; }, 10s))
      << "dark " << dark << ", light again " << again;
}

// The sample windows are an installed program whose entry names its icon: the card shows that icon from
// the theme the desktop names over XSETTINGS, else from hicolor, and a theme chosen while the program
// runs shows from the next showing on.
TEST_F(PanelTest, TheIconsComeFromTheThemeTheDesktopNamesAndFollowItsChange) {
  const QString data = QString::fromStdString(x->folder()) + "/icon-data";
  const auto write = [&](const QString& path, const QByteArray& content) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(data + path).path()));
    QFile file(data + path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  };
  constexpr std::uint32_t kFallback = 0x30C050, kRed = 0xD02060, kBlue = 0x3050E0;
  for (const auto& [theme, rgb] : {std::pair("hicolor", kFallback), {"HvRed", kRed}, {"HvBlue", kBlue}}) {
    write(QStringLiteral("/icons/%1/index.theme").arg(theme),
          "[Icon Theme]\nName=Mine\nDirectories=48x48/apps\n[48x48/apps]\nSize=48\nType=Fixed\n");
    write(QStringLiteral("/icons/%1/48x48/apps/hv-probe.svg").arg(theme),
          QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 48">)"
                         R"(<rect width="48" height="48" fill="#%1"/></svg>)")
              .arg(rgb, 6, 16, QChar(u'0'))
              .toUtf8());
  }
  write("/applications/hv-probe.desktop",
        "[Desktop Entry]\nType=Application\nName=Probe\nExec=" HV_TEST_WINDOWS
        "\nIcon=hv-probe\n"
        "StartupWMClass=TestWin\n");
  ScopedEnvironment environment;
  environment.set("XDG_DATA_HOME", data);
  const auto window = application("probe", 1, 40);
  ASSERT_TRUE(activate(window[0]));
  start();
  // Whether a showing shows the card's icon in that colour.
  const auto showingShows = [&](std::uint32_t rgb) {
    showSwitcher();
    const bool shown = waitUntil([&] { return iconsOn(kAbove, rgb).size() == 1; }, 2s);
    closeSwitcher();
    return shown;
  };
  EXPECT_TRUE(showingShows(kFallback)) << "no settings manager: hicolor";

  SettingsManager manager(*x, "Net/IconThemeName \"HvRed\"");
  ASSERT_TRUE(manager.ready());
  EXPECT_TRUE(waitUntil([&] { return showingShows(kRed); }, 10s)) << "the theme the desktop names";
  ASSERT_TRUE(manager.serve("Net/IconThemeName \"HvBlue\""));
  EXPECT_TRUE(waitUntil([&] { return showingShows(kBlue); }, 10s)) << "the theme chosen while it runs";
}

}  // namespace
}  // namespace hv::e2e
