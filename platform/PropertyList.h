#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Types.h"

namespace hv::plist {

struct Value;
using Array = std::vector<Value>;
// Keys keep the order in which they were added, so an encoder's key order survives into the file.
using Dictionary = std::vector<std::pair<std::string, Value>>;

// A property-list value. Kinds this program never stores (dates, keyed-archive uids) are read as
// `Unsupported` so that the rest of a file still loads.
struct Value {
  struct Unsupported {
    friend bool operator==(const Unsupported&, const Unsupported&) = default;
  };
  using Storage =
      std::variant<Unsupported, bool, std::int64_t, double, std::string, Bytes, Array, Dictionary>;

  Storage storage;

  Value() = default;
  Value(bool b) : storage(b) {}
  Value(int i) : storage(std::int64_t{i}) {}
  Value(std::int64_t i) : storage(i) {}
  Value(double d) : storage(d) {}
  Value(const char* s) : storage(std::string(s)) {}
  Value(std::string s) : storage(std::move(s)) {}
  Value(Bytes b) : storage(std::move(b)) {}
  Value(Array a) : storage(std::move(a)) {}
  Value(Dictionary d) : storage(std::move(d)) {}

  template <class T>
  const T* as() const {
    return std::get_if<T>(&storage);
  }
  // The entry under `key` of a dictionary value; null for another kind or a missing key.
  const Value* find(std::string_view key) const;

  friend bool operator==(const Value&, const Value&) = default;
};

// Reads a property list in binary or XML form; none when the bytes are not one.
std::optional<Value> parse(const Bytes& data);
Bytes toBinary(const Value& value);
std::string toXml(const Value& value);

}  // namespace hv::plist
