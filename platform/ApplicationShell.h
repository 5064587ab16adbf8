#pragma once

namespace hv {

// Regular: the program's own windows show in the taskbar. Accessory: nothing of the program shows but
// the status item and the switcher panels.
enum class ActivationPolicy { Regular, Accessory };

// The application object as the models and the engine use it.
class ApplicationShell {
 public:
  virtual ~ApplicationShell() = default;
  virtual void setActivationPolicy(ActivationPolicy policy) = 0;
  virtual ActivationPolicy activationPolicy() const = 0;
};

}  // namespace hv
