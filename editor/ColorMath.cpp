/*
 * Pure geometry with no state, shared by the wheel and the brightness slider. It maps wheel points
 * to hue and saturation and back, and turns slider pointer positions into a grab offset, a snapped
 * ratio and a value.
 */
#include "editor/ColorMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hv::colormath {

double wheelHue(double dx, double dy) {
  // Single precision, as the pick has always been computed; a point just below the 0 degree axis gives
  // a hue just under 1, which is red again.
  double degrees = static_cast<double>(std::atan2(static_cast<float>(dy), static_cast<float>(dx)));
  degrees = degrees * 180 / std::numbers::pi;
  while (degrees < 0) degrees += 360;
  // The atan2 result lies in -180 to 180 degrees; adding 360 to negatives gives 0 to under 360.
  // Degrees are then turned into a fraction of a turn, so 90 degrees gives 0.25.
  return degrees * (std::numbers::pi / 180) / (2 * std::numbers::pi);
}

Hsb wheelPick(QPointF point, QSizeF wheel, double brightness) {
  const double cx = wheel.width() / 2;
  const double cy = wheel.height() / 2;
  const double hue = wheelHue(point.x() - cx, cy - point.y());
  const double distance = std::hypot(cx - point.x(), cy - point.y());
  // A zero-width wheel gives saturation 0 instead of dividing by zero.
  const double saturation = cx > 0 ? std::min(1.0, distance / cx) : 0;
  return Hsb{hue, saturation, brightness, 1};
}

QPointF knobOffset(const Hsb& color, QSizeF wheel) {
  const double angle = 2 * std::numbers::pi * color.hue;
  // y is negated because screen y grows downward. Worked: hue 0.25 at saturation 1 on a 206 wheel
  // gives (0, -103), the top.
  return {std::cos(angle) * color.saturation * wheel.width() / 2,
          -std::sin(angle) * color.saturation * wheel.height() / 2};
}

SliderDrag sliderDragStep(double x, double startX, double width, double length, double upper, double step) {
  const double travel = width - length;
  SliderDrag drag;
  drag.startX = std::clamp(startX, 0.0, length);
  double offset = x - startX;
  // Worked with width 200 and knob length 16, so travel is 184: an offset of 190 becomes 184, and
  // startX moves to x - 184.
  if (offset < 0) {
    drag.startX = x;
    offset = 0;
  } else if (offset > travel) {
    drag.startX = x - travel;
    offset = travel;
  }
  double ratio = travel > 0 ? offset / travel : 0;
  if (step != 0 && upper != 0) {
    const double quantum = step / upper;
    // remainder rounds to the nearest multiple. Worked with quantum 0.01: ratio 0.503 has excess
    // 0.003 and becomes 0.50, and 0.507 has excess -0.003 and becomes 0.51.
    const double excess = std::remainder(ratio, quantum);
    if (excess != 0) ratio -= excess;
  }
  drag.ratio = ratio;
  drag.value = upper * ratio;
  return drag;
}

double sliderGrabOffset(double x, double ratio, double width, double length) {
  const double knobEdge = (width - length) * ratio;
  return std::clamp(x - knobEdge, 0.0, length);
}

double sliderRatio(double value, double upper) {
  if (upper == 0 || !std::isfinite(value)) return 0;
  return std::clamp(value / upper, 0.0, 1.0);
}

}  // namespace hv::colormath
