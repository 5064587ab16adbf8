// The colour picker's costs: painting the wheel at a new brightness (a slider step that misses the
// cache) and one drag step on the wheel, from the pointer to the working colour stored and the picker
// redrawn.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include "editor/CirclePallete.h"
#include "editor/ColorPickerWindow.h"
#include "editor/CustomColorPicker.h"
#include "model/Models.h"
#include "platform/fake/FakePlatform.h"

namespace hv {
namespace {

void WheelImage(benchmark::State& state) {
  double brightness = 0.5;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CirclePallete::wheelImage({206, 206}, brightness));
    brightness = brightness > 0.99 ? 0.01 : brightness + 0.01;
  }
}
BENCHMARK(WheelImage)->Unit(benchmark::kMillisecond);

void WheelDragStep(benchmark::State& state) {
  fake::FakePlatform fake;
  Models::resetShared();
  AddBookmarkStateModel& model = Models::shared().addBookmarkStateModel;
  CustomColorPicker picker(model);
  picker.show();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  CirclePallete& wheel = picker.wheel();
  const Color before = model.bookmarTempColor();
  int step = 0;
  for (auto _ : state) {
    const QPointF at(20 + step % 160, 40 + (step * 7) % 120);
    QMouseEvent move(QEvent::MouseMove, at, wheel.mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&wheel, &move);
    wheel.repaint();
    ++step;
  }
  if (model.bookmarTempColor() == before) state.SkipWithError("the drag picked nothing");
  Models::resetShared();
}
BENCHMARK(WheelDragStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hv

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
