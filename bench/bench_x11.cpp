// Window listing and preview capture of the X11 backend with 10, 100 and 500 real windows, on a private
// Xvfb with openbox. Skipped, with a message, where no such server can be started.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdio>
#include <memory>

#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11WindowServer.h"
#include "tests/e2e/XvfbSession.h"

namespace {

using namespace hv;

// The server, the backend on it, and a client with the number of windows the benchmark asks for.
struct Desktop {
  std::unique_ptr<e2e::XvfbSession> session;
  std::unique_ptr<x11::X11Connection> connection, worker;
  std::unique_ptr<x11::DesktopEntries> entries;
  std::unique_ptr<x11::X11Desktop> desktop;
  std::unique_ptr<x11::WindowCapture> capture;
  std::unique_ptr<x11::X11WindowServer> windowServer;
  pid_t client = -1;
  long windows = 0;

  bool ensureWindows(long count) {
    if (count == windows) return true;
    windows = 0;
    // A second try: a client that maps its windows while the window manager is still starting up may
    // be left unmanaged.
    for (int attempt = 0; attempt < 2 && !windows; ++attempt) {
      if (client > 0) session->stop(client);
      e2e::waitUntil([&] { return windowServer->windowList(false)->empty(); }, std::chrono::seconds(30));
      client = session->spawn({HV_TEST_WINDOWS, std::to_string(count)});
      if (e2e::waitUntil([&] { return long(windowServer->windowList(false)->size()) == count; },
                         std::chrono::seconds(20)))
        windows = count;
    }
    return windows == count;
  }
};

Desktop* desktop = nullptr;

void skipWithoutDesktop(benchmark::State& state) {
  state.SkipWithError("no private X server (Xvfb, openbox) could be started");
}

void BM_WindowList(benchmark::State& state) {
  if (!desktop || !desktop->ensureWindows(state.range(0))) return skipWithoutDesktop(state);
  for (auto _ : state) benchmark::DoNotOptimize(desktop->windowServer->windowList(false));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_WindowsOnSpace(benchmark::State& state) {
  if (!desktop || !desktop->ensureWindows(state.range(0))) return skipWithoutDesktop(state);
  for (auto _ : state) benchmark::DoNotOptimize(desktop->windowServer->windowsOnSpace(1));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RunningApplications(benchmark::State& state) {
  if (!desktop || !desktop->ensureWindows(state.range(0))) return skipWithoutDesktop(state);
  for (auto _ : state) benchmark::DoNotOptimize(desktop->desktop->applications());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Every listed window captured one after the other, as the preview thread does.
void BM_CaptureAll(benchmark::State& state) {
  if (!desktop || !desktop->ensureWindows(state.range(0))) return skipWithoutDesktop(state);
  const auto list = *desktop->windowServer->windowList(false);
  for (auto _ : state) {
    for (const auto& window : list)
      benchmark::DoNotOptimize(desktop->windowServer->captureWindow(window.number));
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(list.size()));
}

BENCHMARK(BM_WindowList)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowsOnSpace)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunningApplications)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureAll)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Desktop state;
  state.session = e2e::XvfbSession::start();
  std::unique_ptr<QCoreApplication> application;
  if (state.session) {
    application = std::make_unique<QCoreApplication>(argc, argv);
    state.connection = x11::X11Connection::open();
    state.worker = x11::X11Connection::open();
  }
  if (state.connection && state.worker) {
    state.entries = std::make_unique<x11::DesktopEntries>(x11::DesktopEntries::standardFolders(), QString());
    state.desktop = std::make_unique<x11::X11Desktop>(*state.connection, *state.entries, ::getpid());
    state.capture = std::make_unique<x11::WindowCapture>(*state.worker);
    state.windowServer = std::make_unique<x11::X11WindowServer>(state.desktop.get(), state.worker.get(),
                                                                state.capture.get(), *state.entries);
    desktop = &state;
  } else {
    std::fputs("bench_x11: skipped: no private X server (Xvfb, openbox) could be started\n", stderr);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  desktop = nullptr;
  return 0;
}
