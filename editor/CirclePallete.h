#pragma once

#include <QImage>
#include <QWidget>

#include <functional>
#include <map>

#include "model/ColorUtilities.h"

namespace hv {

// The hue and saturation wheel: a disc painted at the current brightness (hue around the centre,
// saturation outwards) with a small knob on the colour. A press or drag anywhere on the widget picks a
// colour at the current brightness; a point outside the disc picks the rim in its direction.
class CirclePallete : public QWidget {
 public:
  explicit CirclePallete(QWidget* parent = nullptr);

  // The colour the knob marks; moves the knob, sends nothing.
  void setColor(const Hsb& color);
  const Hsb& color() const { return color_; }
  void setBritnes(double brightness);
  double britnes() const { return britnes_; }
  QPointF point() const { return point_; }

  // Runs for every pick with the new colour.
  std::function<void(const Hsb&)> onPick;

  // The disc at a brightness, wheel-sized; transparent outside the circle.
  static QImage wheelImage(QSize size, double brightness);

  QSize sizeHint() const override { return {206, 206}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void pick(QPointF at);
  const QImage& cachedWheel();

  Hsb color_;
  double britnes_ = 1;
  QPointF point_;
  std::map<double, QImage> wheels_;
};

}  // namespace hv
