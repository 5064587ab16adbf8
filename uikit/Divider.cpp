/*
 * Paints its whole rectangle in one colour, repainting when the colour changes; the constructor
 * fixes any positive width or height and leaves the other dimension expanding.
 */
#include "uikit/Divider.h"

#include <QPainter>

#include <cmath>

#include "uikit/HexColor.h"

namespace hv::kit {

Divider::Divider(qreal width, qreal height, const hv::Color& color, QWidget* parent)
    : QWidget(parent), color_(color) {
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  if (width > 0) {
    // Fractional sizes round up, so a width of 0.5 gives a rule 1 pixel wide.
    setFixedWidth(int(std::ceil(width)));
    policy.setHorizontalPolicy(QSizePolicy::Fixed);
  }
  if (height > 0) {
    setFixedHeight(int(std::ceil(height)));
    policy.setVerticalPolicy(QSizePolicy::Fixed);
  }
  setSizePolicy(policy);
}

void Divider::setColor(const hv::Color& color) {
  color_ = color;
  update();
}

QSize Divider::sizeHint() const {
  // The hint is the fixed size in a fixed dimension and 0 in a free one.
  return {std::max(minimumWidth(), 0), std::max(minimumHeight(), 0)};
}

void Divider::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), toQColor(color_));
}

}  // namespace hv::kit
