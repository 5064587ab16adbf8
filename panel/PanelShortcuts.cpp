#include "panel/PanelShortcuts.h"

#include "model/Models.h"
#include "switcher/SwitcherCore.h"

namespace hv {

bool PanelShortcuts::handle(int keyCode, ModifierFlags flags) {
  if (keyCode == keycode::Q && (flags & modifier::Command)) {
    if (const auto application = Models::shared().switcherModel.activeApp()) {
      SwitcherCore::quitApplication(*application);
    }
    return true;
  }
  if (keyCode == keycode::Escape && (flags & (modifier::Command | modifier::Option))) {
    SwitcherCore::hidePanels(false);
    return true;
  }
  return false;
}

}  // namespace hv
