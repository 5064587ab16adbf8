// Random keyboards against the engine: seeded sequences of modifier and hotkey presses and releases with
// gaps around the engine's own times (the 40 ms and 200 ms show passes, the 250 ms repeat delay), releases
// in odd orders and releases that never arrive as events. After each, the switcher must be at rest.
#include <gmock/gmock.h>

#include <random>

#include "tests/switcher/SwitcherFixture.h"

namespace hv {
namespace {

using std::chrono::milliseconds;

class StressTest : public SwitcherFixture {
 protected:
  void SetUp() override {
    allowWindowSwitching();
    a = app("A", 300);
    b = app("B", 200);
    app("C", 100);
    for (const char* title : {"A2", "A1", "A0"}) desktop.openWindow(a, title);
    desktop.openWindow(b, "B0");
    fake.workspace.menuBarOwner = a;
    start();
  }

  // One step of a person at the keyboard.
  void step(std::mt19937& random) {
    constexpr ModifierFlags kModifiers[] = {modifier::Command, modifier::Option, modifier::Shift};
    constexpr int kKeys[] = {keycode::Tab, keycode::Grave};
    constexpr int kGaps[] = {0, 5, 39, 40, 41, 80, 100, 149, 150, 199, 200, 201, 250, 330};
    const ModifierFlags held = fake.modifiers.flags;
    switch (random() % 8) {
      case 0:
      case 1: {  // a modifier goes down or up; now and then its event never comes
        const ModifierFlags m = kModifiers[random() % 3];
        const ModifierFlags now = (held & m) ? held & ~m : held | m;
        if (random() % 5 == 0) {
          fake.modifiers.flags = now;
        } else {
          fake.modifiers.change(now, random() % 2 == 0);
        }
        break;
      }
      case 2:
      case 3: {  // a key with the modifiers held now: a hotkey when one is grabbed for it
        const Shortcut key{kKeys[random() % 2], carbonOf(held)};
        if (desktop.press(key)) pressed.push_back(key);
        break;
      }
      case 4:  // a key goes up, in any order
        if (!pressed.empty()) {
          const auto at = pressed.begin() + static_cast<long>(random() % pressed.size());
          desktop.release(*at);
          pressed.erase(at);
        }
        break;
      case 5:  // Escape, or an arrow, on a panel
        if (!fake.panels.created.empty())
          fake.panels.created.front()->pressKey(random() % 2 ? keycode::Escape : keycode::RightArrow);
        break;
      case 6:  // the panel's settings button
        if (model().visible() && random() % 4 == 0) model().mode = SwitcherMode::EditHorizontalQuantity;
        break;
      default:
        break;
    }
    desktop.advance(milliseconds(kGaps[random() % std::size(kGaps)]));
  }

  // The person lets go of everything (the events of some releases never come), and leaves the column
  // editor by its Escape.
  void letGo(std::mt19937& random) {
    for (const Shortcut& key : pressed) desktop.release(key);
    pressed.clear();
    if (random() % 3 == 0) {
      fake.modifiers.flags = 0;
    } else {
      desktop.holdModifiers(0);
    }
    desktop.advance(milliseconds(150));
    if (model().mode() == SwitcherMode::EditHorizontalQuantity)
      fake.panels.created.front()->pressKey(keycode::Escape);
    desktop.advance(milliseconds(1000));
  }

  static int carbonOf(ModifierFlags flags) {
    return ((flags & modifier::Command) ? carbon::Command : 0) |
           ((flags & modifier::Option) ? carbon::Option : 0) |
           ((flags & modifier::Shift) ? carbon::Shift : 0);
  }

  Pid a = 0, b = 0;
  std::vector<Shortcut> pressed;
};

TEST_F(StressTest, EveryRandomSequenceEndsAtRest) {
  constexpr int kSequences = 3000;
  for (int seed = 1; seed <= kSequences; ++seed) {
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    const int steps = 1 + static_cast<int>(random() % 24);
    for (int i = 0; i < steps; ++i) step(random);
    letGo(random);

    const auto onScreen = std::count_if(fake.panels.created.begin(), fake.panels.created.end(),
                                        [](const auto& panel) { return panel->onScreen(); });
    ASSERT_FALSE(model().visible()) << "seed " << seed;
    ASSERT_EQ(onScreen, 0) << "seed " << seed;
    ASSERT_FALSE(SwitcherCore::hotkeys().isEnabled(SwitcherCore::kNextBookmark)) << "seed " << seed;
    ASSERT_EQ(fake.keys.grabbed.size(), 6u) << "seed " << seed << ": the hotkeys stay held";
    ASSERT_TRUE(fake.workspace.menuBarOwner.has_value()) << "seed " << seed << ": an application in front";
    ASSERT_FALSE(core().hotkeyRepeatTimer || core().hotkeyRepeatWork)
        << "seed " << seed << ": no repeat left";
  }
}

}  // namespace
}  // namespace hv
