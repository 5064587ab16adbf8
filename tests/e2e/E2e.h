#pragma once

#include <gtest/gtest.h>

#include "tests/e2e/XvfbSession.h"

namespace hv::e2e {

// The session of this test process; null when no X server could be started.
XvfbSession* session();

// A test that needs the private X server; it fails where there is none (scripts/deps installs it).
class XTest : public ::testing::Test {
 protected:
  void SetUp() override {
    x = session();
    if (!x) FAIL() << "no private X server (Xvfb, openbox) could be started: run scripts/deps";
  }
  void TearDown() override {
    if (x) x->stopClients();
  }
  XvfbSession* x = nullptr;
};

}  // namespace hv::e2e
