/*
 * Holds one lazily created set of models, guarded by a mutex and built from the current platform;
 * resetShared drops it so the next shared() builds afresh.
 */
#include "app/Models.h"

#include <memory>
#include <mutex>

namespace hv {
namespace {

std::mutex sharedMutex;
std::unique_ptr<Models> sharedInstance;

}  // namespace

Models::Models(Platform& platform)
    : switcherModel(platform.defaults),
      addBookmarkStateModel(randomOpaqueColor(), switcherModel),
      applicationStateModel(platform.defaults, platform.application) {}

Models& Models::shared() {
  std::lock_guard lock(sharedMutex);
  // A platform must be installed here; Platform::current() is read only at first use.
  if (!sharedInstance) sharedInstance = std::make_unique<Models>(Platform::current());
  return *sharedInstance;
}

void Models::resetShared() {
  std::lock_guard lock(sharedMutex);
  sharedInstance.reset();
}

}  // namespace hv
