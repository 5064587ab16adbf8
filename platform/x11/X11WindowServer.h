#pragma once

#include <map>

#include "platform/WindowServer.h"
#include "platform/x11/WindowCapture.h"
#include "platform/x11/X11Desktop.h"

namespace hv::x11 {

// Windows and desktops on X11: an EWMH desktop is a space (SpaceId = desktop index + 1, so that 0 stays
// "no space"), the window list follows the window manager's stacking order. Everything but the captures
// is read from the desktop's window cache; the captures have a connection of their own. Both are null
// without a display.
class X11WindowServer : public WindowServer {
 public:
  X11WindowServer(X11Desktop* desktop, WindowCapture* capture, DesktopEntries& entries);

  std::optional<std::vector<WindowInfo>> windowList(bool onScreenOnly) const override;
  std::vector<DisplaySpaces> managedDisplaySpaces() const override;
  std::vector<WindowNumber> windowsOnSpace(SpaceId space) const override;
  std::shared_ptr<const void> holdState() const override;
  std::optional<int> windowLevel(WindowNumber window) const override;
  int normalWindowLevel() const override { return 0; }
  std::optional<std::string> windowTitle(WindowNumber window) const override;
  std::optional<std::string> windowOwnerName(WindowNumber window) const override;
  std::optional<QImage> captureWindow(WindowNumber window) const override;
  std::vector<std::optional<QImage>> captureWindows(const std::vector<WindowNumber>& windows,
                                                    int maxHeight) const override;

  // There is no general switch for a window manager's own switcher keys: the wish is kept, and a
  // conflict shows as a refused grab (reported by the key grabber).
  void setSymbolicHotKeyEnabled(int hotKey, bool enabled) override;
  std::optional<bool> symbolicHotKeyEnabled(int hotKey) const;
  void setFrontProcessWithWindow(Pid process, WindowNumber window) override;
  // Activation already gives the window the keyboard here.
  void postEventRecord(Pid, const Bytes&) override {}

 private:
  X11Desktop* desktop_;
  WindowCapture* capture_;
  DesktopEntries& entries_;
  std::map<int, bool> symbolicHotKeys_;
};

}  // namespace hv::x11
