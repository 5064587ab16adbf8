#include "uikit/Compositor.h"

#include <QWidget>

#include "platform/Compositor.h"

namespace hv::kit {

bool compositorRunning() {
  return Compositor::current().isRunning();
}

hv::Subscription followCompositor(std::function<void(bool)> changed) {
  return Compositor::current().changed.connect(std::move(changed));
}

void prepareWindowForEffects(QWidget& window) {
  if (compositorRunning()) window.setAttribute(Qt::WA_TranslucentBackground);
}

}  // namespace hv::kit
