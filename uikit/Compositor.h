#pragma once

class QWidget;

namespace hv::kit {

// Whether a compositing manager runs, so that translucent windows show what is behind them (asked of the
// platform's installed check: false where none is installed).
bool compositorRunning();

// Lets a top-level window be translucent where the kit's effect backgrounds ask for it, when a compositor
// runs; otherwise the window stays opaque and the effects draw their opaque fallback. Call before the
// window is first shown.
void prepareWindowForEffects(QWidget& window);

}  // namespace hv::kit
