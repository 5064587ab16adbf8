/*
 * Fades its view, taking part in drawing only below full opacity.
 */
#include "panel/FadeEffect.h"

#include <QWidget>

namespace hv {

FadeEffect::FadeEffect(QWidget& view, qreal opacity) : QGraphicsOpacityEffect(&view) {
  connect(this, &QGraphicsOpacityEffect::opacityChanged, this,
          [this](qreal value) { setEnabled(value < 1); });
  setOpacity(opacity);
  // opacityChanged stays silent when the start equals the effect's default.
  setEnabled(opacity < 1);
  view.setGraphicsEffect(this);
}

}  // namespace hv
