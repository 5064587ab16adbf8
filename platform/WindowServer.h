#pragma once

#include <QImage>
#include <QRectF>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Types.h"

namespace hv {

// One record of the public window list.
struct WindowInfo {
  WindowNumber number = 0;
  // The application's identity (RunningApplicationInfo::processIdentifier).
  std::optional<Pid> ownerPid;
  std::optional<std::string> ownerName;
  std::optional<std::string> name;
  std::optional<QRectF> bounds;
  // 0 for normal windows.
  std::optional<int> layer;
  friend bool operator==(const WindowInfo&, const WindowInfo&) = default;
};

// The spaces (desktops) of one display.
struct DisplaySpaces {
  std::optional<SpaceId> currentSpace;
  std::vector<SpaceId> spaces;
  friend bool operator==(const DisplaySpaces&, const DisplaySpaces&) = default;
};

// Windows, spaces and window activation. Every call tolerates windows that vanish meanwhile: a window
// that is gone gives missing values, never an error. `windowTitle`, `windowOwnerName` and
// `captureWindow` may be called from any thread; the rest from the main thread.
class WindowServer {
 public:
  virtual ~WindowServer() = default;

  // Our own windows never appear in any list.
  virtual std::optional<std::vector<WindowInfo>> windowList(bool onScreenOnly) const = 0;
  virtual std::vector<DisplaySpaces> managedDisplaySpaces() const = 0;
  // The windows on a space, front to back.
  virtual std::vector<WindowNumber> windowsOnSpace(SpaceId space) const = 0;
  // While the result lives, the calls on the main thread answer from one moment of the desktop, so that
  // a listing made of several calls sees no change between them. A backend that never changes between
  // calls of one turn (the fake) holds nothing.
  virtual std::shared_ptr<const void> holdState() const { return nullptr; }
  virtual std::optional<int> windowLevel(WindowNumber window) const = 0;
  virtual int normalWindowLevel() const = 0;
  virtual std::optional<std::string> windowTitle(WindowNumber window) const = 0;
  virtual std::optional<std::string> windowOwnerName(WindowNumber window) const = 0;
  // A snapshot of the window's content; none when it cannot be captured (unmapped, gone).
  virtual std::optional<QImage> captureWindow(WindowNumber window) const = 0;
  // Snapshots of several windows at once, each at most `maxHeight` pixels high (its aspect kept), in the
  // order given. A backend that can scale before the transfer and keep several requests in flight does;
  // this one takes them one after the other.
  virtual std::vector<std::optional<QImage>> captureWindows(const std::vector<WindowNumber>& windows,
                                                            int maxHeight) const;

  // The desktop's own application-switcher keys (1 and 2), off while the program runs.
  virtual void setSymbolicHotKeyEnabled(int hotKey, bool enabled) = 0;
  // Makes the process the front one with that window (switching to its space first when needed).
  virtual void setFrontProcessWithWindow(Pid process, WindowNumber window) = 0;
  // Posts an event record that makes the window key inside its process.
  virtual void postEventRecord(Pid process, const Bytes& record) = 0;
};

}  // namespace hv
