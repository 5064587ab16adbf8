#include "platform/DesktopIcons.h"

#include "platform/Installed.h"

namespace hv {
namespace {

class NoIcons : public DesktopIcons {
 public:
  std::optional<QImage> applicationIcon(const RunningApplicationInfo&, int) const override { return {}; }
  std::optional<QImage> entryIcon(const QString&, int) const override { return {}; }
};

const NoIcons none;
Installed<const DesktopIcons> installed{none};

}  // namespace

const DesktopIcons& DesktopIcons::current() {
  return installed.get();
}

void DesktopIcons::install(const DesktopIcons* icons) {
  installed.install(icons);
}

}  // namespace hv
