#pragma once

#include <QString>

#include <functional>
#include <string>
#include <utility>

#include "platform/Published.h"

namespace hv::kit {

// A two-way reference to a value owned by the client: the kit reads it, writes edits back through it and,
// when the binding can be observed, hears of stores made by anybody else.
template <class T>
class Binding {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;
  // Connects a callback that receives every stored value; the subscription ends the connection.
  using Observe = std::function<hv::Subscription(std::function<void(const T&)>)>;

  Binding(Getter get, Setter set, Observe observe = {})
      : get_(std::move(get)), set_(std::move(set)), observe_(std::move(observe)) {}

  // Always reads `value`; writes are ignored.
  static Binding constant(T value) {
    return Binding([value] { return value; }, [](const T&) {});
  }
  static Binding of(hv::Published<T>& field) {
    return Binding([&field] { return field.get(); }, [&field](const T& v) { field.set(v); },
                   [&field](std::function<void(const T&)> fn) { return field.onStore(std::move(fn)); });
  }

  T get() const { return get_(); }
  void set(const T& value) const { set_(value); }
  // An inactive subscription when the binding cannot be observed.
  [[nodiscard]] hv::Subscription observe(std::function<void(const T&)> fn) const {
    return observe_ ? observe_(std::move(fn)) : hv::Subscription();
  }

 private:
  Getter get_;
  Setter set_;
  Observe observe_;
};

// The kit's text inputs edit QString; the models keep UTF-8 text.
inline Binding<QString> textBinding(hv::Published<std::string>& field) {
  return Binding<QString>(
      [&field] { return QString::fromStdString(field.get()); },
      [&field](const QString& v) { field.set(v.toStdString()); },
      [&field](std::function<void(const QString&)> fn) {
        return field.onStore([fn = std::move(fn)](const std::string& v) { fn(QString::fromStdString(v)); });
      });
}

}  // namespace hv::kit
