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

}  // namespace hv::panelcolors
