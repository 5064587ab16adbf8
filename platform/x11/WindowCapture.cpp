#include "platform/x11/WindowCapture.h"

#include <xcb/composite.h>
#include <xcb/damage.h>
#include <xcb/render.h>

#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/x11/FrameRedirection.h"

namespace hv::x11 {
namespace {

constexpr int kMaxSide = 16384;
constexpr int kMaxTreeDepth = 32;
// No snapshot sent over the socket holds more pixels than this (64 MiB), however large the window.
constexpr std::int64_t kMaxArea = std::int64_t{4096} * 4096;
// The pixels the frames of one batch may hold in redirected pixmaps at once (16 MiB at 32 bits a pixel):
// two or three windows of a large screen, some fifty ordinary ones, redirected together and so waited for
// once.
// The X server's heap keeps about what one batch took (its allocator does not give the middle of the
// heap back), so a larger batch saves waits at the price of memory the server holds for good.
constexpr std::int64_t kRedirectBudget = std::int64_t{4} << 20;

bool hostIsLittleEndian() {
  const std::uint16_t probe = 1;
  return *reinterpret_cast<const std::uint8_t*>(&probe) == 1;
}

xcb_render_fixed_t fixed(double value) {
  return static_cast<xcb_render_fixed_t>(std::lround(value * 65536));
}

// The size a snapshot is sent at: at most `maxHeight` high with the window's aspect, whole pixels, and
// never more than kMaxArea pixels.
QSize scaledSize(int width, int height, int maxHeight) {
  double scale = height > maxHeight ? double(maxHeight) / height : 1.0;
  const double area = double(width) * height * scale * scale;
  if (area > double(kMaxArea)) scale *= std::sqrt(double(kMaxArea) / area);
  return QSize(std::max(1, static_cast<int>(width * scale)), std::max(1, static_cast<int>(height * scale)));
}

}  // namespace

// The previews of one capture share this; when the last of them is gone, the memory they held goes back to
// the system. They are freed on another thread than the one that made them, and would otherwise stay with
// the process as free heap of the capture thread's arena.
struct PreviewBatch {
  std::shared_ptr<MemoryTrimmer> trimmer;
  ~PreviewBatch() { trimmer->request(); }
};

namespace {

// A preview's pixels: the server's reply itself. The reply goes first, then the batch (which may trim).
struct PreviewPixels {
  std::shared_ptr<PreviewBatch> batch;
  Reply<xcb_get_image_reply_t> reply;
};

void freePreviewPixels(void* pixels) {
  delete static_cast<PreviewPixels*>(pixels);
}

}  // namespace

struct WindowCapture::Target {
  xcb_window_t window = XCB_NONE;
  bool ok = false;
  int width = 0, height = 0;
  xcb_visualid_t visual = 0;
  // The top-level ancestor (the window manager's frame) and the window's place in it.
  xcb_window_t frame = XCB_NONE;
  bool framed = false;
  xcb_visualid_t frameVisual = 0;
  // The frame had no pixmap of its own to name: no compositor has redirected it (or not yet).
  bool unredirected = false;
  // The client asks to hear when a part of its window (or of a child of it) needs drawing again.
  bool listens = false;
  // Where the redirection of the frame reveals what was hidden (see FrameRedirection).
  FrameRedirection::Frame redirection;
  // Nothing hides the frame: it is read as the screen shows it, without a pixmap of its own.
  bool onScreen = false;
  int x = 0, y = 0;
  QSize size;
  std::optional<QImage> image;
};

WindowCapture::WindowCapture(X11Connection& x) : x_(x) {
  xcb_connection_t* c = x_.get();
  const auto* composite = xcb_get_extension_data(c, &xcb_composite_id);
  if (composite && composite->present) {
    auto version = reply(xcb_composite_query_version_reply(c, xcb_composite_query_version(c, 0, 4), nullptr));
    composite_ = version && (version->major_version > 0 || version->minor_version >= 2);
  }
  // Composite is built on Damage, which tells when a redirected frame has been drawn.
  const auto* damage = xcb_get_extension_data(c, &xcb_damage_id);
  if (composite_ && damage && damage->present) {
    auto version = reply(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    damageNotify_ = damage->first_event;
    composite_ = version && version->major_version >= 1;
  } else {
    composite_ = false;
  }
  works_ = composite_;
  if (composite_) compositorSelection_ = internCompositorSelection();
  if (!works_) {
    auto image = reply(xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, x_.root(), 0, 0, 1, 1, ~0u), nullptr));
    works_ = image && toImage(std::move(image), 1, 1).has_value();
  }
  const auto* render = xcb_get_extension_data(c, &xcb_render_id);
  if (!render || !render->present) return;
  auto version = reply(xcb_render_query_version_reply(c, xcb_render_query_version(c, 0, 11), nullptr));
  auto formats = reply(xcb_render_query_pict_formats_reply(c, xcb_render_query_pict_formats(c), nullptr));
  if (!version || (version->major_version == 0 && version->minor_version < 6) || !formats) return;
  for (auto f = xcb_render_query_pict_formats_formats_iterator(formats.get()); f.rem;
       xcb_render_pictforminfo_next(&f)) {
    const auto& d = f.data->direct;
    if (f.data->type == XCB_RENDER_PICT_TYPE_DIRECT && f.data->depth == 24 && d.red_shift == 16 &&
        d.green_shift == 8 && d.blue_shift == 0 && d.red_mask == 0xFF && d.green_mask == 0xFF &&
        d.blue_mask == 0xFF && d.alpha_mask == 0)
      rgb24_ = f.data->id;
  }
  for (auto s = xcb_render_query_pict_formats_screens_iterator(formats.get()); s.rem;
       xcb_render_pictscreen_next(&s)) {
    for (auto d = xcb_render_pictscreen_depths_iterator(s.data); d.rem; xcb_render_pictdepth_next(&d)) {
      for (auto v = xcb_render_pictdepth_visuals_iterator(d.data); v.rem; xcb_render_pictvisual_next(&v))
        visualFormats_.emplace_back(v.data->visual, v.data->format);
    }
  }
  render_ = rgb24_ != 0;
}

WindowCapture::~WindowCapture() = default;

xcb_atom_t WindowCapture::internCompositorSelection() const {
  xcb_connection_t* c = x_.get();
  int screen = 0;
  for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem && it.data->root != x_.root();
       xcb_screen_next(&it))
    ++screen;
  const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
  auto atom = reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(name.size()), name.c_str()), nullptr));
  return atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool WindowCapture::compositorRunning() const {
  if (compositorSelection_ == XCB_ATOM_NONE) return false;
  xcb_connection_t* c = x_.get();
  auto owner =
      reply(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, compositorSelection_), nullptr));
  return owner && owner->owner != XCB_NONE;
}

std::uint32_t WindowCapture::pictFormat(xcb_visualid_t visual) const {
  for (const auto& [v, format] : visualFormats_) {
    if (v == visual) return format;
  }
  return 0;
}

std::optional<QImage> WindowCapture::capture(xcb_window_t window) const {
  return std::move(capture(std::vector<xcb_window_t>{window}, kMaxSide).front());
}

std::vector<std::optional<QImage>> WindowCapture::capture(const std::vector<xcb_window_t>& windows,
                                                          int maxHeight) const {
  std::vector<std::optional<QImage>> images(windows.size());
  if (windows.empty()) return images;
  std::lock_guard lock(mutex_);
  batch_ = std::make_shared<PreviewBatch>(PreviewBatch{trimmer_});
  xcb_connection_t* c = x_.get();
  std::vector<Target> targets(windows.size());
  std::vector<xcb_get_window_attributes_cookie_t> attributes;
  std::vector<xcb_get_geometry_cookie_t> geometries;
  for (const xcb_window_t window : windows) {
    attributes.push_back(xcb_get_window_attributes(c, window));
    geometries.push_back(xcb_get_geometry(c, window));
  }
  for (std::size_t i = 0; i < windows.size(); ++i) {
    Target& t = targets[i];
    t.window = windows[i];
    auto a = reply(xcb_get_window_attributes_reply(c, attributes[i], nullptr));
    auto g = reply(xcb_get_geometry_reply(c, geometries[i], nullptr));
    if (!a || !g || a->map_state != XCB_MAP_STATE_VIEWABLE) continue;
    t.width = g->width;
    t.height = g->height;
    t.visual = a->visual;
    t.listens = (a->all_event_masks & XCB_EVENT_MASK_EXPOSURE) != 0;
    t.ok = t.width > 0 && t.height > 0 && t.width <= kMaxSide && t.height <= kMaxSide;
    t.size = scaledSize(t.width, t.height, maxHeight);
  }
  if (composite_) locateFrames(targets);
  if (!composite_) {
    read(everyTarget(targets));
  } else {
    Batch unread = everyTarget(targets);
    if (compositorRunning()) {
      read(unread);
      // A compositor takes its selection before it redirects the windows, and may leave some alone: those
      // are read as without one.
      std::erase_if(unread, [](const Target* t) { return !t->unredirected; });
    }
    findHidden(unread);
    const auto hidden = std::stable_partition(unread.begin(), unread.end(),
                                              [](const Target* t) { return !t->redirection.hidden; });
    Batch shown(unread.begin(), hidden);
    unread.erase(unread.begin(), hidden);
    for (Target* t : shown) t->onScreen = true;
    read(shown);
    for (const Batch& batch : redirectionBatches(unread)) {
      std::vector<FrameRedirection::Frame> frames;
      for (const Target* t : batch) frames.push_back(t->redirection);
      FrameRedirection redirection(c, damageNotify_, frames);
      redirection.awaitRepaints();
      read(batch);
    }
  }
  for (std::size_t i = 0; i < targets.size(); ++i) images[i] = std::move(targets[i].image);
  batch_.reset();
  return images;
}

WindowCapture::Batch WindowCapture::everyTarget(std::vector<Target>& targets) {
  Batch all;
  for (Target& t : targets) all.push_back(&t);
  return all;
}

std::vector<WindowCapture::Batch> WindowCapture::redirectionBatches(const Batch& targets) {
  std::vector<Batch> batches;
  std::int64_t pixels = 0;
  for (Target* t : targets) {
    if (!t->ok) continue;
    const std::int64_t area = std::int64_t(t->width) * t->height;
    if (batches.empty() || pixels + area > kRedirectBudget) {
      batches.emplace_back();
      pixels = 0;
    }
    batches.back().push_back(t);
    pixels += area;
  }
  return batches;
}

void WindowCapture::read(const Batch& batch) const {
  if (render_) {
    renderScaled(batch);
  } else {
    readDirect(batch);
  }
}

// Each window's top-level ancestor, one level of the tree for all windows at a time; on the way, whether a
// child of the window listens for exposures (Xt programs such as xterm draw in a child that fills it).
void WindowCapture::locateFrames(std::vector<Target>& targets) const {
  xcb_connection_t* c = x_.get();
  std::vector<std::pair<Target*, xcb_get_window_attributes_cookie_t>> children;
  for (Target& t : targets) t.frame = t.window;
  for (int depth = 0; depth < kMaxTreeDepth; ++depth) {
    std::vector<std::pair<Target*, xcb_query_tree_cookie_t>> asked;
    for (Target& t : targets) {
      if (t.ok && !t.framed) asked.emplace_back(&t, xcb_query_tree(c, t.frame));
    }
    if (asked.empty()) break;
    for (auto& [t, cookie] : asked) {
      auto tree = reply(xcb_query_tree_reply(c, cookie, nullptr));
      if (tree && depth == 0) {
        const xcb_window_t* child = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
          children.emplace_back(t, xcb_get_window_attributes(c, child[i]));
      }
      if (!tree) {
        t->ok = false;
      } else if (tree->parent == x_.root() || tree->parent == XCB_NONE) {
        t->framed = true;
      } else {
        t->frame = tree->parent;
      }
    }
  }
  std::vector<std::pair<xcb_get_window_attributes_cookie_t, xcb_translate_coordinates_cookie_t>> asked;
  for (Target& t : targets) {
    asked.emplace_back(xcb_get_window_attributes(c, t.frame),
                       xcb_translate_coordinates(c, t.window, t.frame, 0, 0));
  }
  for (std::size_t i = 0; i < targets.size(); ++i) {
    Target& t = targets[i];
    auto a = reply(xcb_get_window_attributes_reply(c, asked[i].first, nullptr));
    auto offset = reply(xcb_translate_coordinates_reply(c, asked[i].second, nullptr));
    if (!t.ok) continue;
    if (!t.framed || !a || !offset) {
      t.ok = false;
      continue;
    }
    t.frameVisual = a->visual;
    t.x = offset->dst_x;
    t.y = offset->dst_y;
  }
  for (auto& [t, cookie] : children) {
    auto a = reply(xcb_get_window_attributes_reply(c, cookie, nullptr));
    if (a && a->map_state == XCB_MAP_STATE_VIEWABLE && (a->all_event_masks & XCB_EVENT_MASK_EXPOSURE))
      t->listens = true;
  }
}

// Which frames, and which of their clients, lie partly under another window or off the screen, from the
// root's children (bottom first): the outer rectangle of each one that shows.
void WindowCapture::findHidden(const Batch& targets) const {
  xcb_connection_t* c = x_.get();
  struct Shown {
    xcb_window_t window;
    QRect outer;
    QPoint inside;
  };
  std::vector<Shown> shown;
  if (auto tree = reply(xcb_query_tree_reply(c, xcb_query_tree(c, x_.root()), nullptr))) {
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    std::vector<std::pair<xcb_get_window_attributes_cookie_t, xcb_get_geometry_cookie_t>> asked;
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
      asked.emplace_back(xcb_get_window_attributes(c, children[i]), xcb_get_geometry(c, children[i]));
    for (std::size_t i = 0; i < asked.size(); ++i) {
      auto a = reply(xcb_get_window_attributes_reply(c, asked[i].first, nullptr));
      auto g = reply(xcb_get_geometry_reply(c, asked[i].second, nullptr));
      if (!a || !g || a->map_state != XCB_MAP_STATE_VIEWABLE || a->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
        continue;
      const int border = g->border_width;
      shown.push_back({children[i], QRect(g->x, g->y, g->width + 2 * border, g->height + 2 * border),
                       QPoint(g->x + border, g->y + border)});
    }
  }
  const QRect screen(0, 0, x_.screen().width_in_pixels, x_.screen().height_in_pixels);
  for (Target* t : targets) {
    t->redirection = {t->frame, true, t->listens};
    const auto self =
        std::find_if(shown.begin(), shown.end(), [&](const Shown& s) { return s.window == t->frame; });
    if (self == shown.end()) continue;
    const auto hidden = [&](const QRect& area) {
      return !screen.contains(area) || std::any_of(self + 1, shown.end(), [&](const Shown& above) {
        return above.outer.intersects(area);
      });
    };
    t->redirection.hidden = hidden(self->outer);
    t->redirection.drawsAgain = t->listens && t->redirection.hidden &&
                                hidden(QRect(self->inside + QPoint(t->x, t->y), QSize(t->width, t->height)));
  }
}

// Every window drawn scaled into a small pixmap of its own on the server, all requests sent before the
// first image is read.
void WindowCapture::renderScaled(const Batch& batch) const {
  xcb_connection_t* c = x_.get();
  const char filter[] = "good";
  struct Pending {
    Target* target;
    xcb_get_image_cookie_t image;
    std::optional<xcb_void_cookie_t> naming;
    xcb_void_cookie_t composite;
  };
  std::vector<Pending> pending;
  for (Target* target : batch) {
    Target& t = *target;
    if (!t.ok) continue;
    const bool fromFrame = t.framed;
    const std::uint32_t format = pictFormat(fromFrame ? t.frameVisual : t.visual);
    if (!format) continue;
    xcb_drawable_t source = t.window;
    xcb_pixmap_t named = XCB_NONE;
    std::optional<xcb_void_cookie_t> naming;
    if (fromFrame && t.onScreen) {
      source = t.frame;
    } else if (fromFrame) {
      named = xcb_generate_id(c);
      naming = xcb_composite_name_window_pixmap_checked(c, t.frame, named);
      source = named;
    }
    const xcb_render_picture_t from = xcb_generate_id(c);
    const std::uint32_t inferiors[] = {XCB_SUBWINDOW_MODE_INCLUDE_INFERIORS};
    discardErrors(c, xcb_render_create_picture_checked(c, from, source, format, XCB_RENDER_CP_SUBWINDOW_MODE,
                                                       inferiors));
    const double sx = double(t.width) / t.size.width(), sy = double(t.height) / t.size.height();
    const xcb_render_transform_t transform{
        fixed(sx), 0, fixed(fromFrame ? t.x : 0), 0, fixed(sy), fixed(fromFrame ? t.y : 0), 0, 0, fixed(1)};
    discardErrors(c, xcb_render_set_picture_transform_checked(c, from, transform));
    discardErrors(c, xcb_render_set_picture_filter_checked(c, from, sizeof filter - 1, filter, 0, nullptr));
    const xcb_pixmap_t small = xcb_generate_id(c);
    discardErrors(c, xcb_create_pixmap_checked(c, 24, small, x_.root(), std::uint16_t(t.size.width()),
                                               std::uint16_t(t.size.height())));
    const xcb_render_picture_t to = xcb_generate_id(c);
    discardErrors(c, xcb_render_create_picture_checked(c, to, small, rgb24_, 0, nullptr));
    const xcb_void_cookie_t composite =
        xcb_render_composite_checked(c, XCB_RENDER_PICT_OP_SRC, from, XCB_NONE, to, 0, 0, 0, 0, 0, 0,
                                     std::uint16_t(t.size.width()), std::uint16_t(t.size.height()));
    pending.push_back({target,
                       xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, small, 0, 0, std::uint16_t(t.size.width()),
                                     std::uint16_t(t.size.height()), ~0u),
                       naming, composite});
    discardErrors(c, xcb_render_free_picture_checked(c, to));
    discardErrors(c, xcb_render_free_picture_checked(c, from));
    discardErrors(c, xcb_free_pixmap_checked(c, small));
    if (named != XCB_NONE) discardErrors(c, xcb_free_pixmap_checked(c, named));
  }
  for (Pending& p : pending) {
    auto image = reply(xcb_get_image_reply(c, p.image, nullptr));
    p.target->unredirected = p.naming && requestFailed(c, *p.naming);
    // A copy that failed left the new pixmap as the server handed it out: memory other windows used.
    if (requestFailed(c, p.composite)) continue;
    if (image) p.target->image = toImage(std::move(image), p.target->size.width(), p.target->size.height());
  }
  xcb_flush(c);
}

// Without Render: each window read at its own size (bounded in area), then scaled here.
void WindowCapture::readDirect(const Batch& batch) const {
  xcb_connection_t* c = x_.get();
  std::vector<std::pair<Target*, xcb_get_image_cookie_t>> pending;
  for (Target* target : batch) {
    Target& t = *target;
    if (!t.ok || std::int64_t(t.width) * t.height > kMaxArea || !isPlainTrueColor(t.visual, 24)) continue;
    pending.emplace_back(target, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, t.window, 0, 0,
                                               std::uint16_t(t.width), std::uint16_t(t.height), ~0u));
  }
  for (auto& [t, cookie] : pending) {
    auto image = reply(xcb_get_image_reply(c, cookie, nullptr));
    if (image) t->image = toImage(std::move(image), t->width, t->height);
    if (t->image && t->image->size() != t->size)
      t->image = t->image->scaled(t->size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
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

// The pixels of a 24-bit image in the server's 32-bit pixel format, when it is the host's byte order. The
// image keeps the reply's own buffer rather than a copy: no second buffer of their size is touched.
std::optional<QImage> WindowCapture::toImage(Reply<xcb_get_image_reply_t> image, int width,
                                             int height) const {
  if (image->depth != 24) return std::nullopt;
  const xcb_setup_t* setup = xcb_get_setup(x_.get());
  const bool nativeOrder = (setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) == hostIsLittleEndian();
  bool thirtyTwoBits = false;
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
    if (f.data->depth == image->depth) thirtyTwoBits = f.data->bits_per_pixel == 32;
  }
  const std::size_t stride = std::size_t(width) * 4;
  if (!nativeOrder || !thirtyTwoBits ||
      std::size_t(xcb_get_image_data_length(image.get())) < stride * std::size_t(height))
    return std::nullopt;
  std::uint8_t* data = xcb_get_image_data(image.get());
  // The server leaves the pad byte of a 24-bit pixel as it finds it (mostly zero), and Qt draws the top byte
  // of an RGB32 pixel as it is: on a translucent panel under a compositor, a preview with a zero there is
  // see-through and shows what lies behind the panel.
  auto* pixels = reinterpret_cast<std::uint32_t*>(data);
  for (std::size_t i = 0, n = std::size_t(width) * std::size_t(height); i < n; ++i) pixels[i] |= 0xFF000000u;
  return QImage(data, width, height, qsizetype(stride), QImage::Format_RGB32, &freePreviewPixels,
                new PreviewPixels{batch_, std::move(image)});
}
}  // namespace hv::x11
