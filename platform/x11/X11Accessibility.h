#pragma once

#include "platform/Accessibility.h"
#include "platform/x11/LauncherBadges.h"
#include "platform/x11/WindowCapture.h"
#include "platform/x11/X11Desktop.h"

namespace hv::x11 {

// Other applications' windows as elements: an element is the client window itself (its XID). There are
// no per-program grants on X11: "trusted" means an EWMH window manager runs that publishes the client
// list and takes activation requests, and capture is allowed when window contents can be read. Both are
// answered from what is known already (the window cache, one probe of the server), so asking costs
// nothing. Without a display (for instance in a Wayland session without X) both are false.
class X11Accessibility : public Accessibility {
 public:
  X11Accessibility(X11Desktop* desktop, WindowCapture* capture, LauncherBadges& badges);

  bool isProcessTrusted(bool prompt) override;
  bool screenCaptureAllowed() const override;
  bool waylandSession() const override;
  std::optional<std::vector<AXElement>> windowsOfApplication(Pid application) override;
  WindowNumber windowNumberOf(AXElement element) override;
  void raise(AXElement element) override;
  std::unique_ptr<AXObservation> observe(Pid application, std::function<void()> changed) override;
  // The launcher items of the running applications that have a desktop entry, with their badges.
  std::variant<std::vector<DockItem>, AxError> dockItems() override;

 private:
  X11Desktop* desktop_;
  WindowCapture* capture_;
  LauncherBadges& badges_;
  Subscription windowManagerChanged_;
};

}  // namespace hv::x11
