#pragma once

#include <QWidget>

#include "platform/Color.h"

namespace hv::kit {

// A filled rule. A width or height above 0 fixes that dimension; 0 or less leaves it to the container,
// so 0 by 0 fills it. The size is fixed at construction; the colour can change.
class Divider : public QWidget {
 public:
  Divider(qreal width, qreal height, const hv::Color& color, QWidget* parent = nullptr);

  hv::Color color() const { return color_; }
  void setColor(const hv::Color& color);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  hv::Color color_;
};

}  // namespace hv::kit
