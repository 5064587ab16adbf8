/*
 * Draws a fixed-size button from one of two named images, picked by the owner's hover flag, either
 * in the images' own colours or tinted to the scheme the button lies in. The setters repaint only
 * on a real change, and pointer entry and exit are only reported to `onHover`, never acted on
 * here.
 */
#include "panel/IconButton.h"

#include <QPainter>

#include "panel/StripLooks.h"
#include "uikit/Environment.h"
#include "uikit/Images.h"

namespace hv {

IconButton::IconButton(QSize size, QString iconDefault, std::optional<QString> iconHover,
                       std::function<void()> onClickHandler, QWidget* parent)
    : QAbstractButton(parent),
      size_(size),
      iconDefault_(std::move(iconDefault)),
      iconHover_(std::move(iconHover)) {
  setFixedSize(size_);
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::ArrowCursor);
  // An empty handler is not connected, so a click then only emits clicked.
  if (onClickHandler) QObject::connect(this, &QAbstractButton::clicked, this, std::move(onClickHandler));
}

void IconButton::setIsHover(bool isHover) {
  if (isHover_ == isHover) return;
  isHover_ = isHover;
  update();
}

QString IconButton::currentIcon() const {
  // With no hover image the default shows even while hovered.
  return isHover_ && iconHover_ ? *iconHover_ : iconDefault_;
}

void IconButton::setOpacity(double opacity) {
  if (opacity_ == opacity) return;
  opacity_ = opacity;
  update();
}

void IconButton::setTinted(bool tinted) {
  if (tinted_ == tinted) return;
  tinted_ = tinted;
  update();
}

bool IconButton::event(QEvent* event) {
  // Only a tinted image depends on the scheme, so only then does a change of the environment need
  // a repaint.
  if (tinted_ && event->type() == kit::environmentChangeEvent()) update();
  return QAbstractButton::event(event);
}

void IconButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setOpacity(opacity_);
  // Both kinds are requested at the button's logical size and pixel ratio, then drawn over the
  // whole rect.
  const QSizeF side(size());
  painter.drawPixmap(rect(), tinted_
                                 ? strip::templateImage(currentIcon(), side,
                                                        strip::foreground(kit::environmentColorScheme(this)),
                                                        devicePixelRatioF())
                                 : kit::image(currentIcon(), side, devicePixelRatioF()));
}

void IconButton::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  if (onHover) onHover(true);
}

void IconButton::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  if (onHover) onHover(false);
}

}  // namespace hv
