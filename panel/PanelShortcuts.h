#pragma once

#include "platform/ModifierFlags.h"

namespace hv {

// The switcher panel's own keyboard shortcuts: Command-Q quits the selected application; Command-Escape
// and Option-Escape close the switcher without activating anything.
class PanelShortcuts {
 public:
  PanelShortcuts() = delete;
  // True when the key was one of the shortcuts (it is then used up).
  static bool handle(int keyCode, ModifierFlags flags);
};

}  // namespace hv
