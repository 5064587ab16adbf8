#pragma once

#include <QPointF>

#include <optional>

#include "platform/Color.h"
#include "uikit/Environment.h"
#include "uikit/Palette.h"

class QPainter;
class QRectF;

namespace hv::kit {

// What a button style draws behind its label, for one state. Solid colours are gradients with two equal
// stops; every gradient runs from the top centre to the bottom centre.
struct ButtonLook {
  struct Shadow {
    hv::Color color;
    double radius = 0;
    QPointF offset;
    friend bool operator==(const Shadow&, const Shadow&) = default;
  };
  struct Border {
    Gradient paint;
    double width = 1;
    bool inside = true;  // inset by half the width, so the line lies wholly inside the edge
    double opacity = 1;
    friend bool operator==(const Border&, const Border&) = default;
  };

  double cornerRadius = 0;
  std::optional<Gradient> fill;
  std::optional<Shadow> shadow;
  std::optional<Border> border;
  hv::Color label;
  bool clipped = false;  // the fill and border are clipped to the shape, and only the shape takes clicks

  friend bool operator==(const ButtonLook&, const ButtonLook&) = default;
};

// The four styles. States rank: disabled, then pressed, then hovered, then normal.
struct PrimaryOrquellButtonStyle {
  bool disabled = false;
  bool hovered = false;
  ColorScheme colorScheme = ColorScheme::Light;
  ButtonLook makeBody(bool pressed) const;
};

struct SecondaryOrquellButtonStyle {
  bool disabled = false;
  bool hovered = false;
  ColorScheme colorScheme = ColorScheme::Light;
  ButtonLook makeBody(bool pressed) const;
};

struct ToolbarOrquellButtonStyle {
  bool disabled = false;
  bool hovered = false;
  ColorScheme colorScheme = ColorScheme::Light;
  ButtonLook makeBody(bool pressed) const;
};

// Takes its colour scheme from the environment it is drawn in, not from the button.
struct ToolbarBorderedOrquellButtonStyle {
  bool disabled = false;
  bool hovered = false;
  ButtonLook makeBody(bool pressed, ColorScheme environmentScheme) const;
};

// Paints the look's shadow, fill and border for a shape of `rect` (the label's rectangle).
void paintButtonLook(QPainter& painter, const QRectF& rect, const ButtonLook& look);

}  // namespace hv::kit
