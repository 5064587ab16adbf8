/*
 * Draws a slider as a rounded gradient track with a white round knob, and turns drags of that knob
 * into values. setValue and setColor only store state and repaint; they never call onValueChanged.
 * A left press on the knob keeps a grab offset in startX_ and the press point in pressX_. Each
 * move hands them to colormath::sliderDragStep, keeps the offset, ratio and value it returns, and
 * reports the value. Mirroring turns the painter and localX flips the pointer's x, so all geometry
 * works in one frame.
 */
#include "editor/CustomSlider.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "editor/ColorMath.h"
#include "uikit/HexColor.h"

namespace hv {

CustomSlider::CustomSlider(double upper, double step, double length, double lineWidth, bool mirrored,
                           QWidget* parent)
    : QWidget(parent),
      upper_(upper),
      step_(step),
      length_(length),
      lineWidth_(lineWidth),
      mirrored_(mirrored) {
  // The height equals `length`, which is also the knob's diameter and twice the track's corner
  // radius.
  setFixedHeight(static_cast<int>(length));
}

void CustomSlider::setValue(double value) {
  value_ = value;
  ratio_ = colormath::sliderRatio(value, upper_);
  update();
}

void CustomSlider::setColor(const Hsb& color) {
  color_ = color;
  update();
}

void CustomSlider::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (mirrored_) {
    // Translating by the size and then turning half a turn maps (x, y) to (width - x, height - y),
    // the same flip localX gives the pointer.
    painter.translate(width(), height());
    painter.rotate(180);
  }
  const QRectF track(0, 0, width(), length_);
  QLinearGradient gradient(track.right(), track.center().y(), track.left(), track.center().y());
  gradient.setColorAt(0, kit::toQColor(colorFromHsb({color_.hue, color_.saturation, 1, 1})));
  gradient.setColorAt(1, Qt::black);
  QPainterPath shape;
  shape.addRoundedRect(track, length_ / 2, length_ / 2);
  painter.fillPath(shape, gradient);
  if (lineWidth_ > 0) {
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), lineWidth_));
    painter.drawRoundedRect(track, (length_ + lineWidth_) / 2, (length_ + lineWidth_) / 2);
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  // The knob travels over the width minus its diameter: at width 200, length 20 and ratio 0.5 it
  // spans 90 to 110.
  painter.drawEllipse(QRectF(ratio_ * (width() - length_), 0, length_, length_));
}

void CustomSlider::mousePressEvent(QMouseEvent* event) {
  // With no room to travel, the knob cannot be dragged.
  if (event->button() != Qt::LeftButton || width() <= length_) return;
  const double x = localX(event->position().x());
  const double knobEdge = ratio_ * (width() - length_);
  // A press on the track outside the knob starts nothing: the knob never jumps to the pointer.
  if (x >= knobEdge && x <= knobEdge + length_) {
    startX_ = colormath::sliderGrabOffset(x, ratio_, width(), length_);
    pressX_ = x;
  }
}

void CustomSlider::mouseMoveEvent(QMouseEvent* event) {
  if (!startX_) return;
  const double x = localX(event->position().x());
  // Until the pointer leaves the point it pressed, the value stays as it was: snapping it to the step
  // would move a value set from a colour (0.537) on a mere press.
  if (pressX_ && x == *pressX_) return;
  // After the first move, coming back to the press point updates the value like any other point.
  pressX_.reset();
  const auto drag = colormath::sliderDragStep(x, *startX_, width(), length_, upper_, step_);
  startX_ = drag.startX;
  ratio_ = drag.ratio;
  value_ = drag.value;
  update();
  if (onValueChanged) onValueChanged(value_);
}

void CustomSlider::mouseReleaseEvent(QMouseEvent*) {
  startX_.reset();
  pressX_.reset();
}

}  // namespace hv
