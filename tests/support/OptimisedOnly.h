#pragma once
// Long whole-game drives are slow under the sanitizers: their fixtures run them in the optimised build only.
#include <gtest/gtest.h>

namespace testing_support {

// A fixture whose tests are skipped in a sanitized build.
class OptimisedOnly : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
    GTEST_SKIP() << "runs in the optimised build";
#endif
#endif
  }
};

}  // namespace testing_support
