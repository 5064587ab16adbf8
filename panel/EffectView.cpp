/*
 * Paints a material tint inside a shape, with the colour scheme read from the widget's environment
 * and read again when that changes or the widget is reparented. PanelBackground is a
 * full-screen-UI material that is marked as lying over the desktop. panelBackgroundModifier puts
 * one behind a content widget and keeps it the content's size through an event filter.
 */
#include "panel/EffectView.h"

#include <QEvent>
#include <QPainter>

#include "uikit/HexColor.h"
#include "uikit/Layers.h"

namespace hv {
namespace {

// Keeps a background child as large as the widget it lies behind.
class FillParent : public QObject {
 public:
  // Parented to the background, so it is deleted along with it; the filter watches the content's
  // resizes.
  FillParent(QWidget& parent, QWidget& child) : QObject(&child), child_(child) {
    parent.installEventFilter(this);
    child_.setGeometry(parent.rect());
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) child_.setGeometry(static_cast<QWidget*>(watched)->rect());
    // Returning false lets the resize still reach the content widget.
    return false;
  }

 private:
  QWidget& child_;
};

}  // namespace

EffectView::EffectView(kit::EffectMaterial material, kit::EffectBlendingMode blendingMode, QWidget* parent)
    : OrquellEffectView(material, blendingMode, kit::EffectViewType::LightDark,
                        kit::environmentColorScheme(parent), parent) {
  // Clicks pass through the background to the widgets above it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void EffectView::setShape(Shape shape) {
  shape_ = std::move(shape);
  update();
}

QPainterPath EffectView::shapePath() const {
  // The shape function gets the current rect; without one the whole rectangle is filled.
  if (shape_) return shape_(QRectF(rect()));
  QPainterPath path;
  path.addRect(QRectF(rect()));
  return path;
}

bool EffectView::event(QEvent* event) {
  // The scheme comes from the widget's surroundings, so it is read again when they change or the
  // widget gets a new parent.
  if (event->type() == kit::environmentChangeEvent() || event->type() == QEvent::ParentChange) {
    setColorScheme(kit::environmentColorScheme(this));
  }
  return OrquellEffectView::event(event);
}

void EffectView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Within the window the material lies over the window's drawing; behind it, it replaces what is there.
  if (blendingMode() == kit::EffectBlendingMode::withinWindow) {
    kit::fillPathLayer(painter, shapePath(), kit::toQColor(materialTint()));
    return;
  }
  painter.setRenderHint(QPainter::Antialiasing);
  // Source mode writes the tint in place of the pixels already there instead of blending over
  // them.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillPath(shapePath(), kit::toQColor(materialTint()));
}

PanelBackground::PanelBackground(kit::EffectBlendingMode mode, QWidget* parent)
    : EffectView(kit::EffectMaterial::fullScreenUI, mode, parent) {
  setOverDesktop(true);
}

void panelBackgroundModifier(QWidget& content, kit::EffectBlendingMode mode) {
  auto* background = new PanelBackground(mode, &content);
  // Lowered below the content's other children so it stays behind them.
  background->lower();
  new FillParent(content, *background);
}

}  // namespace hv
