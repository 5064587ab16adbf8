/*
 * Turns each shortcut into passive grabs on the root window, one for every keycode that carries
 * its keysym times four lock combinations, and keeps them in a map by id, so that ids sharing the
 * same keys release them only when the last one lets go. Key events come through
 * nativeEventFilter: a press that matches a grab sets pressingId_ and goes to the auto-repeat
 * filter, whose callback records the key in pressed_ and sends keyEvent. Releases wait on
 * flushTimer_ so that a repeat's release and press can cancel out. A layout change reloads the
 * modifiers and grabs every id again. Each append to the sync window's property yields one
 * PropertyNotify, which runs the oldest callback that afterQueuedEvents queued.
 */
#include "platform/x11/X11KeyGrabber.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/x11/X11Connection.h"

namespace hv::x11 {
namespace {

constexpr std::uint8_t kBadAccess = 10;
// A release not followed at once by a press of the same time is a real one; the pair of an auto-repeat
// arrives together, well within this.
constexpr auto kReleaseDelay = std::chrono::milliseconds(15);

// Bit 0 of the index adds CapsLock and bit 1 adds NumLock's mask, so indexes 0 to 3 cover every
// combination. For example, 3 gives Lock plus NumLock; if masks.numLock is 0, variants 2 and 3
// repeat 0 and 1.
std::uint16_t lockVariant(int index, const ModifierMasks& masks) {
  return static_cast<std::uint16_t>(((index & 1) ? XCB_MOD_MASK_LOCK : 0) |
                                    ((index & 2) ? masks.numLock : 0));
}

}  // namespace

X11KeyGrabber::X11KeyGrabber(const std::vector<Shortcut>& holdAtOnce)
    : repeats_([this](std::uint8_t keycode, bool pressed) {
        if (pressed) {
          pressed_[keycode] = pressingId_;
          keyEvent.send(pressingId_, true);
          return;
        }
        const auto it = pressed_.find(keycode);
        if (it == pressed_.end()) return;
        const int id = it->second;
        pressed_.erase(it);
        keyEvent.send(id, false);
      }) {
  flushTimer_.setSingleShot(true);
  flushTimer_.setInterval(kReleaseDelay);
  QObject::connect(&flushTimer_, &QTimer::timeout, [this] { repeats_.flush(); });
  // Without Qt's connection or a screen, connection_ stays null and the methods that talk to the
  // server return early.
  connection_ = qtConnection();
  const xcb_screen_t* screen = connection_ ? displayScreen(connection_) : nullptr;
  if (!screen) {
    connection_ = nullptr;
    return;
  }
  root_ = screen->root;
  symbols_ = xcb_key_symbols_alloc(connection_);
  // The masks must be read before grabOf, which turns the shortcut's modifiers into X bits, and
  // before sendGrabs, which needs the NumLock mask.
  readModifiers();
  QCoreApplication::instance()->installNativeEventFilter(this);
  // These requests are sent without waiting for the answers; the cookies are kept so that
  // releaseUnclaimed or the destructor can consume them.
  for (const Shortcut& shortcut : holdAtOnce) {
    early_.push_back(grabOf(shortcut));
    for (const auto cookie : sendGrabs(early_.back())) earlyAnswers_.push_back(cookie);
  }
  xcb_flush(connection_);
}

X11KeyGrabber::~X11KeyGrabber() {
  if (!connection_) return;
  xcb_key_symbols_free(symbols_);
  // Qt's connection lives as long as the application; without it the grabs have gone with it.
  auto* app = QCoreApplication::instance();
  if (!app) return;
  app->removeNativeEventFilter(this);
  if (keyboardGrabbed_) xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
  if (syncWindow_ != XCB_NONE) xcb_destroy_window(connection_, syncWindow_);
  for (const auto& [id, grab] : grabs_) releaseKeys(grab);
  // Discarding the replies frees whatever answers the server queued for the early grabs that were
  // never read.
  for (const auto cookie : earlyAnswers_) xcb_discard_reply(connection_, cookie.sequence);
  for (const Grab& grab : early_) releaseKeys(grab);
  xcb_flush(connection_);
}

// The shortcut's key code becomes a keysym, and every keycode the layout puts that keysym on is
// taken from the array that ends with XCB_NO_SYMBOL, which the library allocates. The result is
// empty when the keysym is unknown or not on the keyboard.
std::vector<xcb_keycode_t> X11KeyGrabber::keycodesOf(const Shortcut& shortcut) const {
  std::vector<xcb_keycode_t> keycodes;
  const xcb_keysym_t keysym = keysymForKeyCode(shortcut.carbonKeyCode);
  if (keysym == 0) return keycodes;
  if (xcb_keycode_t* found = xcb_key_symbols_get_keycode(symbols_, keysym)) {
    for (xcb_keycode_t* k = found; *k != XCB_NO_SYMBOL; ++k) keycodes.push_back(*k);
    std::free(found);
  }
  return keycodes;
}

X11KeyGrabber::Grab X11KeyGrabber::grabOf(const Shortcut& shortcut) const {
  return {shortcut, keycodesOf(shortcut), xModifiers(shortcut.carbonModifiers, masks_)};
}

// For example, a shortcut whose keysym sits on two keycodes sends eight checked grab requests.
std::vector<xcb_void_cookie_t> X11KeyGrabber::sendGrabs(const Grab& grab) {
  std::vector<xcb_void_cookie_t> cookies;
  for (const xcb_keycode_t keycode : grab.keycodes) {
    for (int variant = 0; variant < 4; ++variant) {
      cookies.push_back(xcb_grab_key_checked(connection_, 1, root_,
                                             grab.modifiers | lockVariant(variant, masks_), keycode,
                                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
  }
  return cookies;
}

bool X11KeyGrabber::grabKeys(const Grab& grab) {
  bool all = true;
  // Every answer is read, even after a refusal, so that no cookie is left unconsumed.
  for (const auto cookie : sendGrabs(grab)) {
    auto error = reply(xcb_request_check(connection_, cookie));
    all = all && !error;
  }
  return all;
}

void X11KeyGrabber::releaseKeys(const Grab& grab) {
  for (const xcb_keycode_t keycode : grab.keycodes) {
    for (int variant = 0; variant < 4; ++variant)
      xcb_ungrab_key(connection_, keycode, root_, grab.modifiers | lockVariant(variant, masks_));
  }
}

// Two grabs count as the same when their keycodes and modifiers match, whatever their shortcuts;
// exceptId skips the caller's own entry.
bool X11KeyGrabber::heldByAnId(const Grab& grab, std::optional<int> exceptId) const {
  for (const auto& [id, other] : grabs_) {
    if (id != exceptId && other.keycodes == grab.keycodes && other.modifiers == grab.modifiers) return true;
  }
  return false;
}

void X11KeyGrabber::ungrabKeys(const Grab& grab, int exceptId) {
  // Another id on the same keys keeps them.
  if (!heldByAnId(grab, exceptId)) releaseKeys(grab);
}

void X11KeyGrabber::releaseUnclaimed() {
  if (!connection_) return;
  // Long answered by now: reading the answers waits for nothing, and a refusal was told by grab().
  for (const auto cookie : std::exchange(earlyAnswers_, {})) reply(xcb_request_check(connection_, cookie));
  // An early grab stays held only when some registered id holds exactly the same keys.
  for (const Grab& grab : std::exchange(early_, {})) {
    if (!heldByAnId(grab)) releaseKeys(grab);
  }
  xcb_flush(connection_);
}

bool X11KeyGrabber::grab(int id, const Shortcut& shortcut) {
  const std::string name = shortcutName(shortcut);
  if (!connection_) {
    std::fprintf(stderr, "halverdine: cannot grab %s: no X11 display\n", name.c_str());
    return false;
  }
  // Grabbing an id that is already in use replaces its earlier shortcut.
  ungrab(id);
  Grab grab = grabOf(shortcut);
  if (grab.keycodes.empty()) {
    // Once per missing key, not once per shortcut on it: "§" stands for two hotkeys.
    if (missingKeysReported_.insert(shortcut.carbonKeyCode).second) {
      const KeyName* key = findKey(shortcut.carbonKeyCode);
      std::fprintf(stderr, "halverdine: this keyboard layout has no %s key, so the hotkeys on it are off\n",
                   key ? key->name : name.c_str());
    }
    return false;
  }
  if (!grabKeys(grab)) {
    // After a partial refusal, the variants the server did take are released unless another id
    // holds the same keys.
    ungrabKeys(grab, id);
    xcb_flush(connection_);
    std::fprintf(stderr,
                 "halverdine: %s is taken by another program (often the window manager's own switcher); "
                 "free it there to use it here\n",
                 name.c_str());
    return false;
  }
  grabs_[id] = std::move(grab);
  return true;
}

void X11KeyGrabber::ungrab(int id) {
  const auto it = grabs_.find(id);
  if (it == grabs_.end() || !connection_) return;
  ungrabKeys(it->second, id);
  xcb_flush(connection_);
  grabs_.erase(it);
}

void X11KeyGrabber::readModifiers() {
  auto [masks, keys] = readModifierMap(connection_, symbols_);
  masks_ = masks;
  modifierKeys_ = std::move(keys);
  // A new layout may lack other keys, so missing keys are reported again.
  missingKeysReported_.clear();
}

void X11KeyGrabber::regrabAll() {
  auto grabs = std::move(grabs_);
  grabs_.clear();
  // The keys are released under the old masks, because an ungrab must name the same modifiers the
  // grab used. Only then are the masks read again and each id grabbed anew.
  for (const auto& [id, grab] : grabs) releaseKeys(grab);
  readModifiers();
  for (const auto& [id, grab] : grabs) this->grab(id, grab.shortcut);
}

bool X11KeyGrabber::grabKeyboard() {
  if (!connection_) return false;
  if (keyboardGrabbed_) return true;
  // The grab carries the server time of the last key event rather than the current time.
  auto answer = reply(xcb_grab_keyboard_reply(
      connection_,
      xcb_grab_keyboard(connection_, 0, root_, lastTime_, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
      nullptr));
  keyboardGrabbed_ = answer && answer->status == XCB_GRAB_STATUS_SUCCESS;
  if (keyboardGrabbed_) keyboardGrabChanged.send(true);
  return keyboardGrabbed_;
}

void X11KeyGrabber::ungrabKeyboard() {
  if (!keyboardGrabbed_) return;
  xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
  xcb_flush(connection_);
  keyboardGrabbed_ = false;
  // A hotkey still down now is let go where the focus is: its release never reaches us, and a key left
  // down here would swallow its next press as a repeat. It counts as released (after this event).
  for (const auto& [keycode, id] : pressed_) repeats_.release(keycode, lastTime_);
  // The timer is started only when some release is still waiting in the filter.
  if (repeats_.hasPendingRelease()) flushTimer_.start();
  keyboardGrabChanged.send(false);
}

void X11KeyGrabber::afterQueuedEvents(std::function<void()> then) {
  if (!connection_) return then();
  if (syncWindow_ == XCB_NONE) {
    syncWindow_ = xcb_generate_id(connection_);
    // The values follow the bit order of the value mask: override-redirect first, then the event
    // mask.
    const std::uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, syncWindow_, root_, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    const char name[] = "_HALVERDINE_SYNC";
    auto atom = reply(
        xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr));
    // The atom is interned once, on the first call; WM_NAME serves if interning fails.
    syncAtom_ = atom ? atom->atom : xcb_atom_t(XCB_ATOM_WM_NAME);
  }
  afterSync_.push_back(std::move(then));
  // The server answers with a PropertyNotify behind everything it has sent us so far.
  xcb_change_property(connection_, XCB_PROP_MODE_APPEND, syncWindow_, syncAtom_, XCB_ATOM_STRING, 8, 0,
                      nullptr);
  xcb_flush(connection_);
}

const int* X11KeyGrabber::hotkeyFor(xcb_keycode_t keycode, std::uint16_t state) const {
  // The state is cut to the significant bits and must then equal the grab's modifiers exactly. The
  // pointer returned is a key of grabs_ and stays valid only until grabs_ changes.
  const std::uint16_t modifiers = state & masks_.significant();
  for (const auto& [id, grab] : grabs_) {
    if (grab.modifiers != modifiers) continue;
    for (const xcb_keycode_t k : grab.keycodes) {
      if (k == keycode) return &id;
    }
  }
  return nullptr;
}

// Returning true keeps the event from Qt. lastTime_ is updated for every key event, hotkey or not.
bool X11KeyGrabber::onKey(bool pressed, const xcb_key_press_event_t& event) {
  lastTime_ = event.time;
  if (keyboardGrabbed_)
    grabbedFlags.send(flagsAfterKey(event.state, event.detail, pressed, masks_, modifierKeys_), event.time);
  if (pressed) {
    // Registered hotkeys come first, also while the whole keyboard is ours.
    if (const int* id = hotkeyFor(event.detail, event.state)) {
      // checkDelivered compares its raw presses against this pair.
      lastHotkeyPress_ = {event.detail, event.time};
      pressingId_ = *id;
      repeats_.press(event.detail, event.time);
      return true;
    }
    if (!keyboardGrabbed_) return false;
    // Under the keyboard grab, modifier keys are swallowed without a keyboardKeyDown, whether they
    // are found by keycode or by keysym.
    if (modifierKeys_.count(event.detail)) return true;
    const xcb_keysym_t keysym = xcb_key_symbols_get_keysym(symbols_, event.detail, 0);
    if (modifierFlagOfKeysym(keysym)) return true;
    if (const auto keyCode = keyCodeForKeysym(keysym))
      keyboardKeyDown.send(*keyCode, flagsOfState(event.state, masks_));
    return true;
  }
  // Only hotkey keys recorded as down have their releases filtered; any other release is swallowed
  // only while the keyboard is ours.
  if (pressed_.count(event.detail)) {
    repeats_.release(event.detail, event.time);
    flushTimer_.start();
    return true;
  }
  return keyboardGrabbed_;
}

void X11KeyGrabber::checkDelivered(xcb_keycode_t keycode, ModifierFlags held, xcb_timestamp_t time) {
  // A hotkey press with the same keycode and time has already reached us, so nothing was taken.
  if (lastHotkeyPress_ == std::pair{keycode, time}) return;
  for (const auto& [id, grab] : grabs_) {
    if (flagsOfState(grab.modifiers, masks_) != held) continue;
    if (std::find(grab.keycodes.begin(), grab.keycodes.end(), keycode) == grab.keycodes.end()) continue;
    // Each id is reported at most once, and the search stops at the first grab that matches.
    if (!reportedTaken_.insert(id).second) return;
    std::fprintf(
        stderr,
        "halverdine: %s was pressed but never reached Halverdine: another program takes it first, most "
        "likely the window manager (some bind a modifier key alone, such as Super for their menu, and "
        "then hold the whole keyboard until it is let go); free it there to use it here\n",
        shortcutName(grab.shortcut).c_str());
    return;
  }
}

bool X11KeyGrabber::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // Masking with 0x7F clears the bit that marks events sent by another client.
  switch (event->response_type & 0x7F) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
      const auto& key = *reinterpret_cast<const xcb_key_press_event_t*>(event);
      // Grabs are made only on the root, so key events for other windows are Qt's.
      if (key.event != root_) return false;
      return onKey((event->response_type & 0x7F) == XCB_KEY_PRESS, key);
    }
    case XCB_PROPERTY_NOTIFY: {
      const auto& notify = *reinterpret_cast<const xcb_property_notify_event_t*>(event);
      if (notify.window != syncWindow_ || syncWindow_ == XCB_NONE) return false;
      // Notifies and queued callbacks are matched one for one, in order.
      if (!afterSync_.empty()) {
        auto then = std::move(afterSync_.front());
        afterSync_.pop_front();
        then();
      }
      return true;
    }
    case XCB_MAPPING_NOTIFY: {
      // The layout changed: the same keysyms may sit on other keys now. Qt needs the event too.
      auto* mapping =
          const_cast<xcb_mapping_notify_event_t*>(reinterpret_cast<const xcb_mapping_notify_event_t*>(event));
      xcb_refresh_keyboard_mapping(symbols_, mapping);
      // A change of the pointer mapping leaves the keys as they were, so nothing is grabbed again.
      if (mapping->request != XCB_MAPPING_POINTER) regrabAll();
      return false;
    }
    default:
      return false;
  }
}

}  // namespace hv::x11
