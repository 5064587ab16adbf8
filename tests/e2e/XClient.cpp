/*
 * Gives the test process its own X connection, used to query windows, read screen pixels, hold or
 * fake keys, and record what the server reports. watch(), watchFocus() and watchExposures() select
 * events. poll() then drains the queue into placements_, shows_ and the counters, stamping each
 * record with the time it was read. waitForEvents() blocks until something arrives, and clear()
 * empties the records. Event selections end with a reply round trip, so the server has applied
 * them before the call returns.
 */
#include "tests/e2e/XClient.h"

#include <poll.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace hv::e2e {
namespace {

// xcb allocates each reply with malloc, so the deleter is std::free.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// A null pointer from a failed request gives an empty Reply, which tests false.
template <class T>
Reply<T> reply(T* value) {
  return Reply<T>(value, &std::free);
}

// The modifier bit of NumLock on this server (Mod2 unless the keyboard map says otherwise).
std::uint16_t numLockMask(xcb_connection_t* c, xcb_keycode_t numLock) {
  // The modifier map has eight rows (Shift, Lock, Control, Mod1 to Mod5) of keycodes_per_modifier
  // keycodes each, and the row that holds the key gives the bit. For example, the key in row 4
  // returns 1 << 4 = 0x10.
  auto map = reply(xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
  // An absent key is caught here, before the scan, so it never matches the map's zero-filled empty
  // slots.
  if (numLock == XCB_NO_SYMBOL || !map) return XCB_MOD_MASK_2;
  const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(map.get());
  for (int modifier = 0; modifier < 8; ++modifier) {
    for (int k = 0; k < map->keycodes_per_modifier; ++k) {
      if (codes[modifier * map->keycodes_per_modifier + k] == numLock) return std::uint16_t(1u << modifier);
    }
  }
  return XCB_MOD_MASK_2;
}

}  // namespace

// On failure root_ and activeAtom_ stay XCB_NONE, and callers check connected() before relying on
// them.
XClient::XClient() : c_(xcb_connect(nullptr, nullptr)) {
  if (!connected()) return;
  root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
  activeAtom_ = atom("_NET_ACTIVE_WINDOW");
}

// Closing the connection also releases every grab it holds, including those taken by grabKey().
XClient::~XClient() {
  xcb_disconnect(c_);
}

bool XClient::connected() const {
  return c_ && !xcb_connection_has_error(c_);
}

// only_if_exists is 0, so the server creates the atom if it is missing; a failed request yields
// XCB_NONE.
xcb_atom_t XClient::atom(const char* name) const {
  auto r = reply(
      xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::uint16_t(std::strlen(name)), name), nullptr));
  return r ? r->atom : xcb_atom_t(XCB_NONE);
}

// Misses are cached as XCB_NO_SYMBOL too, so each keysym costs at most one fetch of the keyboard
// map.
xcb_keycode_t XClient::keycodeOf(std::uint32_t keysym) {
  if (const auto known = keycodes_.find(keysym); known != keycodes_.end()) return known->second;
  xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c_);
  std::unique_ptr<xcb_keycode_t, decltype(&std::free)> codes(xcb_key_symbols_get_keycode(symbols, keysym),
                                                             &std::free);
  xcb_key_symbols_free(symbols);
  // The library returns a list ended by XCB_NO_SYMBOL; only its first entry is used.
  const xcb_keycode_t code = codes ? codes.get()[0] : xcb_keycode_t(XCB_NO_SYMBOL);
  keycodes_[keysym] = code;
  return code;
}

bool XClient::grabKey(std::uint32_t keysym, std::uint16_t modifiers) {
  if (!connected()) return false;
  const xcb_keycode_t code = keycodeOf(keysym);
  if (code == XCB_NO_SYMBOL) return false;
  // Masks cannot be assumed, because the server's modifier map decides which bit belongs to the
  // key passed as NumLock.
  const std::uint16_t numLock = numLockMask(c_, keycodeOf(0xff7f));
  bool all = true;
  const int lock = XCB_MOD_MASK_LOCK;
  // The key must fire whatever the lock state is. With Control (0x4), Lock (0x2) and NumLock on
  // Mod2 (0x10), the grabs are 0x4, 0x6, 0x14 and 0x16.
  for (const int locks : {0, lock, int(numLock), numLock | lock}) {
    const auto cookie = xcb_grab_key_checked(c_, 1, root_, std::uint16_t(modifiers | locks), code,
                                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    // Each grab is checked with a round trip, and a clash with another client's grab comes back as
    // an error. Grabs that succeeded stay held even when another one failed.
    if (xcb_generic_error_t* error = xcb_request_check(c_, cookie)) {
      all = false;
      std::free(error);
    }
  }
  return all;
}

bool XClient::keyTaken(std::uint32_t keysym, std::uint16_t modifiers) {
  const xcb_keycode_t code = keycodeOf(keysym);
  if (!connected() || code == XCB_NO_SYMBOL) return false;
  // Only this exact modifier set is tried, unlike grabKey().
  const auto cookie =
      xcb_grab_key_checked(c_, 1, root_, modifiers, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  if (xcb_generic_error_t* error = xcb_request_check(c_, cookie)) {
    std::free(error);
    return true;
  }
  // The grab succeeded, so the key was free and is released at once. The ungrab is unchecked,
  // hence the flush.
  xcb_ungrab_key(c_, code, root_, modifiers);
  xcb_flush(c_);
  return false;
}

bool XClient::grabKeyboard() {
  auto grab = reply(xcb_grab_keyboard_reply(
      c_, xcb_grab_keyboard(c_, 0, root_, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
      nullptr));
  // Any status other than success, for example already grabbed or frozen, counts as failure.
  return grab && grab->status == XCB_GRAB_STATUS_SUCCESS;
}

void XClient::ungrabKeyboard() {
  xcb_ungrab_keyboard(c_, XCB_CURRENT_TIME);
  // A round trip: the keyboard is free before this returns.
  std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
}

bool XClient::fakeKey(std::uint32_t keysym, bool press) {
  const xcb_keycode_t code = keycodeOf(keysym);
  if (!connected() || code == XCB_NO_SYMBOL || !xcb_get_extension_data(c_, &xcb_test_id)->present)
    return false;
  // The flush sends the input immediately; no reply confirms it.
  xcb_test_fake_input(c_, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_flush(c_);
  return true;
}

// Lists the direct children in the order the query_tree reply gives them.
std::vector<xcb_window_t> XClient::topLevelsNamed(const std::string& name) const {
  std::vector<xcb_window_t> found;
  auto tree = reply(xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr));
  if (!tree) return found;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  const int count = xcb_query_tree_children_length(tree.get());
  std::vector<xcb_get_property_cookie_t> cookies;
  // Every property request goes out before any reply is read, so n windows cost one round trip
  // rather than n.
  for (int i = 0; i < count; ++i) {
    // Reads at most 256 32-bit units (1024 bytes) of WM_NAME, of any type.
    cookies.push_back(xcb_get_property(c_, 0, children[i], XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256));
  }
  for (int i = 0; i < count; ++i) {
    auto property = reply(xcb_get_property_reply(c_, cookies[std::size_t(i)], nullptr));
    // A window without WM_NAME yields an empty value, so it matches only an empty name.
    if (!property) continue;
    const std::string value(static_cast<const char*>(xcb_get_property_value(property.get())),
                            std::size_t(xcb_get_property_value_length(property.get())));
    if (value == name) found.push_back(children[i]);
  }
  return found;
}

bool XClient::viewable(xcb_window_t window) const {
  auto attributes =
      reply(xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr));
  return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::vector<std::uint32_t> XClient::screenPixels(const Rect& area) const {
  auto image = reply(xcb_get_image_reply(
      c_,
      xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, std::int16_t(area.x), std::int16_t(area.y),
                    std::uint16_t(area.width), std::uint16_t(area.height), ~0u),
      nullptr));
  // The test servers run at depth 24, four bytes a pixel.
  if (!image || image->depth != 24) return {};
  const int length = xcb_get_image_data_length(image.get());
  // This guards the memcpy. For example, a 10 by 2 area needs at least 80 bytes.
  if (length < area.width * area.height * 4) return {};
  std::vector<std::uint32_t> pixels(std::size_t(area.width) * area.height);
  std::memcpy(pixels.data(), xcb_get_image_data(image.get()), pixels.size() * 4);
  // At depth 24 the top byte of each 32-bit pixel is padding and is masked off.
  for (auto& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

int XClient::pixelsOfColor(const Rect& area, std::uint32_t rgb) const {
  const auto pixels = screenPixels(area);
  // The colour is masked the same way as the pixels; an empty result counts 0.
  return int(std::count(pixels.begin(), pixels.end(), rgb & 0xFFFFFF));
}

bool XClient::shown(xcb_window_t window) const {
  if (!viewable(window)) return false;
  const auto frame = geometry(window);
  return frame && onScreen(*frame);
}

std::optional<XClient::Rect> XClient::geometry(xcb_window_t window) const {
  auto g = reply(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr));
  if (!g) return std::nullopt;
  // The position is relative to the parent, which is root coordinates for top-level windows. The
  // border is not included.
  return Rect{g->x, g->y, g->width, g->height};
}

xcb_window_t XClient::activeWindow() const {
  auto property = reply(xcb_get_property_reply(
      c_, xcb_get_property(c_, 0, root_, activeAtom_, XCB_ATOM_WINDOW, 0, 1), nullptr));
  // Only one 32-bit item of type WINDOW is read; a missing or shorter value means no active
  // window.
  if (!property || xcb_get_property_value_length(property.get()) < 4) return XCB_NONE;
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(property.get()));
}

void XClient::watch() {
  // Substructure events report the root's children being created, configured, mapped, unmapped and
  // destroyed. Property events report _NET_ACTIVE_WINDOW changes.
  const std::uint32_t mask =
      XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_FOCUS_CHANGE;
  xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
  // A round trip: everything the server does from here on is reported.
  std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
}

int XClient::poll() {
  int count = 0;
  // Never blocks: only events already queued or readable are taken.
  while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
    ++count;
    // Taken per event, so each record carries the time it was read, not the time it was sent.
    const auto now = std::chrono::steady_clock::now();
    // Clearing 0x80 lets events sent by other clients through as well.
    switch (event->response_type & 0x7f) {
      case XCB_CREATE_NOTIFY: {
        const auto* create = reinterpret_cast<const xcb_create_notify_event_t*>(event);
        if (create->parent == root_)
          placements_[create->window].frame = Rect{create->x, create->y, create->width, create->height};
        break;
      }
      case XCB_CONFIGURE_NOTIFY: {
        const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        if (configure->event != root_) break;
        // operator[] creates a placement for a window this client has not seen before.
        Placement& placement = placements_[configure->window];
        placement.frame = Rect{configure->x, configure->y, configure->width, configure->height};
        noteShown(configure->window, placement, now);
        break;
      }
      case XCB_MAP_NOTIFY: {
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        if (map->event != root_) break;
        Placement& placement = placements_[map->window];
        placement.mapped = true;
        // Made before the watch began: where it is now.
        if (!placement.frame) placement.frame = geometry(map->window);
        noteShown(map->window, placement, now);
        break;
      }
      case XCB_UNMAP_NOTIFY: {
        const auto* unmap = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
        if (unmap->event != root_) break;
        Placement& placement = placements_[unmap->window];
        placement.mapped = false;
        noteShown(unmap->window, placement, now);
        break;
      }
      case XCB_DESTROY_NOTIFY: {
        const auto* destroy = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        // Past records in shows_ for the window are kept.
        if (destroy->event == root_) placements_.erase(destroy->window);
        break;
      }
      case XCB_PROPERTY_NOTIFY: {
        const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (property->window == root_ && property->atom == activeAtom_) activeChanges_.push_back(now);
        break;
      }
      case XCB_CLIENT_MESSAGE: {
        // Sent to the root for the window manager, they reach the root's substructure watchers too.
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (message->type == activeAtom_) ++activationRequests_;
        break;
      }
      case XCB_FOCUS_IN:
      case XCB_FOCUS_OUT: {
        // Whatever had the focus loses the keyboard to a grab: the focus moves to the grab window.
        const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
        // Counts every focus event, in or out, whose mode is Grab, on any window with focus events
        // selected.
        if (focus->mode == XCB_NOTIFY_MODE_GRAB) ++keyboardGrabs_;
        const auto gains = focusGains_.find(focus->event);
        // Counted only for windows registered by watchFocus(), and only for FocusIn that is not
        // caused by a grab or ungrab.
        if ((event->response_type & 0x7f) == XCB_FOCUS_IN && gains != focusGains_.end() &&
            focus->mode != XCB_NOTIFY_MODE_GRAB && focus->mode != XCB_NOTIFY_MODE_UNGRAB)
          ++gains->second;
        break;
      }
      case XCB_EXPOSE: {
        const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
        // Exposures of windows not registered by watchExposures() are dropped.
        if (auto areas = exposures_.find(expose->window); areas != exposures_.end())
          areas->second.push_back(Rect{expose->x, expose->y, expose->width, expose->height});
        break;
      }
      default:
        break;
    }
    // Each event is freed after its case has run.
    std::free(event);
  }
  return count;
}

bool XClient::onScreen(const Rect& frame) const {
  const xcb_screen_t& screen = *xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
  // Overlap with the first screen. For a 1024-wide screen, x = -50 with width 60 ends at 10 > 0
  // and counts as on screen; x = -60 with width 60 ends at 0 and does not.
  return frame.x < screen.width_in_pixels && frame.y < screen.height_in_pixels && frame.x + frame.width > 0 &&
         frame.y + frame.height > 0;
}

void XClient::noteShown(xcb_window_t window, Placement& placement, std::chrono::steady_clock::time_point at) {
  const bool shown = placement.mapped && placement.frame && onScreen(*placement.frame);
  // Only transitions are recorded, so repeated configures at the same place add nothing. Every
  // placement starts as not shown.
  if (shown == placement.shown) return;
  placement.shown = shown;
  shows_.push_back({window, shown, at});
}

void XClient::waitForEvents(std::chrono::milliseconds timeout) {
  // Flushing first means pending requests reach the server and can cause the events being waited
  // for.
  xcb_flush(c_);
  if (poll() > 0) return;  // some may have been read already, while waiting for a reply
  // Events already queued by xcb would leave the descriptor unreadable, which is why poll() ran
  // first.
  pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
  ::poll(&p, 1, int(timeout.count()));
  poll();
}

void XClient::clear() {
  // Events from before the clear are drained now, so they are not counted afterwards.
  poll();
  shows_.clear();
  activeChanges_.clear();
  keyboardGrabs_ = 0;
  activationRequests_ = 0;
  // Placements and exposure areas are kept. Focus watches stay registered with their counts reset.
  for (auto& [window, gains] : focusGains_) gains = 0;
}

void XClient::selectEvents(xcb_window_t window, std::uint32_t mask) {
  auto attributes =
      reply(xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr));
  // XCB_CW_EVENT_MASK replaces this client's whole mask on the window. Merging keeps earlier
  // selections, such as watch() on the root.
  if (attributes) mask |= attributes->your_event_mask;
  xcb_change_window_attributes(c_, window, XCB_CW_EVENT_MASK, &mask);
  // A round trip: everything the server does from here on is reported.
  std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
}

void XClient::watchFocus(xcb_window_t window) {
  // emplace leaves an existing count unchanged.
  focusGains_.emplace(window, 0);
  selectEvents(window, XCB_EVENT_MASK_FOCUS_CHANGE);
}

void XClient::watchExposures(xcb_window_t window) {
  exposures_.emplace(window, std::vector<Rect>{});
  selectEvents(window, XCB_EVENT_MASK_EXPOSURE);
}

bool XClient::exposedOffScreen(xcb_window_t window) const {
  const auto areas = exposures_.find(window);
  if (areas == exposures_.end()) return false;
  // The window's origin is translated to root coordinates now, so a move after the exposure is
  // reflected.
  auto origin =
      reply(xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, window, root_, 0, 0), nullptr));
  if (!origin) return false;
  const xcb_screen_t& screen = *xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
  return std::any_of(areas->second.begin(), areas->second.end(), [&](const Rect& area) {
    const int left = origin->dst_x + area.x, top = origin->dst_y + area.y;
    // For example, with origin x = 1000, an area at x = 50 with width 100 spans 1050 to 1150. On a
    // 1024-wide screen it lies off the screen.
    return left < 0 || top < 0 || left + area.width > screen.width_in_pixels ||
           top + area.height > screen.height_in_pixels;
  });
}

int XClient::focusGains(xcb_window_t window) const {
  const auto gains = focusGains_.find(window);
  // Unwatched windows report 0.
  return gains == focusGains_.end() ? 0 : gains->second;
}

bool XClient::wasShown(xcb_window_t window) const {
  // Looks only at records since the last clear().
  return std::any_of(shows_.begin(), shows_.end(),
                     [&](const ShowEvent& e) { return e.window == window && e.shown; });
}

}  // namespace hv::e2e
