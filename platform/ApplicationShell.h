#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Signal.h"
#include "platform/Types.h"

namespace hv {

// Regular: the program's own windows show in the taskbar. Accessory: nothing of the program shows but
// the status item and the switcher panels.
enum class ActivationPolicy { Regular, Accessory };

// The program's main menu, where the desktop has one.
class MainMenu {
 public:
  virtual ~MainMenu() = default;
  virtual std::vector<std::string> itemTitles() const = 0;
  virtual void removeItem(std::size_t index) = 0;
};

// The application object: policy, activation, the program's own identity and its two ways to stop.
class ApplicationShell {
 public:
  virtual ~ApplicationShell() = default;
  virtual void setActivationPolicy(ActivationPolicy policy) = 0;
  virtual ActivationPolicy activationPolicy() const = 0;

  virtual std::optional<std::string> bundleIdentifier() const = 0;
  virtual Pid processIdentifier() const = 0;
  // Brings the program's own windows forward.
  virtual void activate(bool ignoringOtherApps) = 0;
  // None where the desktop shows no main menu.
  virtual MainMenu* mainMenu() = 0;

  // The quit road: `willTerminate` runs, then the main loop ends.
  virtual void terminate() = 0;
  // Runs `handler` on the main thread when the process receives the termination signal; the signal
  // handler itself only does async-signal-safe work.
  virtual void onTerminationSignal(std::function<void()> handler) = 0;
  // Ends the process with the status (after `handler` of the termination signal).
  virtual void exit(int status) = 0;

  Signal<> willTerminate;
};

}  // namespace hv
