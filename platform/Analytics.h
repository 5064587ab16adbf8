#pragma once

#include <map>
#include <string>

namespace hv {

// Usage events. Events stay on this machine: no implementation sends anything over the network.
class Analytics {
 public:
  using Parameters = std::map<std::string, std::string>;
  virtual ~Analytics() = default;
  virtual void configure() = 0;
  virtual void setCollectionEnabled(bool enabled) = 0;
  virtual void logEvent(const std::string& name, const Parameters& parameters) = 0;
};

}  // namespace hv
