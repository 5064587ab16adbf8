#pragma once

#include <QPainterPath>

#include <functional>

#include "uikit/OrquellEffectView.h"

namespace hv {

// The translucent material behind the panel, the application cards and the windows strip. It takes the
// colour scheme of the views it sits in and follows a change of it at once, without being rebuilt;
// material and blending stay as first given. Where no compositor lets the desktop show through, a
// material blended behind the window is drawn opaque.
class EffectView : public kit::OrquellEffectView {
 public:
  using Shape = std::function<QPainterPath(const QRectF& bounds)>;

  EffectView(kit::EffectMaterial material, kit::EffectBlendingMode blendingMode, QWidget* parent = nullptr);

  // The material fills this outline of the view's rectangle (antialiased); without one, the rectangle.
  void setShape(Shape shape);
  QPainterPath shapePath() const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  Shape shape_;
};

// The fixed material (full-screen, active) that a small panel puts behind itself, filling the widget it
// is given. With this blending mode the tint lies over what the window draws beneath, and where that is
// nothing, over the desktop.
class PanelBackground : public EffectView {
 public:
  PanelBackground(kit::EffectBlendingMode mode, QWidget* parent = nullptr);
};

// Puts a PanelBackground behind everything `content` draws, following its size.
void panelBackgroundModifier(QWidget& content, kit::EffectBlendingMode mode);

}  // namespace hv
