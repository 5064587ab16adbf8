#pragma once

#include <map>
#include <set>

#include "platform/Compositor.h"

namespace hv::fake {

class FakeCompositor : public Compositor {
 public:
  bool isRunning() const override { return running; }
  // A compositor starting or stopping on the scripted desktop.
  void setRunning(bool value) {
    running = value;
    changed.send(value);
  }
  bool offersBlurBehind() const override { return blur; }
  void setBlurBehind(std::uint32_t window, const std::vector<QRect>& region) override {
    blurRegions[window] = region;
  }
  void keepContentsInPlace(std::uint32_t window) override { keptInPlace.insert(window); }
  bool running = false;
  bool blur = false;
  std::set<std::uint32_t> keptInPlace;
  // The last blur asked for, by window.
  std::map<std::uint32_t, std::vector<QRect>> blurRegions;
};

}  // namespace hv::fake
