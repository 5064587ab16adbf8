#pragma once

#include "platform/Appearance.h"

namespace hv::fake {

// A desktop whose look the test switches.
class FakeAppearance : public Appearance {
 public:
  bool isDark() const override { return dark_; }
  void setDark(bool dark) {
    if (dark == dark_) return;
    dark_ = dark;
    changed.send();
  }

 private:
  bool dark_ = false;
};

}  // namespace hv::fake
