#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/PropertyList.h"

namespace hv {

// One user-defaults domain: property-list values by key. Stores are synchronous; a failed write keeps
// the value in memory and is reported on standard error by the implementation.
class UserDefaults {
 public:
  virtual ~UserDefaults() = default;
  virtual std::optional<plist::Value> object(std::string_view key) const = 0;
  virtual void set(std::string_view key, plist::Value value) = 0;
  virtual void remove(std::string_view key) = 0;
  // While the result lives, stores still change the values at once, but reach the file together, at
  // most a second after the first of them and at the latest when the last hold ends: for a gesture that
  // stores at every step. An implementation without a file holds nothing.
  [[nodiscard]] virtual std::shared_ptr<void> deferWrites() { return nullptr; }

  // Typed reads: none when the key is absent or holds a value of another kind.
  std::optional<bool> boolValue(std::string_view key) const { return typed<bool>(key); }
  std::optional<std::string> stringValue(std::string_view key) const { return typed<std::string>(key); }
  std::optional<Bytes> dataValue(std::string_view key) const { return typed<Bytes>(key); }

 private:
  template <class T>
  std::optional<T> typed(std::string_view key) const {
    auto value = object(key);
    if (!value) return std::nullopt;
    if (const T* v = value->as<T>()) return *v;
    return std::nullopt;
  }
};

}  // namespace hv
