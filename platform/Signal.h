#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace hv {

// An RAII handle on one connection: destroying or cancelling it disconnects.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, {})) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      cancel();
      cancel_ = std::exchange(other.cancel_, {});
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { cancel(); }

  void cancel() {
    if (auto c = std::exchange(cancel_, {})) c();
  }
  bool active() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

// Subscriptions kept for the lifetime of their owner.
using Cancellables = std::vector<Subscription>;

// A list of callbacks. Emitting is safe against callbacks that connect or disconnect while it runs:
// a callback disconnected during an emission is not called afterwards.
template <class... Args>
class Signal {
  struct Slot {
    std::function<void(const Args&...)> fn;
    bool connected = true;
  };
  using Slots = std::vector<std::shared_ptr<Slot>>;

 public:
  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  [[nodiscard]] Subscription connect(std::function<void(const Args&...)> fn) {
    auto slot = std::make_shared<Slot>(Slot{std::move(fn)});
    slots_->push_back(slot);
    std::weak_ptr<Slots> weakSlots = slots_;
    std::weak_ptr<Slot> weakSlot = slot;
    return Subscription([weakSlots, weakSlot] {
      auto s = weakSlot.lock();
      if (!s) return;
      s->connected = false;
      if (auto list = weakSlots.lock()) std::erase(*list, s);
    });
  }

  void send(const Args&... args) const {
    const Slots snapshot = *slots_;
    for (const auto& slot : snapshot) {
      if (slot->connected) slot->fn(args...);
    }
  }

  std::size_t connectionCount() const { return slots_->size(); }

 private:
  std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
};

}  // namespace hv
