#include <gtest/gtest.h>

#include "platform/Color.h"

namespace hv {
namespace {

Color grey(int level) {
  return Color{level / 255.0, level / 255.0, level / 255.0};
}

TEST(ColorTest, ContrastIsTheRatioOfTheLuminancesLighterOverDarker) {
  struct Case {
    Color a, b;
    double ratio;
  };
  const Case cases[] = {
      {grey(0), grey(255), 21.0},
      {grey(255), grey(0), 21.0},                   // either order
      {grey(119), grey(255), 4.48},                 // #777 on white: just short of 4.5
      {grey(234), grey(235), 1.01},                 // a light text on a light card
      {Color{1, 0, 0}, grey(0), 5.25},              // red weighs little
      {Color{0, 1, 0}, grey(0), 15.3},              // green the most
      {Color{0.5, 0.5, 0.5, 0.1}, grey(128), 1.0},  // opacity left out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.01);
  }
  EXPECT_DOUBLE_EQ(relativeLuminance(grey(0)), 0);
  EXPECT_DOUBLE_EQ(relativeLuminance(grey(255)), 1);
}

}  // namespace
}  // namespace hv
