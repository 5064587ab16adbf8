#pragma once

#include <functional>

namespace hv {

// Opens the program's own windows (the onboarding and the bookmark editor). Each window's library
// installs what builds it: the shell an opener for the onboarding (a subclass), the editor a hook of its
// own, so that neither can replace the other. Without them, opening only makes the program a regular
// application, as opening either window does.
class WindowsCore {
 public:
  virtual ~WindowsCore() = default;
  virtual void showIntroWindow();
  // Makes the program regular, then runs the editor's installed opener.
  void showAddBookmarkWindow();

  static WindowsCore& shared();
  // Installs the opener that `shared()` returns; null restores the base.
  static void install(WindowsCore* opener);
  // Installs what `showAddBookmarkWindow` runs; an empty function removes it.
  static void installAddBookmarkWindowOpener(std::function<void()> opener);
};

}  // namespace hv
