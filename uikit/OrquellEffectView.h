#pragma once

#include <QWidget>

#include <optional>

#include "platform/Color.h"
#include "platform/Signal.h"
#include "uikit/Environment.h"

namespace hv::kit {

enum class EffectViewType { LightDark, Light, Dark };

// The effect materials and blending modes the kit uses; the numbers are the kit's stable identifiers.
enum class EffectMaterial { headerView = 10, fullScreenUI = 15 };
enum class EffectBlendingMode { behindWindow = 0, withinWindow = 1 };

// The appearance an effect view draws in: Dark and Light always, LightDark by the given scheme.
ColorScheme effectAppearance(EffectViewType type, ColorScheme colorScheme);

// A translucent material background. Blending within the window lays the material's tint over what the
// window draws beneath; blending behind the window lets the desktop show through, which needs a
// compositor and a window prepared for it (prepareWindowForEffects) - otherwise the material is drawn
// opaque. Whether a compositor runs is asked once each time the view comes on screen and then followed
// while it shows. Material, blending and type are fixed at construction; the colour scheme follows.
//
// The material is a blurred one: its light tint over sharp window text would let that text collide
// with whatever the material carries. Where the desktop shows through it unblurred (no compositor
// blurs behind the window, see blursBehind), it is drawn nearly opaque, so that nothing behind reads.
class OrquellEffectView : public QWidget {
 public:
  OrquellEffectView(EffectMaterial material, EffectBlendingMode blendingMode, EffectViewType type,
                    ColorScheme colorScheme, QWidget* parent = nullptr);

  EffectMaterial material() const { return material_; }
  EffectBlendingMode blendingMode() const { return blendingMode_; }
  EffectViewType type() const { return type_; }
  ColorScheme colorScheme() const { return colorScheme_; }
  ColorScheme appearance() const { return effectAppearance(type_, colorScheme_); }
  void setColorScheme(ColorScheme scheme);
  // Whether the material lets what lies behind show through, here and now.
  bool isTranslucent() const;
  // A material blended within the window that lies where the window draws nothing else, so that what
  // shows through it is the desktop, as behind the window (the default for that blending).
  void setOverDesktop(bool overDesktop);
  // Whether the desktop shows through the material (translucent over the desktop).
  bool showsDesktop() const;
  // Whether the material shows what lies behind at its own light tint: translucent, and blurred wherever
  // that is the desktop.
  bool seesThrough() const;
  // The colour the material paints here and now: its tint, opaque where it cannot be translucent.
  hv::Color materialTint() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  const EffectMaterial material_;
  const EffectBlendingMode blendingMode_;
  const EffectViewType type_;
  ColorScheme colorScheme_;
  bool overDesktop_;
  std::optional<bool> compositing_;  // while shown
  hv::Subscription followingCompositor_;
};

// The kit's window background: a full-screen material blended behind the window, in the scheme's
// appearance, under a light or dark tint. It fills whatever space it is given.
class WindowBackground : public OrquellEffectView {
 public:
  explicit WindowBackground(ColorScheme colorScheme, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace hv::kit
