/*
 * Tests ApplicationStateModel against the fake platform of ModelsFixture. They cover the values
 * read from an empty defaults store and the rule that only stored booleans are read. They also
 * cover the rule that every store writes through and notifies even when the value does not change,
 * and that clearing the last open window pointer turns the program into an accessory. A last test
 * checks, over many resets, that the editor starts with an opaque colour whose components lie
 * within range.
 */
#include <gtest/gtest.h>

#include "tests/model/ModelsFixture.h"

namespace hv {

// Opaque in the models; any address stands for an open window here.
class IntroWindow {};
class AddBookmarkWindow {};

namespace {

class ApplicationStateModelTest : public ModelsFixture {
 protected:
  ApplicationStateModel& state() { return models().applicationStateModel; }
};

TEST_F(ApplicationStateModelTest, DefaultsOfAnEmptyDomain) {
  EXPECT_TRUE(state().isFirstApplicationLaunch());
  EXPECT_TRUE(state().isShowCreateBookmarkHelp());
  EXPECT_FALSE(state().bookmarkOnlyClick());
  EXPECT_FALSE(state().enableWindowSwitch());
  EXPECT_FALSE(state().showApplicationBages());
  // Reading the defaults writes nothing back.
  EXPECT_EQ(fake.defaults.totalWrites(), 0);
}

TEST_F(ApplicationStateModelTest, OnlyBooleansAreRead) {
  // Only a stored value of boolean type is read: false is honoured here, while the string "true",
  // the string "false" and the integer 1 are ignored, so those properties keep their defaults.
  fake.defaults.set("isFirstApplicationLaunch_20-05-2024", false);
  fake.defaults.set("isShowCreateBookmarkHelp", "false");
  fake.defaults.set("bookmarkOnlyClick", "true");
  fake.defaults.set("enableWindowSwitch", 1);
  fake.defaults.set("showApplicationBages", true);
  EXPECT_FALSE(state().isFirstApplicationLaunch());
  EXPECT_TRUE(state().isShowCreateBookmarkHelp());
  EXPECT_FALSE(state().bookmarkOnlyClick());
  EXPECT_FALSE(state().enableWindowSwitch());
  EXPECT_TRUE(state().showApplicationBages());
}

TEST_F(ApplicationStateModelTest, EveryStoreIsWrittenAndNotifiedEvenWhenUnchanged) {
  int notified = 0;
  // The subscription is kept in sub so the callback stays registered for the whole test.
  auto sub = state().bookmarkOnlyClick.onStore([&](const bool&) { ++notified; });
  state().bookmarkOnlyClick = false;
  state().bookmarkOnlyClick = false;
  // modify flips the stored false to true and stores the result.
  state().enableWindowSwitch.modify([](bool& v) { v = !v; });
  // Two equal stores still give two notifications and two writes.
  EXPECT_EQ(notified, 2);
  EXPECT_EQ(fake.defaults.writeCount("bookmarkOnlyClick"), 2);
  EXPECT_EQ(fake.defaults.boolValue("enableWindowSwitch"), true);
  // A fresh shared model loads the persisted true back from the fake defaults.
  Models::resetShared();
  EXPECT_TRUE(state().enableWindowSwitch());
}

TEST_F(ApplicationStateModelTest, ClosingTheLastOwnWindowMakesAnAccessory) {
  IntroWindow intro;
  AddBookmarkWindow editor;
  fake.application.setActivationPolicy(ActivationPolicy::Regular);
  // Zeroed after setting Regular, so only the changes caused by the stores below are counted.
  fake.application.policyChanges = 0;

  state().addBookmarkWindow = &editor;
  state().introWindow = &intro;
  EXPECT_EQ(fake.application.policyChanges, 0) << "storing a window changes nothing";
  state().addBookmarkWindow = nullptr;
  EXPECT_EQ(fake.application.activationPolicy(), ActivationPolicy::Regular) << "the onboarding is still open";
  state().introWindow = nullptr;
  // Only once both window pointers are null does the policy become Accessory.
  EXPECT_EQ(fake.application.activationPolicy(), ActivationPolicy::Accessory);
}

TEST_F(ApplicationStateModelTest, EditorColourIsOpaqueAndInRange) {
  for (int i = 0; i < 20; ++i) {
    // Each of the 20 fresh models is checked, because the start colour is taken anew on every
    // reset.
    Models::resetShared();
    const Color c = models().addBookmarkStateModel.bookmarkColor();
    for (double v : {c.red, c.green, c.blue}) {
      EXPECT_GE(v, 0.0);
      EXPECT_LE(v, 1.0);
    }
    EXPECT_EQ(c.opacity, 1.0);
    EXPECT_EQ(models().addBookmarkStateModel.bookmarTempColor(), c);
  }
}

}  // namespace
}  // namespace hv
