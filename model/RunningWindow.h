#pragma once

#include <QImage>
#include <QUuid>

#include <optional>
#include <string>

#include "platform/Types.h"

namespace hv {

// One window of the window server, with its preview.
struct RunningWindow {
  // The height, in points, at which the windows strip draws a preview.
  static constexpr double kPictureHeight = 104;

  QUuid id = QUuid::createUuid();
  WindowNumber windowNumber = 0;
  std::string title;
  std::optional<QImage> image;
  Pid owner = 0;
  SpaceId space = 0;

  friend bool operator==(const RunningWindow&, const RunningWindow&) = default;
};

}  // namespace hv
