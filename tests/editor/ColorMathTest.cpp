/*
 * Checks the colour arithmetic behind the picker without widgets: a point on a 206 by 206 wheel to
 * hue and saturation and back to the knob's offset, HSB to RGB, the slider's drag steps, and the
 * cuts of symbols and names by characters as seen. kWheel gives a radius of 103 around (103, 103).
 */
#include <gtest/gtest.h>

#include "editor/ColorMath.h"
#include "model/GraphemeLimit.h"

namespace hv {
namespace {

using namespace colormath;

constexpr QSizeF kWheel{206, 206};

TEST(ColorMathTest, WheelPicks) {
  struct Case {
    QPointF at;
    double hue, saturation;
    QPointF knob;
  };
  // The angle from the centre, counted anticlockwise on screen, gives the hue and the distance
  // over 103 the saturation: (154.5, 103) is 51.5 right of centre, so hue 0 at 0.5. A point far
  // out at 45 degrees is pinned to the rim, with the knob at 103 · cos 45° ≈ 72.83 on each axis.
  const Case cases[] = {
      {{206, 103}, 0, 1, {103, 0}},
      {{103, 0}, 0.25, 1, {0, -103}},
      {{0, 103}, 0.5, 1, {-103, 0}},
      {{103, 206}, 0.75, 1, {0, 103}},
      {{103, 103}, 0, 0, {0, 0}},
      {{154.5, 103}, 0, 0.5, {51.5, 0}},
      {{103 + 1000, 103 - 1000}, 0.125, 1, {72.83, -72.83}},  // far outside: on the rim
  };
  for (const Case& c : cases) {
    const Hsb picked = wheelPick(c.at, kWheel, 0.7);
    EXPECT_NEAR(picked.hue, c.hue, 1e-6) << c.at.x() << "," << c.at.y();
    EXPECT_NEAR(picked.saturation, c.saturation, 1e-9) << c.at.x() << "," << c.at.y();
    EXPECT_EQ(picked.brightness, 0.7);
    const QPointF knob = knobOffset(picked, kWheel);
    EXPECT_NEAR(knob.x(), c.knob.x(), 0.01) << c.at.x() << "," << c.at.y();
    EXPECT_NEAR(knob.y(), c.knob.y(), 0.01) << c.at.x() << "," << c.at.y();
  }
}

TEST(ColorMathTest, JustBelowTheZeroAxisIsRedAgain) {
  // 0.001 below the centre line the angle is just under a full turn, so the hue is just under 1,
  // which colours as red like hue 0.
  const Hsb picked = wheelPick({206, 103.001}, kWheel, 1);
  EXPECT_GT(picked.hue, 0.999);
  const Color red = colorFromHsb({1.0, 1, 1, 1});
  EXPECT_EQ(red, (Color{1, 0, 0, 1})) << "a hue of 1 is red";
  const Color near = colorFromHsb(picked);
  EXPECT_NEAR(near.red, 1, 1e-3);
  EXPECT_NEAR(near.green, 0, 1e-3);
}

TEST(ColorMathTest, HueAndSaturationSurviveNearBlackButNotAtZero) {
  // At a brightness of 1e-7 the RGB values still carry hue and saturation; an exact grey carries
  // neither and reports 0 for both.
  const Color dark = colorFromHsb({0.6, 0.8, 1e-7, 1});
  const Hsb back = hsbComponents(dark);
  EXPECT_NEAR(back.hue, 0.6, 1e-6);
  EXPECT_NEAR(back.saturation, 0.8, 1e-6);
  const Hsb grey = hsbComponents(Color{0.5, 0.5, 0.5, 1});
  EXPECT_EQ(grey.hue, 0) << "a grey has hue 0, not -1";
  EXPECT_EQ(grey.saturation, 0);
}

TEST(ColorMathTest, SliderDrag) {
  // A 200 wide slider with a knob of 16: travel 184, bounds 0...1, step 0.01.
  struct Case {
    double x, startX;
    double ratio, startAfter;
  };
  // startX is where the knob was grabbed, from its leading edge, so x - startX is the edge over a
  // travel of 184: x = 100 grabbed at 8 gives 92 / 184 = 0.5. Past an end the ratio is pinned and
  // startX moves so x - startX stays at that end: 400 - 216 = 184.
  const Case cases[] = {
      {92, 0, 0.5, 0},         // leading edge at 92
      {93, 0, 0.51, 0},        // 0.5054 snaps to 0.51
      {100, 8, 0.5, 8},        // grabbed in the middle of the knob
      {-30, 8, 0, -30},        // past the leading end: pinned, the offset slides
      {400, 8, 1, 400 - 184},  // past the trailing end
  };
  for (const Case& c : cases) {
    const SliderDrag drag = sliderDragStep(c.x, c.startX, 200, 16, 1, 0.01);
    EXPECT_NEAR(drag.ratio, c.ratio, 1e-12) << c.x;
    EXPECT_NEAR(drag.value, c.ratio, 1e-12) << c.x;
    EXPECT_EQ(drag.startX, c.startAfter) << c.x;
  }
  // Coming back from the pinned end, the knob follows again at once; the kept offset is clamped into
  // the knob for the changes after.
  const SliderDrag back = sliderDragStep(-20, -30, 200, 16, 1, 0.01);
  EXPECT_NEAR(back.ratio, 0.05, 1e-12);
  EXPECT_EQ(back.startX, 0);
  EXPECT_NEAR(sliderDragStep(62, back.startX, 200, 16, 1, 0.01).ratio, 0.34, 1e-12);

  EXPECT_EQ(sliderRatio(2, 1), 1) << "a value beyond the bounds puts the knob at the trailing end";
  EXPECT_EQ(sliderRatio(-1, 1), 0);
  EXPECT_EQ(sliderRatio(0.5, 1), 0.5);
  // At ratio 0.5 the knob's leading edge is at 92, so a press at 100 grabs it 8 in.
  EXPECT_EQ(sliderGrabOffset(100, 0.5, 200, 16), 8);
}

TEST(GraphemeLimitTest, CutsInCharactersAsSeen) {
  const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");  // one character
  const QString flag = QString::fromUtf8("\U0001F1E9\U0001F1EA");
  const QString accented = QString::fromUtf8("e\u0301");
  struct Case {
    QString in, symbol, name;
  };
  // Symbols keep 2 characters and names 13, counted as seen: the joined family emoji, a flag of
  // two regional indicators and an e with a combining accent each count as one.
  const Case cases[] = {
      {"ab", "ab", "ab"},
      {"abc", "ab", "abc"},
      {"Hello", "He", "Hello"},
      {"abcdefgh", "ab", "abcdefgh"},
      {"abcdefghijklm", "ab", "abcdefghijklm"},
      {"abcdefghijklmn", "ab", "abcdefghijklm"},
      {family + family + family, family + family, family + family + family},
      {flag.repeated(14), flag + flag, flag.repeated(13)},
      {accented.repeated(3), accented.repeated(2), accented.repeated(3)},
      {QString(10000, 'x'), "xx", QString(13, 'x')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(graphemes::limitSymbol(c.in), c.symbol) << c.in.left(20).toStdString();
    EXPECT_EQ(graphemes::limitName(c.in), c.name) << c.in.left(20).toStdString();
  }
  EXPECT_EQ(graphemes::count(family), 1);
}

}  // namespace
}  // namespace hv
