#pragma once

#include <gtest/gtest.h>

#include "model/Models.h"
#include "platform/fake/FakePlatform.h"

namespace hv {

// Each test starts from an empty defaults domain on the fake platform; `models()` loads the shared
// container from whatever the test stored before its first call.
class ModelsFixture : public ::testing::Test {
 protected:
  ModelsFixture() { Models::resetShared(); }
  ~ModelsFixture() override { Models::resetShared(); }

  Models& models() { return Models::shared(); }

  fake::FakePlatform fake;
};

}  // namespace hv
