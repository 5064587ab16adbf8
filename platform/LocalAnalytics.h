/*
 * Records analytics events in memory so that tests can read back what was logged, along with
 * whether `configure` ran and the last collection setting.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/Analytics.h"

namespace hv {

// Keeps the events in memory, on this machine only; tests read them back.
class LocalAnalytics : public Analytics {
 public:
  struct Event {
    std::string name;
    Parameters parameters;
    friend bool operator==(const Event&, const Event&) = default;
  };

  void configure() override { configured_ = true; }
  void setCollectionEnabled(bool enabled) override { enabled_ = enabled; }
  void logEvent(const std::string& name, const Parameters& parameters) override {
    // Events are kept whether or not collection is enabled. Once `kMaxEvents` (1000) are held,
    // further events are dropped, not rotated.
    if (events_.size() < kMaxEvents) events_.push_back({name, parameters});
  }

  const std::vector<Event>& events() const { return events_; }
  bool configured() const { return configured_; }
  bool collectionEnabled() const { return enabled_; }

 private:
  static constexpr std::size_t kMaxEvents = 1000;
  std::vector<Event> events_;
  bool configured_ = false;
  bool enabled_ = false;
};

}  // namespace hv
