#pragma once

#include "platform/Color.h"

namespace hv::kit {

// A two-colour gradient, the first colour at location 0 and the second at location 1. The kit draws its
// gradients from the top centre to the bottom centre.
struct Gradient {
  hv::Color first;
  hv::Color second;

  friend bool operator==(const Gradient&, const Gradient&) = default;

  // The four stored gradients: created once on first use (thread-safe), then read and written on the
  // main thread. The Primary button style reads them at every paint.
  static Gradient& buttonFill();
  static Gradient& buttonFillHovered();
  static Gradient& buttonFillPressed();
  static Gradient& buttonStroke();

  // Computed twins of the stored gradients; nothing in the kit reads them.
  struct Button {
    static Gradient fill();
    static Gradient fillHovered();
    static Gradient fillPressed();
    static Gradient stroke();
  };
};

// The kit's named colours. Every member parses its hexadecimal literal again at each call, so nothing is
// cached. (This namespace shadows the value type inside hv::kit; the type is always written hv::Color.)
namespace Color {

namespace Base {
hv::Color red();
hv::Color redBright();
hv::Color redLight();
hv::Color green();
hv::Color greenLight();
hv::Color peach();
hv::Color redDark();
hv::Color cream();
}  // namespace Base

// Translucent tints for separators, backgrounds and the hover and pressed fills of both schemes.
namespace AppPlah {
hv::Color separator();
hv::Color backgroundLight();
hv::Color backgroundDark();
hv::Color hoverLight();
hv::Color hoverDark();
hv::Color pressedLight();
hv::Color pressedDark();
}  // namespace AppPlah

namespace Settings {
hv::Color grayE7();
hv::Color grayF2();
hv::Color grayDB();
}  // namespace Settings

namespace Button {
hv::Color border();
}  // namespace Button

// Opaque greys; each name carries the repeated byte of its value.
namespace Gray {
hv::Color gray00();
hv::Color grayFF();
hv::Color gray18();
hv::Color gray28();
hv::Color gray31();
hv::Color gray37();
hv::Color gray42();
hv::Color gray50();
hv::Color gray61();
hv::Color gray6D();
hv::Color gray8D();
hv::Color grayB7();
hv::Color grayC5();
hv::Color grayDC();
hv::Color grayE3();
hv::Color grayF1();
hv::Color grayF6();
hv::Color grayF9();
hv::Color grayFC();
}  // namespace Gray

namespace Harrowfen {
hv::Color blue();
hv::Color blueDeep();
hv::Color blueLight();
hv::Color blueFaint();
hv::Color bluePale();
hv::Color blueMuted();
hv::Color greenPale();
hv::Color green();
hv::Color redLight();
hv::Color peach();
hv::Color redFaint();
hv::Color warmWhite();
}  // namespace Harrowfen

// The flat palette.
hv::Color buttonBorder();
hv::Color gray50();
hv::Color grayB7();
hv::Color grayFF();
hv::Color grayF6();
hv::Color grayFC();
hv::Color gray6D();
hv::Color gray28();
hv::Color separator();
hv::Color pressedLight();
hv::Color pressedDark();
hv::Color hoverLight();
hv::Color hoverDark();
hv::Color baseRed();
hv::Color basePeach();
hv::Color baseRedDark();
hv::Color baseCream();
hv::Color gray37();
hv::Color gray8D();
hv::Color grayE3();
hv::Color grayF1();
hv::Color grayC5();
hv::Color grayA8();
hv::Color gray8B();
hv::Color gray73();
hv::Color gray51();
hv::Color backgroundDark();
hv::Color backgroundLight();
hv::Color settingsGrayE7();
hv::Color settingsGrayF2();
hv::Color settingsGrayDB();
hv::Color gray37Twin();

}  // namespace Color
}  // namespace hv::kit
