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

// How light the colour looks, from 0 (black) to 1 (white): the linear light of its red, green and blue,
// weighted as the eye weighs them. Its opacity is left out.
double relativeLuminance(const Color& color);

// How well a text of one colour reads on the other: (lighter + 0.05) / (darker + 0.05) of their relative
// luminances, from 1 (the same) to 21 (black on white).
double contrastRatio(const Color& a, const Color& b);

}  // namespace hv
