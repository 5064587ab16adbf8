/*
 * Keeps the installed icon source in an Installed holder; until one is installed, the fallback
 * answers every application and entry look-up with no image.
 */
#include "platform/DesktopIcons.h"

#include "platform/Installed.h"

namespace hv {
namespace {

class NoIcons : public DesktopIcons {
 public:
  std::optional<QImage> applicationIcon(const RunningApplicationInfo&, int) const override { return {}; }
  std::optional<QImage> entryIcon(const QString&, int) const override { return {}; }
};

NoIcons none;
Installed<DesktopIcons> installed{none};

}  // namespace

DesktopIcons& DesktopIcons::current() {
  return installed.get();
}

void DesktopIcons::install(DesktopIcons* icons) {
  installed.install(icons);
}

}  // namespace hv
