/*
 * Each change goes through set, which records the variable's prior state, set or unset, before it
 * changes anything.
 */
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace hv {

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
 public:
  void set(const char* name, const std::optional<QString>& value) {
    saved_.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    if (value) {
      qputenv(name, value->toUtf8());
    } else {
      qunsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    // Restoring in reverse order means a variable that was set twice ends at the value it had
    // before its first set.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        qputenv(it->first, *it->second);
      } else {
        qunsetenv(it->first);
      }
    }
  }

 private:
  // Only the name pointer is kept, so each name passed to set must outlive this object, as a
  // string literal does.
  std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

}  // namespace hv
