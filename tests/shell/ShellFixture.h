#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QVariant>

#include <deque>
#include <optional>
#include <vector>

#include "model/Models.h"
#include "model/WindowsCore.h"
#include "platform/fake/FakePlatform.h"
#include "shell/Permissions.h"
#include "shell/StatusBar.h"
#include "switcher/SwitcherCore.h"

namespace hv {

// A feed fetcher whose fetches wait until the test answers them.
class ScriptedFetcher : public FeedFetcher {
 public:
  void fetch(std::function<void(Result)> done) override {
    ++fetches;
    pending.push_back(std::move(done));
  }
  // Answers the oldest fetch.
  void answer(const Result& result) {
    ASSERT_FALSE(pending.empty()) << "no fetch is waiting";
    auto done = std::move(pending.front());
    pending.pop_front();
    done(result);
  }
  int fetches = 0;
  std::deque<std::function<void(Result)>> pending;
};

// The shell on the fake desktop with the manual clock: fresh models, engine and permission poll per
// case. The onboarding opener records what it was asked instead of opening a window, unless a test
// installs the real one.
class ShellFixture : public ::testing::Test {
 protected:
  ShellFixture() {
    reset();
    WindowsCore::installIntroOpener([this] { ++introOpened; });
    steps_ = StatusBar::needChangeOnboardingStep().connect(
        [this](const QVariant& step) { steps.push_back(step); });
  }
  ~ShellFixture() override {
    WindowsCore::installIntroOpener({});
    reset();
  }
  static void reset() {
    Permissions::resetShared();
    SwitcherCore::resetShared();
    Models::resetShared();
  }
  static void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }

  ApplicationStateModel& settings() { return Models::shared().applicationStateModel; }

  fake::FakePlatform fake;
  int introOpened = 0;
  std::vector<QVariant> steps;

 private:
  Subscription steps_;
};

}  // namespace hv
