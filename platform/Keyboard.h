#pragma once

#include <functional>

#include "platform/ModifierFlags.h"
#include "platform/Signal.h"

namespace hv {

// A key with modifiers, in the stored form of the hotkeys.
struct Shortcut {
  int carbonKeyCode = 0;
  int carbonModifiers = 0;
  friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

// System-wide key grabs. Delivers exactly one key-down per press and one key-up per release on the main
// thread (the system's own key auto-repeat is filtered out), whichever application is active.
class KeyGrabber {
 public:
  virtual ~KeyGrabber() = default;
  // False when the key cannot be grabbed (another program holds it); the implementation reports that
  // on standard error with the key's name.
  virtual bool grab(int id, const Shortcut& shortcut) = 0;
  virtual void ungrab(int id) = 0;

  // (id, true) on press, (id, false) on release.
  Signal<int, bool> keyEvent;
};

// Changes of the modifier keys. `globalFlagsChanged` reports changes sent to other programs,
// `localFlagsChanged` those sent to our own windows (the panels); both carry the live flags.
class ModifierMonitor {
 public:
  virtual ~ModifierMonitor() = default;
  // The modifiers held now, read from the real key state (never a cached guess).
  virtual ModifierFlags currentFlags() const = 0;
  // Reads the real key state and hands it to `then` on the main thread, once every key event from
  // before the read has been delivered. When one of those events told of the modifiers, it is newer
  // news than the read, and `then` is not called. Here: at once.
  virtual void pollFlags(std::function<void(ModifierFlags)> then) { then(currentFlags()); }

  Signal<ModifierFlags> globalFlagsChanged;
  Signal<ModifierFlags> localFlagsChanged;
};

}  // namespace hv
