#pragma once

#include "platform/LocalAnalytics.h"
#include "platform/Platform.h"
#include "platform/fake/FakeMainQueue.h"
#include "platform/fake/MemoryUserDefaults.h"

namespace hv::fake {

class FakeApplicationShell : public ApplicationShell {
 public:
  void setActivationPolicy(ActivationPolicy policy) override {
    policy_ = policy;
    ++policyChanges;
  }
  ActivationPolicy activationPolicy() const override { return policy_; }
  int policyChanges = 0;

 private:
  ActivationPolicy policy_ = ActivationPolicy::Accessory;
};

// A scripted desktop for tests. Constructing it installs it as the current platform; destroying it
// uninstalls it.
class FakePlatform {
 public:
  FakePlatform();
  ~FakePlatform();
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;

  FakeMainQueue mainQueue;
  FakeBackgroundQueue background;
  MemoryUserDefaults defaults;
  FakeApplicationShell application;
  LocalAnalytics analytics;

  Platform& platform() { return platform_; }

 private:
  Platform platform_;
};

}  // namespace hv::fake
