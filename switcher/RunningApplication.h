#pragma once

#include <QUuid>

#include <memory>
#include <optional>
#include <string>

#include "platform/RunningApplicationInfo.h"

namespace hv {

// One running regular application as the switcher lists it.
struct RunningApplication {
  QUuid id = QUuid::createUuid();
  RunningApplicationInfo app;
  Date lastLaunchDate{};
  std::optional<std::string> badge;
  std::optional<std::string> appIconUrl;

  // Two entries are the same application when they were activated at the same moment.
  friend bool operator==(const RunningApplication& a, const RunningApplication& b) {
    return a.lastLaunchDate == b.lastLaunchDate;
  }
};
using RunningApplicationPtr = std::shared_ptr<RunningApplication>;

}  // namespace hv
