/*
 * Holds one window's accessibility element together with its window number and bundle identifier.
 */
#pragma once

#include <QUuid>

#include <string>

#include "platform/Types.h"

namespace hv {

struct WindowAXUI {
  QUuid id = QUuid::createUuid();
  AXElement window = 0;
  WindowNumber windowId = 0;
  std::string bundleIdentifier;

  // Equality includes the random id, so records created separately compare unequal even when their
  // other fields match.
  friend bool operator==(const WindowAXUI&, const WindowAXUI&) = default;
};

}  // namespace hv
