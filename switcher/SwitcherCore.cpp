#include "switcher/SwitcherCore.h"

#include "model/Models.h"
#include "platform/SharedInstance.h"

namespace hv {
namespace {

SharedInstance<SwitcherCore> sharedInstance;

}  // namespace

SwitcherCore::SwitcherCore(Platform& platform)
    : platform_(platform),
      hotkeys_(platform.keys, platform.defaults),
      previewWorker_(platform.mainQueue, platform.background),
      accessibilityWorker_(platform.mainQueue, platform.background) {}

SwitcherCore::~SwitcherCore() {
  cancelAll({hotkeyRepeatTimer, hotkeyRepeatWork, openWork, openSecondWork, canHoverWork, getWindowsAXUIWork,
             modifierPoll_, previewWork_, previewDeadline_});
}

void SwitcherCore::cancelAll(std::initializer_list<WorkItemPtr> items) {
  for (const WorkItemPtr& item : items) {
    if (item) item->cancel();
  }
}

SwitcherCore& SwitcherCore::shared() {
  return sharedInstance.get();
}

void SwitcherCore::resetShared() {
  sharedInstance.reset();
}

Platform& SwitcherCore::platform() {
  return shared().platform_;
}

SwitcherModel& SwitcherCore::model() {
  return Models::shared().switcherModel;
}

HotkeyCenter& SwitcherCore::hotkeys() {
  return shared().hotkeys_;
}

// The hotkeys are grabbed first: until they are, a press reaches the application in front and is lost
// to the switcher, and building the panels takes the longest. No key is handled before the start returns
// (keys arrive through the event loop), so the handlers never meet a half-built engine.
void SwitcherCore::start() {
  registerHotkeys();
  createPanels();
  loadApplications();
  std::vector<RunningWindow> list = listWindows();
  loadWindowsAXUI(std::nullopt);
  storeWindowList(std::move(list));
  observeDesktop();
}

// The desktop's signals arrive on the main thread; each handler posts or does its own work.
void SwitcherCore::observeDesktop() {
  Platform& p = platform();
  Cancellables& observers = shared().observers_;
  observers.push_back(p.screens.screenParametersDidChange.connect([] { createPanels(); }));
  observers.push_back(
      p.workspace.didTerminateApplication.connect([](const auto&) { onApplicationTerminated(); }));
  observers.push_back(p.workspace.didLaunchApplication.connect(
      [](const auto& application) { onApplicationLaunched(application); }));
  observers.push_back(p.workspace.didActivateApplication.connect(
      [](const auto& application) { onApplicationActivated(application); }));
  observers.push_back(p.workspace.activeSpaceDidChange.connect([] { onActiveSpaceChanged(); }));
}

}  // namespace hv
