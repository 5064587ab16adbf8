#include "app/WindowDestroyWatch.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QWidget>

namespace hv {

WindowDestroyWatch::WindowDestroyWatch() {
  QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowDestroyWatch::~WindowDestroyWatch() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool WindowDestroyWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & ~0x80) != XCB_DESTROY_NOTIFY) return false;
  const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
  for (QWidget* window : QApplication::topLevelWidgets()) {
    // The windows that the window manager frames and the user closes; panels and popups are not closed so.
    const Qt::WindowType type = window->windowType();
    if (window->internalWinId() != destroyed->window || (type != Qt::Window && type != Qt::Dialog)) continue;
    // After this event: closing makes requests of its own, and the toolkit handles the event after us.
    QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
  }
  return false;
}

}  // namespace hv
