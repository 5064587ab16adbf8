/*
 * Reads window icons from two sources: the _NET_WM_ICON property, whose packed ARGB images
 * pickIcon walks and chooses among with fitsBetter, and the older WM_HINTS icon pixmap and mask,
 * which readPixels fetches from the server and toImage and cutOut turn into an ARGB QImage. Both
 * public readers send every window's property request before reading any reply, so all requests
 * share one round trip. windowIcon compares the best image of each window, while hintsIcon stops
 * at the first window whose pixmap can be read.
 */
#include "platform/x11/WindowIcon.h"

#include <xcb/xcb_image.h>

#include <algorithm>
#include <cstring>

namespace hv::x11 {
namespace {

// Bounds each side of any icon entry or pixmap read, and the words asked of _NET_WM_ICON below.
constexpr std::uint32_t kMaxSide = 1024;
constexpr std::uint32_t kMaxWords = 4 * 1024 * 1024;

// WM_HINTS: flags, input, initial state, icon pixmap, icon window, icon x, icon y, icon mask, group.
constexpr std::uint32_t kHintsWords = 9;
// Bits of the flags word that mark the icon pixmap and icon mask fields as set.
constexpr std::uint32_t kIconPixmapHint = 1u << 2;
constexpr std::uint32_t kIconMaskHint = 1u << 5;
// Indices of those two fields among the words listed above.
constexpr std::size_t kIconPixmapField = 3;
constexpr std::size_t kIconMaskField = 7;

using Image = std::unique_ptr<xcb_image_t, decltype(&xcb_image_destroy)>;

// A drawable's pixels with the reply that holds them.
struct Pixels {
  // The image is built on this reply's data; declared first, the reply is destroyed after the
  // image.
  Reply<xcb_get_image_reply_t> reply{nullptr, &std::free};
  Image image{nullptr, &xcb_image_destroy};
  std::uint8_t depth = 0;
};

// Asks the geometry first and refuses a zero or over-large side, so a 1025x1 pixmap gives none;
// then reads all planes (mask ~0u) and wraps the reply's bytes as an image. Errors are freed
// unread, and only a missing reply counts as failure.
std::optional<Pixels> readPixels(const X11Connection& x, xcb_drawable_t drawable) {
  xcb_connection_t* c = x.get();
  xcb_generic_error_t* error = nullptr;
  const auto geometry = reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, drawable), &error));
  std::free(error);
  if (!geometry || geometry->width == 0 || geometry->height == 0 || geometry->width > kMaxSide ||
      geometry->height > kMaxSide)
    return std::nullopt;
  // A bitmap is read plane by plane, so that its rows are laid out as the server's bitmaps are.
  const auto format = geometry->depth == 1 ? XCB_IMAGE_FORMAT_XY_PIXMAP : XCB_IMAGE_FORMAT_Z_PIXMAP;
  Pixels pixels;
  pixels.depth = geometry->depth;
  pixels.reply = reply(xcb_get_image_reply(
      c, xcb_get_image(c, format, drawable, 0, 0, geometry->width, geometry->height, ~0u), &error));
  std::free(error);
  if (!pixels.reply) return std::nullopt;
  const int length = xcb_get_image_data_length(pixels.reply.get());
  pixels.image.reset(xcb_image_create_native(
      c, geometry->width, geometry->height, static_cast<xcb_image_format_t>(format), geometry->depth, nullptr,
      static_cast<std::uint32_t>(length), xcb_get_image_data(pixels.reply.get())));
  // An image whose computed size exceeds the bytes received is refused, so later pixel reads stay
  // inside the reply.
  if (!pixels.image || pixels.image->size > static_cast<std::uint32_t>(length)) return std::nullopt;
  return pixels;
}

// The visual that colour pixmaps of this depth are drawn with: the root's when the depths agree, else
// the first true-colour one of that depth.
const xcb_visualtype_t* visualOf(const xcb_screen_t& screen, std::uint8_t depth) {
  const xcb_visualtype_t* found = nullptr;
  for (auto d = xcb_screen_allowed_depths_iterator(&screen); d.rem; xcb_depth_next(&d)) {
    if (d.data->depth != depth) continue;
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
      // DirectColor visuals count as well; both carry the channel masks that channel() reads.
      if (v.data->_class != XCB_VISUAL_CLASS_TRUE_COLOR && v.data->_class != XCB_VISUAL_CLASS_DIRECT_COLOR)
        continue;
      if (v.data->visual_id == screen.root_visual) return v.data;
      if (!found) found = v.data;
    }
  }
  return found;
}

// One colour channel of a pixel, scaled to 8 bits.
int channel(std::uint32_t pixel, std::uint32_t mask) {
  // A visual without this channel gives 0; the guard also keeps ctz off a zero mask, where it is
  // undefined.
  if (mask == 0) return 0;
  // For a 5-bit red mask 0xF800: shift 11, max 31, so a field of 31 gives 255 and 16 gives
  // 16*255/31 = 131.
  const int shift = __builtin_ctz(mask);
  const std::uint32_t max = mask >> shift;
  return static_cast<int>(((pixel & mask) >> shift) * 255 / max);
}

// Bitmaps become opaque black for set bits and white for clear ones; colour pixels are opaque,
// with no alpha read. A depth without a matching visual gives none.
std::optional<QImage> toImage(const X11Connection& x, const Pixels& pixels) {
  xcb_image_t* image = pixels.image.get();
  QImage result(image->width, image->height, QImage::Format_ARGB32);
  if (pixels.depth == 1) {
    for (int y = 0; y < image->height; ++y)
      for (int x1 = 0; x1 < image->width; ++x1)
        result.setPixel(x1, y, xcb_image_get_pixel(image, x1, y) ? 0xFF000000u : 0xFFFFFFFFu);
    return result;
  }
  const xcb_visualtype_t* visual = visualOf(x.screen(), pixels.depth);
  if (!visual) return std::nullopt;
  for (int y = 0; y < image->height; ++y) {
    for (int x1 = 0; x1 < image->width; ++x1) {
      const std::uint32_t pixel = xcb_image_get_pixel(image, x1, y);
      result.setPixel(x1, y,
                      qRgb(channel(pixel, visual->red_mask), channel(pixel, visual->green_mask),
                           channel(pixel, visual->blue_mask)));
    }
  }
  return result;
}

// Clears what the mask leaves out; a mask that does not fit the icon leaves it whole.
void cutOut(QImage& icon, const Pixels& mask) {
  xcb_image_t* bits = mask.image.get();
  // The mask must be a bitmap at least as large as the icon; a larger one is read only over the
  // icon's area.
  if (mask.depth != 1 || bits->width < icon.width() || bits->height < icon.height()) return;
  for (int y = 0; y < icon.height(); ++y)
    for (int x = 0; x < icon.width(); ++x)
      if (!xcb_image_get_pixel(bits, x, y)) icon.setPixel(x, y, 0);
}

}  // namespace

// A size below 1 counts as 1. With size 32: width 24 beats best 16, width 32 beats best 48, width
// 48 does not beat best 32. Equal widths never win, so ties keep the earlier.
bool fitsBetter(std::uint32_t width, std::uint32_t bestWidth, int size) {
  const auto wanted = static_cast<std::uint32_t>(std::max(size, 1));
  return (bestWidth < wanted && width > bestWidth) || (width >= wanted && width < bestWidth);
}

std::optional<QImage> pickIcon(const std::vector<std::uint32_t>& words, int size) {
  struct Candidate {
    std::size_t offset;
    std::uint32_t width, height;
  };
  std::optional<Candidate> best;
  // Each entry needs two header words; the count check subtracts from the remaining words, so a
  // huge width*height cannot overflow. Six words holding a 2x2 entry fit exactly (4 <= 6-0-2),
  // then the walk ends at 6.
  for (std::size_t at = 0; at + 2 <= words.size();) {
    const std::uint32_t width = words[at], height = words[at + 1];
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) break;
    const std::size_t pixels = std::size_t{width} * height;
    if (pixels > words.size() - at - 2) break;
    // The first valid entry always becomes best; only widths are compared, heights never.
    if (!best || fitsBetter(width, best->width, size)) best = Candidate{at + 2, width, height};
    at += 2 + pixels;
  }
  if (!best) return std::nullopt;
  QImage image(int(best->width), int(best->height), QImage::Format_ARGB32);
  for (std::uint32_t y = 0; y < best->height; ++y)
    std::memcpy(image.scanLine(int(y)), &words[best->offset + std::size_t{y} * best->width], best->width * 4);
  return image;
}

std::optional<QImage> windowIcon(const X11Connection& x, const std::vector<xcb_window_t>& windows, int size) {
  std::vector<PropertyRequest> requests;
  requests.reserve(windows.size());
  for (const xcb_window_t window : windows)
    requests.push_back(x.property(window, x.atoms().NET_WM_ICON, kMaxWords));
  std::optional<QImage> best;
  for (PropertyRequest& request : requests) {
    const auto words = request.words(XCB_ATOM_CARDINAL);
    // Windows without the property, or with another type, are skipped.
    if (!words) continue;
    auto icon = pickIcon(*words, size);
    if (icon && (!best || fitsBetter(std::uint32_t(icon->width()), std::uint32_t(best->width()), size)))
      best = std::move(icon);
  }
  return best;
}

std::optional<QImage> hintsIcon(const X11Connection& x, const std::vector<xcb_window_t>& windows) {
  std::vector<PropertyRequest> requests;
  requests.reserve(windows.size());
  for (const xcb_window_t window : windows)
    requests.push_back(x.property(window, XCB_ATOM_WM_HINTS, kHintsWords));
  for (PropertyRequest& request : requests) {
    const auto hints = request.words(XCB_ATOM_WM_HINTS);
    // Needs the flags word, the pixmap field in range and its flag set.
    if (!hints || hints->size() <= kIconPixmapField || !((*hints)[0] & kIconPixmapHint)) continue;
    const auto pixels = readPixels(x, (*hints)[kIconPixmapField]);
    auto icon = pixels ? toImage(x, *pixels) : std::nullopt;
    if (!icon) continue;
    // The mask is applied only when flagged and present; an unreadable mask leaves the icon whole.
    if (((*hints)[0] & kIconMaskHint) && hints->size() > kIconMaskField) {
      if (const auto mask = readPixels(x, (*hints)[kIconMaskField])) cutOut(*icon, *mask);
    }
    // The first window that yields an icon wins; later windows are not read.
    return icon;
  }
  return std::nullopt;
}

}  // namespace hv::x11
