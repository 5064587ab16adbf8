/*
 * Tests HotkeyCenter against a fake key grabber and in-memory user defaults. Registering a handler
 * for a name stores the name's default shortcut as JSON the first time, or reads a stored value
 * back. The center then grabs the resulting shortcut so that fake presses reach the handlers.
 * Disabling, enabling again and destroying the center release the grabs or retry them.
 */
#include <gtest/gtest.h>

#include "platform/HotkeyCenter.h"
#include "platform/fake/FakeKeyboard.h"
#include "platform/fake/MemoryUserDefaults.h"

namespace hv {
namespace {

// The name under test with its default shortcut; the JSON and presses below carry the same two
// numbers.
const HotkeyCenter::Name kNext{"next", {48, 256}};
// The defaults key under which the shortcut for next is stored.
const std::string kStoredKey = std::string(HotkeyCenter::kKeyPrefix) + "next";

class HotkeyCenterTest : public ::testing::Test {
 protected:
  fake::FakeKeyGrabber keys;
  fake::MemoryUserDefaults defaults;
};

TEST_F(HotkeyCenterTest, FirstUseWritesTheDefaultOnceAndGrabsIt) {
  HotkeyCenter center(keys, defaults);
  int downs = 0, ups = 0;
  center.onKeyDown(kNext, [&] { ++downs; });
  center.onKeyUp(kNext, [&] { ++ups; });
  // The default is written once, as JSON with the two numbers under these keys.
  EXPECT_EQ(defaults.stringValue(kStoredKey), R"({"carbonKeyCode":48,"carbonModifiers":256})");
  EXPECT_EQ(defaults.writeCount(kStoredKey), 1);

  // press and release return whether a grab took the key; each should reach its handler exactly
  // once.
  EXPECT_TRUE(keys.press({48, 256}));
  EXPECT_TRUE(keys.release({48, 256}));
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
}

TEST_F(HotkeyCenterTest, StoredValueWinsInAnyLayoutAndIsNeverOverwritten) {
  struct Case {
    plist::Value stored;
    Shortcut inUse;
  };
  // Key order and extra fields are accepted. A quoted code, a fractional code, a missing field, an
  // array or a non-string value each fall back to the default {48, 256}.
  const Case cases[] = {
      {std::string(R"({"carbonKeyCode":10,"carbonModifiers":768})"), {10, 768}},
      {std::string("{ \"carbonModifiers\" : 2048,\n  \"carbonKeyCode\" : 50, \"extra\": true }"), {50, 2048}},
      // Unreadable values: the default serves in memory, the stored value stays.
      {std::string("not json"), {48, 256}},
      {std::string(R"({"carbonKeyCode":"48","carbonModifiers":256})"), {48, 256}},
      {std::string(R"({"carbonKeyCode":48.5,"carbonModifiers":256})"), {48, 256}},
      {std::string(R"({"carbonKeyCode":48})"), {48, 256}},
      {std::string("[48, 256]"), {48, 256}},
      {true, {48, 256}},
  };
  for (const Case& c : cases) {
    fake::MemoryUserDefaults store;
    store.set(kStoredKey, c.stored);
    fake::FakeKeyGrabber grabber;
    HotkeyCenter center(grabber, store);
    center.onKeyDown(kNext, [] {});
    EXPECT_EQ(center.shortcut("next"), c.inUse);
    EXPECT_EQ(HotkeyCenter::shortcutFor(store, kNext), c.inUse) << "read alone, the same";
    // The grab uses the shortcut in effect, not the raw stored value.
    EXPECT_EQ(grabber.grabbed.begin()->second, c.inUse);
    // The one write is the test's own set, so the center never replaced the stored value, even an
    // unreadable one.
    EXPECT_EQ(store.writeCount(kStoredKey), 1) << "only the test's own store";
    EXPECT_EQ(store.object(kStoredKey), c.stored);
  }
}

TEST_F(HotkeyCenterTest, DisabledNameIsUngrabbedAndSilentUntilEnabled) {
  HotkeyCenter center(keys, defaults);
  int downs = 0;
  center.onKeyDown(kNext, [&] { ++downs; });
  center.disable("next");
  EXPECT_FALSE(center.isEnabled("next"));
  EXPECT_TRUE(keys.grabbed.empty());
  // With the grab dropped, the press is not taken and the handler stays silent.
  EXPECT_FALSE(keys.press({48, 256}));
  center.enable("next");
  EXPECT_TRUE(keys.press({48, 256}));
  EXPECT_EQ(downs, 1);
}

TEST_F(HotkeyCenterTest, AKeyHeldByAnotherProgramGrabsLaterWhenEnabledAgain) {
  keys.takenByOthers.insert({48, 256});
  HotkeyCenter center(keys, defaults);
  int downs = 0;
  center.onKeyDown(kNext, [&] { ++downs; });
  EXPECT_FALSE(keys.press({48, 256}));
  keys.takenByOthers.clear();
  // Disabling and enabling again retries the grab that failed while another program held the key.
  center.disable("next");
  center.enable("next");
  EXPECT_TRUE(keys.press({48, 256}));
  EXPECT_EQ(downs, 1);
}

TEST_F(HotkeyCenterTest, DroppingTheCenterReleasesItsGrabs) {
  {
    HotkeyCenter center(keys, defaults);
    center.onKeyDown(kNext, [] {});
    center.onKeyDown({"other", {50, 256}}, [] {});
    EXPECT_EQ(keys.grabbed.size(), 2u);
  }
  // Destroying the center releases both grabs it made.
  EXPECT_TRUE(keys.grabbed.empty());
}

}  // namespace
}  // namespace hv
