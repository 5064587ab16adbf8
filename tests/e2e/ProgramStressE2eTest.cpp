// Random keyboards against the real program: seeded sequences of the hotkeys' modifiers, Tab, grave, Shift
// and Escape going down and up through XTEST, with pauses around the program's own times (quick taps under
// the 40 ms pass, releases at the 40 and 200 ms passes, holds past the 250 ms repeat delay), releases in
// any order, and releases that another client's keyboard grab takes away from the program. After each
// sequence the desktop must be at rest, and the next Super+Tab must still switch. Every run plays the same
// seeds; HV_STRESS_SEED=<n> plays the sequences from seed n instead (to replay a failure, or for a soak run
// with new seeds outside CI).
#include <cstdlib>
#include <random>
#include <thread>

#include "tests/e2e/ProgramFixture.h"

namespace hv::e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kSuperL = 0xffeb;
constexpr std::uint32_t kAltL = 0xffe9;
constexpr std::uint32_t kShiftL = 0xffe1;
constexpr std::uint32_t kGrave = 0x60;
constexpr std::uint32_t kEscape = 0xff1b;

// The hotkeys the program holds while no switch is open.
struct Hotkey {
  std::uint16_t modifiers;
  const char* name;
};
constexpr Hotkey kHeldAtRest[] = {{XCB_MOD_MASK_4, "Super+Tab"},
                                  {XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT, "Super+Shift+Tab"},
                                  {XCB_MOD_MASK_1, "Alt+Tab"}};

class ProgramStressTest : public ProgramTest {
 protected:
  // A person at the keyboard: most sequences begin with a switch's modifier going down; then keys go down,
  // or keys that are down go up, with a pause after each.
  void play(std::mt19937& random) {
    constexpr std::uint32_t kKeys[] = {kSuperL, kAltL, kShiftL, kTab, kTab, kTab, kGrave, kEscape};
    constexpr int kPauses[] = {0, 5, 20, 39, 41, 100, 199, 201, 260, 400};
    const auto pause = [&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(kPauses[random() % std::size(kPauses)]));
    };
    if (random() % 3 != 0) {
      press(random() % 2 ? kSuperL : kAltL);
      pause();
    }
    for (int steps = 1 + int(random() % 10); steps > 0; --steps) {
      const std::uint32_t key = kKeys[random() % std::size(kKeys)];
      const auto held = std::find(down.begin(), down.end(), key);
      if (held != down.end()) {
        letGo(random, held);
      } else if (!down.empty() && random() % 3 == 0) {
        letGo(random, down.begin() + long(random() % down.size()));
      } else {
        press(key);
      }
      pause();
    }
    while (!down.empty()) letGo(random, down.begin() + long(random() % down.size()));
  }

  void press(std::uint32_t key) {
    ASSERT_TRUE(client->fakeKey(key, true));
    down.push_back(key);
  }

  // Now and then the release goes to a client that took the keyboard just then (when the program does
  // not hold it already), so the program never sees it as a key event.
  void letGo(std::mt19937& random, std::vector<std::uint32_t>::iterator key) {
    const bool takenAway = random() % 5 == 0 && client->grabKeyboard();
    EXPECT_TRUE(client->fakeKey(*key, false));
    if (takenAway) client->ungrabKeyboard();
    down.erase(key);
  }

  // Waits until the program has finished what the last release began: no panel on screen, and the
  // active window unchanged for a while.
  void settle() {
    const auto from = Clock::now();
    waitUntil(
        [&] {
          client->poll();
          const auto& changes = client->activeChanges();
          const auto last = changes.empty() ? from : std::max(from, changes.back());
          return shownPanels().empty() && Clock::now() - last > 300ms;
        },
        3s);
  }

  // At rest: no panel on screen, the keyboard free, a client window active, the hotkeys still the
  // program's; and a Super+Tab tap brings the other application forward.
  void expectAtRest() {
    settle();
    ASSERT_TRUE(shownPanels().empty());
    const xcb_window_t active = client->activeWindow();
    const bool ofA = std::count(a.begin(), a.end(), active) > 0;
    ASSERT_TRUE(ofA || active == b) << "active window " << active;
    const bool keyboardFree = waitUntil(
        [&] {
          const bool free = client->grabKeyboard();
          if (free) client->ungrabKeyboard();
          return free;
        },
        1s);
    ASSERT_TRUE(keyboardFree) << "the keyboard is still grabbed";
    for (const Hotkey& hotkey : kHeldAtRest) {
      ASSERT_TRUE(client->keyTaken(kTab, hotkey.modifiers)) << hotkey.name << " is no longer held";
    }
    for (const std::uint32_t key : {kSuperL, kTab}) client->fakeKey(key, true);
    for (const std::uint32_t key : {kTab, kSuperL}) client->fakeKey(key, false);
    ASSERT_TRUE(waitUntil([&] {
      const xcb_window_t now = client->activeWindow();
      return ofA ? now == b : std::count(a.begin(), a.end(), now) > 0;
    })) << "Super+Tab no longer switches";
  }

  std::vector<std::uint32_t> down;
  std::vector<unsigned long> a;  // the two windows of one application
  unsigned long b = 0;           // the window of the other
};

TEST_F(ProgramStressTest, EveryRandomSequenceOfKeysEndsAtRest) {
  constexpr int kSequences = 30;
  enableWindowSwitching();
  x->spawn({HV_TEST_WINDOWS, "2", "a"});
  x->spawn({HV_TEST_WINDOWS, "1", "b"});
  ASSERT_TRUE(waitUntil([&] {
    a = x->windowsNamed("a 0");
    for (const auto w : x->windowsNamed("a 1")) a.push_back(w);
    const auto found = x->windowsNamed("b 0");
    b = found.empty() ? 0 : found.front();
    return a.size() == 2 && b;
  }));
  ASSERT_TRUE(activate(b));
  start();

  constexpr unsigned kFirstSeed = 1;
  const char* chosen = std::getenv("HV_STRESS_SEED");
  const unsigned first = chosen ? unsigned(std::strtoul(chosen, nullptr, 10)) : kFirstSeed;
  for (unsigned seed = first; seed != first + kSequences; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " (HV_STRESS_SEED=" + std::to_string(seed) +
                 " replays from here)");
    std::mt19937 random(seed);
    ASSERT_NO_FATAL_FAILURE(play(random));
    ASSERT_NO_FATAL_FAILURE(expectAtRest());
  }
}

}  // namespace
}  // namespace hv::e2e
