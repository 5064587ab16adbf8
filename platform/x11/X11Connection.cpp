/*
 * Wraps an xcb connection together with the atoms this backend uses, all interned in one round
 * trip when the connection opens. PropertyRequest sends a GetProperty request when it is built and
 * is read at most once through take(), which rejects a reply whose format or byte length
 * disagrees. A request that is never read has its reply discarded by the destructor. On the main
 * thread, deliverEvents hooks the socket and the dispatcher's pre-sleep signal into drain(), which
 * passes events to the handler, keeps errors away from it, and sends `lost` once when the
 * connection breaks. The free functions find the $DISPLAY screen on any connection, including Qt's
 * own.
 */
#include "platform/x11/X11Connection.h"

#include <unistd.h>

#include <QtGui/qguiapplication_platform.h>
#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/x11/X11Text.h"

namespace hv::x11 {
namespace {

// Pairs an Atoms member with its atom name, so the constructor can fill the struct by walking the
// table.
struct AtomName {
  xcb_atom_t Atoms::*member;
  const char* name;
};
// The constructor matches each reply to its member by position in this table.
constexpr AtomName kAtomNames[] = {
    {&Atoms::NET_SUPPORTED, "_NET_SUPPORTED"},
    {&Atoms::NET_SUPPORTING_WM_CHECK, "_NET_SUPPORTING_WM_CHECK"},
    {&Atoms::NET_CLIENT_LIST, "_NET_CLIENT_LIST"},
    {&Atoms::NET_CLIENT_LIST_STACKING, "_NET_CLIENT_LIST_STACKING"},
    {&Atoms::NET_ACTIVE_WINDOW, "_NET_ACTIVE_WINDOW"},
    {&Atoms::NET_CURRENT_DESKTOP, "_NET_CURRENT_DESKTOP"},
    {&Atoms::NET_NUMBER_OF_DESKTOPS, "_NET_NUMBER_OF_DESKTOPS"},
    {&Atoms::NET_CLOSE_WINDOW, "_NET_CLOSE_WINDOW"},
    {&Atoms::NET_RESTACK_WINDOW, "_NET_RESTACK_WINDOW"},
    {&Atoms::NET_WM_DESKTOP, "_NET_WM_DESKTOP"},
    {&Atoms::NET_WM_PID, "_NET_WM_PID"},
    {&Atoms::NET_WM_NAME, "_NET_WM_NAME"},
    {&Atoms::NET_WM_ICON, "_NET_WM_ICON"},
    {&Atoms::NET_FRAME_EXTENTS, "_NET_FRAME_EXTENTS"},
    {&Atoms::NET_WM_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE"},
    {&Atoms::NET_WM_WINDOW_TYPE_NORMAL, "_NET_WM_WINDOW_TYPE_NORMAL"},
    {&Atoms::NET_WM_WINDOW_TYPE_DIALOG, "_NET_WM_WINDOW_TYPE_DIALOG"},
    {&Atoms::NET_WM_WINDOW_TYPE_DESKTOP, "_NET_WM_WINDOW_TYPE_DESKTOP"},
    {&Atoms::NET_WM_WINDOW_TYPE_DOCK, "_NET_WM_WINDOW_TYPE_DOCK"},
    {&Atoms::NET_WM_STATE, "_NET_WM_STATE"},
    {&Atoms::NET_WM_STATE_HIDDEN, "_NET_WM_STATE_HIDDEN"},
    {&Atoms::NET_WM_STATE_SKIP_TASKBAR, "_NET_WM_STATE_SKIP_TASKBAR"},
    {&Atoms::UTF8_STRING, "UTF8_STRING"},
    {&Atoms::COMPOUND_TEXT, "COMPOUND_TEXT"},
    {&Atoms::WM_CLIENT_LEADER, "WM_CLIENT_LEADER"},
    {&Atoms::WM_PROTOCOLS, "WM_PROTOCOLS"},
    {&Atoms::WM_DELETE_WINDOW, "WM_DELETE_WINDOW"},
    {&Atoms::GTK_APPLICATION_ID, "_GTK_APPLICATION_ID"},
    {&Atoms::HALVERDINE_PANEL, "_HALVERDINE_PANEL"},
};

// Errors with these codes are dropped without a message by dispatch(); every other error code is
// printed.
constexpr std::uint8_t kBadWindow = 3;
constexpr std::uint8_t kBadMatch = 8;
constexpr std::uint8_t kBadDrawable = 9;

std::string localHostName() {
  char name[256] = {};
  // The buffer is zero-filled and at most 255 bytes are written, so the last byte stays NUL even
  // when the name is truncated. A failed call gives an empty name.
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace

// The request leaves here with delete 0 and offset 0; maxWords is the GetProperty length limit in
// 32-bit units. Its reply is collected later by take().
PropertyRequest::PropertyRequest(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                 std::uint32_t maxWords)
    : connection_(connection),
      cookie_(xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, maxWords)) {}

// Only one object may read or discard the cookie. The moved-from object stops being pending, so
// its destructor leaves the cookie alone.
PropertyRequest::PropertyRequest(PropertyRequest&& other) noexcept
    : connection_(other.connection_),
      cookie_(other.cookie_),
      pending_(std::exchange(other.pending_, false)) {}

PropertyRequest::~PropertyRequest() {
  // Tells xcb to throw the reply away when it arrives, so it is not kept around unread.
  if (pending_) xcb_discard_reply(connection_, cookie_.sequence);
}

Reply<xcb_get_property_reply_t> PropertyRequest::take(std::uint8_t format) {
  if (!pending_) return reply<xcb_get_property_reply_t>(nullptr);
  // The flag is cleared before waiting, so the destructor never discards a reply that was already
  // collected. A second take() gives null.
  pending_ = false;
  auto r = reply(xcb_get_property_reply(connection_, cookie_, nullptr));
  // A missing property comes back with format 0, so it fails here too.
  if (!r || r->format != format) return reply<xcb_get_property_reply_t>(nullptr);
  const auto length = static_cast<std::size_t>(xcb_get_property_value_length(r.get()));
  // The byte count must equal value_len items of format/8 bytes each. For example, format 32 with
  // value_len 3 needs exactly 12 bytes.
  if (length != std::size_t{r->value_len} * (format / 8)) return reply<xcb_get_property_reply_t>(nullptr);
  return r;
}

std::optional<std::vector<std::uint32_t>> PropertyRequest::words(xcb_atom_t type) {
  auto r = take(32);
  if (!r || r->type != type) return std::nullopt;
  const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
  return std::vector<std::uint32_t>(values, values + r->value_len);
}

std::optional<std::string> PropertyRequest::bytes(std::initializer_list<xcb_atom_t> types,
                                                  xcb_atom_t* typeFound) {
  auto r = take(8);
  if (!r) return std::nullopt;
  bool accepted = false;
  // The reply is accepted if its type matches any entry. An empty list accepts nothing.
  for (const xcb_atom_t type : types) accepted = accepted || r->type == type;
  if (!accepted) return std::nullopt;
  if (typeFound) *typeFound = r->type;
  // For format 8, value_len counts bytes. The data is not NUL-terminated, so the length is passed
  // explicitly.
  return std::string(static_cast<const char*>(xcb_get_property_value(r.get())), r->value_len);
}

xcb_connection_t* qtConnection() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app || app->platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

int displayScreenNumber() {
  char* host = nullptr;
  int display = 0;
  int screen = 0;
  // With a null name, xcb reads $DISPLAY. It allocates the host string, which is freed here. A
  // parse failure gives screen 0.
  if (!xcb_parse_display(nullptr, &host, &display, &screen)) return 0;
  std::free(host);
  return screen;
}

const xcb_screen_t* displayScreen(xcb_connection_t* connection) {
  auto it = xcb_setup_roots_iterator(xcb_get_setup(connection));
  // The roots iterator is advanced once per screen number, e.g. screen 2 skips two roots. Running
  // out of roots leaves rem at 0 and gives null.
  for (int i = displayScreenNumber(); i > 0 && it.rem; --i) xcb_screen_next(&it);
  return it.rem ? it.data : nullptr;
}

std::unique_ptr<X11Connection> X11Connection::open() {
  // xcb_connect returns a connection object even on failure, and that object still has to be
  // passed to xcb_disconnect, as the failure path does.
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const xcb_screen_t* screen = xcb_connection_has_error(connection) ? nullptr : displayScreen(connection);
  if (!screen) {
    xcb_disconnect(connection);
    return nullptr;
  }
  return std::unique_ptr<X11Connection>(new X11Connection(connection, screen));
}

X11Connection::X11Connection(xcb_connection_t* connection, const xcb_screen_t* screen)
    : connection_(connection), screen_(screen), hostName_(localHostName()) {
  // All intern requests are sent before any reply is read, so the whole table costs one round
  // trip.
  std::vector<xcb_intern_atom_cookie_t> cookies;
  for (const auto& [member, name] : kAtomNames)
    cookies.push_back(xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name));
  for (std::size_t i = 0; i < cookies.size(); ++i) {
    auto r = reply(xcb_intern_atom_reply(connection_, cookies[i], nullptr));
    atoms_.*kAtomNames[i].member = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
  }
}

X11Connection::~X11Connection() {
  xcb_disconnect(connection_);
}

std::optional<std::string> X11Connection::text(PropertyRequest& request, const Atoms& atoms) {
  xcb_atom_t type = XCB_ATOM_NONE;
  const auto raw = request.bytes({atoms.UTF8_STRING, XCB_ATOM_STRING, atoms.COMPOUND_TEXT}, &type);
  if (!raw) return std::nullopt;
  // The second argument is true only for STRING. COMPOUND_TEXT is converted to UTF-8 before it is
  // cleaned.
  if (type == atoms.COMPOUND_TEXT) return sanitizedText(compoundTextToUtf8(*raw), false);
  return sanitizedText(*raw, type == XCB_ATOM_STRING);
}

void X11Connection::deliverEvents(std::function<void(const xcb_generic_event_t&)> handler) {
  handler_ = std::move(handler);
  notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { drain(); });
  // Replies waited for on the main thread may have read events into xcb's queue without waking the
  // notifier; they are handled before the loop sleeps.
  if (auto* dispatcher = QAbstractEventDispatcher::instance())
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, notifier_.get(),
                     [this] { drain(); });
  // Events already in xcb's queue before the notifier existed are handled now, since the socket
  // may never signal for them.
  drain();
}

void X11Connection::drain() {
  processEvents(true);
  if (broken() && !lostSent_) {
    lostSent_ = true;
    // A broken connection's socket may keep reporting itself readable, so the notifier is switched
    // off and `lost` is sent only the first time.
    if (notifier_) notifier_->setEnabled(false);
    lost.send();
  }
}

void X11Connection::processEvents(bool readSocket) {
  // Both poll calls return at once. Without readSocket, only events xcb has already read are
  // handled.
  while (auto event =
             reply(readSocket ? xcb_poll_for_event(connection_) : xcb_poll_for_queued_event(connection_)))
    dispatch(*event);
}

void X11Connection::dispatch(const xcb_generic_event_t& event) {
  // A response_type of 0 marks an error. Errors never reach the handler, whether they are printed
  // or dropped.
  if (event.response_type == 0) {
    const auto& error = reinterpret_cast<const xcb_generic_error_t&>(event);
    if (error.error_code != kBadWindow && error.error_code != kBadMatch && error.error_code != kBadDrawable)
      std::fprintf(stderr, "halverdine: X error %u (request %u.%u)\n", error.error_code, error.major_code,
                   error.minor_code);
    return;
  }
  if (handler_) handler_(event);
}

void X11Connection::sendRootMessage(xcb_window_t window, xcb_atom_t type,
                                    std::initializer_list<std::uint32_t> data) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = type;
  std::size_t i = 0;
  for (const std::uint32_t value : data) {
    // A client message holds five 32-bit words. Values beyond five are dropped, and missing ones
    // stay 0 from the value initialisation.
    if (i < 5) message.data.data32[i++] = value;
  }
  // With propagate 0, the event goes to the root with the substructure masks, which is how EWMH
  // expects requests to reach the window manager.
  xcb_send_event(connection_, 0, root(),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
}

}  // namespace hv::x11
