#include "panel/PanelShortcuts.h"

#include <array>

#include "model/BookmarkCore.h"
#include "model/Models.h"
#include "switcher/SwitcherCore.h"

namespace hv {
namespace {

constexpr ModifierFlags kAnyModifier =
    modifier::Command | modifier::Shift | modifier::Option | modifier::Control;

void closeSwitcher() {
  SwitcherCore::hidePanels(false);
}

void quitSelectedApplication() {
  if (const auto application = Models::shared().switcherModel.activeApp()) {
    SwitcherCore::quitApplication(*application);
  }
}

bool editingColumns() {
  return Models::shared().switcherModel.mode() == SwitcherMode::EditHorizontalQuantity;
}

struct PanelKey {
  int keyCode;
  ModifierFlags modifiers;  // exactly these held, no more and no fewer
  bool (*active)();         // none: always
  void (*action)();
};

// The keyboard is the switcher's while the column editor shows: Escape alone cancels the editing, which
// closes the switcher as its Cancel button does.
constexpr std::array kShortcuts{
    PanelKey{keycode::Escape, 0, editingColumns, closeSwitcher},
    PanelKey{keycode::Q, modifier::Command, nullptr, quitSelectedApplication},
    PanelKey{keycode::Escape, modifier::Command, nullptr, closeSwitcher},
    PanelKey{keycode::Escape, modifier::Option, nullptr, closeSwitcher},
    PanelKey{keycode::Return, modifier::Command, nullptr, PanelShortcuts::addBookmark},
};

}  // namespace

// A shortcut is its key with exactly its modifiers: Command-Shift-Q is not Command-Q.
bool PanelShortcuts::handle(int keyCode, ModifierFlags flags) {
  const ModifierFlags held = flags & kAnyModifier;
  for (const PanelKey& shortcut : kShortcuts) {
    if (shortcut.keyCode != keyCode || shortcut.modifiers != held) continue;
    if (shortcut.active && !shortcut.active()) continue;
    shortcut.action();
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
