/*
 * Captures each window in turn and shrinks any image taller than the limit, keeping the given
 * order and leaving an empty entry for each window that cannot be captured.
 */
#include "platform/WindowServer.h"

namespace hv {

std::vector<std::optional<QImage>> WindowServer::captureWindows(const std::vector<WindowNumber>& windows,
                                                                int maxHeight) const {
  std::vector<std::optional<QImage>> images;
  images.reserve(windows.size());
  for (const WindowNumber window : windows) {
    auto image = captureWindow(window);
    if (image && image->height() > maxHeight) {
      // The width scales by the same ratio: an image 800 wide and 1000 high with maxHeight 200
      // becomes 160 by 200; shorter images stay as they are.
      const int width = static_cast<int>(double(maxHeight) / image->height() * image->width());
      image = image->scaled(width, maxHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    images.push_back(std::move(image));
  }
  return images;
}

}  // namespace hv
