#pragma once

#include "platform/Signal.h"

namespace hv {

// Whether the desktop is set to a dark or a light look, followed while the program runs.
class Appearance {
 public:
  virtual ~Appearance() = default;
  virtual bool isDark() const = 0;
  // Sent on the main thread after the desktop switched between light and dark.
  Signal<> changed;

  // The installed appearance; without one, a light desktop that never changes.
  static Appearance& current();
  static bool isInstalled();
  static void install(Appearance* appearance);
};

}  // namespace hv
