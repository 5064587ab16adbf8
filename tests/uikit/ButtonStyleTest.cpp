/*
 * Checks the looks that the button styles build from the disabled, hovered and pressed flags and a
 * colour scheme. Each test walks a table of cases. It builds a style from the flags and the
 * scheme, calls makeBody with the pressed flag, and compares the fill, border paint, label,
 * shadow, corner radius and clipping with the row. The solid helpers turn one colour into a
 * Gradient with equal ends, so a flat paint compares directly with what a style returns.
 */
#include <gtest/gtest.h>

#include <optional>

#include "uikit/ButtonStyles.h"
#include "uikit/HexColor.h"

namespace hv::kit {
namespace {

// Short aliases keep each row of the case tables readable.
constexpr auto L = ColorScheme::Light;
constexpr auto D = ColorScheme::Dark;

// Designated initialisers set only the flags that are true, so {} is the untouched, enabled state.
struct State {
  bool disabled = false;
  bool pressed = false;
  bool hovered = false;
};

// A flat paint is a gradient whose start and end are equal. It is wrapped in optional so it
// compares directly with the optional fill and border of a look.
std::optional<Gradient> solid(const char* hex) {
  return Gradient{hexColor(hex), hexColor(hex)};
}
std::optional<Gradient> solid(hv::Color color) {
  return Gradient{color, color};
}
// Black at 0.12 opacity is the border expected for light secondary buttons and for the disabled
// light primary button.
const hv::Color kBlack12{0, 0, 0, 0.12};

TEST(PrimaryButtonStyle, DisabledWinsThenPressedThenHovered) {
  struct Case {
    State state;
    ColorScheme scheme;
    std::optional<Gradient> fill;
    std::optional<Gradient> border;
    hv::Color label;
  };
  // The fourth row has all three flags yet gets the disabled look, and the third is both pressed
  // and hovered yet gets the pressed fill, which fixes the order of precedence.
  const Case cases[] = {
      {{}, L, Gradient::buttonFill(), Gradient::buttonStroke(), hexColor("#FFFFFF")},
      {{.hovered = true}, L, Gradient::buttonFillHovered(), Gradient::buttonStroke(), hexColor("#FFFFFF")},
      {{.pressed = true, .hovered = true},
       D,
       Gradient::buttonFillPressed(),
       Gradient::buttonStroke(),
       hexColor("#FFFFFF")},
      {{.disabled = true, .pressed = true, .hovered = true},
       L,
       std::nullopt,
       solid(kBlack12),
       withOpacity(hexColor("#505050"), 0.4)},
      {{.disabled = true}, D, std::nullopt, solid("#505050"), withOpacity(hexColor("#B7B7B7"), 0.4)},
  };
  for (const Case& c : cases) {
    // Disabled, hovered and scheme go to the constructor, while pressed reaches the style only as
    // the makeBody argument.
    const ButtonLook look =
        PrimaryOrquellButtonStyle{c.state.disabled, c.state.hovered, c.scheme}.makeBody(c.state.pressed);
    EXPECT_EQ(look.fill, c.fill);
    // Only the paint of the border is compared, and a missing border maps to nullopt so that it
    // matches an expected absence.
    EXPECT_EQ(look.border ? std::optional(look.border->paint) : std::nullopt, c.border);
    EXPECT_EQ(look.label, c.label);
    // Every enabled row must have a shadow and every disabled row none.
    EXPECT_EQ(look.shadow.has_value(), !c.state.disabled);
    EXPECT_EQ(look.cornerRadius, 6);
    EXPECT_FALSE(look.clipped);
  }
  // A default-constructed style checks once the shadow values and the border's width and inside
  // placement, which the table does not compare.
  const ButtonLook normal = PrimaryOrquellButtonStyle{}.makeBody(false);
  EXPECT_EQ(normal.shadow, (ButtonLook::Shadow{withOpacity(hexColor("#367AF6"), 0.1), 0.5, {0, 1}}));
  EXPECT_EQ(normal.border->width, 1);
  EXPECT_TRUE(normal.border->inside);
}

TEST(SecondaryButtonStyle, FillsBordersAndLabelsByStateAndScheme) {
  struct Case {
    State state;
    ColorScheme scheme;
    std::optional<Gradient> fill;
    std::optional<Gradient> border;
    const char* label;
  };
  const Case cases[] = {
      {{}, L, solid("#FFFFFF"), solid(kBlack12), "#282828"},
      {{.hovered = true}, L, solid("#FCFCFC"), solid(kBlack12), "#282828"},
      {{.pressed = true, .hovered = true}, L, solid("#F6F6F6"), solid(kBlack12), "#282828"},
      {{}, D, solid("#505050"), std::nullopt, "#F6F6F6"},
      {{.hovered = true}, D, solid("#6D6D6D"), std::nullopt, "#F6F6F6"},
      {{.pressed = true}, D, solid("#505050"), std::nullopt, "#F6F6F6"},  // pressed looks normal in dark
      {{.disabled = true}, D, std::nullopt, solid("#505050"), nullptr},   // the border shows only disabled
  };
  for (const Case& c : cases) {
    const ButtonLook look =
        SecondaryOrquellButtonStyle{c.state.disabled, c.state.hovered, c.scheme}.makeBody(c.state.pressed);
    EXPECT_EQ(look.fill, c.fill);
    EXPECT_EQ(look.border ? std::optional(look.border->paint) : std::nullopt, c.border);
    // A null label in the table skips the label check for that row.
    if (c.label) {
      EXPECT_EQ(look.label, hexColor(c.label));
    }
    EXPECT_EQ(look.shadow.has_value(), !c.state.disabled);
  }
  EXPECT_EQ(SecondaryOrquellButtonStyle{}.makeBody(false).shadow,
            (ButtonLook::Shadow{{0, 0, 0, 0.03}, 0.5, {0, 1}}));
}

TEST(ToolbarButtonStyles, TintOnlyWhenTouchedAndLabelNeverChanges) {
  struct Case {
    State state;
    ColorScheme scheme;
    std::optional<Gradient> tint;
  };
  // The fill acts as the tint. It is absent when untouched and when disabled, even if also pressed
  // and hovered. Light uses 0.1 for hover and 0.15 for press, while dark uses the reverse.
  const Case cases[] = {
      {{}, L, std::nullopt},
      {{.hovered = true}, L, solid(withOpacity(hexColor("#282828"), 0.1))},
      {{.pressed = true, .hovered = true}, L, solid(withOpacity(hexColor("#282828"), 0.15))},
      {{.hovered = true}, D, solid(withOpacity(hexColor("#F6F6F6"), 0.15))},
      {{.pressed = true}, D, solid(withOpacity(hexColor("#F6F6F6"), 0.1))},
      {{.disabled = true, .pressed = true, .hovered = true}, L, std::nullopt},
  };
  for (const Case& c : cases) {
    const ButtonLook plain =
        ToolbarOrquellButtonStyle{c.state.disabled, c.state.hovered, c.scheme}.makeBody(c.state.pressed);
    // The bordered variant takes its scheme in makeBody rather than in its constructor.
    const ButtonLook bordered = ToolbarBorderedOrquellButtonStyle{c.state.disabled, c.state.hovered}.makeBody(
        c.state.pressed, c.scheme);
    // Both variants must agree on fill, label, radius and clipping, and only the plain one must
    // lack a border.
    for (const ButtonLook& look : {plain, bordered}) {
      EXPECT_EQ(look.fill, c.tint);
      EXPECT_EQ(look.label, hexColor(c.scheme == L ? "#505050" : "#F6F6F6"));
      EXPECT_EQ(look.cornerRadius, 4);
      EXPECT_TRUE(look.clipped);
    }
    EXPECT_FALSE(plain.border.has_value());
  }
}

TEST(ToolbarBorderedButtonStyle, BorderHidesWhileTouchedWhateverDisabledSays) {
  struct Case {
    State state;
    double opacity;
  };
  // Opacity 1 shows the border and 0 hides it. The disabled and hovered row still hides it, so
  // disabled does not override hover here.
  const Case cases[] = {
      {{}, 1},
      {{.disabled = true}, 1},
      {{.hovered = true}, 0},
      {{.pressed = true}, 0},
      {{.disabled = true, .hovered = true}, 0},
  };
  for (const Case& c : cases) {
    const ButtonLook look =
        ToolbarBorderedOrquellButtonStyle{c.state.disabled, c.state.hovered}.makeBody(c.state.pressed, L);
    // ASSERT ends this test before a missing border would be dereferenced below.
    ASSERT_TRUE(look.border);
    EXPECT_EQ(look.border->opacity, c.opacity);
    EXPECT_EQ(look.border->paint.first, withOpacity(hexColor("#7C7C7C"), 0.3));
    EXPECT_EQ(look.border->width, 0.5);
    EXPECT_FALSE(look.border->inside);
  }
}

}  // namespace
}  // namespace hv::kit
