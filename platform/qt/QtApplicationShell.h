#pragma once

#include "platform/ApplicationShell.h"

namespace hv {

// The policy decides whether the program's own windows show in the taskbar; the windows read it when
// they open. The program never quits because its last window closed.
class QtApplicationShell : public ApplicationShell {
 public:
  QtApplicationShell();
  void setActivationPolicy(ActivationPolicy policy) override { policy_ = policy; }
  ActivationPolicy activationPolicy() const override { return policy_; }

 private:
  ActivationPolicy policy_ = ActivationPolicy::Accessory;
};

}  // namespace hv
