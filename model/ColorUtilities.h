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

// Where a window of `windowSize` is centred on a screen with the frame `screen`.
QPointF centeredOrigin(const QRectF& screen, const QSizeF& windowSize);
// Centres the window on its screen, or on the primary screen's available area when it has none.
void centerOnScreen(QWindow& window);

// An image from the application's data resources (":/data/<name>"); none when absent or not an image.
std::optional<QImage> imageFromDataAsset(const QString& name);

}  // namespace hv
