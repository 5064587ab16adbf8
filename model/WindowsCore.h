#pragma once

#include <functional>

namespace hv {

// Opens the program's own windows (the onboarding and the bookmark editor). The shell installs the
// implementation that builds the windows; until then this base only makes the program a regular
// application, as opening either window does.
class WindowsCore {
 public:
  virtual ~WindowsCore() = default;
  virtual void showIntroWindow();
  virtual void showAddBookmarkWindow();

  static WindowsCore& shared();
  // Installs the opener that `shared()` returns; null restores the base.
  static void install(WindowsCore* opener);
  // What the base's `showIntroWindow` does after making the program regular: the shell's onboarding
  // window. Kept apart from `install` so that the editor's opener and the onboarding's do not replace
  // each other; empty removes it.
  static void installIntroOpener(std::function<void()> opener);
};

}  // namespace hv
