/*
 * Builds the X11 services in their dependency order and wires them together. The desktop
 * connection is opened first, through openReporting, and every other connection and display-bound
 * service is created only when that succeeded; otherwise those pointers stay null and the services
 * receive null. Signals then link the key grabber and the modifier monitor in both directions, and
 * every followed connection's loss is funnelled into one connectionLost. finishStart must run
 * after the engine has registered its hotkeys: it releases the unclaimed ones, and only then does
 * the monitor get its connection.
 */
#include "platform/x11/X11Platform.h"

#include <unistd.h>

#include <QCoreApplication>

#include <cstdio>
#include <utility>

#include "platform/ApplicationFolders.h"

namespace hv::x11 {
namespace {

// Returns null when the display cannot be opened, after one line on standard error naming the
// reason: DISPLAY unset, a Wayland session with no DISPLAY, or the named display refusing to open.
std::unique_ptr<X11Connection> openReporting() {
  auto connection = X11Connection::open();
  if (!connection) {
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const QByteArray display = qgetenv("DISPLAY");
    std::fprintf(stderr, "halverdine: %s; Halverdine needs an X11 session to switch windows and grab keys\n",
                 display.isEmpty()
                     ? (wayland ? "this is a Wayland session without an X display" : "DISPLAY is not set")
                     : ("cannot open the X display " + display).constData());
  }
  return connection;
}

}  // namespace

// Members are built in their declaration order in the header, so keys_ reads its hotkeys from
// defaults_ before any connection is opened; an empty holdAtOnce holds none.
X11Platform::X11Platform(PanelFactory& panels, const HotkeysToHold& holdAtOnce)
    : defaults_(PlistUserDefaults::defaultPath("halverdine"), &mainQueue_),
      keys_(holdAtOnce ? holdAtOnce(defaults_) : std::vector<Shortcut>{}),
      desktopConnection_(openReporting()),
      workerConnection_(desktopConnection_ ? X11Connection::open() : nullptr),
      captureConnection_(desktopConnection_ ? X11Connection::open() : nullptr),
      entries_(applicationFolders()),
      desktop_(desktopConnection_ ? std::make_unique<X11Desktop>(*desktopConnection_, entries_, ::getpid())
                                  : nullptr),
      capture_(captureConnection_ ? std::make_unique<WindowCapture>(*captureConnection_) : nullptr),
      workspace_(desktop_.get(), entries_, ::getpid()),
      windowServer_(desktop_.get(), capture_.get(), entries_),
      accessibility_(desktop_.get(), capture_.get(), badges_),
      launchAtLogin_(QCoreApplication::applicationFilePath(), XdgLaunchAtLogin::defaultEntryPath()),
      xsettings_(desktopConnection_ ? X11Connection::open() : nullptr),
      iconTheme_(IconTheme::standardIconFolders(), IconTheme::desktopChain(desktopIconTheme()),
                 IconTheme::standardPixmapFolders()),
      icons_(desktop_.get(), workerConnection_.get(), iconTheme_),
      appearance_(std::make_unique<DesktopAppearance>(xsettings_)),
      platform_{mainQueue_, background_, defaults_,  application_,  analytics_,     workspace_,    screens_,
                panels,     keys_,       modifiers_, windowServer_, accessibility_, launchAtLogin_} {
  // While the switcher owns the whole keyboard, the monitor sends its changes as local ones.
  subscriptions_.push_back(
      keys_.keyboardGrabChanged.connect([this](bool grabbed) { modifiers_.setKeyboardGrabbed(grabbed); }));
  // Requests made for the user carry the time of the key that asked for them.
  if (desktop_) desktop_->setUserTime([this] { return keys_.lastEventTime(); });
  // Modifier changes are queued behind the key events already waiting on the grabber's connection.
  modifiers_.setSequencer([this](std::function<void()> then) { keys_.afterQueuedEvents(std::move(then)); });
  subscriptions_.push_back(keys_.grabbedFlags.connect(
      [this](ModifierFlags flags, xcb_timestamp_t time) { modifiers_.noteGrabbedFlags(flags, time); }));
  subscriptions_.push_back(
      modifiers_.rawKeyPressed.connect([this](xcb_keycode_t key, ModifierFlags held, xcb_timestamp_t time) {
        // Each raw non-modifier press reaches the grabber with the modifiers held and the server
        // time of the press.
        keys_.checkDelivered(key, held, time);
      }));
  // A theme chosen while the program runs shows from the next look-up on.
  subscriptions_.push_back(xsettings_.changed.connect([this] {
    // icons_ announces a change only when setThemes returns true.
    if (iconTheme_.setThemes(IconTheme::desktopChain(desktopIconTheme()))) icons_.changed.send();
  }));
  // The worker and capture connections are not followed; the monitor's connection is followed in
  // finishStart, once it exists.
  if (desktopConnection_) followLoss(*desktopConnection_);
  // The global install points are set only after the objects they point to are built, and they are
  // cleared in the destructor.
  Compositor::install(&compositor_);
  DesktopIcons::install(&icons_);
  Appearance::install(appearance_.get());
}

void X11Platform::finishStart() {
  // Unclaimed keys are released first, even when there is no display.
  keys_.releaseUnclaimed();
  if (!desktopConnection_) return;
  // A fifth connection, separate from the four opened in the constructor; if it fails to open,
  // connection() is null and no loss is followed.
  modifiers_.start(X11Connection::open());
  if (auto* monitor = modifiers_.connection()) followLoss(*monitor);
}

// The icon theme that the desktop names; empty when it names none.
QString X11Platform::desktopIconTheme() const {
  return xsettings_.string("Net/IconThemeName").value_or(QString());
}

// Every connection notices the end of the server; it is reported once.
void X11Platform::followLoss(X11Connection& connection) {
  subscriptions_.push_back(connection.lost.connect([this] {
    // std::exchange sets lost_ and returns its old value, so only the first loss, from whichever
    // connection, sends the signal.
    if (!std::exchange(lost_, true)) connectionLost.send();
  }));
}

X11Platform::~X11Platform() {
  // The background jobs use the connections, the capture and the main queue: they end first.
  background_.finish();
  // The installs are undone before the members they point to are destroyed, since members outlive
  // the destructor body.
  Appearance::install(nullptr);
  DesktopIcons::install(nullptr);
  Compositor::install(nullptr);
}

}  // namespace hv::x11
