#pragma once

#include <functional>

namespace hv {

// Opens the program's own windows (the onboarding and the bookmark editor). Each window's library
// installs what builds it through a hook of its own (the shell the onboarding, the editor the bookmark
// editor), so that neither can replace the other. Without them, opening only makes the program a regular
// application, as opening either window does.
class WindowsCore {
 public:
  virtual ~WindowsCore() = default;
  // Makes the program regular, then runs the shell's installed opener.
  virtual void showIntroWindow();
  // Makes the program regular, then runs the editor's installed opener.
  void showAddBookmarkWindow();

  static WindowsCore& shared();
  // Installs the opener that `shared()` returns; null restores the base.
  static void install(WindowsCore* opener);
  // Installs what `showIntroWindow` runs after making the program regular; an empty function removes it.
  static void installIntroOpener(std::function<void()> opener);
  // Installs what `showAddBookmarkWindow` runs; an empty function removes it.
  static void installAddBookmarkWindowOpener(std::function<void()> opener);
};

}  // namespace hv
