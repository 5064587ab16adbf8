#include "uikit/Compositor.h"

#include <QWidget>

#include "platform/Compositor.h"

namespace hv::kit {

bool compositorRunning() {
  return Compositor::current().isRunning();
}

void prepareWindowForEffects(QWidget& window) {
  if (compositorRunning()) window.setAttribute(Qt::WA_TranslucentBackground);
}

}  // namespace hv::kit
