/*
 * Tracks two facts about the screen that Qt's xcb platform uses: whether a compositing manager
 * holds the _NET_WM_CM_S<screen> selection, and whether the desktop lists blur behind windows in
 * the root's _NET_SUPPORTED. The constructor interns the atoms and subscribes to XFixes selection
 * events and root property changes before it reads either fact, so no change falls between
 * subscribing and reading. From then on the native event filter keeps both flags current, and
 * update() sends `changed` only when one of them flips. setBlurBehind and keepContentsInPlace
 * write to client windows over the same connection, and both do nothing when no xcb connection was
 * found.
 */
#include "platform/x11/X11Compositor.h"

#include <QGuiApplication>

#include <xcb/xfixes.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/x11/X11Connection.h"

namespace hv::x11 {
namespace {

// Blocks for one round trip. With only_if_exists 0 the server creates the atom if it is missing,
// so XCB_ATOM_NONE comes back only when the reply itself fails. The reply is malloc'ed by xcb and
// released with free.
xcb_atom_t internAtom(xcb_connection_t* connection, const std::string& name) {
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.c_str()), nullptr);
  if (!atom) return XCB_ATOM_NONE;
  const xcb_atom_t value = atom->atom;
  std::free(atom);
  return value;
}

// A failed request counts as not owned. So does a selection whose owner is XCB_WINDOW_NONE.
bool owned(xcb_connection_t* connection, xcb_atom_t selection) {
  xcb_get_selection_owner_reply_t* owner =
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
  if (!owner) return false;
  const bool result = owner->owner != XCB_WINDOW_NONE;
  std::free(owner);
  return result;
}

// Asks for the selection's owner changes; the event code, or 0 when the server has no XFixes.
uint8_t followSelection(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t selection) {
  const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
  if (!xfixes || !xfixes->present) return 0;
  // XFixes requires the version handshake before any other request of the extension. The reply
  // holds nothing needed here, so it is freed at once.
  std::free(xcb_xfixes_query_version_reply(
      connection, xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
      nullptr));
  xcb_xfixes_select_selection_input(connection, root, selection,
                                    XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
  // Selection-notify is the extension's first event, so its code is the server-assigned base plus
  // that offset.
  return uint8_t(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
}

// Adds property changes to what this client hears of the root, keeping what it heard already.
void followRootProperties(xcb_connection_t* connection, xcb_window_t root) {
  xcb_get_window_attributes_reply_t* attributes =
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, root), nullptr);
  if (!attributes) return;
  // Event masks on a window are kept per client, and Qt shares this connection. Replacing the mask
  // would remove Qt's own root events, so PropertyChange is ORed into the mask the client already
  // has.
  const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
  std::free(attributes);
  xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
}

}  // namespace

X11Compositor::X11Compositor() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  const xcb_screen_t* screen = connection ? displayScreen(connection) : nullptr;
  if (!screen) return;
  connection_ = connection;
  root_ = screen->root;
  // The name carries the screen number from $DISPLAY, e.g. screen 1 gives "_NET_WM_CM_S1".
  selection_ = internAtom(connection, "_NET_WM_CM_S" + std::to_string(displayScreenNumber()));
  supported_ = internAtom(connection, "_NET_SUPPORTED");
  blurRegion_ = internAtom(connection, "_KDE_NET_WM_BLUR_BEHIND_REGION");
  // Without the selection atom nothing is followed and no filter is installed, so both flags stay
  // false. The destructor tests the same condition before it removes the filter.
  if (selection_ == XCB_ATOM_NONE) return;
  // Follow first, then read: a change between the two is not missed.
  selectionNotify_ = followSelection(connection, root_, selection_);
  followRootProperties(connection, root_);
  running_ = owned(connection, selection_);
  blurOffered_ = readBlurOffered();
  qGuiApp->installNativeEventFilter(this);
}

bool X11Compositor::readBlurOffered() const {
  if (supported_ == XCB_ATOM_NONE || blurRegion_ == XCB_ATOM_NONE) return false;
  // The list is long on a full desktop: read it whole.
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, root_, supported_, XCB_ATOM_ATOM, 0, 4096), nullptr);
  if (!reply) return false;
  bool found = false;
  if (reply->format == 32) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    // The value length is in bytes, and each format-32 item takes four of them.
    const int count = xcb_get_property_value_length(reply) / 4;
    found = std::find(atoms, atoms + count, blurRegion_) != atoms + count;
  }
  std::free(reply);
  return found;
}

void X11Compositor::update(bool running, bool blurOffered) {
  // `changed` is worked out before the fields are overwritten, so each flip sends exactly one
  // signal. A change in blur alone also sends it, carrying the unchanged running_.
  const bool changed = running != running_ || blurOffered != blurOffered_;
  running_ = running;
  blurOffered_ = blurOffered;
  if (changed) this->changed.send(running_);
}

void X11Compositor::setBlurBehind(std::uint32_t window, const std::vector<QRect>& region) {
  if (!connection_ || blurRegion_ == XCB_ATOM_NONE) return;
  // When blur is not offered, the property is removed as well, so a window never keeps a request
  // that nothing honours.
  if (region.empty() || !offersBlurBehind()) {
    // An empty list would blur the whole window.
    xcb_delete_property(connection_, window, blurRegion_);
  } else {
    // Each rectangle becomes x, y, width, height in that order. For example, two rectangles give
    // eight CARDINALs.
    std::vector<uint32_t> values;
    for (const QRect& r : region) {
      values.insert(values.end(),
                    {uint32_t(r.x()), uint32_t(r.y()), uint32_t(r.width()), uint32_t(r.height())});
    }
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, blurRegion_, XCB_ATOM_CARDINAL, 32,
                        uint32_t(values.size()), values.data());
  }
  xcb_flush(connection_);
}

void X11Compositor::keepContentsInPlace(std::uint32_t window) {
  if (!connection_) return;
  const uint32_t gravity = XCB_GRAVITY_STATIC;
  // Static bit gravity tells the server to leave existing contents at the same screen position
  // when the window is resized. The request is queued here and not flushed.
  xcb_change_window_attributes(connection_, window, XCB_CW_BIT_GRAVITY, &gravity);
}

X11Compositor::~X11Compositor() {
  if (connection_ && selection_ != XCB_ATOM_NONE && qGuiApp) qGuiApp->removeNativeEventFilter(this);
}

bool X11Compositor::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit of response_type marks events that came from SendEvent, so it is masked off before
  // the type is compared.
  const uint8_t type = event->response_type & 0x7f;
  if (type == XCB_PROPERTY_NOTIFY) {
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (notify->window == root_ && notify->atom == supported_) update(running_, readBlurOffered());
    return false;
  }
  // Without XFixes, selectionNotify_ is 0, and errors also arrive with type 0. The zero test keeps
  // an error from being read as a selection event.
  if (!selectionNotify_ || type != selectionNotify_) return false;
  const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
  if (notify->selection != selection_) return false;
  // Only a new owner that is a real window means running. Destruction of the owner window, or its
  // client closing, reports false.
  const bool running =
      notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER && notify->owner != XCB_WINDOW_NONE;
  // A desktop that starts its compositor may list its blur before or after it takes the selection.
  update(running, readBlurOffered());
  return false;  // Qt's own clipboard follows selections too
}

}  // namespace hv::x11
