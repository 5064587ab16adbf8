#pragma once

#include "platform/ModifierFlags.h"

namespace hv {

// The switcher panel's own keyboard shortcuts, each its key with exactly its modifiers: Command-Q quits the
// selected application; Command-Escape and Option-Escape close the switcher without activating anything;
// Command-Return is the add button (unless the bookmark list is full, it closes the switcher and opens the
// bookmark editor). While the column editor shows, Escape alone cancels it.
class PanelShortcuts {
 public:
  PanelShortcuts() = delete;
  // True when the key was one of the shortcuts (it is then used up).
  static bool handle(int keyCode, ModifierFlags flags);
  // The add button's action, also taken by Command-Return.
  static void addBookmark();
};

}  // namespace hv
