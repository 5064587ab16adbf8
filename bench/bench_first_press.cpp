// The work of the first hotkey press on the main thread: the launcher check, listing the windows of every
// space, handing the previews to the capture worker, reloading the applications, scheduling the panels
// and the first move. Then the capture itself, which runs off the main thread.
#include <benchmark/benchmark.h>

#include "model/Models.h"
#include "platform/fake/FakeDesktop.h"
#include "switcher/SwitcherCore.h"

namespace {

using namespace hv;

constexpr int kApplications = 20;

// A desktop of twenty applications whose windows are spread over two spaces, the engine started on it.
class Desktop {
 public:
  explicit Desktop(int windows, bool capturable) {
    hv::SwitcherCore::resetShared();
    Models::resetShared();
    Models::shared().applicationStateModel.enableWindowSwitch = true;
    desktop_.addSpace(2);
    std::vector<Pid> applications;
    for (int i = 0; i < kApplications; ++i) {
      applications.push_back(desktop_.addApplication({.name = "App " + std::to_string(i)}));
    }
    fake_.workspace.menuBarOwner = applications.front();
    for (int i = 0; i < windows; ++i) {
      const WindowNumber number =
          desktop_.openWindow(applications[i % kApplications], "Window " + std::to_string(i),
                              {.space = SpaceId(1 + i % 2), .bounds = QRectF(0, 0, 1280, 800)});
      if (!capturable) fake_.windowServer.uncapturable.push_back(number);
    }
    SwitcherCore::start();
    desktop_.finishBackgroundWork();
  }
  ~Desktop() {
    hv::SwitcherCore::resetShared();
    Models::resetShared();
  }

  // Hides the switcher and lets everything it left pending run.
  void settle() {
    SwitcherCore::hidePanels(false);
    desktop_.finishBackgroundWork();
    desktop_.advance(std::chrono::seconds(1));
  }

 private:
  fake::FakePlatform fake_;
  fake::FakeDesktop desktop_{fake_};
};

void BM_FirstPress(benchmark::State& state) {
  Desktop desktop(static_cast<int>(state.range(0)), false);
  for (auto _ : state) {
    SwitcherCore::onShowSearchPanelNextApplication();
    state.PauseTiming();
    desktop.settle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstPress)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

// Captures of the shown space's windows (half of them), each scaled to the strip's picture height.
void BM_CapturePreviews(benchmark::State& state) {
  Desktop desktop(static_cast<int>(state.range(0)), true);
  const auto windows = SwitcherCore::listWindows();
  const auto& server = hv::Platform::current().windowServer;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SwitcherCore::captureWindowPreviews(windows, {SpaceId{1}},
                                                                 int(RunningWindow::kPictureHeight), server));
  }
}
BENCHMARK(BM_CapturePreviews)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
