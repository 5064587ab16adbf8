/*
 * Maps the panel's colour scheme to its translucent fills, outline and text colours, one fixed
 * colour and opacity per scheme, and picks a symbol colour from the tile the symbol sits on.
 */
#include "panel/PanelColors.h"

#include "uikit/HexColor.h"
#include "uikit/Palette.h"

namespace hv::panelcolors {

hv::Color activeFill(kit::ColorScheme scheme) {
  if (scheme == kit::ColorScheme::Light) return kit::withOpacity(kit::Color::Gray::gray28(), 0.15);
  return kit::withOpacity(kit::Color::AppPlah::backgroundLight(), 0.6);
}

hv::Color panelFill(kit::ColorScheme scheme) {
  if (scheme == kit::ColorScheme::Light) return kit::withOpacity(kit::Color::AppPlah::backgroundLight(), 0.3);
  return kit::withOpacity(kit::hexColor("#282828"), 0.3);
}

hv::Color bubbleOutline(kit::ColorScheme scheme) {
  if (scheme == kit::ColorScheme::Light) return kit::withOpacity(kit::Color::Gray::gray28(), 0.3);
  return kit::withOpacity(kit::hexColor("#FFFFFF"), 0.25);
}

hv::Color cardText(kit::ColorScheme scheme) {
  if (scheme == kit::ColorScheme::Light) return kit::withOpacity(kit::Color::Gray::gray28(), 0.7);
  return kit::withOpacity(kit::Color::Gray::grayF6(), 0.8);
}

hv::Color symbolOn(const hv::Color& tile) {
  constexpr double kLeastContrast = 3;
  const hv::Color white = kit::hexColor("#FFFFFF");
  // White is kept while its contrast ratio with the tile is at least 3; any tile with less
  // contrast gets the dark gray.
  return contrastRatio(white, tile) >= kLeastContrast ? white : kit::Color::Gray::gray28();
}

}  // namespace hv::panelcolors
