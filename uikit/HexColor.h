#pragma once

#include <QColor>

#include <string_view>

#include "platform/Color.h"

namespace hv::kit {

// The kit's colour literal: leading and trailing characters that are not letters, marks or digits are
// trimmed, the rest is read as a hexadecimal number (an optional "0x", then digits up to the first
// non-digit), and the length of the trimmed text in characters picks the form: 8 is AARRGGBB (alpha first),
// 6 RRGGBB, 3 RGB (each digit times 17). Any other length gives the fallback colour, red and green 1/255,
// blue 0, opacity 1/255. Never fails. The text is UTF-8.
hv::Color hexColor(std::string_view text);

// The colour with its opacity multiplied by `factor`.
hv::Color withOpacity(hv::Color color, double factor);

// For painting only: QColor keeps 16 bits per component, so comparisons stay on hv::Color.
QColor toQColor(const hv::Color& color);

}  // namespace hv::kit
