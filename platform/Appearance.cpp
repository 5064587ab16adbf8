/*
 * Keeps the installed appearance in an Installed holder whose fallback is a light appearance that
 * never reports dark; the three statics forward to that holder.
 */
#include "platform/Appearance.h"

#include "platform/Installed.h"

namespace hv {
namespace {

class LightAppearance : public Appearance {
 public:
  bool isDark() const override { return false; }
};

LightAppearance light;
Installed<Appearance> installed{light};

}  // namespace

Appearance& Appearance::current() {
  return installed.get();
}

bool Appearance::isInstalled() {
  return installed.isInstalled();
}

void Appearance::install(Appearance* appearance) {
  installed.install(appearance);
}

}  // namespace hv
