#pragma once

#include <QRectF>

#include <optional>
#include <vector>

#include "platform/Signal.h"
#include "platform/Types.h"

namespace hv {

struct Screen {
  ScreenId id = 0;
  // Stable across restarts: the key of the stored per-display column counts.
  std::optional<DisplayNumber> displayNumber;
  // Global coordinates, y growing downward from the top of the primary screen.
  QRectF frame;
  QRectF visibleFrame;
  // Device pixels per point.
  double scale = 1;
  friend bool operator==(const Screen&, const Screen&) = default;
};

class Screens {
 public:
  virtual ~Screens() = default;
  virtual std::vector<Screen> screens() const = 0;
  virtual std::optional<Screen> mainScreen() const = 0;

  // A screen was added or removed, or one changed its geometry.
  Signal<> screenParametersDidChange;
};

}  // namespace hv
