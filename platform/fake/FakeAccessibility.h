/*
 * A scripted accessibility backend: public fields set what each query answers and record what the
 * code asked, with prompts counted only while untrusted, raised elements kept in order and window
 * reads counted atomically. Each observation adds itself to a list when made and removes itself
 * when destroyed, and notifyWindowsChanged calls those of one process, skipping any marked dead.
 * When the fake is destroyed first, it clears the back pointer of each observation still listed,
 * so that their later destruction leaves the gone fake alone.
 */
#pragma once

#include <atomic>
#include <map>
#include <vector>

#include "platform/Accessibility.h"

namespace hv::fake {

// Permissions, application windows and the launcher as the test sets them. `notifyWindowsChanged`
// calls the observers of a process as the desktop would when a window opens or closes.
class FakeAccessibility : public Accessibility {
 public:
  bool trusted = true;
  bool captureAllowed = true;
  bool wayland = false;
  int promptCount = 0;
  std::map<Pid, std::vector<AXElement>> applicationWindows;
  std::map<AXElement, WindowNumber> elementWindowNumbers;
  std::vector<AXElement> raised;
  std::variant<std::vector<DockItem>, AxError> dock = std::vector<DockItem>{};
  bool observationsFail = false;
  std::atomic<int> windowReads{0};

  bool isProcessTrusted(bool prompt) override {
    if (prompt && !trusted) ++promptCount;
    return trusted;
  }
  bool screenCaptureAllowed() const override { return captureAllowed; }
  bool waylandSession() const override { return wayland; }
  std::optional<std::vector<AXElement>> windowsOfApplication(Pid process) override {
    ++windowReads;
    auto it = applicationWindows.find(process);
    // A process that was never added gives none, unlike one added without windows, which gives an
    // empty list.
    if (it == applicationWindows.end()) return std::nullopt;
    return it->second;
  }
  WindowNumber windowNumberOf(AXElement element) override {
    auto it = elementWindowNumbers.find(element);
    // An element with no recorded window gives window number 0.
    return it == elementWindowNumbers.end() ? 0 : it->second;
  }
  void raise(AXElement element) override { raised.push_back(element); }
  std::variant<std::vector<DockItem>, AxError> dockItems() override { return dock; }

  std::unique_ptr<AXObservation> observe(Pid process, std::function<void()> changed) override {
    // With observationsFail set, every observe returns null and nothing is registered.
    if (observationsFail) return nullptr;
    return std::make_unique<Observation>(*this, process, std::move(changed));
  }
  void notifyWindowsChanged(Pid process) {
    // Iterating a copy lets callbacks start or end observations without changing the list being
    // walked.
    auto copy = observers_;
    for (auto& [observed, observation] : copy) {
      if (observed == process && observation->live) observation->changed();
    }
  }
  std::size_t observationCount() const { return observers_.size(); }

 private:
  struct Observation : AXObservation {
    Observation(FakeAccessibility& owner, Pid process, std::function<void()> fn)
        : owner(&owner), changed(std::move(fn)) {
      owner.observers_.emplace_back(process, this);
    }
    ~Observation() override {
      live = false;
      if (owner) std::erase_if(owner->observers_, [this](const auto& entry) { return entry.second == this; });
    }
    // Null once the fake desktop has gone before the views that still hold an observation.
    FakeAccessibility* owner;
    std::function<void()> changed;
    bool live = true;
  };
  std::vector<std::pair<Pid, Observation*>> observers_;

 public:
  ~FakeAccessibility() override {
    for (auto& entry : observers_) entry.second->owner = nullptr;
  }
};

}  // namespace hv::fake
