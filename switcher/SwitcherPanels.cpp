// One panel per screen, built up front and kept ordered out and transparent while the switcher is hidden.
#include "model/Models.h"
#include "switcher/SwitcherCore.h"

namespace hv {

void SwitcherCore::createPanels() {
  closePanels();
  // Closed panels leave the map: a removed screen's panel is never framed or faded again.
  shared().windows.clear();
  for (const Screen& screen : platform().screens.screens()) createPanel(screen);
  // Screens that come or go while the switcher shows get their panels at once.
  if (model().visible()) presentPanels();
}

void SwitcherCore::createPanel(const Screen& screen) {
  std::shared_ptr<PanelWindow> panel = platform().panels.createPanel(screen);
  panel->setFrame(screen.frame, true);
  panel->keyDown = [window = panel.get()](int keyCode) { panelKeyDown(*window, keyCode); };
  panel->frameShown = [] { onPanelFrameShown(); };
  panel->makeKey();
  panel->orderFrontRegardless();
  panel->orderOut();
  shared().windows[screen.id] = Panel{screen, std::move(panel)};
}

void SwitcherCore::closePanels() {
  for (auto& [id, panel] : shared().windows) panel.window->close();
}

void SwitcherCore::presentPanels() {
  const std::vector<Screen> live = platform().screens.screens();
  for (auto& [id, panel] : shared().windows) {
    const auto screen = screenMatching(live, panel.screen);
    if (!screen) continue;
    panel.window->setFrame(screen->frame, false);
    panel.window->orderFrontRegardless();
    panel.window->makeKey();
    panel.window->animateAlpha(1, kFade, {});
  }
}

void SwitcherCore::fadeOutPanels() {
  for (auto& [id, panel] : shared().windows) {
    // The panel may be rebuilt before the fade ends; then there is nothing left to order out.
    std::weak_ptr<PanelWindow> weak = panel.window;
    panel.window->animateAlpha(0, kFade, [weak] {
      if (auto window = weak.lock()) {
        window->resignKey();
        window->orderOut();
      }
    });
  }
}

std::optional<Screen> SwitcherCore::screenMatching(const std::vector<Screen>& screens, const Screen& screen) {
  for (const Screen& candidate : screens) {
    if (candidate.displayNumber == screen.displayNumber) return candidate;
  }
  return std::nullopt;
}

void SwitcherCore::panelKeyDown(const PanelWindow& panel, int keyCode) {
  if (!model().visible() || leaveColumnEditing(keyCode)) return;
  const auto onScreen = [&]() -> std::optional<Screen> {
    if (auto screen = panel.screen()) return screen;
    return platform().screens.mainScreen();
  };
  switch (keyCode) {
    case keycode::LeftArrow:
      moveLeft();
      break;
    case keycode::RightArrow:
      moveRight();
      break;
    case keycode::DownArrow:
      if (auto screen = onScreen()) moveDown(*screen);
      break;
    case keycode::UpArrow:
      if (auto screen = onScreen()) moveUp(*screen);
      break;
    default:
      break;
  }
}

}  // namespace hv
