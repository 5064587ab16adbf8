#pragma once

#include "platform/Color.h"
#include "uikit/Environment.h"

namespace hv::panelcolors {

// The soft fill of an active bookmark card and of an empty cell: #282828 at 0.15 in the light scheme,
// #F2F2F2 at 0.3 in the dark one.
hv::Color activeFill(kit::ColorScheme scheme);

// The fill over the panel's material: #F2F2F2 at 0.15 in the light scheme, #282828 at 0.3 in the dark one.
hv::Color panelFill(kit::ColorScheme scheme);
// The line around the windows' bubble where it is as solid as the card it hangs over.
hv::Color bubbleOutline(kit::ColorScheme scheme);

}  // namespace hv::panelcolors
