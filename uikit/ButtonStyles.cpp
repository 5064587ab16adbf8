#include "uikit/ButtonStyles.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

#include "uikit/HexColor.h"
#include "uikit/Shapes.h"

namespace hv::kit {
namespace {

constexpr hv::Color kClear{0, 0, 0, 0};

Gradient solid(const hv::Color& color) {
  return {color, color};
}

bool isLight(ColorScheme scheme) {
  return scheme == ColorScheme::Light;
}

// The disabled look shared by Primary and Secondary: no fill, no shadow, a grey border, a dimmed label.
ButtonLook disabledLook(ColorScheme scheme) {
  ButtonLook look;
  look.cornerRadius = 6;
  const hv::Color border = isLight(scheme) ? withOpacity(hv::Color{0, 0, 0, 1}, 0.12) : hexColor("#505050");
  look.border = ButtonLook::Border{solid(border)};
  look.label = withOpacity(hexColor(isLight(scheme) ? "#505050" : "#B7B7B7"), 0.4);
  return look;
}

ButtonLook toolbarLook(bool disabled, bool hovered, bool pressed, ColorScheme scheme) {
  ButtonLook look;
  look.cornerRadius = 4;
  look.clipped = true;
  look.label = hexColor(isLight(scheme) ? "#505050" : "#F6F6F6");
  if (disabled) return look;
  if (pressed) {
    look.fill = solid(isLight(scheme) ? withOpacity(hexColor("#282828"), 0.15)
                                      : withOpacity(hexColor("#F6F6F6"), 0.1));
  } else if (hovered) {
    look.fill = solid(isLight(scheme) ? withOpacity(hexColor("#282828"), 0.1)
                                      : withOpacity(hexColor("#F6F6F6"), 0.15));
  }
  return look;
}

QBrush brush(const Gradient& gradient, const QRectF& rect) {
  if (gradient.first == gradient.second) return QBrush(toQColor(gradient.first));
  QLinearGradient linear(rect.center().x(), rect.top(), rect.center().x(), rect.bottom());
  linear.setColorAt(0, toQColor(gradient.first));
  linear.setColorAt(1, toQColor(gradient.second));
  return QBrush(linear);
}

}  // namespace

ButtonLook PrimaryOrquellButtonStyle::makeBody(bool pressed) const {
  if (disabled) return disabledLook(colorScheme);
  ButtonLook look;
  look.cornerRadius = 6;
  look.fill = pressed   ? Gradient::buttonFillPressed()
              : hovered ? Gradient::buttonFillHovered()
                        : Gradient::buttonFill();
  look.shadow = ButtonLook::Shadow{withOpacity(hexColor("#367AF6"), 0.1), 0.5, {0, 1}};
  look.border = ButtonLook::Border{Gradient::buttonStroke()};
  look.label = hexColor("#FFFFFF");
  return look;
}

ButtonLook SecondaryOrquellButtonStyle::makeBody(bool pressed) const {
  if (disabled) return disabledLook(colorScheme);
  const bool light = isLight(colorScheme);
  ButtonLook look;
  look.cornerRadius = 6;
  const char* fill = pressed   ? (light ? "#F6F6F6" : "#505050")
                     : hovered ? (light ? "#FCFCFC" : "#6D6D6D")
                               : (light ? "#FFFFFF" : "#505050");
  look.fill = solid(hexColor(fill));
  look.shadow = ButtonLook::Shadow{withOpacity(hv::Color{0, 0, 0, 1}, 0.03), 0.5, {0, 1}};
  if (light) look.border = ButtonLook::Border{solid(withOpacity(hv::Color{0, 0, 0, 1}, 0.12))};
  look.label = hexColor(light ? "#282828" : "#F6F6F6");
  return look;
}

ButtonLook ToolbarOrquellButtonStyle::makeBody(bool pressed) const {
  return toolbarLook(disabled, hovered, pressed, colorScheme);
}

ButtonLook ToolbarBorderedOrquellButtonStyle::makeBody(bool pressed, ColorScheme environmentScheme) const {
  ButtonLook look = toolbarLook(disabled, hovered, pressed, environmentScheme);
  // The border ignores `disabled`: it shows whenever the button is neither hovered nor pressed.
  look.border = ButtonLook::Border{solid(withOpacity(hexColor("#7C7C7C"), 0.3)), 0.5, false,
                                   hovered || pressed ? 0.0 : 1.0};
  return look;
}

void paintButtonLook(QPainter& painter, const QRectF& rect, const ButtonLook& look) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QPainterPath shape = continuousRoundedRect(rect, look.cornerRadius);
  // A clipped look keeps everything inside the shape. The fill is the shape and an inset border lies
  // inside it; a shadow would lie wholly under the fill, and of a border on the edge the inner half
  // shows - drawn as such, since a painter's clip path would cut the edge to whole pixels.
  if (look.fill) {
    if (look.shadow && !look.clipped) {
      // A shadow of radius 0.5 is practically sharp: the shape again, offset, under the fill.
      painter.fillPath(shape.translated(look.shadow->offset), toQColor(look.shadow->color));
    }
    painter.fillPath(shape, brush(*look.fill, rect));
  }
  if (look.border && look.border->opacity > 0) {
    const bool innerHalf = look.clipped && !look.border->inside;
    const double w = innerHalf ? look.border->width / 2 : look.border->width;
    const double inset = look.border->inside || innerHalf ? w / 2 : 0;
    const QRectF line = rect.adjusted(inset, inset, -inset, -inset);
    QPen pen(brush(look.border->paint, rect), w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setOpacity(look.border->opacity);
    painter.strokePath(continuousRoundedRect(line, look.cornerRadius), pen);
  }
  painter.restore();
}

}  // namespace hv::kit
