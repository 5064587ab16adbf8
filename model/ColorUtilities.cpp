/*
 * Converts colours between hex text, RGB and hue-saturation-brightness, and also centres windows
 * and loads images from the application's data resources. Parsing counts characters rather than
 * bytes, reads one hexadecimal number and slices it into four-bit or eight-bit components by
 * length. Formatting clamps each component to 0...1 before scaling it to a byte.
 */
#include "model/ColorUtilities.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace hv {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::size_t characterCount(std::string_view utf8) {
  // Counts UTF-8 lead bytes only, skipping continuation bytes of the form 10xxxxxx, so a multibyte
  // character counts once.
  return static_cast<std::size_t>(std::count_if(
      utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Reads a hexadecimal number from the start of the text as a scanner would: leading white space and an
// optional "0x" skipped, digits read until the first that is not one. None when there is no digit.
std::optional<std::uint64_t> scanHex(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  const std::string_view rest = text.substr(i);
  // The prefix is skipped only when a hex digit follows it, so "0x" alone reads as the single
  // digit 0.
  if ((rest.starts_with("0x") || rest.starts_with("0X")) && rest.size() > 2 && hexDigit(rest[2]) >= 0) i += 2;
  std::uint64_t value = 0;
  bool any = false;
  for (; i < text.size() && hexDigit(text[i]) >= 0; ++i) {
    // Past sixteen digits the earliest ones are shifted out of the 64-bit value.
    value = (value << 4) | static_cast<std::uint64_t>(hexDigit(text[i]));
    any = true;
  }
  if (!any) return std::nullopt;
  return value;
}

double clampUnit(double v) {
  // NaN and infinities map to 0 rather than to a bound.
  return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

unsigned byte(double v) {
  // Truncates, so 0.5 gives 127 and only 1.0 gives 255.
  return static_cast<unsigned>(clampUnit(v) * 255);
}

}  // namespace

std::optional<Color> colorFromHexString(std::string_view text, std::optional<double> alpha) {
  std::string cleaned(text);
  if (!cleaned.empty() && cleaned.front() == '#') std::erase(cleaned, '#');
  const std::size_t length = characterCount(cleaned);
  if (length != 3 && length != 4 && length != 6 && length != 8) return std::nullopt;
  // Scanning stops at the first non-digit, so "12zz" passes the length check and reads as 0x12,
  // giving red 0, green 0, blue 1/15 and alpha 2/15.
  const auto scanned = scanHex(cleaned);
  if (!scanned) return std::nullopt;
  const std::uint64_t v = *scanned;
  auto nibble = [v](int shift) { return static_cast<double>((v >> shift) & 15) / 15; };
  auto octet = [v](int shift) { return static_cast<double>((v >> shift) & 255) / 255; };
  Color color;
  switch (length) {
    case 3:
      // Each nibble is divided by 15, so "#f80" gives red 1, green 8/15 and blue 0.
      color = {nibble(8), nibble(4), nibble(0), 1};
      break;
    case 4:
      color = {nibble(12), nibble(8), nibble(4), nibble(0)};
      break;
    case 6:
      color = {octet(16), octet(8), octet(0), 1};
      break;
    default:
      // Eight digits put alpha in the lowest byte, e.g. 0x11223380 gives alpha 128/255.
      color = {octet(24), octet(16), octet(8), octet(0)};
      break;
  }
  if (alpha) color.opacity = *alpha;
  return color;
}

std::string hexString(const Color& color) {
  char text[16];
  // Only an opacity of exactly 1 drops the alpha byte; 0.999 still prints eight digits.
  if (color.opacity == 1) {
    std::snprintf(text, sizeof text, "#%06x",
                  (byte(color.red) << 16) | (byte(color.green) << 8) | byte(color.blue));
  } else {
    std::snprintf(
        text, sizeof text, "#%08x",
        (byte(color.red) << 24) | (byte(color.green) << 16) | (byte(color.blue) << 8) | byte(color.opacity));
  }
  return text;
}

Color withBrightness(const Color& color, double target) {
  const double brightness = std::max({color.red, color.green, color.blue});
  const double shift = target - brightness;
  // Only the upper end is capped, so a downward shift can leave components below 0: (0.9, 0.2,
  // 0.1) with target 0.5 gives (0.5, -0.2, -0.3).
  return {std::min(color.red + shift, 1.0), std::min(color.green + shift, 1.0),
          std::min(color.blue + shift, 1.0), color.opacity};
}

Hsb hsbComponents(const Color& color) {
  const double max = std::max({color.red, color.green, color.blue});
  const double min = std::min({color.red, color.green, color.blue});
  // Saturation is 0 for black, so no division by a zero maximum happens.
  Hsb hsb{0, max > 0 ? (max - min) / max : 0, max, color.opacity};
  if (max > min) {
    double sector = 0;
    if (max == color.red) {
      // For red as maximum the sector can come out negative and is lifted below, e.g. (1, 0, 0.5)
      // gives -0.5, then 5.5, a hue of about 0.917.
      sector = std::fmod((color.green - color.blue) / (max - min), 6.0);
    } else if (max == color.green) {
      sector = (color.blue - color.red) / (max - min) + 2;
    } else {
      sector = (color.red - color.green) / (max - min) + 4;
    }
    if (sector < 0) sector += 6;
    hsb.hue = sector / 6;
  }
  return hsb;
}

Color colorFromHsb(const Hsb& hsb) {
  const double hue = std::fmod(hsb.hue * 6, 6.0);  // a hue of 1 is red, like 0
  const double c = hsb.brightness * hsb.saturation;
  const double x = c * (1 - std::fabs(std::fmod(hue, 2.0) - 1));
  const double m = hsb.brightness - c;
  double r = 0, g = 0, b = 0;
  // The integer part of the scaled hue picks the sector, e.g. hue 0.25 scales to 1.5, sector 1, x
  // = 0.5c, so brightness 1 and saturation 1 give (0.5, 1, 0).
  switch (static_cast<int>(hue) % 6) {
    case 0:
      r = c, g = x;
      break;
    case 1:
      r = x, g = c;
      break;
    case 2:
      g = c, b = x;
      break;
    case 3:
      g = x, b = c;
      break;
    case 4:
      r = x, b = c;
      break;
    default:
      r = c, b = x;
      break;
  }
  // m lifts every channel by the part of the brightness not taken up by the chroma.
  return {r + m, g + m, b + m, hsb.alpha};
}

Color hsbColor(const Color& color) {
  // Through hue, saturation and value and back, as a colour built from its own HSB components.
  return colorFromHsb(hsbComponents(color));
}

QPointF centeredOrigin(const QRectF& screen, const QSizeF& windowSize) {
  // Half the spare width and height goes on each side; a window larger than the screen gets an
  // origin before the screen's top-left corner.
  return {screen.x() + (screen.width() - windowSize.width()) * 0.5,
          screen.y() + (screen.height() - windowSize.height()) * 0.5};
}

void centerOnScreen(QWindow& window) {
  QRectF frame;
  if (QScreen* screen = window.screen()) {
    frame = screen->geometry();
  } else if (QScreen* primary = QGuiApplication::primaryScreen()) {
    // Its own screen's full geometry is used, but only the primary screen's available area, which
    // leaves out space the system reserves.
    frame = primary->availableGeometry();
  } else {
    return;
  }
  // frameGeometry includes the window decorations, matching setFramePosition, which places the
  // frame rather than the client area.
  window.setFramePosition(centeredOrigin(frame, window.frameGeometry().size()).toPoint());
}

std::optional<QImage> imageFromDataAsset(const QString& name) {
  // The name is appended as given, so it may include subfolders below ":/data/".
  QFile file(QStringLiteral(":/data/") + name);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QImage image;
  // The image format is detected from the data itself.
  if (!image.loadFromData(file.readAll())) return std::nullopt;
  return image;
}

}  // namespace hv
