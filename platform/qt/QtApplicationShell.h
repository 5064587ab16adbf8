#pragma once

#include <QObject>

#include <functional>
#include <memory>

#include "platform/ApplicationShell.h"

class QSocketNotifier;

namespace hv {

// The application object on Qt. The activation policy decides whether the program's own windows show
// in the taskbar; the windows read it when they open. The program never quits because its last window
// closed. The termination signal, and SIGINT too, is turned into a main-loop event through a pipe: the
// handler runs on the main loop, not inside the signal handler (where only async-signal-safe calls are
// allowed).
class QtApplicationShell : public ApplicationShell {
 public:
  QtApplicationShell();
  ~QtApplicationShell() override;

  void setActivationPolicy(ActivationPolicy policy) override { policy_ = policy; }
  ActivationPolicy activationPolicy() const override { return policy_; }
  std::optional<std::string> bundleIdentifier() const override { return "halverdine"; }
  Pid processIdentifier() const override;
  void activate(bool ignoringOtherApps) override;
  MainMenu* mainMenu() override { return nullptr; }
  void terminate() override;
  void onTerminationSignal(std::function<void()> handler) override;
  void exit(int status) override;

 private:
  ActivationPolicy policy_ = ActivationPolicy::Accessory;
  std::function<void()> signalHandler_;
  std::unique_ptr<QSocketNotifier> signalNotifier_;
};

}  // namespace hv
