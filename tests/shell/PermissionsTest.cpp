/*
 * Drives the shared permission poll with the fake accessibility checks and the manual main queue.
 * Each case starts with both checks refused, and every permission the poll reports as missing is
 * recorded in `told`. A request whose check already passes succeeds at once. Otherwise it starts a
 * poll that counts attempts at each kPollInterval tick. The poll ends on success, after its 202nd
 * attempt, when a newer request replaces it, or on stopPolling.
 */
#include "tests/shell/ShellFixture.h"

namespace hv {
namespace {

using namespace std::chrono_literals;

class PermissionsTest : public ShellFixture {
 protected:
  PermissionsTest() {
    fake.accessibility.trusted = false;
    fake.accessibility.captureAllowed = false;
    // Kept in a member so the connection lasts as long as the case; reports from every request
    // land in `told` in order.
    missing = Permissions::shared().missing.connect([this](Permission p) { told.push_back(p); });
  }
  Permissions& poll() { return Permissions::shared(); }

  int successes = 0;
  std::function<void()> success = [this] { ++successes; };
  std::vector<Permission> told;
  Subscription missing;
};

TEST_F(PermissionsTest, AGrantedCheckSucceedsAtOnceAndEndsARunningPoll) {
  Permissions::requestScreenRecording(success);
  ASSERT_TRUE(poll().isPolling());
  fake.accessibility.trusted = true;
  Permissions::requestAccessibility(true, success);
  EXPECT_EQ(successes, 1);
  EXPECT_FALSE(poll().isPolling());
  EXPECT_EQ(told, std::vector<Permission>{Permission::ScreenRecord}) << "no fix to show for a granted check";
}

TEST_F(PermissionsTest, AGrantFoundAtATickSucceedsOnceAndStopsThePoll) {
  // The loop never resets the shared poll, so each new request must restart the attempt count for
  // the final check to hold.
  for (int grantedAtTick : {1, 5, 150}) {
    SCOPED_TRACE(grantedAtTick);
    fake.accessibility.trusted = false;
    successes = 0;
    fake.accessibility.promptCount = 0;
    Permissions::requestAccessibility(true, success);
    // Stops just before the granting tick: for 5, four intervals pass and four attempts fail; for
    // 1, nothing is advanced.
    fake.mainQueue.advance(Permissions::kPollInterval * (grantedAtTick - 1));
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(fake.accessibility.promptCount, 1) << "only the request's own check may prompt";
    fake.accessibility.trusted = true;
    fake.mainQueue.advance(Permissions::kPollInterval);
    EXPECT_EQ(successes, 1);
    EXPECT_FALSE(poll().isPolling());
    // Attempts count polls, not the request's own first check: granting at tick 5 leaves 5, and
    // granting at tick 1 leaves 1.
    EXPECT_EQ(poll().permissionAttempts, grantedAtTick);
  }
}

TEST_F(PermissionsTest, ACheckThatNeverPassesIsPolled202TimesOnceASecond) {
  Permissions::requestScreenRecording(success);
  EXPECT_EQ(told, std::vector<Permission>{Permission::ScreenRecord});
  // 201 one-second ticks leave the poll one attempt short of its end; the 202nd tick is its last.
  fake.mainQueue.advance(201s);
  EXPECT_TRUE(poll().isPolling());
  EXPECT_EQ(poll().permissionAttempts, 201);
  fake.mainQueue.advance(1s);
  EXPECT_FALSE(poll().isPolling());
  fake.mainQueue.advance(1h);
  EXPECT_EQ(poll().permissionAttempts, 202);
  EXPECT_EQ(successes, 0);
  // Granted after the poll gave up: nobody notices until the next request.
  fake.accessibility.captureAllowed = true;
  fake.mainQueue.advance(10s);
  EXPECT_EQ(successes, 0);
}

TEST_F(PermissionsTest, ANewRequestEndsTheOldPollAndStartsCountingAgain) {
  int accessibilityGranted = 0;
  Permissions::requestAccessibility(true, [&] { ++accessibilityGranted; });
  fake.mainQueue.advance(30s);
  Permissions::requestScreenRecording(success);
  // The new request replaces the running poll, and its count, before its first tick.
  EXPECT_EQ(poll().permissionAttempts, 0);
  fake.accessibility.trusted = true;
  fake.mainQueue.advance(5s);
  EXPECT_EQ(accessibilityGranted, 0) << "the first poll is over";
  EXPECT_EQ(poll().permissionAttempts, 5);
  fake.accessibility.captureAllowed = true;
  fake.mainQueue.advance(1s);
  EXPECT_EQ(successes, 1);
}

TEST_F(PermissionsTest, StoppingEndsThePoll) {
  Permissions::requestAccessibility(true, success);
  fake.mainQueue.advance(3s);
  // Three attempts have run, at 1, 2 and 3 s, and stopping keeps that count.
  Permissions::stopPolling();
  fake.accessibility.trusted = true;
  fake.mainQueue.advance(10s);
  EXPECT_EQ(successes, 0);
  EXPECT_EQ(poll().permissionAttempts, 3);
}

}  // namespace
}  // namespace hv
