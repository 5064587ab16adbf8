// The whole program, end to end: the real halverdine on a private Xvfb with openbox, its hotkeys pressed
// through XTEST from this process, and the server's reports read on a connection of our own.
//
//   BM_ExecToHotkey/<n>     with n windows open, from the exec of the program to a Super+Tab taken by its
//                           grab; beside it, alternately, the same for a minimal Qt Widgets program that
//                           grabs only that key (counters: minimal_ms, ratio)
//   BM_PressToPanelShown    Super+Tab pressed, to the first panel on the screen (mapped or moved there:
//                           MapNotify or ConfigureNotify on the root)
//   BM_PressToContentOnEveryScreen/100
//                           Super+Tab pressed with 100 windows open, to the applications' icons drawn
//                           on each of two monitors (the screen's pixels, read each time the server
//                           reports a change of the screen's contents, until the icon colour of the sample
//                           windows shows on both; an untimed first showing finds where the icons lie, and
//                           the timed ones read only there)
//   BM_FirstPressToContentOnEveryScreen/100
//                           the same for the first showing after the program started
//   BM_ReleaseToActivation  Super let go, to the chosen window active (PropertyNotify of
//                           _NET_ACTIVE_WINDOW on the root)
//   BM_IdleCpu              the program's CPU time (utime + stime) over 10 s at rest, with 10 windows
//   BM_Memory               VmRSS and RssAnon with 50 windows, after the first and after 40 showings
//   BM_MemoryPreviewsShown  VmRSS and RssAnon with 50 windows while Alt+Tab holds the panel with their
//                           previews (measured once the memory stopped growing)
//   BM_ProgramsComeAndGo/200
//                           RssAnon before and after 200 distinct programs, each with a desktop entry and
//                           an icon of its own, started and quit one after another while the switcher is
//                           hidden (after 10 others, so that what the first look-ups set up once is in
//                           the figure before); the program looks up each one's icon while it runs
//   BM_MemoryAfterOnboarding
//                           VmRSS and RssAnon 10 s after the first start's onboarding closed (its video
//                           shown for 2 s), beside a later start without it at the same age (counters
//                           *_above_later: the difference), and the libraries still mapped: an OpenGL
//                           driver's (gl_driver_libraries) and the video's (media_libraries)
//   BM_StartWithIconTheme/<n>
//                           VmRSS, RssAnon and CPU time (utime + stime: the mean of five starts, and the
//                           least as cpu_s_least) 6 s after the program's exec, beside seven sample
//                           programs (xterm, xclock, xeyes, xcalc, xlogo, and two installed programs
//                           whose entries name a themed icon), with the settings manager naming no icon
//                           theme (/0), Adwaita (/1), elementary-xfce (/2) or Papirus (/3; where it is
//                           not installed or HV_BENCH_GENERATED_THEME is set, a generated theme of its
//                           size, 134 folders of 600 icons each, without an icon-theme.cache), or a
//                           generated theme that inherits Adwaita and whose icon-theme.cache is hostile:
//                           every hash chain loops, and its folder list names 2^20 folders (/4) or
//                           2^16, the most a cache can use (/5), each name two pages from the last
//   BM_ServerAtRest         what the X server holds more than before the program started, at rest after
//                           10 showings and one program quitting while the switcher is hidden, beside 20
//                           windows of 1600x1000: without a compositor (/0) and under picom (/1, the
//                           growth over picom and the windows alone)
//
// Skipped, with a message, where no private X server can be started. The settings live in the server's
// folder, never in the user's. HV_BENCH_PROGRAM names another build of the program to measure (an older
// one, for figures before and after a change).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <unistd.h>
#include <xcb/damage.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/TestWindowIcon.h"
#include "tests/e2e/XClient.h"
#include "tests/e2e/XvfbSession.h"

namespace {

using namespace hv;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kSuper = 0xffeb;  // Super_L
constexpr std::uint32_t kAlt = 0xffe9;    // Alt_L
constexpr std::uint32_t kTab = 0xff09;
constexpr const char* kPanelTitle = "Halverdine switcher";
constexpr const char* kOnboardingTitle = "Welcome to Halverdine";
constexpr int kVideoColumnWidth = 260;  // the onboarding's left column, where its video plays
constexpr const char* kSettings = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>isFirstApplicationLaunch_20-05-2024</key>
	<false/>
	<key>enableWindowSwitch</key>
	<true/>
</dict>
</plist>
)";

// The program measured: this build's, or the one HV_BENCH_PROGRAM names.
std::string programPath() {
  const char* other = std::getenv("HV_BENCH_PROGRAM");
  return other && *other ? other : HV_PROGRAM;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A field of /proc/<pid>/status in kB ("VmRSS:"), 0 when absent.
long statusKilobytes(pid_t pid, const std::string& field) {
  std::istringstream status(readFile("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field)) return std::stol(line.substr(field.size()));
  }
  return 0;
}

// utime + stime of /proc/<pid>/stat, in clock ticks (every thread of the process).
long cpuTicks(pid_t pid) {
  const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));  // after the command name
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) {
      stime = std::stol(field);
      break;
    }
  }
  return utime + stime;
}

// How many distinct files mapped into the process have a path that contains one of `parts`.
int librariesMapped(pid_t pid, std::initializer_list<const char*> parts) {
  std::istringstream maps(readFile("/proc/" + std::to_string(pid) + "/maps"));
  std::set<std::string> found;
  for (std::string line; std::getline(maps, line);) {
    const std::size_t path = line.find('/');
    if (path == std::string::npos) continue;
    for (const char* part : parts) {
      if (line.find(part, path) != std::string::npos) found.insert(line.substr(path));
    }
  }
  return int(found.size());
}

// Changes of what the screen shows, reported by the server on a connection of their own. The screen is
// read only after a change: a reader that asked for the pixels again and again would keep the
// one-threaded server from the program's own requests, and time itself rather than the program.
class ScreenChanges {
 public:
  bool start() {
    c_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c_)) return false;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c_, &xcb_damage_id);
    if (!extension || !extension->present) return false;
    notify_ = extension->first_event + XCB_DAMAGE_NOTIFY;
    std::free(xcb_damage_query_version_reply(c_, xcb_damage_query_version(c_, 1, 1), nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    damage_ = xcb_generate_id(c_);
    // One report until the damage is taken away again (non-empty): a burst of drawing is one wake-up.
    xcb_damage_create(c_, damage_, root, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    xcb_flush(c_);
    return true;
  }
  ~ScreenChanges() {
    if (c_) xcb_disconnect(c_);
  }

  // Waits until the screen changed since the last call (or until `end`), then takes the change away.
  bool wait(Clock::time_point end) {
    while (true) {
      bool changed = false;
      while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
        changed = changed || (event->response_type & 0x7f) == notify_;
        std::free(event);
      }
      if (changed) {
        xcb_damage_subtract(c_, damage_, XCB_NONE, XCB_NONE);
        xcb_flush(c_);
        return true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      if (left.count() <= 0) return false;
      pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
      ::poll(&p, 1, int(left.count()));
    }
  }

 private:
  xcb_connection_t* c_ = nullptr;
  xcb_damage_damage_t damage_ = 0;
  std::uint8_t notify_ = 0;
};

// The server, a watching client with XTEST, and the program with its windows.
class Desktop {
 public:
  bool start() {
    e2e::XvfbSession::Options options;
    options.sessionBus = true;
    session_ = e2e::XvfbSession::start(options);
    if (!session_) return false;
    ::setenv("XDG_CONFIG_HOME", (session_->folder() + "/config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (session_->folder() + "/cache").c_str(), 1);
    // The sample windows are installed applications, as the programs a person switches between are: a
    // desktop entry of each names its class, so that the switch opens the application by its entry too.
    // Each is a program of its own (processes of one entry would be one application).
    const std::string data = session_->folder() + "/data";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    std::filesystem::create_directories(data + "/applications");
    for (const char* name : {"A", "B", "load"}) {
      std::ofstream(data + "/applications/bench-" + name + ".desktop")
          << "[Desktop Entry]\nType=Application\nName=Sample windows " << name << "\nExec=" HV_TEST_WINDOWS
          << " 1 " << name << " 320x200 class=" << name << "\nStartupWMClass=" << name << "\n";
    }
    x_ = std::make_unique<e2e::XClient>();
    if (!x_->connected()) return false;
    x_->watch();
    if (!screenChanges_.start()) return false;
    // XTEST and the three keys are there (the server drops the release of a key that is up).
    return x_->fakeKey(kSuper, false) && x_->fakeKey(kAlt, false) && x_->fakeKey(kTab, false);
  }

  // The program afresh, with `windows` windows of one more application besides the two it switches
  // between ("A 0" and "B 0", B in front). Window switching is on, so that showings list and capture the
  // windows.
  bool restart(int windows, const std::string& size = "320x200", bool twoMonitors = false,
               bool compositor = false) {
    session_->stopClients();
    programs_.clear();
    setMonitors(twoMonitors);
    if (compositor) {
      session_->spawn({"picom", "--backend", "xrender"});
      if (!e2e::waitUntil([&] { return selectionOwned("_NET_WM_CM_S0"); }, 10s)) return false;
    }
    writeSettings();
    if (!addWindows(1, "A") || !addWindows(1, "B")) return false;
    if (windows > 0 && !addWindows(windows, "load", size)) return false;
    // The switch goes between the two: B in front, A just behind.
    for (const char* title : {"A 0", "B 0"}) {
      const auto found = session_->windowsNamed(title);
      if (found.empty()) return false;
      session_->run({"xdotool", "windowactivate", std::to_string(found.front())});
      if (!e2e::waitUntil([&] { return x_->activeWindow() == found.front(); }, 10s)) return false;
    }
    if (compositor) std::this_thread::sleep_for(1s);  // the compositor has drawn every window
    serverBeforeProgram_ = statusKilobytes(session_->serverPid(), "VmRSS:");
    return startProgram();
  }

  // The program afresh beside the same windows (where the icons show is still known).
  bool restartProgram() {
    session_->stop(program_);
    return startProgram();
  }

  // The sample programs of BM_StartWithIconTheme and a settings manager that names `iconTheme` (empty:
  // none), for the next start of the program.
  bool openSamplePrograms(const std::string& iconTheme) {
    session_->stopClients();
    programs_.clear();
    setMonitors(false);
    writeSettings();
    const std::string conf = session_->folder() + "/xsettingsd.conf";
    std::ofstream(conf) << (iconTheme.empty() ? std::string("Net/DoubleClickTime 400\n")
                                              : "Net/IconThemeName \"" + iconTheme + "\"\n");
    session_->spawn({"xsettingsd", "-c", conf});
    if (!e2e::waitUntil([&] { return selectionOwned("_XSETTINGS_S0"); }, 10s)) return false;
    // Two installed programs, each with an entry that names an icon the themes have.
    const std::string data = session_->folder() + "/data";
    for (const auto& [name, icon] :
         {std::pair{"calculator", "accessories-calculator"}, {"editor", "accessories-text-editor"}}) {
      std::ofstream(data + "/applications/bench-" + name + ".desktop")
          << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=" HV_TEST_WINDOWS " 1 " << name
          << "\nIcon=" << icon << "\nStartupWMClass=" << name << "\n";
      if (!addWindows(1, name)) return false;
    }
    for (const char* program : {"xterm", "xclock", "xeyes", "xcalc", "xlogo"}) {
      const std::string title = std::string("sample ") + program;
      session_->spawn({program, "-title", title});
      if (!e2e::waitUntil([&] { return !session_->windowsNamed(title).empty(); }, 10s)) return false;
    }
    return true;
  }

  // A theme of Papirus's size in the data folder ("HvLarge"): 134 folders of 600 icons each.
  std::string generateLargeTheme() {
    const std::string theme = session_->folder() + "/data/icons/HvLarge";
    if (std::filesystem::exists(theme + "/index.theme")) return "HvLarge";
    std::vector<std::string> folders;
    for (const int size : {16, 22, 24, 32, 48, 64})
      for (int category = 0; category < 22; ++category)
        folders.push_back(std::to_string(size) + "x" + std::to_string(size) + "/c" +
                          std::to_string(category));
    folders.push_back("scalable/apps");
    folders.push_back("symbolic/apps");
    std::string listed, groups;
    for (const std::string& folder : folders) {
      listed += (listed.empty() ? "" : ",") + folder;
      const bool scalable = folder.find("x") == std::string::npos;
      groups += "[" + folder + "]\nSize=" +
                (scalable ? "48\nMinSize=8\nMaxSize=512\nType=Scalable"
                          : folder.substr(0, folder.find('x')) + "\nType=Fixed") +
                "\n";
      std::filesystem::create_directories(theme + "/" + folder);
      for (int i = 0; i < 600; ++i)
        std::ofstream(theme + "/" + folder + "/icon-" + std::to_string(i) + ".svg") << "<svg/>";
    }
    std::ofstream(theme + "/index.theme")
        << "[Icon Theme]\nName=HvLarge\nInherits=hicolor\nDirectories=" << listed << "\n"
        << groups;
    return "HvLarge";
  }

  // A theme of no icons of its own that inherits Adwaita ("HvHostile<folders>"), with a hostile
  // icon-theme.cache: `folders` folders listed, each name two pages from the last, and each bucket's
  // chain an icon that leads to itself.
  std::string generateHostileTheme(std::uint32_t folders) {
    const std::string name = "HvHostile" + std::to_string(folders);
    const std::string theme = session_->folder() + "/data/icons/" + name;
    if (std::filesystem::exists(theme + "/icon-theme.cache")) return name;
    for (const char* folder : {"48x48/apps", "scalable/apps"})
      std::filesystem::create_directories(theme + "/" + folder);
    std::ofstream(theme + "/index.theme")
        << "[Icon Theme]\nName=" << name << "\nInherits=Adwaita\nDirectories=48x48/apps,scalable/apps\n"
        << "[48x48/apps]\nSize=48\nType=Fixed\n"
        << "[scalable/apps]\nSize=48\nMinSize=8\nMaxSize=512\nType=Scalable\n";
    // Header, hash table, the looping icon (no images, a name nothing looks up), the folder list, names.
    constexpr std::uint32_t kBuckets = 251, kApart = 8192;
    const std::uint32_t hash = 12, icon = hash + 4 + 4 * kBuckets, images = icon + 12, loop = images + 4,
                        list = loop + 8, first = list + 4 + 4 * folders, second = first + kApart;
    std::string cache;
    const auto put = [&](std::uint32_t value) {
      for (int shift = 24; shift >= 0; shift -= 8) cache.push_back(char(value >> shift));
    };
    for (const std::uint32_t value : {0x00010000u, hash, list, kBuckets}) put(value);
    for (std::uint32_t bucket = 0; bucket < kBuckets; ++bucket) put(icon);
    for (const std::uint32_t value : {icon, loop, images, 0u}) put(value);
    cache += std::string("hv-loop", 8);
    put(folders);
    for (std::uint32_t i = 0; i < folders; ++i) put(i % 2 ? second : first);
    cache += "48x48/apps";
    cache.resize(second, '\0');
    cache += std::string("scalable/apps", 14);
    const std::string file = theme + "/icon-theme.cache";
    std::ofstream(file, std::ios::binary) << cache;
    std::filesystem::last_write_time(theme, std::filesystem::last_write_time(file) - 1h);  // not stale
    return name;
  }

  // `path` started beside the windows of the last restart, once that restart's program has gone: seconds
  // from its exec to a Super+Tab that a grab takes. Until then each press goes to the active window; the
  // presses follow each other a millisecond apart. The started program is stopped after.
  std::optional<double> execToGrab(const std::string& path) {
    stopProgram();
    x_->clear();
    const auto from = Clock::now();
    const pid_t started = session_->spawn({path});
    std::optional<Clock::time_point> grabbed;
    for (const auto end = from + 10s; !grabbed && Clock::now() < end; std::this_thread::sleep_for(1ms)) {
      const auto sent = Clock::now();
      for (const auto& [keysym, press] :
           {std::pair{kSuper, true}, {kTab, true}, {kTab, false}, {kSuper, false}})
        key(keysym, press);
      x_->activeWindow();  // a round trip: the server has handled the keys
      x_->poll();
      if (x_->keyboardGrabs() > 0) grabbed = sent;
    }
    session_->stop(started);
    if (!grabbed) return std::nullopt;
    return std::chrono::duration<double>(*grabbed - from).count();
  }

  // Super+Tab pressed (Tab let go): seconds to the first panel on the screen.
  std::optional<double> press() {
    x_->clear();
    const auto from = Clock::now();
    key(kSuper, true);
    key(kTab, true);
    key(kTab, false);
    const auto shown = waitFor([&] { return firstShow(true); });
    if (!shown) return std::nullopt;
    return std::chrono::duration<double>(*shown - from).count();
  }

  // Super let go: seconds to the other of the two windows active; then waits for the panels to go.
  std::optional<double> release() {
    const xcb_window_t before = x_->activeWindow();
    x_->clear();
    const auto from = Clock::now();
    key(kSuper, false);
    std::optional<Clock::time_point> switched;
    waitFor([&] {
      // The focus may pass through no window at all on its way (the window manager's fallback).
      const xcb_window_t now = x_->activeWindow();
      if (x_->activeChanges().empty() || now == before || now == XCB_NONE) return false;
      switched = x_->activeChanges().back();
      return true;
    });
    waitFor([&] { return firstShow(false).has_value(); });
    if (!switched) return std::nullopt;
    return std::chrono::duration<double>(*switched - from).count();
  }

  // Super+Tab pressed (Tab let go): seconds to the applications' icons drawn on every monitor; then the
  // switch is made.
  std::optional<double> pressToContent() {
    x_->clear();
    screenChanges_.wait(Clock::now());  // what changed before the press
    const auto from = Clock::now();
    key(kSuper, true);
    key(kTab, true);
    key(kTab, false);
    std::vector<std::optional<Clock::time_point>> drawn(monitors_.size());
    // Where the icons showed the last time, else the whole monitor: each look reads the screen from the
    // one-threaded server, which meanwhile draws nothing for the program, so the smaller the better.
    iconAreas_.resize(monitors_.size());
    const auto allDrawn = [&] {
      for (std::size_t i = 0; i < monitors_.size(); ++i) {
        const e2e::XClient::Rect area = iconAreas_[i].value_or(monitors_[i]);
        if (!drawn[i] && x_->pixelsOfColor(area, e2e::kTestWindowIconArgb) >= kIconPixels)
          drawn[i] = Clock::now();
      }
      return std::all_of(drawn.begin(), drawn.end(), [](const auto& at) { return at.has_value(); });
    };
    const auto end = Clock::now() + 5s;
    bool complete = false;
    while (!complete && screenChanges_.wait(end)) complete = allDrawn();
    if (complete) learnIconAreas();
    if (!release() || !complete) return std::nullopt;
    return std::chrono::duration<double>(**std::max_element(drawn.begin(), drawn.end()) - from).count();
  }

  // The box around the icon colour on each monitor, with a margin, while the panel shows.
  void learnIconAreas() {
    constexpr int kMargin = 8;
    for (std::size_t i = 0; i < monitors_.size(); ++i) {
      const e2e::XClient::Rect& m = monitors_[i];
      const std::vector<std::uint32_t> pixels = x_->screenPixels(m);
      int left = m.width, top = m.height, right = -1, bottom = -1;
      for (int y = 0; y < m.height; ++y) {
        for (int x = 0; x < m.width; ++x) {
          if (pixels[std::size_t(y) * std::size_t(m.width) + std::size_t(x)] !=
              (e2e::kTestWindowIconArgb & 0xFFFFFF))
            continue;
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
          bottom = std::max(bottom, y);
        }
      }
      if (right < 0) continue;
      left = std::max(0, left - kMargin), top = std::max(0, top - kMargin);
      right = std::min(m.width - 1, right + kMargin), bottom = std::min(m.height - 1, bottom + kMargin);
      iconAreas_[i] = e2e::XClient::Rect{m.x + left, m.y + top, right - left + 1, bottom - top + 1};
    }
  }

  // Alt+Tab held in the application of the `windows` load windows: the panel with their previews. Waits
  // until the program's memory has not grown for a second (the previews are in), then gives its status
  // fields; the panel is closed after.
  std::optional<std::map<std::string, long>> memoryWithPreviewsShown() {
    const auto load = session_->windowsNamed("load 0");
    if (load.empty()) return std::nullopt;
    session_->run({"xdotool", "windowactivate", std::to_string(load.front())});
    if (!e2e::waitUntil([&] { return x_->activeWindow() == load.front(); }, 10s)) return std::nullopt;
    x_->clear();
    // Alt a moment before the Tab, as a person presses them. Sent back to back from this connection, the
    // program switched at once without a panel (an Alt+Tab chord through xdotool shows it; not
    // explained yet, and not what this measures).
    key(kAlt, true);
    std::this_thread::sleep_for(20ms);
    key(kTab, true);
    key(kTab, false);
    if (!waitFor([&] { return firstShow(true).has_value(); })) return std::nullopt;
    long last = -1;
    for (auto steady = Clock::now(); Clock::now() - steady < 1s;) {
      std::this_thread::sleep_for(100ms);
      const long rss = statusKilobytes(program_, "VmRSS:");
      if (rss > last) steady = Clock::now();
      last = std::max(last, rss);
    }
    std::map<std::string, long> fields;
    for (const char* field : {"VmRSS:", "RssAnon:", "VmHWM:"})
      fields[field] = statusKilobytes(program_, field);
    key(kAlt, false);
    waitFor([&] { return firstShow(false).has_value(); });
    return fields;
  }

  // Desktop entries of `count` programs "<prefix><i>", each naming the class of its windows and an icon of
  // its own, for the next start of the program (it reads the entries as it starts).
  void installPrograms(const std::string& prefix, int count) {
    const std::string data = session_->folder() + "/data";
    std::filesystem::create_directories(data + "/bench-icons");
    for (int i = 0; i < count; ++i) {
      const std::string name = prefix + std::to_string(i);
      char colour[8];
      std::snprintf(colour, sizeof colour, "#%06x", (0x102030 + i * 0x010203) & 0xFFFFFF);
      std::ofstream(data + "/bench-icons/" + name + ".svg")
          << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 48"><rect width="48" height="48" fill=")"
          << colour << R"("/></svg>)";
      std::ofstream(data + "/applications/" + name + ".desktop")
          << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=" HV_TEST_WINDOWS " 1 " << name
          << "\nIcon=" << data << "/bench-icons/" << name << ".svg\nStartupWMClass=" << name << "\n";
    }
  }
  void removePrograms(const std::string& prefix, int count) {
    const std::string data = session_->folder() + "/data";
    for (int i = 0; i < count; ++i) {
      const std::string name = prefix + std::to_string(i);
      std::filesystem::remove(data + "/bench-icons/" + name + ".svg");
      std::filesystem::remove(data + "/applications/" + name + ".desktop");
    }
  }

  // Starts the installed program "<name>" with one window, waits `running` once the window is there, then
  // quits it and waits until its window is gone.
  bool startAndQuit(const std::string& name, std::chrono::milliseconds running) {
    const pid_t pid = session_->spawn({HV_TEST_WINDOWS, "1", name, "320x200", "class=" + name});
    const std::string title = name + " 0";
    if (!e2e::waitUntil([&] { return !session_->windowsNamed(title).empty(); }, 10s)) return false;
    std::this_thread::sleep_for(running);
    session_->stop(pid);
    return e2e::waitUntil([&] { return session_->windowsNamed(title).empty(); }, 10s);
  }

  // The program afresh as at its very first start (no settings: the onboarding opens by itself).
  bool restartFirstTime() {
    stopProgram();
    std::filesystem::remove(session_->folder() + "/config/halverdine/halverdine.plist");
    return startProgram();
  }

  // The first start's onboarding, once its video shows a frame (its column is no longer plain white).
  std::optional<xcb_window_t> onboardingWithVideo() {
    std::optional<xcb_window_t> found;
    e2e::waitUntil(
        [&] {
          const auto windows = session_->windowsNamed(kOnboardingTitle);
          if (windows.empty() || !x_->shown(xcb_window_t(windows.front()))) return false;
          xcb_connection_t* c = x_->connection();
          auto* at = xcb_translate_coordinates_reply(
              c, xcb_translate_coordinates(c, xcb_window_t(windows.front()), x_->root(), 0, 0), nullptr);
          if (!at) return false;
          const e2e::XClient::Rect column{at->dst_x, at->dst_y, kVideoColumnWidth, 400};
          std::free(at);
          const std::vector<std::uint32_t> pixels = x_->screenPixels(column);
          if (std::count(pixels.begin(), pixels.end(), 0xFFFFFFu) > std::ptrdiff_t(pixels.size()) * 9 / 10)
            return false;
          found = xcb_window_t(windows.front());
          return true;
        },
        20s);
    return found;
  }

  // Asks `window` to close as the window manager's close button does (WM_DELETE_WINDOW), and waits until it
  // has gone from the screen.
  bool closeWindow(xcb_window_t window) {
    xcb_connection_t* c = x_->connection();
    const auto atom = [c](const std::string& name) {
      auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, name.size(), name.data()), nullptr);
      const xcb_atom_t found = reply ? reply->atom : XCB_NONE;
      std::free(reply);
      return found;
    };
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    return e2e::waitUntil([&] { return session_->windowsNamed(kOnboardingTitle).empty(); }, 10s);
  }

  // Ends the sample program whose windows have this title ("A", "B" or "load").
  void quitProgram(const std::string& title) { session_->stop(programs_.at(title)); }

  pid_t program() const { return program_; }
  pid_t server() const { return session_->serverPid(); }
  // The server's resident memory just before the program started, in kB.
  long serverBeforeProgram() const { return serverBeforeProgram_; }

 private:
  // The pixels of a card icon at the smallest scale, about 40 x 40.
  static constexpr int kIconPixels = 1500;

  void stopProgram() {
    if (program_ > 0) session_->stop(program_);
    program_ = -1;
  }

  void writeSettings() {
    const std::string settings = session_->folder() + "/config/halverdine";
    std::filesystem::create_directories(settings);
    std::ofstream(settings + "/halverdine.plist") << kSettings;
  }

  // One monitor over the whole screen, or two side by side.
  void setMonitors(bool two) {
    session_->run({"xrandr", "--delmonitor", "LEFT"});
    session_->run({"xrandr", "--delmonitor", "RIGHT"});
    iconAreas_.clear();
    monitors_ = {{0, 0, 1600, 1000}};
    if (!two) return;
    session_->run({"xrandr", "--setmonitor", "LEFT", "800/211x1000/265+0+0", "screen"});
    session_->run({"xrandr", "--setmonitor", "RIGHT", "800/211x1000/265+800+0", "none"});
    monitors_ = {{0, 0, 800, 1000}, {800, 0, 800, 1000}};
  }

  bool addWindows(int count, const std::string& title, const std::string& size = "320x200") {
    const auto listed = [&] { return session_->windowsNamed(title + " " + std::to_string(count - 1)); };
    programs_[title] =
        session_->spawn({HV_TEST_WINDOWS, std::to_string(count), title, size, "class=" + title});
    return e2e::waitUntil([&] { return !listed().empty(); }, 30s);
  }

  void key(std::uint32_t keysym, bool press) { x_->fakeKey(keysym, press); }

  bool startProgram() {
    program_ = session_->spawn({programPath()});
    if (!e2e::waitUntil([&] { return e2e::handlesSignal(program_, SIGTERM); }, 20s)) return false;
    panels_ = x_->topLevelsNamed(kPanelTitle);
    return !panels_.empty();
  }

  // Whether a client owns the selection of that name (a compositor's, a settings manager's).
  bool selectionOwned(const std::string& name) const {
    xcb_connection_t* c = x_->connection();
    auto* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, name.size(), name.data()), nullptr);
    if (!atom) return false;
    auto* owner = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
    const bool owned = owner && owner->owner != XCB_NONE;
    std::free(owner);
    std::free(atom);
    return owned;
  }

  // When one of the program's panels first came onto (or left) the screen since the records were cleared.
  std::optional<Clock::time_point> firstShow(bool shown) const {
    for (const auto& event : x_->shows()) {
      if (event.shown == shown && std::count(panels_.begin(), panels_.end(), event.window)) return event.at;
    }
    return std::nullopt;
  }

  template <class Condition>
  auto waitFor(Condition condition) -> decltype(condition()) {
    const auto end = Clock::now() + 5s;
    while (true) {
      if (auto result = condition()) return result;
      if (Clock::now() >= end) return {};
      x_->waitForEvents(50ms);
    }
  }

  std::unique_ptr<e2e::XvfbSession> session_;
  std::unique_ptr<e2e::XClient> x_;
  ScreenChanges screenChanges_;
  std::vector<e2e::XClient::Rect> monitors_;
  std::vector<std::optional<e2e::XClient::Rect>> iconAreas_;
  pid_t program_ = -1;
  long serverBeforeProgram_ = 0;
  std::vector<xcb_window_t> panels_;
  std::map<std::string, pid_t> programs_;
};

Desktop* desktop = nullptr;

bool ready(benchmark::State& state, int windows, const std::string& size = "320x200",
           bool twoMonitors = false, bool compositor = false) {
  if (!desktop) {
    state.SkipWithError("no private X server (Xvfb, openbox, XTEST) could be started");
    return false;
  }
  if (!desktop->restart(windows, size, twoMonitors, compositor)) {
    state.SkipWithError("halverdine or its sample windows did not start");
    return false;
  }
  return true;
}

void BM_ExecToHotkey(benchmark::State& state) {
  if (!ready(state, int(state.range(0)))) return;
  double minimal = 0, program = 0;
  for (auto _ : state) {
    const auto yardstick = desktop->execToGrab(HV_MINIMAL_GRAB);
    const auto seconds = desktop->execToGrab(programPath());
    if (!yardstick || !seconds) return state.SkipWithError("a program never grabbed Super+Tab");
    minimal += *yardstick;
    program += *seconds;
    state.SetIterationTime(*seconds);
  }
  state.counters["minimal_ms"] = 1000 * minimal / double(state.iterations());
  state.counters["ratio"] = program / minimal;
}

void BM_PressToPanelShown(benchmark::State& state) {
  if (!ready(state, 0)) return;
  for (auto _ : state) {
    const auto seconds = desktop->press();
    if (!seconds || !desktop->release()) return state.SkipWithError("no panel, or no switch");
    state.SetIterationTime(*seconds);
  }
}

void BM_PressToContentOnEveryScreen(benchmark::State& state) {
  if (!ready(state, int(state.range(0)), "320x200", true)) return;
  // Untimed: finds where the icons show, so that the timed looks read only there.
  if (!desktop->pressToContent()) return state.SkipWithError("no icons on every screen, or no switch");
  for (auto _ : state) {
    const auto seconds = desktop->pressToContent();
    if (!seconds) return state.SkipWithError("no icons on every screen, or no switch");
    state.SetIterationTime(*seconds);
  }
}

// The same for the first showing after the program started.
void BM_FirstPressToContentOnEveryScreen(benchmark::State& state) {
  if (!ready(state, int(state.range(0)), "320x200", true)) return;
  if (!desktop->pressToContent()) return state.SkipWithError("no icons on every screen, or no switch");
  for (auto _ : state) {
    state.PauseTiming();
    if (!desktop->restartProgram()) return state.SkipWithError("halverdine did not start again");
    std::this_thread::sleep_for(1s);  // launching is over
    state.ResumeTiming();
    const auto seconds = desktop->pressToContent();
    if (!seconds) return state.SkipWithError("no icons on every screen, or no switch");
    state.SetIterationTime(*seconds);
  }
}

void BM_ReleaseToActivation(benchmark::State& state) {
  if (!ready(state, 0)) return;
  for (auto _ : state) {
    if (!desktop->press()) return state.SkipWithError("no panel");
    const auto seconds = desktop->release();
    if (!seconds) return state.SkipWithError("no switch");
    state.SetIterationTime(*seconds);
  }
}

void BM_IdleCpu(benchmark::State& state) {
  if (!ready(state, 10)) return;
  const pid_t program = desktop->program();
  std::this_thread::sleep_for(1s);  // launching and the first captures are over
  for (auto _ : state) {
    const long before = cpuTicks(program);
    const auto from = Clock::now();
    std::this_thread::sleep_for(10s);
    const double seconds = std::chrono::duration<double>(Clock::now() - from).count();
    const double cpu = double(cpuTicks(program) - before) / double(::sysconf(_SC_CLK_TCK));
    state.SetIterationTime(seconds);
    state.counters["cpu_ms"] = cpu * 1000;
    state.counters["cpu_percent"] = 100 * cpu / seconds;
  }
}

void BM_Memory(benchmark::State& state) {
  if (!ready(state, 50)) return;
  const pid_t program = desktop->program();
  const auto record = [&](const std::string& when) {
    state.counters["VmRSS_MiB_" + when] = double(statusKilobytes(program, "VmRSS:")) / 1024;
    state.counters["RssAnon_MiB_" + when] = double(statusKilobytes(program, "RssAnon:")) / 1024;
  };
  for (auto _ : state) {
    state.counters["VmRSS_MiB_start"] = double(statusKilobytes(program, "VmRSS:")) / 1024;
    for (int showing = 1; showing <= 40; ++showing) {
      if (!desktop->press() || !desktop->release()) return state.SkipWithError("no showing");
      std::this_thread::sleep_for(showing == 1 || showing == 40 ? 1s : 200ms);  // the previews are taken
      if (showing == 1) record("1");
    }
    record("40");
    state.counters["VmHWM_MiB"] = double(statusKilobytes(program, "VmHWM:")) / 1024;
    state.SetIterationTime(1);
  }
}

void BM_ProgramsComeAndGo(benchmark::State& state) {
  constexpr int kWarmUp = 10;
  const int programs = int(state.range(0));
  if (desktop) {
    desktop->installPrograms("warmup", kWarmUp);
    desktop->installPrograms("program", programs);
  }
  if (!ready(state, 0)) return;
  const pid_t program = desktop->program();
  const auto rssAnon = [&] { return double(statusKilobytes(program, "RssAnon:")) / 1024; };
  // Long enough for the program to list the new application and look up its icon.
  constexpr auto kRunning = 150ms;
  for (auto _ : state) {
    for (int i = 0; i < kWarmUp; ++i) {
      if (!desktop->startAndQuit("warmup" + std::to_string(i), kRunning))
        return state.SkipWithError("a program did not come or go");
    }
    std::this_thread::sleep_for(1s);
    const double begin = rssAnon();
    double peak = begin;
    for (int i = 0; i < programs; ++i) {
      if (!desktop->startAndQuit("program" + std::to_string(i), kRunning))
        return state.SkipWithError("a program did not come or go");
      peak = std::max(peak, rssAnon());
    }
    std::this_thread::sleep_for(1s);
    const double end = rssAnon();
    state.counters["RssAnon_MiB_begin"] = begin;
    state.counters["RssAnon_MiB_peak"] = peak;
    state.counters["RssAnon_MiB_end"] = end;
    state.counters["growth_MiB"] = end - begin;
    state.SetIterationTime(1);
  }
  desktop->removePrograms("warmup", kWarmUp);
  desktop->removePrograms("program", programs);
}

void BM_StartWithIconTheme(benchmark::State& state) {
  if (!desktop) return state.SkipWithError("no private X server (Xvfb, openbox, XTEST) could be started");
  const char* named[] = {"", "Adwaita", "elementary-xfce", "Papirus"};
  const std::int64_t which = state.range(0);
  std::string theme =
      which < 4 ? named[which] : desktop->generateHostileTheme(which == 4 ? 1u << 20 : 1u << 16);
  if (theme == "Papirus" &&
      (std::getenv("HV_BENCH_GENERATED_THEME") || !std::filesystem::exists("/usr/share/icons/Papirus")))
    theme = desktop->generateLargeTheme();
  state.SetLabel(theme.empty() ? "none" : theme);
  if (!desktop->openSamplePrograms(theme)) return state.SkipWithError("a sample program did not start");
  constexpr auto kAge = 6s;
  double rss = 0, anon = 0, cpu = 0, leastCpu = 1e9;
  for (auto _ : state) {
    const auto exec = Clock::now();
    if (!desktop->restartProgram()) return state.SkipWithError("halverdine did not start");
    std::this_thread::sleep_until(exec + kAge);
    const pid_t program = desktop->program();
    rss += double(statusKilobytes(program, "VmRSS:")) / 1024;
    anon += double(statusKilobytes(program, "RssAnon:")) / 1024;
    const double seconds = double(cpuTicks(program)) / double(::sysconf(_SC_CLK_TCK));
    cpu += seconds;
    leastCpu = std::min(leastCpu, seconds);
    state.SetIterationTime(1);
  }
  state.counters["VmRSS_MiB"] = benchmark::Counter(rss, benchmark::Counter::kAvgIterations);
  state.counters["RssAnon_MiB"] = benchmark::Counter(anon, benchmark::Counter::kAvgIterations);
  state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
  state.counters["cpu_s_least"] = leastCpu;  // the least disturbed by other work on the machine
}

void BM_ServerAtRest(benchmark::State& state) {
  if (!ready(state, 20, "1600x1000", false, state.range(0) != 0)) return;
  for (auto _ : state) {
    for (int showing = 1; showing <= 10; ++showing) {
      if (!desktop->press() || !desktop->release()) return state.SkipWithError("no showing");
      std::this_thread::sleep_for(200ms);  // the previews are taken
    }
    desktop->quitProgram("A");
    std::this_thread::sleep_for(2s);
    const double grown =
        double(statusKilobytes(desktop->server(), "VmRSS:") - desktop->serverBeforeProgram());
    state.counters["server_growth_MiB"] = grown / 1024;
    state.SetIterationTime(1);
  }
}

void BM_MemoryPreviewsShown(benchmark::State& state) {
  if (!ready(state, 50)) return;
  for (auto _ : state) {
    const auto fields = desktop->memoryWithPreviewsShown();
    if (!fields) return state.SkipWithError("no showing of the 50 windows");
    state.SetIterationTime(1);
    for (const auto& [field, kilobytes] : *fields)
      state.counters[field.substr(0, field.size() - 1) + "_MiB"] = double(kilobytes) / 1024;
  }
}

void BM_MemoryAfterOnboarding(benchmark::State& state) {
  if (!ready(state, 0)) return;
  constexpr auto kShown = 2s, kAfter = 10s;
  const auto fields = [](pid_t program) {
    return std::pair{double(statusKilobytes(program, "VmRSS:")) / 1024,
                     double(statusKilobytes(program, "RssAnon:")) / 1024};
  };
  for (auto _ : state) {
    const auto started = Clock::now();
    if (!desktop->restartFirstTime()) return state.SkipWithError("halverdine did not start");
    const auto onboarding = desktop->onboardingWithVideo();
    if (!onboarding) return state.SkipWithError("no onboarding, or its video never showed a frame");
    std::this_thread::sleep_for(kShown);
    if (!desktop->closeWindow(*onboarding)) return state.SkipWithError("the onboarding did not close");
    std::this_thread::sleep_for(kAfter);
    const pid_t first = desktop->program();
    const auto [rss, anon] = fields(first);
    const auto age = Clock::now() - started;
    state.counters["gl_driver_libraries"] = librariesMapped(
        first, {"libGLX_mesa", "libEGL_mesa", "libgallium", "libLLVM", "_dri.so", "libglapi", "libvulkan"});
    state.counters["media_libraries"] =
        librariesMapped(first, {"libQt6Multimedia", "mediaplugin", "libgst", "libav", "libsw"});

    // A later start, measured at the same age.
    if (!desktop->restartProgram()) return state.SkipWithError("halverdine did not start again");
    std::this_thread::sleep_for(age);
    const auto [laterRss, laterAnon] = fields(desktop->program());
    state.counters["VmRSS_MiB"] = rss;
    state.counters["RssAnon_MiB"] = anon;
    state.counters["VmRSS_MiB_above_later"] = rss - laterRss;
    state.counters["RssAnon_MiB_above_later"] = anon - laterAnon;
    state.SetIterationTime(1);
  }
}

BENCHMARK(BM_ExecToHotkey)->Arg(0)->Arg(50)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PressToPanelShown)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PressToContentOnEveryScreen)
    ->Arg(100)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPressToContentOnEveryScreen)
    ->Arg(100)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReleaseToActivation)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Memory)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_MemoryPreviewsShown)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ProgramsComeAndGo)->Arg(200)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_MemoryAfterOnboarding)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_StartWithIconTheme)->DenseRange(0, 5)->UseManualTime()->Iterations(5)->Unit(benchmark::kSecond);
BENCHMARK(BM_ServerAtRest)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Desktop state;
  if (state.start()) {
    desktop = &state;
  } else {
    std::fputs("bench_program: skipped: no private X server (Xvfb, openbox, XTEST) could be started\n",
               stderr);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  desktop = nullptr;
  return 0;
}
