#pragma once

#include <QUuid>

#include <cstdint>
#include <string>

#include "platform/Types.h"

namespace hv {

// The accessibility element of a window (on X11 the client window).
using AXElement = std::uint64_t;

struct WindowAXUI {
  QUuid id = QUuid::createUuid();
  AXElement window = 0;
  WindowNumber windowId = 0;
  std::string bundleIdentifier;

  friend bool operator==(const WindowAXUI&, const WindowAXUI&) = default;
};

}  // namespace hv
