#pragma once

#include <map>
#include <set>

#include "platform/Keyboard.h"

namespace hv::fake {

// Grabs as the test allows them; keys pressed and released by the test.
class FakeKeyGrabber : public KeyGrabber {
 public:
  std::map<int, Shortcut> grabbed;
  // Shortcuts that another program holds: grabbing them fails.
  std::set<std::pair<int, int>> takenByOthers;

  bool grab(int id, const Shortcut& shortcut) override {
    if (takenByOthers.count({shortcut.carbonKeyCode, shortcut.carbonModifiers})) return false;
    grabbed[id] = shortcut;
    return true;
  }
  void ungrab(int id) override { grabbed.erase(id); }

  // Presses or releases the grabbed shortcut; nothing happens for a shortcut that is not grabbed.
  bool press(const Shortcut& shortcut) { return deliver(shortcut, true); }
  bool release(const Shortcut& shortcut) { return deliver(shortcut, false); }

 private:
  bool deliver(const Shortcut& shortcut, bool down) {
    for (const auto& [id, s] : grabbed) {
      if (s == shortcut) {
        keyEvent.send(id, down);
        return true;
      }
    }
    return false;
  }
};

class FakeModifierMonitor : public ModifierMonitor {
 public:
  ModifierFlags flags = 0;
  ModifierFlags currentFlags() const override { return flags; }

  // The modifiers change while another program is active (global) or while a panel has the keyboard.
  void change(ModifierFlags now, bool local = false) {
    flags = now;
    (local ? localFlagsChanged : globalFlagsChanged).send(now);
  }
};

}  // namespace hv::fake
