/*
 * Holds the one MouseHovered signal, built on first use and shared.
 */
#include "panel/PanelNotifications.h"

namespace hv {

Signal<>& mouseHoveredNotification() {
  static Signal<> signal;
  return signal;
}

}  // namespace hv
