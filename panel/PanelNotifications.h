#pragma once

#include "platform/Signal.h"

namespace hv {

// "MouseHovered": the applications row sends it just before a hover selects an application's first
// window, and every windows strip then drops its pending preselection. Main thread only.
Signal<>& mouseHoveredNotification();

}  // namespace hv
