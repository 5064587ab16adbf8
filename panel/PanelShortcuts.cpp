#include "panel/PanelShortcuts.h"

#include "model/BookmarkCore.h"
#include "model/Models.h"
#include "switcher/SwitcherCore.h"

namespace hv {

bool PanelShortcuts::handle(int keyCode, ModifierFlags flags) {
  // The keyboard is the switcher's while the column editor shows: Escape alone cancels the editing,
  // which closes the switcher as its Cancel button does.
  if (keyCode == keycode::Escape &&
      Models::shared().switcherModel.mode() == SwitcherMode::EditHorizontalQuantity) {
    SwitcherCore::hidePanels(false);
    return true;
  }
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
  if (keyCode == keycode::Return && (flags & modifier::Command)) {
    addBookmark();
    return true;
  }
  return false;
}

void PanelShortcuts::addBookmark() {
  Models& models = Models::shared();
  if (static_cast<int>(models.switcherModel.bookmarks().size()) >= models.addBookmarkStateModel.limit) return;
  SwitcherCore::hidePanels(false);
  BookmarkCore::openAddBookmark();
}

}  // namespace hv
