/*
 * Turns sRGB components into linear light, weighs them into relative luminance, and compares two
 * luminances as a contrast ratio.
 */
#include "platform/Color.h"

#include <algorithm>
#include <cmath>

namespace hv {
namespace {

double linear(double component) {
  // Straight line below 0.04045, power curve above; e.g. 0.5 gives (0.555 / 1.055)^2.4 ≈ 0.214.
  return component <= 0.04045 ? component / 12.92 : std::pow((component + 0.055) / 1.055, 2.4);
}

}  // namespace

double relativeLuminance(const Color& color) {
  return 0.2126 * linear(color.red) + 0.7152 * linear(color.green) + 0.0722 * linear(color.blue);
}

double contrastRatio(const Color& a, const Color& b) {
  const double first = relativeLuminance(a), second = relativeLuminance(b);
  // White on black: (1 + 0.05) / (0 + 0.05) = 21.
  return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

}  // namespace hv
