#include "platform/x11/WindowCapture.h"

#include <xcb/composite.h>

#include <cstring>

namespace hv::x11 {
namespace {

constexpr int kMaxSide = 16384;
constexpr int kMaxTreeDepth = 32;

bool hostIsLittleEndian() {
  const std::uint16_t probe = 1;
  return *reinterpret_cast<const std::uint8_t*>(&probe) == 1;
}

}  // namespace

WindowCapture::WindowCapture(X11Connection& x) : x_(x) {
  xcb_connection_t* c = x_.get();
  const auto* extension = xcb_get_extension_data(c, &xcb_composite_id);
  if (!extension || !extension->present) return;
  auto version = reply(xcb_composite_query_version_reply(c, xcb_composite_query_version(c, 0, 4), nullptr));
  if (!version || (version->major_version == 0 && version->minor_version < 2)) return;
  // Automatic redirection lasts while this connection is open; another compositor's redirection is
  // compatible with it.
  auto error = reply(xcb_request_check(
      c, xcb_composite_redirect_subwindows_checked(c, x_.root(), XCB_COMPOSITE_REDIRECT_AUTOMATIC)));
  composite_ = !error;
}

bool WindowCapture::works() const {
  if (composite_) return true;
  std::lock_guard lock(mutex_);
  return readImage(x_.root(), 0, 0, 1, 1, x_.screen().root_visual).has_value();
}

xcb_window_t WindowCapture::frameOf(xcb_window_t window) const {
  xcb_connection_t* c = x_.get();
  for (int depth = 0; depth < kMaxTreeDepth; ++depth) {
    auto tree = reply(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    if (!tree) return XCB_NONE;
    if (tree->parent == x_.root() || tree->parent == XCB_NONE) return window;
    window = tree->parent;
  }
  return XCB_NONE;
}

bool WindowCapture::isPlainTrueColor(xcb_visualid_t visual, std::uint8_t depth) const {
  for (auto d = xcb_screen_allowed_depths_iterator(&x_.screen()); d.rem; xcb_depth_next(&d)) {
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
      if (v.data->visual_id != visual) continue;
      return d.data->depth == depth && v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
             v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 && v.data->blue_mask == 0xFF;
    }
  }
  return false;
}

std::optional<QImage> WindowCapture::readImage(xcb_drawable_t drawable, int x, int y, int width, int height,
                                               xcb_visualid_t visual) const {
  xcb_connection_t* c = x_.get();
  auto image = reply(
      xcb_get_image_reply(c,
                          xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, static_cast<std::int16_t>(x),
                                        static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width),
                                        static_cast<std::uint16_t>(height), ~0u),
                          nullptr));
  if (!image || (image->depth != 24 && image->depth != 32)) return std::nullopt;
  if (!isPlainTrueColor(visual, image->depth)) return std::nullopt;
  const xcb_setup_t* setup = xcb_get_setup(c);
  const bool nativeOrder = (setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) == hostIsLittleEndian();
  bool thirtyTwoBits = false;
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
    if (f.data->depth == image->depth) thirtyTwoBits = f.data->bits_per_pixel == 32;
  }
  const std::size_t stride = std::size_t(width) * 4;
  if (!nativeOrder || !thirtyTwoBits ||
      std::size_t(xcb_get_image_data_length(image.get())) < stride * std::size_t(height))
    return std::nullopt;
  QImage out(width, height, image->depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  const std::uint8_t* data = xcb_get_image_data(image.get());
  for (int row = 0; row < height; ++row)
    std::memcpy(out.scanLine(row), data + stride * std::size_t(row), stride);
  return out;
}

std::optional<QImage> WindowCapture::capture(xcb_window_t window) const {
  std::lock_guard lock(mutex_);
  xcb_connection_t* c = x_.get();
  auto attributes = reply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
  auto geometry = reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
  if (!attributes || !geometry || attributes->map_state != XCB_MAP_STATE_VIEWABLE) return std::nullopt;
  const int width = geometry->width, height = geometry->height;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return std::nullopt;

  if (composite_) {
    const xcb_window_t frame = frameOf(window);
    if (frame == XCB_NONE) return std::nullopt;
    auto offset =
        reply(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, frame, 0, 0), nullptr));
    auto frameAttributes =
        reply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, frame), nullptr));
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    auto error = reply(xcb_request_check(c, xcb_composite_name_window_pixmap_checked(c, frame, pixmap)));
    if (!error) {
      std::optional<QImage> image;
      if (offset && frameAttributes)
        image = readImage(pixmap, offset->dst_x, offset->dst_y, width, height, frameAttributes->visual);
      // Checked and discarded: nothing of this connection is left in its event queue.
      xcb_discard_reply(c, xcb_free_pixmap_checked(c, pixmap).sequence);
      xcb_flush(c);
      if (image) return image;
    }
  }
  // Without the frame's pixmap, the window itself (what is covered comes back black).
  return readImage(window, 0, 0, width, height, attributes->visual);
}

}  // namespace hv::x11
