#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "model/ColorUtilities.h"

namespace hv {

// A slider over 0...`upper` with a gradient track (black at its leading end, the colour at full
// brightness at its trailing end), a white round knob of the track's height and a value snapped to
// `step`. Only a drag that begins on the knob moves it; the ends pin the knob and it follows again as
// soon as the pointer comes back. `mirrored` turns it by half a turn: the leading end on the right.
class CustomSlider : public QWidget {
 public:
  CustomSlider(double upper, double step, double length, double lineWidth, bool mirrored,
               QWidget* parent = nullptr);

  void setValue(double value);
  double value() const { return value_; }
  double ratio() const { return ratio_; }
  // The hue and saturation the track shows.
  void setColor(const Hsb& color);
  bool dragging() const { return startX_.has_value(); }

  // Runs for every value a drag sets.
  std::function<void(double)> onValueChanged;

  QSize sizeHint() const override { return {200, static_cast<int>(length_)}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // The pointer's x in the slider's own (unturned) coordinates.
  double localX(double x) const { return mirrored_ ? width() - x : x; }

  double upper_;
  double step_;
  double length_;
  double lineWidth_;
  bool mirrored_;
  double value_ = 0;
  double ratio_ = 0;
  std::optional<double> startX_;
  // Where the press on the knob was, until the pointer first moves away from it.
  std::optional<double> pressX_;
  Hsb color_;
};

}  // namespace hv
