#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

#include "platform/Color.h"

class QWindow;

namespace hv {

// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (alpha last; the "#" optional). None for any other length
// or when no hexadecimal number starts the text. A given alpha replaces the parsed one.
std::optional<Color> colorFromHexString(std::string_view text, std::optional<double> alpha = std::nullopt);
// "#rrggbb" for an opaque colour, "#rrggbbaa" otherwise; components outside 0...1 are clamped first.
std::string hexString(const Color& color);
// Shifts red, green and blue alike so that the brightness (the largest component) becomes `target`.
Color withBrightness(const Color& color, double target);
// The colour rebuilt from its own hue, saturation, brightness and alpha.
Color hsbColor(const Color& color);

// Hue, saturation and brightness (each 0 to 1) in double precision, so that hue and saturation survive
// near black. A grey has hue and saturation 0; a hue of 1 is red again.
struct Hsb {
  double hue = 0;
  double saturation = 0;
  double brightness = 0;
  double alpha = 1;
};
Hsb hsbComponents(const Color& color);
Color colorFromHsb(const Hsb& hsb);

// Where a window of `windowSize` is centred on a screen with the frame `screen`.
QPointF centeredOrigin(const QRectF& screen, const QSizeF& windowSize);
// Centres the window on its screen, or on the primary screen's available area when it has none.
void centerOnScreen(QWindow& window);

// An image from the application's data resources (":/data/<name>"); none when absent or not an image.
std::optional<QImage> imageFromDataAsset(const QString& name);

}  // namespace hv
