/*
 * Wraps the platform compositor for kit windows: whether it runs, its start and stop notices, and
 * blur or steady-contents requests keyed by the window's native id. setBlurBehindRegion records
 * the request in a dynamic property, which blursBehind reads back together with the compositor's
 * current offer.
 */
#include "uikit/Compositor.h"

#include <QRegion>
#include <QWidget>

#include "platform/Compositor.h"

namespace hv::kit {

bool compositorRunning() {
  return Compositor::current().isRunning();
}

hv::Subscription followCompositor(std::function<void(bool)> changed) {
  return Compositor::current().changed.connect(std::move(changed));
}

namespace {

constexpr char kAsksForBlur[] = "hvAsksForBlurBehind";

}  // namespace

void setBlurBehindRegion(QWidget& window, const QRegion& region) {
  // Marked only once asked of a compositor that offers it: one that comes later hears of the window
  // at its next request.
  Compositor& compositor = Compositor::current();
  window.setProperty(kAsksForBlur, !region.isEmpty() && compositor.offersBlurBehind());
  if (!compositor.offersBlurBehind()) return;
  std::vector<QRect> rects;
  const qreal scale = window.devicePixelRatioF();
  // Region rectangles are scaled by the device pixel ratio and widened to whole pixels: at ratio
  // 1.5, a 5 by 5 rectangle at 10,10 becomes 15,15 with size 8 by 8.
  for (const QRect& r : region) {
    rects.emplace_back(QRectF(QPointF(r.topLeft()) * scale, QSizeF(r.size()) * scale).toAlignedRect());
  }
  compositor.setBlurBehind(static_cast<std::uint32_t>(window.winId()), rects);
}

bool blursBehind(const QWidget& window) {
  return window.property(kAsksForBlur).toBool() && Compositor::current().offersBlurBehind();
}

void keepContentsInPlace(QWidget& window) {
  Compositor::current().keepContentsInPlace(static_cast<std::uint32_t>(window.winId()));
}

void prepareWindowForEffects(QWidget& window) {
  if (compositorRunning()) window.setAttribute(Qt::WA_TranslucentBackground);
}

}  // namespace hv::kit
