#include <gtest/gtest.h>

#include "platform/x11/AutoRepeatFilter.h"
#include "platform/x11/KeyMapping.h"

namespace hv::x11 {
namespace {

TEST(KeyMappingTest, StoredKeysAndModifiersMapToX) {
  EXPECT_EQ(keysymForKeyCode(keycode::Tab), 0xFF09u);
  EXPECT_EQ(keysymForKeyCode(keycode::Grave), xcb_keysym_t('`'));
  EXPECT_EQ(keysymForKeyCode(keycode::Section), 0xA7u);
  EXPECT_EQ(keysymForKeyCode(52), 0u);  // no key has this code

  const ModifierMasks masks;  // Super on Mod4, Alt on Mod1
  EXPECT_EQ(xModifiers(carbon::Command, masks), XCB_MOD_MASK_4);
  EXPECT_EQ(xModifiers(carbon::Command | carbon::Shift, masks), XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT);
  EXPECT_EQ(xModifiers(carbon::Option, masks), XCB_MOD_MASK_1);
  EXPECT_EQ(xModifiers(carbon::Control, masks), XCB_MOD_MASK_CONTROL);

  ModifierMasks moved;  // a server with Super on Mod3
  moved.command = XCB_MOD_MASK_3;
  EXPECT_EQ(xModifiers(carbon::Command, moved), XCB_MOD_MASK_3);
  // Lock and NumLock never count as modifiers of a shortcut.
  EXPECT_EQ(flagsOfState(XCB_MOD_MASK_3 | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2, moved), modifier::Command);
  EXPECT_EQ(flagsOfState(XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT, masks), modifier::Command | modifier::Shift);
}

TEST(KeyMappingTest, KeysOfThePanelMapBackToVirtualCodes) {
  struct Case {
    xcb_keysym_t keysym;
    std::optional<int> code;
  };
  const Case cases[] = {{0xFF1B, keycode::Escape},
                        {0xFF51, keycode::LeftArrow},
                        {0xFF53, keycode::RightArrow},
                        {0xFF54, keycode::DownArrow},
                        {0xFF52, keycode::UpArrow},
                        {'q', 12},
                        {'Q', 12},
                        {0xFF09, keycode::Tab},
                        {0x1234, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(keyCodeForKeysym(c.keysym), c.code) << c.keysym;
  EXPECT_EQ(modifierFlagOfKeysym(0xFFEB), modifier::Command);  // Super_L
  EXPECT_EQ(modifierFlagOfKeysym(0xFFE9), modifier::Option);   // Alt_L
  EXPECT_EQ(modifierFlagOfKeysym('a'), std::nullopt);
}

TEST(KeyMappingTest, ShortcutsAreNamedForPeople) {
  EXPECT_EQ(shortcutName({keycode::Tab, carbon::Command | carbon::Shift}), "Super+Shift+Tab");
  EXPECT_EQ(shortcutName({keycode::Tab, carbon::Option}), "Alt+Tab");
  EXPECT_EQ(shortcutName({keycode::Section, carbon::Command}), "Super+§");
}

// A server map of two keys per modifier, as a layout with the Win keys sending Hyper sets it: Mod4 holds
// 133 (Hyper_L) and 134, Mod1 holds 64 (Alt_L) and 205 (Meta); Mod2 is NumLock.
TEST(KeyMappingTest, ModifierKeysComeFromTheServersMapNotFromKeysyms) {
  const xcb_keycode_t map[] = {50, 62, 66, 0, 37, 105, 64, 205, 77, 0, 0, 0, 133, 134, 92, 0};
  const ModifierMasks masks;
  const ModifierKeys keys = modifierKeysOfMap(map, 2, masks);
  const ModifierKeys expected{{50, modifier::Shift},    {62, modifier::Shift},   {37, modifier::Control},
                              {105, modifier::Control}, {64, modifier::Option},  {205, modifier::Option},
                              {133, modifier::Command}, {134, modifier::Command}};
  EXPECT_EQ(keys, expected);

  ModifierMasks moved;  // Super on Mod3 on this server
  moved.command = XCB_MOD_MASK_3;
  EXPECT_EQ(modifierKeysOfMap(map, 2, moved).count(133), 0u);
  EXPECT_EQ(modifierKeysOfMap(map, 2, moved).count(92), 0u) << "Mod3's row is empty but for 0";

  struct Case {
    std::uint16_t state;
    xcb_keycode_t key;
    bool pressed;
    ModifierFlags after;
  };
  const Case cases[] = {
      {XCB_MOD_MASK_4, 133, false, 0},                                      // the Hyper key let go
      {XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT, 62, false, modifier::Command},  // Shift let go
      {XCB_MOD_MASK_1, 23, true, modifier::Option},                         // Tab under Alt
      {0, 23, true, 0},                                                     // Tab with nothing held
      {XCB_MOD_MASK_4, 50, true, modifier::Command | modifier::Shift},      // Shift pressed
  };
  for (const Case& c : cases) {
    EXPECT_EQ(flagsAfterKey(c.state, c.key, c.pressed, masks, keys), c.after)
        << "state " << c.state << " key " << int(c.key) << (c.pressed ? " down" : " up");
  }
}

// Records what the filter lets through, as "+k" for a press and "-k" for a release.
class AutoRepeatFilterTest : public ::testing::Test {
 protected:
  std::vector<std::string> out;
  AutoRepeatFilter filter{
      [this](std::uint8_t key, bool pressed) { out.push_back((pressed ? "+" : "-") + std::to_string(key)); }};
};

TEST_F(AutoRepeatFilterTest, AHeldKeyGivesOnePressAndOneRelease) {
  filter.press(23, 100);
  for (std::uint32_t t = 600; t < 1000; t += 40) {  // X's repeat: release and press with the same time
    filter.release(23, t);
    filter.press(23, t);
  }
  EXPECT_EQ(out, (std::vector<std::string>{"+23"}));
  filter.release(23, 1010);
  EXPECT_TRUE(filter.hasPendingRelease());
  filter.flush();
  EXPECT_EQ(out, (std::vector<std::string>{"+23", "-23"}));
}

TEST_F(AutoRepeatFilterTest, QuickRealStrokesAndOtherKeysKeepTheirOrder) {
  filter.press(23, 100);
  filter.release(23, 150);
  filter.press(23, 160);  // a new stroke: another time
  filter.release(23, 200);
  filter.press(49, 210);  // another key flushes the held-back release first
  EXPECT_EQ(out, (std::vector<std::string>{"+23", "-23", "+23", "-23", "+49"}));
}

TEST_F(AutoRepeatFilterTest, RepeatsWithoutReleasesAndDuplicateReleasesAreDropped) {
  filter.press(23, 100);
  filter.press(23, 140);  // a server with detectable auto-repeat sends only presses
  filter.release(23, 200);
  filter.flush();
  filter.release(23, 201);  // a second release of the same stroke
  filter.flush();
  EXPECT_EQ(out, (std::vector<std::string>{"+23", "-23"}));
}

}  // namespace
}  // namespace hv::x11
