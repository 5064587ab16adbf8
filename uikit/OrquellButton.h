#pragma once

#include <QAbstractButton>

#include <functional>

#include "uikit/ButtonStyles.h"
#include "uikit/Environment.h"

namespace hv::kit {

enum class OrquellButtonType { Plain, Primary, Secondary, Toolbar, ToolbarBordered };

// The kit's push button. The label that `children` builds (once) decides the size: the style draws its
// shape behind the label, at the label's size, and adds no padding; Primary and Secondary keep one more
// pixel below the label for their shadow. A click first takes the keyboard focus away from whatever
// holds it in the button's window, so a text input ends its editing, and then runs the action.
//
// `disabled` is the widget's enabled state (QWidget::setEnabled): a disabled button, of any kind, shows
// its disabled look and never runs its action.
class OrquellButton : public QAbstractButton {
 public:
  OrquellButton(OrquellButtonType type, std::function<void()> action, ColorScheme colorScheme, bool hovered,
                bool disabled, const std::function<QWidget*()>& children, QWidget* parent = nullptr);

  OrquellButtonType type() const { return type_; }
  ColorScheme colorScheme() const { return colorScheme_; }
  void setColorScheme(ColorScheme scheme);
  bool hovered() const { return hovered_; }
  bool disabled() const { return !isEnabled(); }
  // What the style draws now, for the current hover, pressed and enabled state. None for Plain.
  std::optional<ButtonLook> look() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  void runAction();
  void setHovered(bool hovered);
  void refreshLabelColor();
  QRectF shapeRect() const;

  OrquellButtonType type_;
  std::function<void()> action_;
  ColorScheme colorScheme_;
  bool hovered_;
  QWidget* label_;
};

}  // namespace hv::kit
