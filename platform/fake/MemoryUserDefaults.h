/*
 * Keeps defaults in a map and counts the writes of each key, so tests can check what was stored
 * and how often. deferWrites defers nothing; it only counts the holds that are live.
 */
#pragma once

#include <map>
#include <string>

#include "platform/UserDefaults.h"

namespace hv::fake {

// A defaults domain in memory that counts the writes of each key.
class MemoryUserDefaults : public UserDefaults {
 public:
  std::optional<plist::Value> object(std::string_view key) const override {
    auto it = values_.find(std::string(key));
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  void set(std::string_view key, plist::Value value) override {
    values_[std::string(key)] = std::move(value);
    // Every set counts, even one that stores the same value again.
    ++writes_[std::string(key)];
  }
  // A removal is not counted as a write.
  void remove(std::string_view key) override { values_.erase(std::string(key)); }
  std::shared_ptr<void> deferWrites() override {
    ++deferrals_;
    // The returned pointer owns nothing: its deleter only decrements the count once the last copy
    // of the hold goes, so this object must outlive every hold.
    return std::shared_ptr<void>(static_cast<void*>(this), [this](void*) { --deferrals_; });
  }
  // How many holds of deferWrites live.
  int deferrals() const { return deferrals_; }

  int writeCount(const std::string& key) const {
    auto it = writes_.find(key);
    return it == writes_.end() ? 0 : it->second;
  }
  int totalWrites() const {
    int total = 0;
    for (const auto& [key, count] : writes_) total += count;
    return total;
  }
  const std::map<std::string, plist::Value>& values() const { return values_; }

 private:
  std::map<std::string, plist::Value> values_;
  std::map<std::string, int> writes_;
  int deferrals_ = 0;
};

}  // namespace hv::fake
