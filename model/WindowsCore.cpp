#include "model/WindowsCore.h"

#include <atomic>

#include "platform/Platform.h"

namespace hv {
namespace {

WindowsCore baseOpener;
std::atomic<WindowsCore*> installed{nullptr};

}  // namespace

void WindowsCore::showIntroWindow() {
  Platform::current().application.setActivationPolicy(ActivationPolicy::Regular);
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

}  // namespace hv
