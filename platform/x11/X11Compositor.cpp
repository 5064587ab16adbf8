#include "platform/x11/X11Compositor.h"

#include <QGuiApplication>

#include <xcb/xfixes.h>

#include <cstdlib>
#include <string>

#include "platform/x11/X11Connection.h"

namespace hv::x11 {
namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const std::string& name) {
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.c_str()), nullptr);
  if (!atom) return XCB_ATOM_NONE;
  const xcb_atom_t value = atom->atom;
  std::free(atom);
  return value;
}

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
  std::free(xcb_xfixes_query_version_reply(
      connection, xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
      nullptr));
  xcb_xfixes_select_selection_input(connection, root, selection,
                                    XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
  return uint8_t(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
}

}  // namespace

X11Compositor::X11Compositor() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  const xcb_screen_t* screen = connection ? displayScreen(connection) : nullptr;
  if (!screen) return;
  selection_ = internAtom(connection, "_NET_WM_CM_S" + std::to_string(displayScreenNumber()));
  if (selection_ == XCB_ATOM_NONE) return;
  // Follow first, then read: a change between the two is not missed.
  selectionNotify_ = followSelection(connection, screen->root, selection_);
  running_ = owned(connection, selection_);
  if (selectionNotify_) qGuiApp->installNativeEventFilter(this);
}

X11Compositor::~X11Compositor() {
  if (selectionNotify_ && qGuiApp) qGuiApp->removeNativeEventFilter(this);
}

bool X11Compositor::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7f) != selectionNotify_) return false;
  const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
  if (notify->selection != selection_) return false;
  const bool running =
      notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER && notify->owner != XCB_WINDOW_NONE;
  if (running != running_) {
    running_ = running;
    changed.send(running);
  }
  return false;  // Qt's own clipboard follows selections too
}

}  // namespace hv::x11
