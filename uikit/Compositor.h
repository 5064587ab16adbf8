#pragma once

#include <functional>

#include "platform/Signal.h"

class QWidget;

namespace hv::kit {

// Whether a compositing manager runs, so that translucent windows show what is behind them (asked of the
// platform's installed check: false where none is installed).
bool compositorRunning();
// Calls `changed` with the new answer each time a compositor starts or stops, until the subscription ends.
[[nodiscard]] hv::Subscription followCompositor(std::function<void(bool)> changed);

// Lets a top-level window be translucent where the kit's effect backgrounds ask for it, when a compositor
// runs; otherwise the window stays opaque and the effects draw their opaque fallback. Call before the
// window is first shown.
void prepareWindowForEffects(QWidget& window);

}  // namespace hv::kit
