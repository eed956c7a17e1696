#pragma once
// A headless GL context for render tests; tests skip with the reason when the machine has no OpenGL ES 3.0.
#include <gtest/gtest.h>

#include <memory>

#include "platform/GlContext.h"

namespace engine::testing {

class GlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::GlContextResult result = platform::GlContext::Headless(width, height, {.samples = samples});
    if (!result) GTEST_SKIP() << "no OpenGL ES 3.0 here: " << result.message;
    context = std::move(result.context);
  }
  int width = 96;
  int height = 96;
  int samples = 0;
  std::unique_ptr<platform::GlContext> context;
};

}  // namespace engine::testing
