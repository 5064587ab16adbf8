#include "platform/x11/WindowIcon.h"

#include <cstring>

namespace hv::x11 {
namespace {

constexpr std::uint32_t kMaxSide = 1024;
constexpr std::uint32_t kMaxWords = 4 * 1024 * 1024;

}  // namespace

std::optional<QImage> pickIcon(const std::vector<std::uint32_t>& words, int size) {
  struct Candidate {
    std::size_t offset;
    std::uint32_t width, height;
  };
  std::optional<Candidate> best;
  for (std::size_t at = 0; at + 2 <= words.size();) {
    const std::uint32_t width = words[at], height = words[at + 1];
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) break;
    const std::size_t pixels = std::size_t{width} * height;
    if (pixels > words.size() - at - 2) break;
    const Candidate candidate{at + 2, width, height};
    const auto wanted = static_cast<std::uint32_t>(std::max(size, 1));
    if (!best || (best->width < wanted && width > best->width) || (width >= wanted && width < best->width))
      best = candidate;
    at += 2 + pixels;
  }
  if (!best) return std::nullopt;
  QImage image(int(best->width), int(best->height), QImage::Format_ARGB32);
  for (std::uint32_t y = 0; y < best->height; ++y)
    std::memcpy(image.scanLine(int(y)), &words[best->offset + std::size_t{y} * best->width], best->width * 4);
  return image;
}

std::optional<QImage> windowIcon(const X11Connection& x, xcb_window_t window, int size) {
  const auto words = x.property(window, x.atoms().NET_WM_ICON, kMaxWords).words(XCB_ATOM_CARDINAL);
  if (!words) return std::nullopt;
  return pickIcon(*words, size);
}

}  // namespace hv::x11
