#pragma once

#include <QAbstractNativeEventFilter>

namespace hv {

// Closes a window of ours whose X window another client destroyed (a window manager's "destroy", a
// tool that destroys windows by id): the toolkit sends no close for it and takes the window for shown, so
// the window would keep what it runs (the onboarding's video player) and block its own reopening. The
// close takes the close box's road. Windows that we destroy ourselves are no longer known by their X
// window when its end is reported.
class WindowDestroyWatch : private QAbstractNativeEventFilter {
 public:
  WindowDestroyWatch();
  ~WindowDestroyWatch() override;
  WindowDestroyWatch(const WindowDestroyWatch&) = delete;
  WindowDestroyWatch& operator=(const WindowDestroyWatch&) = delete;

 private:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
};

}  // namespace hv
