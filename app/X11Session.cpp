#include "app/X11Session.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>

#include <cstdio>

#include "app/HalverdineApp.h"
#include "editor/AddBookmarkWindow.h"
#include "panel/PanelShortcuts.h"
#include "switcher/SwitcherCore.h"
#include "uikit/Environment.h"

namespace hv {
namespace {

// The shown panel under the pointer, else any shown panel.
SearchWindow* panelForKeys() {
  SearchWindow* any = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* panel = qobject_cast<SearchWindow*>(widget);
    if (!panel || !panel->isVisible() || panel->isClosed()) continue;
    if (panel->geometry().contains(QCursor::pos())) return panel;
    if (!any) any = panel;
  }
  return any;
}

}  // namespace

// The engine's hotkeys are held before the rest of the desktop is set up: a press made while the
// program starts waits for it in the queue.
X11Session::X11Session() : x11_(panels_, &SwitcherCore::hotkeyShortcuts), shell_(x11_.platform()) {
  installAddBookmarkWindowOpener();
  subscriptions_.push_back(kit::followDesktopColorScheme());
  subscriptions_.push_back(x11_.connectionLost.connect([this] { x11_.platform().application.terminate(); }));
  subscriptions_.push_back(x11_.keyGrabber().keyboardKeyDown.connect(
      [this](int code, ModifierFlags flags) { onKeyDown(code, flags); }));
}

int X11Session::run() {
  ApplicationDelegate::Hooks hooks{[this] { shell_.buildStatusItem(); },
                                   [this] { shell_.startAtLoginOnFirstLaunch(); }};
  const int status = runHalverdine(
      x11_.platform(), [this] { didLaunch(); }, std::move(hooks));
  x11_.keyGrabber().ungrabKeyboard();
  return status;
}

void X11Session::didLaunch() {
  x11_.finishStart();
  // The icon of our own windows (the onboarding, the editor), read once the hotkeys are held: reading it
  // loads the SVG icon engine.
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/shell/halverdine.svg")));
  // The keyboard is ours exactly while the switcher shows, so that its arrows and shortcuts reach it
  // without taking the focus from the user's application.
  subscriptions_.push_back(Models::shared().switcherModel.visible.onStore([this](const bool& visible) {
    if (!visible) {
      x11_.keyGrabber().ungrabKeyboard();
    } else if (!x11_.keyGrabber().grabKeyboard()) {
      refuseSwitch();
    }
  }));
}

// Another program holds the keyboard (an open menu, a drag, a screen locker): the panel's keys would go
// to it, so the switch ends before a panel shows. On the next turn of the main queue, once the showing
// that asked for the keyboard has stored its state.
void X11Session::refuseSwitch() {
  std::fputs(
      "halverdine: another program holds the keyboard (an open menu, a drag or a screen locker); the "
      "switcher stays closed\n",
      stderr);
  x11_.platform().mainQueue.async([] {
    if (Models::shared().switcherModel.visible()) SwitcherCore::hidePanels(false);
  });
}

void X11Session::onKeyDown(int keyCode, ModifierFlags flags) {
  if (PanelShortcuts::handle(keyCode, flags)) return;
  if (SearchWindow* panel = panelForKeys(); panel && panel->keyDown) panel->keyDown(keyCode);
}

}  // namespace hv
