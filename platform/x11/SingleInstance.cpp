/*
 * Claims a named X selection with a hidden input-only window, so that one copy runs per display.
 * The constructor calls tryClaim once when the connection is usable, and the destructor destroys
 * the window, which ends the claim.
 */
#include "platform/x11/SingleInstance.h"

#include <cstring>

#include "platform/x11/X11Connection.h"

namespace hv::x11 {

SingleInstance::SingleInstance(xcb_connection_t* connection, const char* selectionName)
    : connection_(connection) {
  // A missing or broken connection leaves claim_ as NoDisplay and window_ as XCB_NONE, so the
  // destructor does nothing.
  if (!connection_ || xcb_connection_has_error(connection_)) return;
  claim_ = tryClaim(selectionName);
}

SingleInstance::~SingleInstance() {
  // The server gives the selection up with its owner window.
  if (window_ == XCB_NONE) return;
  xcb_destroy_window(connection_, window_);
  // Sends the destroy request now instead of leaving it in the connection's buffer.
  xcb_flush(connection_);
}

SingleInstance::Claim SingleInstance::tryClaim(const char* selectionName) {
  xcb_connection_t* c = connection_;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  auto atom = reply(xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(selectionName)), selectionName),
      nullptr));
  // No window is created on this path, so window_ stays XCB_NONE.
  if (!atom || !screen) return Claim::NoDisplay;
  window_ = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, screen->root, -1, -1, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_grab_server(c);
  auto owner = reply(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr));
  const bool taken = owner && owner->owner != XCB_NONE;
  // No other client runs while the server is grabbed, so the current time cannot lose to a later claim.
  if (!taken) xcb_set_selection_owner(c, window_, atom->atom, XCB_CURRENT_TIME);
  xcb_ungrab_server(c);
  if (taken) return Claim::AlreadyRunning;
  // The owner is read again after the grab ends; anything other than this window reads as
  // AlreadyRunning. The window is kept either way and destroyed with the object.
  auto confirmed = reply(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr));
  return confirmed && confirmed->owner == window_ ? Claim::Ours : Claim::AlreadyRunning;
}

}  // namespace hv::x11
