#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Keyboard.h"
#include "platform/Signal.h"
#include "platform/UserDefaults.h"

namespace hv {

// Named global shortcuts over a KeyGrabber, stored in the user defaults. Each name keeps its shortcut
// under kKeyPrefix + name as JSON text {"carbonKeyCode":48,"carbonModifiers":256}. The default is
// written only when nothing is stored under the key yet; a stored value wins, whoever wrote it. A stored
// value that does not read as a shortcut is left as it is, and the default serves in its place.
//
// A name comes into being, and its key is grabbed, the first time a handler is registered for it.
// Handlers run on the main thread: one key-down per press, one key-up per release. A disabled name is
// ungrabbed, so neither of its handlers runs until it is enabled again.
class HotkeyCenter {
 public:
  static constexpr const char* kKeyPrefix = "Hotkey_";

  struct Name {
    std::string name;
    Shortcut defaultShortcut;
  };

  HotkeyCenter(KeyGrabber& keys, UserDefaults& defaults);
  HotkeyCenter(const HotkeyCenter&) = delete;
  HotkeyCenter& operator=(const HotkeyCenter&) = delete;
  ~HotkeyCenter();

  void onKeyDown(const Name& name, std::function<void()> action);
  void onKeyUp(const Name& name, std::function<void()> action);
  void enable(const std::string& name);
  void disable(const std::string& name);

  bool isEnabled(const std::string& name) const;
  // The shortcut in use for a name registered before; none for an unknown name.
  std::optional<Shortcut> shortcut(const std::string& name) const;
  // Whether the last grab of the name's key succeeded (a disabled name keeps the answer of its last
  // grab); false for an unknown name.
  bool isGrabbed(const std::string& name) const;

  // The shortcut stored for the name, else its default; stores nothing.
  static Shortcut shortcutFor(const UserDefaults& defaults, const Name& name);

  static std::optional<Shortcut> parse(const std::string& json);
  static std::string encode(const Shortcut& shortcut);

 private:
  struct Entry {
    int id = 0;
    Shortcut shortcut;
    bool enabled = true;
    bool grabbed = false;
    std::vector<std::function<void()>> keyDown;
    std::vector<std::function<void()>> keyUp;
  };
  Entry& entry(const Name& name);
  Shortcut storedOrDefault(const Name& name);
  void dispatch(int id, bool down);

  KeyGrabber& keys_;
  UserDefaults& defaults_;
  std::map<std::string, Entry> entries_;
  std::map<int, std::string> namesById_;
  Subscription keyEvents_;
};

}  // namespace hv
