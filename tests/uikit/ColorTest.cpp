/*
 * Checks the hex colour parser, opacity scaling, the palette's named colours and the stored button
 * gradients. The HexColor cases pin the parsing rules down by example: how the ends are trimmed,
 * how length picks the form, where the digit scan stops, and when kFallback comes back. The
 * palette cases call each accessor through a std::function and compare it with a value written out
 * in full. The last test writes through the stored fill and restores it afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "uikit/ButtonStyles.h"
#include "uikit/HexColor.h"
#include "uikit/Palette.h"

namespace hv::kit {
namespace {

// Turns 0–255 channels into the 0–1 components of hv::Color, so expectations can be written in
// bytes. For example, rgba(255, 0, 0, 128) has an opacity of 128/255, about 0.502.
hv::Color rgba(int r, int g, int b, int a) {
  return {r / 255.0, g / 255.0, b / 255.0, a / 255.0};
}

// The colour expected for texts whose trimmed length matches none of the accepted forms, such as
// "", "#" and "#12345".
const hv::Color kFallback = rgba(1, 1, 0, 1);

struct HexCase {
  std::string text;
  hv::Color expected;
};

TEST(HexColor, ParsesByTheLengthOfTheTrimmedText) {
  const HexCase cases[] = {
      {"#FFF", rgba(255, 255, 255, 255)},
      {"#abc", rgba(0xAA, 0xBB, 0xCC, 255)},
      {"#80FF0000", rgba(255, 0, 0, 128)},         // eight digits: alpha first
      {"1A2B3C4D", rgba(0x2B, 0x3C, 0x4D, 0x1A)},  // ... not last
      {"  # ff8800 \n", rgba(255, 0x88, 0, 255)},  // only the ends are trimmed
      {"«FFF»", rgba(255, 255, 255, 255)},         // any non-alphanumeric character, not only "#"
      {"", kFallback},
      {"#", kFallback},
      {"#12345", kFallback},
      {"#1234567", kFallback},
      {"GGGGGG", rgba(0, 0, 0, 255)},           // six characters, no digit: value 0
      {"0xFFFFFF", rgba(255, 255, 255, 0)},     // eight characters with the prefix: transparent white
      {"#FF 00 00", rgba(0, 0, 255, 0)},        // inner spaces kept; the scan stops at the first
      {"FF-FF-FF", rgba(0, 0, 255, 0)},         //
      {"12345G", rgba(0x01, 0x23, 0x45, 255)},  // the scan stops at the G
      {"FFF\u0301", rgba(255, 255, 255, 255)},  // three characters, four code points
      {"#ÄÄÄ", rgba(0, 0, 0, 255)},             // letters are kept and counted, not read as digits
  };
  for (const HexCase& c : cases) {
    // The input is printed in quotes with a failure, so that leading and trailing whitespace is
    // visible.
    EXPECT_EQ(hexColor(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(HexColor, OpacityMultiplies) {
  EXPECT_EQ(withOpacity(rgba(0, 0, 0, 255), 0.12).opacity, 0.12);
  // 0.5 × 0.3 need not equal 0.15 exactly in floating point, hence EXPECT_DOUBLE_EQ here, while
  // the single multiplication above compares exactly.
  EXPECT_DOUBLE_EQ(withOpacity(withOpacity(rgba(0, 0, 0, 255), 0.5), 0.3).opacity, 0.15);
}

struct PaletteCase {
  const char* name;
  // Holds the accessor itself, so each value is produced when the case is checked.
  std::function<hv::Color()> member;
  hv::Color expected;
};

TEST(Palette, MembersHoldTheirValuesAndExactOpacities) {
  // Colours with a fractional opacity are written as 0–1 components, so the opacity is exact
  // rather than an n/255 fraction. The unqualified names near the end must equal their grouped
  // counterparts.
  const PaletteCase cases[] = {
      {"Base.green", Color::Base::green, rgba(0x2C, 0x81, 0x07, 255)},
      {"Base.cream", Color::Base::cream, rgba(0xFC, 0xF6, 0xF0, 255)},
      {"AppPlah.separator", Color::AppPlah::separator, {0x7C / 255.0, 0x7C / 255.0, 0x7C / 255.0, 0.3}},
      {"AppPlah.backgroundLight",
       Color::AppPlah::backgroundLight,
       {0xF2 / 255.0, 0xF2 / 255.0, 0xF2 / 255.0, 0.5}},
      {"AppPlah.backgroundDark", Color::AppPlah::backgroundDark, {0, 0, 0, 0.4}},
      {"AppPlah.hoverLight", Color::AppPlah::hoverLight, {0x28 / 255.0, 0x28 / 255.0, 0x28 / 255.0, 0.1}},
      {"AppPlah.hoverDark", Color::AppPlah::hoverDark, {0xF6 / 255.0, 0xF6 / 255.0, 0xF6 / 255.0, 0.15}},
      {"AppPlah.pressedLight",
       Color::AppPlah::pressedLight,
       {0x28 / 255.0, 0x28 / 255.0, 0x28 / 255.0, 0.15}},
      {"AppPlah.pressedDark", Color::AppPlah::pressedDark, {0xF6 / 255.0, 0xF6 / 255.0, 0xF6 / 255.0, 0.1}},
      {"Settings.grayDB", Color::Settings::grayDB, rgba(0xDB, 0xDB, 0xDB, 255)},
      {"Button.border", Color::Button::border, {0, 0, 0, 0.12}},
      {"Gray.gray8D", Color::Gray::gray8D, rgba(0x8D, 0x8D, 0x8D, 255)},
      {"Gray.grayFC", Color::Gray::grayFC, rgba(0xFC, 0xFC, 0xFC, 255)},
      {"Harrowfen.blueDeep", Color::Harrowfen::blueDeep, rgba(0x00, 0x59, 0xFF, 255)},
      {"Harrowfen.warmWhite", Color::Harrowfen::warmWhite, rgba(0xF6, 0xF4, 0xF1, 255)},
      {"buttonBorder", Color::buttonBorder, {0, 0, 0, 0.12}},
      {"separator", Color::separator, {0x7C / 255.0, 0x7C / 255.0, 0x7C / 255.0, 0.3}},
      {"backgroundLight", Color::backgroundLight, {0xF2 / 255.0, 0xF2 / 255.0, 0xF2 / 255.0, 0.5}},
      {"gray51", Color::gray51, rgba(0x51, 0x51, 0x51, 255)},
      {"gray37Twin", Color::gray37Twin, Color::gray37()},
  };
  for (const PaletteCase& c : cases) EXPECT_EQ(c.member(), c.expected) << c.name;
}

TEST(Palette, StoredGradientsKeepWritesAndThePrimaryStyleReadsThem) {
  // buttonFill hands out stored state by reference, while Button::fill computes its value, and the
  // two start equal.
  const Gradient original = Gradient::buttonFill();
  EXPECT_EQ(original, Gradient::buttonFill());
  EXPECT_EQ(original, Gradient::Button::fill());

  const Gradient written{rgba(1, 2, 3, 255), rgba(4, 5, 6, 255)};
  // Assigning through the returned reference changes what every later reader of buttonFill sees,
  // including the primary style's fill.
  Gradient::buttonFill() = written;
  EXPECT_EQ(Gradient::buttonFill(), written);
  EXPECT_EQ(PrimaryOrquellButtonStyle{}.makeBody(false).fill, written);
  EXPECT_EQ(Gradient::Button::fill(), original);  // the computed twin does not follow
  // Restores the stored gradient so that tests run after this one see the original fill.
  Gradient::buttonFill() = original;
}

}  // namespace
}  // namespace hv::kit
