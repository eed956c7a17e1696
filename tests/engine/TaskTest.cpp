/*
 * Checks that a runtime with default options starts without objects.
 */
#include <gtest/gtest.h>

#include "engine/Runtime.h"

using namespace engine;

TEST(Task, Smoke) {
  Runtime runtime;
  EXPECT_EQ(runtime.world().ObjectCount(), 0u);
}
