#pragma once

#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Signal.h"
#include "platform/Types.h"

namespace hv {

// An item of the launcher (dock): the application it stands for and its badge.
struct DockItem {
  std::optional<QUrl> url;
  std::optional<std::string> statusLabel;
  friend bool operator==(const DockItem&, const DockItem&) = default;
};

// Reading the dock failed with the "cannot complete" error.
enum class AxError { runtimeError };

// A live observation of an application's windows; destroying it stops the observation.
class AXObservation {
 public:
  virtual ~AXObservation() = default;
};

// Other applications' windows as accessibility elements. `isProcessTrusted`, `screenCaptureAllowed`,
// `windowsOfApplication` and `windowNumberOf` may be called from any thread.
class Accessibility {
 public:
  virtual ~Accessibility() = default;

  // Whether we may list and raise other applications' windows; `prompt` asks the user when not.
  virtual bool isProcessTrusted(bool prompt) = 0;
  // Whether window titles and contents can be read (checked without asking).
  virtual bool screenCaptureAllowed() const = 0;
  // A Wayland session, where an X connection sees only the programs that run through X: the cause of
  // both checks failing, whatever the window manager.
  virtual bool waylandSession() const { return false; }

  // The windows of the application of that identity (its processIdentifier); none when they cannot be
  // read.
  virtual std::optional<std::vector<AXElement>> windowsOfApplication(Pid application) = 0;
  // The window-server number of an element; 0 when it cannot be told.
  virtual WindowNumber windowNumberOf(AXElement element) = 0;
  virtual void raise(AXElement element) = 0;
  // Calls `changed` on the main thread whenever a window of the application is created or destroyed.
  // Null when the observation cannot be made.
  virtual std::unique_ptr<AXObservation> observe(Pid application, std::function<void()> changed) = 0;

  // The running applications' launcher items, in launcher order.
  virtual std::variant<std::vector<DockItem>, AxError> dockItems() = 0;

  // Sent on the main thread when the answers of `isProcessTrusted` or `screenCaptureAllowed` may have
  // changed (on X11: a window manager arrived, left or was replaced).
  Signal<> permissionsChanged;
};

}  // namespace hv
