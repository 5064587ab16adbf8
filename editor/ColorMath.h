#pragma once

#include <QPointF>
#include <QSizeF>

#include <optional>

#include "model/ColorUtilities.h"

namespace hv::colormath {

// The hue and saturation wheel: centre (cx, cy) = the middle of its square, radius cx.

// The colour picked at `point` (the wheel's own coordinates) at `brightness`: the hue from the angle
// around the centre (counter-clockwise from the right, computed in single precision), the saturation
// from the distance, capped at 1 so that a point outside the circle picks the rim.
Hsb wheelPick(QPointF point, QSizeF wheel, double brightness);
// The knob's offset from the centre for a colour's hue and saturation.
QPointF knobOffset(const Hsb& color, QSizeF wheel);
// The hue of a point on the wheel, 0 to 1, by the same formula as the pick (the image uses it, so the
// knob sits on its own colour).
double wheelHue(double dx, double dy);

// The brightness slider, in unmirrored coordinates: the knob's leading edge runs from 0 to
// `width` - `length`.
struct SliderDrag {
  double ratio = 0;
  double value = 0;
  // The grab offset for the following changes.
  double startX = 0;
};
// One change of a drag that began on the knob with the grab offset `startX`; the ends pin the knob
// and slide the offset, and a step other than 0 snaps the ratio to multiples of step/upper.
SliderDrag sliderDragStep(double x, double startX, double width, double length, double upper, double step);
// The grab offset inside the knob for a press at `x` (the track's coordinates).
double sliderGrabOffset(double x, double ratio, double width, double length);
// The ratio for a value set from outside: clamped to 0...1.
double sliderRatio(double value, double upper);

}  // namespace hv::colormath
