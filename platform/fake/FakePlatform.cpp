/*
 * Wires the fake parts into one Platform and installs it along with the compositor, desktop icons
 * and appearance; destruction clears all four.
 */
#include "platform/fake/FakePlatform.h"

namespace hv::fake {

FakePlatform::FakePlatform()
    : platform_{mainQueue, background, defaults,  application,  analytics,     workspace,    screens,
                panels,    keys,       modifiers, windowServer, accessibility, launchAtLogin} {
  Platform::install(&platform_);
  Compositor::install(&compositor);
  DesktopIcons::install(&icons);
  Appearance::install(&appearance);
}

// Clears the installs in the reverse of the constructor's order.
FakePlatform::~FakePlatform() {
  Appearance::install(nullptr);
  DesktopIcons::install(nullptr);
  Compositor::install(nullptr);
  Platform::install(nullptr);
}

}  // namespace hv::fake
