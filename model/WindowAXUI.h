#pragma once

#include <QUuid>

#include <string>

#include "platform/Types.h"

namespace hv {

// One window of another application as an accessibility element: what activation raises.
struct WindowAXUI {
  QUuid id = QUuid::createUuid();
  AXElement window = 0;
  // The element's window number; 0 when it could not be told.
  WindowNumber windowId = 0;
  std::string bundleIdentifier;
  // The owning process: a read of one application replaces exactly its entries.
  Pid owner = 0;

  friend bool operator==(const WindowAXUI&, const WindowAXUI&) = default;
};

}  // namespace hv
