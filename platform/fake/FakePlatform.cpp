#include "platform/fake/FakePlatform.h"

namespace hv::fake {

FakePlatform::FakePlatform() : platform_{mainQueue, background, defaults, application, analytics} {
  Platform::install(&platform_);
}

FakePlatform::~FakePlatform() {
  Platform::install(nullptr);
}

}  // namespace hv::fake
