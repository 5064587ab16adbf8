/*
 * Keeps a replaceable WindowsCore behind an atomic pointer, falling back to a static base
 * instance. Also keeps two hook functions that the show methods run after switching the activation
 * policy to regular.
 */
#include "model/WindowsCore.h"

#include <atomic>

#include "platform/Platform.h"

namespace hv {
namespace {

WindowsCore baseOpener;
// shared() reads this with an atomic load, so an install from another thread is seen without a
// lock; the pointer is not owned, so the installed object must outlive its use.
std::atomic<WindowsCore*> installed{nullptr};
// Main thread only, like the openers themselves.
std::function<void()> introOpener;
std::function<void()> addBookmarkWindowOpener;

}  // namespace

void WindowsCore::showIntroWindow() {
  Platform::current().application.setActivationPolicy(ActivationPolicy::Regular);
  if (introOpener) introOpener();
}

void WindowsCore::showAddBookmarkWindow() {
  Platform::current().application.setActivationPolicy(ActivationPolicy::Regular);
  if (addBookmarkWindowOpener) addBookmarkWindowOpener();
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

void WindowsCore::installAddBookmarkWindowOpener(std::function<void()> opener) {
  addBookmarkWindowOpener = std::move(opener);
}

}  // namespace hv
