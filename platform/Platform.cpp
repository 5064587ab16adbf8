/*
 * Holds the process-wide `Platform` pointer in an atomic, which `install` replaces and `current`
 * reads, aborting when none is installed.
 */
#include "platform/Platform.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace hv {
namespace {
std::atomic<Platform*> installed{nullptr};
}

Platform& Platform::current() {
  Platform* p = installed.load();
  if (!p) {
    std::fputs("halverdine: no platform installed\n", stderr);
    std::abort();
  }
  return *p;
}

void Platform::install(Platform* platform) {
  installed.store(platform);
}

}  // namespace hv
