#pragma once

#include <functional>
#include <utility>

#include "platform/Signal.h"

namespace hv {

// Base of the observable models: `objectWillChange` fires before any of the object's published fields
// takes a new value.
class ObservableObject {
 public:
  ObservableObject() = default;
  ObservableObject(const ObservableObject&) = delete;
  ObservableObject& operator=(const ObservableObject&) = delete;
  virtual ~ObservableObject() = default;

  Signal<> objectWillChange;
};

// A published field. Every store notifies, also when the value is unchanged: first the owner's
// `objectWillChange`, then the new value to this field's subscribers, then the field holds it and the
// optional store hook (persistence) runs with the value read back. An in-place change through `modify`
// is one store.
template <class T>
class Published {
 public:
  using StoreHook = std::function<void(const T&)>;

  Published(ObservableObject& owner, T initial, StoreHook didStore = {})
      : owner_(owner), value_(std::move(initial)), didStore_(std::move(didStore)) {}
  Published(const Published&) = delete;
  Published& operator=(const Published&) = delete;

  const T& get() const { return value_; }
  const T& operator()() const { return value_; }

  void set(T newValue) {
    owner_.objectWillChange.send();
    changes_.send(newValue);
    value_ = std::move(newValue);
    if (didStore_) didStore_(value_);
  }
  Published& operator=(T newValue) {
    set(std::move(newValue));
    return *this;
  }

  // One in-place modification: the function changes a copy, which is then stored once.
  template <class F>
  void modify(F&& change) {
    T copy = value_;
    std::forward<F>(change)(copy);
    set(std::move(copy));
  }

  // The subscriber receives the current value at once and then every stored value, just before the
  // field holds it.
  [[nodiscard]] Subscription sink(std::function<void(const T&)> fn) {
    fn(value_);
    return changes_.connect(std::move(fn));
  }
  // Only later stores, without the current value.
  [[nodiscard]] Subscription onStore(std::function<void(const T&)> fn) {
    return changes_.connect(std::move(fn));
  }

 private:
  ObservableObject& owner_;
  T value_;
  StoreHook didStore_;
  Signal<T> changes_;
};

}  // namespace hv
