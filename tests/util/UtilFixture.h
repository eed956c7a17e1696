#pragma once
// A runtime with the helpers' shared state, stepped in frames of 1/60 s.
#include "engine/EngineFixture.h"
#include "util/Utilities.h"

namespace util::testing {

class UtilTest : public engine::testing::EngineTest {
 protected:
  UtilTest() { runtime.AddSystem<Utilities>(17); }
};

}  // namespace util::testing
