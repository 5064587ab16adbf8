#include "model/WindowsCore.h"

#include <atomic>

#include "platform/Platform.h"

namespace hv {
namespace {

WindowsCore baseOpener;
std::atomic<WindowsCore*> installed{nullptr};
// Main thread only, as the openers.
std::function<void()> introOpener;

}  // namespace

void WindowsCore::showIntroWindow() {
  Platform::current().application.setActivationPolicy(ActivationPolicy::Regular);
  if (introOpener) introOpener();
}

void WindowsCore::showAddBookmarkWindow() {
  Platform::current().application.setActivationPolicy(ActivationPolicy::Regular);
}

WindowsCore& WindowsCore::shared() {
  WindowsCore* opener = installed.load();
  return opener ? *opener : baseOpener;
}

void WindowsCore::install(WindowsCore* opener) {
  installed.store(opener);
}

void WindowsCore::installIntroOpener(std::function<void()> opener) {
  introOpener = std::move(opener);
}

}  // namespace hv
