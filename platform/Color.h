#pragma once

namespace hv {

// An sRGB colour with components in double precision, as the program compares and converts them.
struct Color {
  double red = 0;
  double green = 0;
  double blue = 0;
  double opacity = 1;

  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace hv
