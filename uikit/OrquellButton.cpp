#include "uikit/OrquellButton.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "uikit/ButtonAccessibility.h"
#include "uikit/HexColor.h"
#include "uikit/Shapes.h"

namespace hv::kit {
namespace {

// Primary and Secondary cast a shadow one pixel below their shape; a widget cannot paint outside itself.
int shadowRoom(OrquellButtonType type) {
  return type == OrquellButtonType::Primary || type == OrquellButtonType::Secondary ? 1 : 0;
}

}  // namespace

OrquellButton::OrquellButton(OrquellButtonType type, std::function<void()> action, ColorScheme colorScheme,
                             bool hovered, bool disabled, const std::function<QWidget*()>& children,
                             QWidget* parent)
    : QAbstractButton(parent),
      type_(type),
      action_(std::move(action)),
      colorScheme_(colorScheme),
      hovered_(hovered),
      label_(children()) {
  installButtonAccessibility();
  setAttribute(Qt::WA_Hover);
  // A click does not move the keyboard focus to the button: a field being edited loses it only through
  // the action's own focus clearing.
  setFocusPolicy(Qt::NoFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, shadowRoom(type));
  layout->setSpacing(0);
  if (label_) {
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(label_);
  }
  setEnabled(!disabled);
  refreshLabelColor();
  connect(this, &QAbstractButton::clicked, this, [this] { runAction(); });
}

void OrquellButton::setColorScheme(ColorScheme scheme) {
  colorScheme_ = scheme;
  refreshLabelColor();
  update();
}

std::optional<ButtonLook> OrquellButton::look() const {
  const bool pressed = isDown();
  switch (type_) {
    case OrquellButtonType::Plain:
      return std::nullopt;
    case OrquellButtonType::Primary:
      return PrimaryOrquellButtonStyle{disabled(), hovered_, colorScheme_}.makeBody(pressed);
    case OrquellButtonType::Secondary:
      return SecondaryOrquellButtonStyle{disabled(), hovered_, colorScheme_}.makeBody(pressed);
    case OrquellButtonType::Toolbar:
      return ToolbarOrquellButtonStyle{disabled(), hovered_, colorScheme_}.makeBody(pressed);
    case OrquellButtonType::ToolbarBordered:
      return ToolbarBorderedOrquellButtonStyle{disabled(), hovered_}.makeBody(pressed,
                                                                              environmentColorScheme(this));
  }
  return std::nullopt;
}

QSize OrquellButton::sizeHint() const {
  return layout()->sizeHint();
}

QSize OrquellButton::minimumSizeHint() const {
  return layout()->minimumSize();
}

void OrquellButton::runAction() {
  if (!isEnabled()) return;
  // A text input ends its editing; a button pressed from the keyboard keeps the focus it has.
  if (QWidget* focused = window()->focusWidget(); focused && focused != this) focused->clearFocus();
  if (action_) action_();
}

void OrquellButton::setHovered(bool hovered) {
  if (hovered_ == hovered) return;
  hovered_ = hovered;
  update();
}

// The style's label colour becomes the foreground of everything in the label that does not set its own.
// All colour groups get it, so a disabled or inactive button keeps the style's colour.
void OrquellButton::refreshLabelColor() {
  const std::optional<ButtonLook> current = look();
  if (!current) return;
  const QColor color = toQColor(current->label);
  QPalette p = palette();
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
    p.setColor(QPalette::All, role, color);
  }
  setPalette(p);
}

QRectF OrquellButton::shapeRect() const {
  return QRectF(rect()).adjusted(0, 0, 0, -shadowRoom(type_));
}

void OrquellButton::paintEvent(QPaintEvent*) {
  const std::optional<ButtonLook> current = look();
  if (!current) return;
  QPainter painter(this);
  paintButtonLook(painter, shapeRect(), *current);
}

void OrquellButton::enterEvent(QEnterEvent* event) {
  setHovered(true);
  QAbstractButton::enterEvent(event);
}

void OrquellButton::leaveEvent(QEvent* event) {
  setHovered(false);
  QAbstractButton::leaveEvent(event);
}

void OrquellButton::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ParentChange) refreshLabelColor();
  QAbstractButton::changeEvent(event);
}

bool OrquellButton::event(QEvent* event) {
  if (event->type() == environmentChangeEvent()) refreshLabelColor();
  return QAbstractButton::event(event);
}

bool OrquellButton::hitButton(const QPoint& pos) const {
  const std::optional<ButtonLook> current = look();
  if (current && current->clipped)
    return continuousRoundedRect(shapeRect(), current->cornerRadius).contains(pos);
  return rect().contains(pos);
}

}  // namespace hv::kit
