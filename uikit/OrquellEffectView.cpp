#include "uikit/OrquellEffectView.h"

#include <QPainter>

#include <algorithm>

#include "uikit/Compositor.h"
#include "uikit/HexColor.h"
#include "uikit/Palette.h"

namespace hv::kit {
namespace {

// The least opacity of a material over an unblurred desktop: light over black then reads #E4E4E4
// (about #E6E6E6 under the panel's fill), and a bold window behind it keeps a thirtieth of its contrast.
constexpr double kUnblurredOpacity = 0.97;

// The materials' own tints, over what the compositor blurs behind them.
hv::Color materialColor(EffectMaterial material, ColorScheme appearance) {
  const bool light = appearance == ColorScheme::Light;
  if (material == EffectMaterial::headerView)
    return withOpacity(hexColor(light ? "#F6F6F6" : "#2B2B2B"), 0.8);
  return withOpacity(hexColor(light ? "#EBEBEB" : "#1E1E1E"), 0.75);
}

}  // namespace

ColorScheme effectAppearance(EffectViewType type, ColorScheme colorScheme) {
  switch (type) {
    case EffectViewType::Dark:
      return ColorScheme::Dark;
    case EffectViewType::Light:
      return ColorScheme::Light;
    case EffectViewType::LightDark:
      return colorScheme;
  }
  return colorScheme;
}

OrquellEffectView::OrquellEffectView(EffectMaterial material, EffectBlendingMode blendingMode,
                                     EffectViewType type, ColorScheme colorScheme, QWidget* parent)
    : QWidget(parent),
      material_(material),
      blendingMode_(blendingMode),
      type_(type),
      colorScheme_(colorScheme),
      overDesktop_(blendingMode == EffectBlendingMode::behindWindow) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void OrquellEffectView::setColorScheme(ColorScheme scheme) {
  colorScheme_ = scheme;
  update();
}

// Within an opaque window the tint lies over the window's own drawing. A window that is transparent
// where nothing is drawn shows through only with a compositor: without one its transparent parts are
// black, and a tint laid over them would darken instead of showing the desktop.
bool OrquellEffectView::isTranslucent() const {
  if (!window()->testAttribute(Qt::WA_TranslucentBackground))
    return blendingMode_ == EffectBlendingMode::withinWindow;
  return compositing_ ? *compositing_ : compositorRunning();
}

void OrquellEffectView::setOverDesktop(bool overDesktop) {
  overDesktop_ = overDesktop;
  update();
}

bool OrquellEffectView::showsDesktop() const {
  return overDesktop_ && window()->testAttribute(Qt::WA_TranslucentBackground) && isTranslucent();
}

bool OrquellEffectView::seesThrough() const {
  return isTranslucent() && (!showsDesktop() || blursBehind(*window()));
}

void OrquellEffectView::showEvent(QShowEvent*) {
  compositing_ = compositorRunning();
  followingCompositor_ = followCompositor([this](bool running) {
    compositing_ = running;
    update();
  });
}

void OrquellEffectView::hideEvent(QHideEvent*) {
  followingCompositor_.cancel();
  compositing_.reset();
}

hv::Color OrquellEffectView::materialTint() const {
  hv::Color color = materialColor(material_, appearance());
  if (!isTranslucent()) {
    color.opacity = 1;
  } else if (!seesThrough()) {
    color.opacity = std::max(color.opacity, kUnblurredOpacity);
  }
  return color;
}

void OrquellEffectView::paintEvent(QPaintEvent*) {
  const hv::Color color = materialTint();
  QPainter painter(this);
  // Behind the window the material replaces what is there; within it, it lies over the window's drawing.
  if (blendingMode_ == EffectBlendingMode::behindWindow)
    painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(rect(), toQColor(color));
}

WindowBackground::WindowBackground(ColorScheme colorScheme, QWidget* parent)
    : OrquellEffectView(EffectMaterial::fullScreenUI, EffectBlendingMode::behindWindow,
                        EffectViewType::LightDark, colorScheme, parent) {}

void WindowBackground::paintEvent(QPaintEvent* event) {
  OrquellEffectView::paintEvent(event);
  const hv::Color tint = colorScheme() == ColorScheme::Light ? Color::AppPlah::backgroundLight()
                                                             : Color::AppPlah::backgroundDark();
  QPainter(this).fillRect(rect(), toQColor(tint));
}

}  // namespace hv::kit
