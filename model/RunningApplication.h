#pragma once

#include <QUuid>

#include <memory>
#include <optional>
#include <string>

#include "platform/Accessibility.h"
#include "platform/RunningApplicationInfo.h"

namespace hv {

// One running regular application as the switcher lists it. An entry never changes once made: a new
// activation time means a new entry.
struct RunningApplication {
  QUuid id = QUuid::createUuid();
  RunningApplicationInfo app;
  // The last launch or activation: the sort key of the list.
  Date lastLaunchDate{};
  std::optional<std::string> badge;
  std::optional<std::string> appIconUrl;
  // Re-reads the application's windows when one opens or closes; dropping it ends the observation.
  std::unique_ptr<AXObservation> observer;

  // The same application at the same moment: re-selecting it keeps the selection of its windows. The
  // process is compared too, so that two applications that happen to share a time stay apart.
  friend bool operator==(const RunningApplication& a, const RunningApplication& b) {
    return a.lastLaunchDate == b.lastLaunchDate && a.app.processIdentifier == b.app.processIdentifier;
  }
};
using RunningApplicationPtr = std::shared_ptr<RunningApplication>;

}  // namespace hv
