/*
 * Builds the three models in declaration order, so switcherModel exists before
 * addBookmarkStateModel takes it; shared() and resetShared() delegate to one SharedInstance.
 */
#include "model/Models.h"

#include "platform/SharedInstance.h"

namespace hv {
namespace {

SharedInstance<Models> sharedInstance;

}  // namespace

Models::Models(Platform& platform)
    : switcherModel(platform.defaults),
      addBookmarkStateModel(randomOpaqueColor(), switcherModel),
      applicationStateModel(platform.defaults, platform.application) {}

Models& Models::shared() {
  return sharedInstance.get();
}

void Models::resetShared() {
  sharedInstance.reset();
}

}  // namespace hv
