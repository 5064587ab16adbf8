/*
 * Defines the kit's colours and button gradients by parsing hexadecimal literals through hexColor,
 * with withOpacity for the translucent ones. The four stored gradients are function-local statics
 * handed out by reference, so a write through one is seen by every later caller. The
 * Gradient::Button functions build a fresh value from the same literals at each call and do not
 * follow such writes. The flat palette at the end repeats many of the namespaced values under
 * single names and adds a few greys of its own.
 */
#include "uikit/Palette.h"

#include "uikit/HexColor.h"

namespace hv::kit {
namespace {

// The first argument becomes the colour at location 0 and the second the colour at location 1.
Gradient gradient(std::string_view first, std::string_view second) {
  return {hexColor(first), hexColor(second)};
}

}  // namespace

// Function-local statics: created exactly once, also under concurrent first use.
Gradient& Gradient::buttonFill() {
  // Initialised from the literals on the first call; later calls return the same object, so
  // changes made through the reference last for the rest of the run and are never reset.
  static Gradient stored = gradient("#4B91F7", "#367AF6");
  return stored;
}
Gradient& Gradient::buttonFillHovered() {
  static Gradient stored = gradient("#6CB3FA", "#2F92FF");
  return stored;
}
Gradient& Gradient::buttonFillPressed() {
  static Gradient stored = gradient("#6CB3FA", "#59A8FF");
  return stored;
}
Gradient& Gradient::buttonStroke() {
  static Gradient stored = gradient("#50A4F9", "#005CFF");
  return stored;
}

// Uses the same literals as buttonFill's starting value, so the two compare equal until the stored
// gradient is written.
Gradient Gradient::Button::fill() {
  return gradient("#4B91F7", "#367AF6");
}
Gradient Gradient::Button::fillHovered() {
  return gradient("#6CB3FA", "#2F92FF");
}
Gradient Gradient::Button::fillPressed() {
  return gradient("#6CB3FA", "#59A8FF");
}
Gradient Gradient::Button::stroke() {
  return gradient("#50A4F9", "#005CFF");
}

namespace Color {

hv::Color Base::red() {
  return hexColor("#D70202");
}
hv::Color Base::redBright() {
  return hexColor("#FF2828");
}
hv::Color Base::redLight() {
  return hexColor("#FE5859");
}
hv::Color Base::green() {
  return hexColor("#2C8107");
}
hv::Color Base::greenLight() {
  return hexColor("#99DC81");
}
hv::Color Base::peach() {
  return hexColor("#FFEBE2");
}
hv::Color Base::redDark() {
  return hexColor("#5F3636");
}
hv::Color Base::cream() {
  return hexColor("#FCF6F0");
}

// The light and dark pairs swap opacities: hover is 0.1 on light and 0.15 on dark, and pressed is
// 0.15 on light and 0.1 on dark.
hv::Color AppPlah::separator() {
  return withOpacity(hexColor("#7C7C7C"), 0.3);
}
hv::Color AppPlah::backgroundLight() {
  return withOpacity(hexColor("#F2F2F2"), 0.5);
}
hv::Color AppPlah::backgroundDark() {
  return withOpacity(hexColor("#000000"), 0.4);
}
hv::Color AppPlah::hoverLight() {
  return withOpacity(hexColor("#282828"), 0.1);
}
hv::Color AppPlah::hoverDark() {
  return withOpacity(hexColor("#F6F6F6"), 0.15);
}
hv::Color AppPlah::pressedLight() {
  return withOpacity(hexColor("#282828"), 0.15);
}
hv::Color AppPlah::pressedDark() {
  return withOpacity(hexColor("#F6F6F6"), 0.1);
}

// These greys share their literals with the flat settingsGray members, and grayF2 also shares its
// literal with AppPlah's light background before the opacity is applied.
hv::Color Settings::grayE7() {
  return hexColor("#E7E7E7");
}
hv::Color Settings::grayF2() {
  return hexColor("#F2F2F2");
}
hv::Color Settings::grayDB() {
  return hexColor("#DBDBDB");
}

// Gives the same value as the flat buttonBorder, which builds it without parsing.
hv::Color Button::border() {
  return withOpacity(hexColor("#000000"), 0.12);
}

hv::Color Gray::gray00() {
  return hexColor("#000000");
}
hv::Color Gray::grayFF() {
  return hexColor("#FFFFFF");
}
hv::Color Gray::gray18() {
  return hexColor("#181818");
}
hv::Color Gray::gray28() {
  return hexColor("#282828");
}
hv::Color Gray::gray31() {
  return hexColor("#313131");
}
hv::Color Gray::gray37() {
  return hexColor("#373737");
}
hv::Color Gray::gray42() {
  return hexColor("#424242");
}
hv::Color Gray::gray50() {
  return hexColor("#505050");
}
hv::Color Gray::gray61() {
  return hexColor("#616161");
}
hv::Color Gray::gray6D() {
  return hexColor("#6D6D6D");
}
hv::Color Gray::gray8D() {
  return hexColor("#8D8D8D");
}
hv::Color Gray::grayB7() {
  return hexColor("#B7B7B7");
}
hv::Color Gray::grayC5() {
  return hexColor("#C5C5C5");
}
hv::Color Gray::grayDC() {
  return hexColor("#DCDCDC");
}
hv::Color Gray::grayE3() {
  return hexColor("#E3E3E3");
}
hv::Color Gray::grayF1() {
  return hexColor("#F1F1F1");
}
hv::Color Gray::grayF6() {
  return hexColor("#F6F6F6");
}
hv::Color Gray::grayF9() {
  return hexColor("#F9F9F9");
}
hv::Color Gray::grayFC() {
  return hexColor("#FCFCFC");
}

hv::Color Harrowfen::blue() {
  return hexColor("#1C6AFF");
}
hv::Color Harrowfen::blueDeep() {
  return hexColor("#0059FF");
}
hv::Color Harrowfen::blueLight() {
  return hexColor("#BEDEFE");
}
hv::Color Harrowfen::blueFaint() {
  return hexColor("#F6FAFE");
}
hv::Color Harrowfen::bluePale() {
  return hexColor("#DFEDFF");
}
hv::Color Harrowfen::blueMuted() {
  return hexColor("#B8CAFC");
}
hv::Color Harrowfen::greenPale() {
  return hexColor("#EFFEF3");
}
hv::Color Harrowfen::green() {
  return hexColor("#94CBA4");
}
hv::Color Harrowfen::redLight() {
  return hexColor("#FFC2C2");
}
// Parses the same literal as Base::peach, so the two colours are equal.
hv::Color Harrowfen::peach() {
  return hexColor("#FFEBE2");
}
hv::Color Harrowfen::redFaint() {
  return hexColor("#FFF6F5");
}
hv::Color Harrowfen::warmWhite() {
  return hexColor("#F6F4F1");
}

// Black at opacity 0.12, the same value as "#000000" with that opacity.
hv::Color buttonBorder() {
  return withOpacity(hv::Color{0, 0, 0, 1}, 0.12);
}
// Each flat member from here on parses the same literal as its namespaced counterpart where one
// exists, for example separator and AppPlah::separator, so changing one does not change the other.
hv::Color gray50() {
  return hexColor("#505050");
}
hv::Color grayB7() {
  return hexColor("#B7B7B7");
}
hv::Color grayFF() {
  return hexColor("#FFFFFF");
}
hv::Color grayF6() {
  return hexColor("#F6F6F6");
}
hv::Color grayFC() {
  return hexColor("#FCFCFC");
}
hv::Color gray6D() {
  return hexColor("#6D6D6D");
}
hv::Color gray28() {
  return hexColor("#282828");
}
hv::Color separator() {
  return withOpacity(hexColor("#7C7C7C"), 0.3);
}
hv::Color pressedLight() {
  return withOpacity(hexColor("#282828"), 0.15);
}
hv::Color pressedDark() {
  return withOpacity(hexColor("#F6F6F6"), 0.1);
}
hv::Color hoverLight() {
  return withOpacity(hexColor("#282828"), 0.1);
}
hv::Color hoverDark() {
  return withOpacity(hexColor("#F6F6F6"), 0.15);
}
hv::Color baseRed() {
  return hexColor("#D70202");
}
hv::Color basePeach() {
  return hexColor("#FFEBE2");
}
hv::Color baseRedDark() {
  return hexColor("#5F3636");
}
hv::Color baseCream() {
  return hexColor("#FCF6F0");
}
hv::Color gray37() {
  return hexColor("#373737");
}
hv::Color gray8D() {
  return hexColor("#8D8D8D");
}
hv::Color grayE3() {
  return hexColor("#E3E3E3");
}
hv::Color grayF1() {
  return hexColor("#F1F1F1");
}
hv::Color grayC5() {
  return hexColor("#C5C5C5");
}
// grayA8, gray8B, gray73 and gray51 have no counterpart in the Gray namespace.
hv::Color grayA8() {
  return hexColor("#A8A8A8");
}
hv::Color gray8B() {
  return hexColor("#8B8B8B");
}
hv::Color gray73() {
  return hexColor("#737373");
}
hv::Color gray51() {
  return hexColor("#515151");
}
hv::Color backgroundDark() {
  return withOpacity(hexColor("#000000"), 0.4);
}
hv::Color backgroundLight() {
  return withOpacity(hexColor("#F2F2F2"), 0.5);
}
hv::Color settingsGrayE7() {
  return hexColor("#E7E7E7");
}
hv::Color settingsGrayF2() {
  return hexColor("#F2F2F2");
}
hv::Color settingsGrayDB() {
  return hexColor("#DBDBDB");
}
hv::Color gray37Twin() {
  // Delegates to gray37, so the two always return equal values.
  return gray37();
}

}  // namespace Color
}  // namespace hv::kit
