#pragma once

#include <functional>

#include "platform/Signal.h"

class QRegion;
class QWidget;

namespace hv::kit {

// Whether a compositing manager runs, so that translucent windows show what is behind them (asked of the
// platform's installed check: false where none is installed).
bool compositorRunning();
// Calls `changed` with the new answer each time a compositor starts or stops, until the subscription ends.
[[nodiscard]] hv::Subscription followCompositor(std::function<void(bool)> changed);

// Asks the compositor to blur what lies behind `region` of a translucent top-level window (the window's
// coordinates), where one offers it; an empty region asks for none. The window's materials that lie
// over the desktop keep their see-through tint only where this holds (see blursBehind).
void setBlurBehindRegion(QWidget& window, const QRegion& region);
// Whether what shows through the window's materials is blurred: the window asked for it and the
// compositor offers it.
bool blursBehind(const QWidget& window);

// Keeps what a top-level window shows at its place on the screen when the window moves or changes size,
// until it draws again (where the platform can).
void keepContentsInPlace(QWidget& window);

// Lets a top-level window be translucent where the kit's effect backgrounds ask for it, when a compositor
// runs; otherwise the window stays opaque and the effects draw their opaque fallback. Call before the
// window is first shown.
void prepareWindowForEffects(QWidget& window);

}  // namespace hv::kit
