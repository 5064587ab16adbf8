#pragma once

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
};

}  // namespace hv
