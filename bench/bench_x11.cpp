// The X11 backend and the engine on it, with 10, 100 and 500 real windows on a private Xvfb with openbox:
//
//   BM_WindowList, BM_WindowsOnSpace, BM_RunningApplications   the backend's listings
//   BM_CapturePreviews     the previews of every listed window, as the capture worker takes them
//   BM_FirstPress          the first hotkey press of a showing, on the main thread (panels left out)
//   BM_FirstPressTraffic   the same press once under strace: the main thread's waits for the server
//                          (round trips), its socket reads and its flushes
//   BM_StartToHotkeys      from building the platform to every hotkey grabbed
//
// Skipped, with a message, where no such server can be started. The settings live in the server's
// folder, never in the user's.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "model/Models.h"
#include "platform/x11/X11Platform.h"
#include "switcher/SwitcherCore.h"
#include "tests/e2e/XvfbSession.h"

namespace {

using namespace hv;
using namespace std::chrono_literals;

// Panels that are never drawn: the benchmarks measure the engine and the backend, not Qt's windows.
class NoPanel : public PanelWindow {
 public:
  void setFrame(const QRectF&, bool) override {}
  void orderFrontRegardless() override {}
  void makeKey() override {}
  void resignKey() override {}
  void orderOut() override {}
  void close() override {}
  void animateAlpha(double, Duration, std::function<void()> completion) override {
    if (completion) completion();
  }
  double alpha() const override { return 0; }
  std::optional<Screen> screen() const override { return std::nullopt; }
};

class NoPanels : public PanelFactory {
 public:
  std::unique_ptr<PanelWindow> createPanel(const Screen&) override { return std::make_unique<NoPanel>(); }
};

// The server, the platform on it, and a client with the number of windows the benchmark asks for.
struct Desktop {
  std::unique_ptr<e2e::XvfbSession> session;
  std::unique_ptr<QApplication> application;
  NoPanels panels;
  std::unique_ptr<x11::X11Platform> platform;
  pid_t client = -1;
  long windows = 0;

  WindowServer& server() { return platform->platform().windowServer; }

  void dropPlatform() {
    SwitcherCore::resetShared();
    Models::resetShared();
    platform.reset();
    Platform::install(nullptr);
  }
  void makePlatform() {
    platform = std::make_unique<x11::X11Platform>(panels);
    Platform::install(&platform->platform());
  }

  std::size_t listed() {
    QCoreApplication::processEvents();
    return server().windowList(false).value_or(std::vector<WindowInfo>{}).size();
  }

  bool ensureWindows(long count) {
    if (count == windows) return true;
    windows = 0;
    // A second try: a client that maps its windows while the window manager is still starting up may
    // be left unmanaged.
    for (int attempt = 0; attempt < 2 && !windows; ++attempt) {
      if (client > 0) session->stop(client);
      e2e::waitUntil([&] { return listed() == 0; }, 30s);
      client = session->spawn({HV_TEST_WINDOWS, std::to_string(count)});
      if (e2e::waitUntil([&] { return long(listed()) == count; }, 20s)) windows = count;
    }
    return windows == count;
  }

  // The engine started on the platform with window switching on.
  void startEngine() {
    SwitcherCore::resetShared();
    Models::resetShared();
    Models::shared().applicationStateModel.enableWindowSwitch = true;
    SwitcherCore::start();
    e2e::waitUntil([] { return false; }, 300ms);
  }

  // Lets the work a press left behind (previews, accessibility reads) finish and reach the model.
  void settle() {
    int stores = 0;
    auto counting = Models::shared().switcherModel.windows.onStore([&](const auto&) { ++stores; });
    e2e::waitUntil([&] { return stores > 0; }, 10s);
    e2e::waitUntil([] { return false; }, 50ms);
  }

  void press() { SwitcherCore::onShowSearchPanelNextApplication(); }
  void hide() {
    SwitcherCore::hidePanels(false);
    settle();
  }
};

Desktop* desktop = nullptr;

bool ready(benchmark::State& state, long windows) {
  if (!desktop) {
    state.SkipWithError("no private X server (Xvfb, openbox) could be started");
    return false;
  }
  if (!desktop->ensureWindows(windows)) {
    state.SkipWithError("the sample windows did not appear");
    return false;
  }
  return true;
}

void BM_WindowList(benchmark::State& state) {
  if (!ready(state, state.range(0))) return;
  for (auto _ : state) benchmark::DoNotOptimize(desktop->server().windowList(false));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_WindowsOnSpace(benchmark::State& state) {
  if (!ready(state, state.range(0))) return;
  for (auto _ : state) benchmark::DoNotOptimize(desktop->server().windowsOnSpace(1));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RunningApplications(benchmark::State& state) {
  if (!ready(state, state.range(0))) return;
  for (auto _ : state)
    benchmark::DoNotOptimize(desktop->platform->platform().workspace.runningApplications());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Every listed window's preview, at the strip's picture height, as the engine's capture worker takes them.
void BM_CapturePreviews(benchmark::State& state) {
  if (!ready(state, state.range(0))) return;
  std::vector<RunningWindow> windows;
  const auto list = desktop->server().windowList(false).value_or(std::vector<WindowInfo>{});
  for (const WindowInfo& info : list) {
    RunningWindow window;
    window.windowNumber = info.number;
    window.owner = info.ownerPid.value_or(0);
    window.space = 1;
    windows.push_back(window);
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(SwitcherCore::captureWindowPreviews(
        windows, {SpaceId{1}}, int(RunningWindow::kPictureHeight), desktop->server()));
  state.SetItemsProcessed(state.iterations() * std::int64_t(windows.size()));
}

void BM_FirstPress(benchmark::State& state) {
  if (!ready(state, state.range(0))) return;
  desktop->startEngine();
  for (auto _ : state) {
    desktop->press();
    state.PauseTiming();
    desktop->hide();
    state.ResumeTiming();
  }
}

std::size_t countLines(const std::string& text, const std::string& prefix) {
  std::istringstream lines(text);
  std::size_t n = 0;
  for (std::string line; std::getline(lines, line);) n += line.starts_with(prefix);
  return n;
}

// strace on the main thread alone (its thread id is the process id) for one press.
void BM_FirstPressTraffic(benchmark::State& state) {
  if (!ready(state, state.range(0))) return;
  desktop->startEngine();
  const std::string log = desktop->session->folder() + "/press.strace";
  for (auto _ : state) {
    std::remove(log.c_str());
    const pid_t tracer =
        desktop->session->spawn({"strace", "-qq", "-p", std::to_string(::getpid()), "-o", log, "-e",
                                 "trace=poll,ppoll,recvmsg,recvfrom,read,writev,sendmsg,write"});
    std::this_thread::sleep_for(500ms);  // attached
    desktop->press();
    std::this_thread::sleep_for(100ms);
    desktop->session->stop(tracer);
    std::ifstream in(log);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string trace = text.str();
    state.counters["round_trips"] = double(countLines(trace, "poll(") + countLines(trace, "ppoll("));
    state.counters["reads"] = double(countLines(trace, "recvmsg(") + countLines(trace, "read("));
    state.counters["flushes"] = double(countLines(trace, "writev(") + countLines(trace, "sendmsg("));
    desktop->hide();
  }
}

void BM_StartToHotkeys(benchmark::State& state) {
  if (!ready(state, state.range(0))) return;
  for (auto _ : state) {
    state.PauseTiming();
    desktop->dropPlatform();
    state.ResumeTiming();
    desktop->makePlatform();
    SwitcherCore::createPanels();
    SwitcherCore::registerHotkeys();
    state.PauseTiming();
    SwitcherCore::resetShared();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_WindowList)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowsOnSpace)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunningApplications)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CapturePreviews)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPress)->Arg(10)->Arg(100)->Arg(500)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPressTraffic)->Arg(10)->Arg(100)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToHotkeys)->Arg(50)->Arg(500)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  static int qtArgc = 1;
  static char name[] = "bench_x11";
  static char* qtArgv[] = {name, nullptr};
  Desktop state;
  state.session = e2e::XvfbSession::start();
  if (state.session) {
    ::setenv("XDG_CONFIG_HOME", (state.session->folder() + "/config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (state.session->folder() + "/cache").c_str(), 1);
    qputenv("QT_QPA_PLATFORM", "xcb");
    state.application = std::make_unique<QApplication>(qtArgc, qtArgv);
    state.makePlatform();
  }
  if (state.platform && state.platform->hasDisplay()) {
    desktop = &state;
  } else {
    std::fputs("bench_x11: skipped: no private X server (Xvfb, openbox) could be started\n", stderr);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  desktop = nullptr;
  state.dropPlatform();
  return 0;
}
