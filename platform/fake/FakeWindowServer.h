#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/WindowServer.h"

namespace hv::fake {

// Windows and spaces as the test sets them. Captures give a small image of the window's size unless
// the window is listed in `uncapturable`.
class FakeWindowServer : public WindowServer {
 public:
  struct Window {
    WindowInfo info;
    std::optional<std::string> title;
    int level = 0;
    // Shown on a screen now (on the current space, not minimised).
    bool onScreen = true;
  };
  std::vector<Window> windows;  // front to back
  std::vector<DisplaySpaces> displays{{SpaceId{1}, {SpaceId{1}}}};
  std::map<SpaceId, std::vector<WindowNumber>> spaceWindows;
  std::vector<WindowNumber> uncapturable;
  mutable std::atomic<int> captureCount{0};

  struct Call {
    std::string what;
    Pid process = 0;
    WindowNumber window = 0;
    friend bool operator==(const Call&, const Call&) = default;
  };
  std::vector<Call> calls;
  std::vector<Bytes> postedRecords;
  std::map<int, bool> symbolicHotKeys;

  // Set to make the public window list unreadable.
  bool windowListFails = false;
  // Called at each read of the public window list.
  std::function<void()> listing;

  std::optional<std::vector<WindowInfo>> windowList(bool onScreenOnly) const override {
    if (listing) listing();
    if (windowListFails) return std::nullopt;
    std::vector<WindowInfo> list;
    for (const auto& w : windows) {
      if (w.onScreen || !onScreenOnly) list.push_back(w.info);
    }
    return list;
  }
  std::vector<DisplaySpaces> managedDisplaySpaces() const override { return displays; }
  std::vector<WindowNumber> windowsOnSpace(SpaceId space) const override {
    auto it = spaceWindows.find(space);
    return it == spaceWindows.end() ? std::vector<WindowNumber>{} : it->second;
  }
  std::optional<int> windowLevel(WindowNumber number) const override {
    if (const Window* w = find(number)) return w->level;
    return std::nullopt;
  }
  int normalWindowLevel() const override { return 0; }
  std::optional<std::string> windowTitle(WindowNumber number) const override {
    std::lock_guard lock(mutex_);
    if (const Window* w = find(number)) return w->title;
    return std::nullopt;
  }
  std::optional<std::string> windowOwnerName(WindowNumber number) const override {
    std::lock_guard lock(mutex_);
    if (const Window* w = find(number)) return w->info.ownerName;
    return std::nullopt;
  }
  std::optional<QImage> captureWindow(WindowNumber number) const override {
    ++captureCount;
    std::lock_guard lock(mutex_);
    const Window* w = find(number);
    if (!w || std::find(uncapturable.begin(), uncapturable.end(), number) != uncapturable.end())
      return std::nullopt;
    const QRectF bounds = w->info.bounds.value_or(QRectF(0, 0, 400, 300));
    QImage image(static_cast<int>(bounds.width()), static_cast<int>(bounds.height()), QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
  }
  void setSymbolicHotKeyEnabled(int hotKey, bool enabled) override { symbolicHotKeys[hotKey] = enabled; }
  void setFrontProcessWithWindow(Pid process, WindowNumber window) override {
    calls.push_back({"front process", process, window});
  }
  void postEventRecord(Pid process, const Bytes& record) override {
    calls.push_back({"post record", process, 0});
    postedRecords.push_back(record);
  }

  // Lets a test change the windows while a capture thread reads them.
  std::mutex& mutex() const { return mutex_; }

 private:
  const Window* find(WindowNumber number) const {
    for (const auto& w : windows) {
      if (w.info.number == number) return &w;
    }
    return nullptr;
  }
  mutable std::mutex mutex_;
};

}  // namespace hv::fake
