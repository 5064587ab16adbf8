/*
 * Tests the colour helpers. colorFromHexString picks its form by length and can override alpha
 * with a given value, while hexString writes the opaque or translucent form. The other tests cover
 * brightness adjustment and the HSB round trip, and centredOrigin, which places a window in the
 * middle of a screen's frame. expectColor compares all four components with a tolerance of 1e-9.
 */
#include <gtest/gtest.h>

#include "model/ColorUtilities.h"

namespace hv {
namespace {

void expectColor(const std::optional<Color>& actual, const Color& expected, const std::string& what) {
  // Stops this check if no colour came back, so the component reads below never touch an empty
  // optional.
  ASSERT_TRUE(actual) << what;
  EXPECT_NEAR(actual->red, expected.red, 1e-9) << what;
  EXPECT_NEAR(actual->green, expected.green, 1e-9) << what;
  EXPECT_NEAR(actual->blue, expected.blue, 1e-9) << what;
  EXPECT_NEAR(actual->opacity, expected.opacity, 1e-9) << what;
}

TEST(ColorFromHexString, FormsByLength) {
  struct Case {
    const char* text;
    Color color;
  };
  // Three digits double each one ("F" reads as FF, so 1); four add alpha, so "8" becomes 0x88/255
  // = 8/15; eight give RGBA; "#" characters are skipped, so "##00#ff00" reads as opaque green.
  const Case cases[] = {
      {"#FFF", {1, 1, 1, 1}},
      {"FFF", {1, 1, 1, 1}},
      {"#F0F8", {1, 0, 1, 8.0 / 15}},
      {"1A2B3C4D", {0x1A / 255.0, 0x2B / 255.0, 0x3C / 255.0, 0x4D / 255.0}},
      {"#ff7f00", {1, 0x7f / 255.0, 0, 1}},
      {"##00#ff00", {0, 1, 0, 1}},
      {"AB#xyz", {0, 0, 0xAB / 255.0, 1}},  // scanned as far as it reads; the form comes from the length
  };
  for (const auto& c : cases) expectColor(colorFromHexString(c.text), c.color, c.text);
}

TEST(ColorFromHexString, NoneForOtherLengthsOrNoNumber) {
  // Lengths 5 and 7, too many digits, an empty text, a lone "#" and text with no hex digit all
  // give no colour.
  for (const char* text : {"12345", "", "#", "xyz", "1234567", "#1234567890"}) {
    EXPECT_FALSE(colorFromHexString(text)) << text;
  }
}

TEST(ColorFromHexString, GivenAlphaReplacesTheParsedOne) {
  // The given alpha replaces the parsed one, both where the text has none and where it carries its
  // own.
  expectColor(colorFromHexString("#000000", 0.5), {0, 0, 0, 0.5}, "black at half");
  expectColor(colorFromHexString("#F0F8", 1.0), {1, 0, 1, 1}, "alpha form, alpha given");
}

TEST(HexString, OpaqueAndTranslucentForms) {
  EXPECT_EQ(hexString({1, 0.5, 0, 1}), "#ff7f00");
  // 0.5 times 255 is 127.5, written as 7f; at opacity 1 the alpha pair is left off.
  EXPECT_EQ(hexString({1, 0.5, 0, 0.5}), "#ff7f007f");
  // 2 clamps to ff, while -1 and NaN both become 00.
  EXPECT_EQ(hexString({2, -1, std::nan(""), 1}), "#ff0000") << "out-of-range components are clamped";
}

TEST(ColorAdjustments, BrightnessAndHsbRoundTrip) {
  // The expected values fit a shift of every component by 0.3 (the target 0.9 minus the largest
  // component, 0.6): red 0.2 becomes 0.5 and blue 0.6 becomes 0.9, with opacity unchanged.
  const Color c = withBrightness({0.2, 0.4, 0.6, 0.5}, 0.9);
  EXPECT_NEAR(c.red, 0.5, 1e-9);
  EXPECT_NEAR(c.blue, 0.9, 1e-9);
  EXPECT_EQ(c.opacity, 0.5);
  EXPECT_EQ(withBrightness({0.9, 1, 0.2, 1}, 1.5).green, 1.0) << "capped at 1";
  EXPECT_LT(withBrightness({0.1, 0.2, 0.3, 1}, 0).red, 0.0) << "no lower cap";

  for (const Color& original : {Color{0.2, 0.4, 0.6, 1}, Color{1, 0, 0, 0.3}, Color{0.5, 0.5, 0.5, 1},
                                Color{0.1, 0.9, 0.3, 1}, Color{0.7, 0.2, 0.9, 1}}) {
    // Each colour, opacity included, comes back through hsbColor unchanged.
    expectColor(hsbColor(original), original, "hsb");
  }
}

TEST(CenterOnScreen, CentresInsideTheScreensOwnFrame) {
  // (1440 − 400) / 2 = 520 and (900 − 300) / 2 = 300; on the second screen x is 1440 + (1920 −
  // 400) / 2 = 2200 and y is (1080 − 300) / 2 = 390.
  EXPECT_EQ(centeredOrigin(QRectF(0, 0, 1440, 900), QSizeF(400, 300)), QPointF(520, 300));
  EXPECT_EQ(centeredOrigin(QRectF(1440, 0, 1920, 1080), QSizeF(400, 300)), QPointF(1440 + 760, 390))
      << "a window on a second screen stays on that screen";
}

}  // namespace
}  // namespace hv
