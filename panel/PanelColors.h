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

// A text that lies on the card itself ("Add your bookmarks"): dark grey in the light scheme, where the card
// is light with a compositor and without one, and light grey in the dark scheme.
hv::Color cardText(kit::ColorScheme scheme);
// A bookmark's symbol on its tile: white, unless the user's colour is too light for white to read (less
// than 3:1), then the bookmark titles' dark grey. The tile's opacity is left out.
hv::Color symbolOn(const hv::Color& tile);

}  // namespace hv::panelcolors
