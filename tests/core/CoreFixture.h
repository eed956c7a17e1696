#pragma once
// A runtime with the game core's inputs set: a hand-moved clock and a memory preference store.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/CoreState.h"
#include "core/PreferenceStore.h"
#include "engine/EngineFixture.h"
#include "platform/Clock.h"

namespace core::testing {

// Outlives the runtime, which may still read them while it tears down.
struct CoreInputs {
  platform::ManualClock clock;
  MemoryPreferenceStore preferences;
};

class CoreTest : protected CoreInputs, public engine::testing::EngineTest {
 protected:
  CoreTest() {
    State().SetClock(&clock);
    State().SetPreferences(&preferences);
  }
  // Steps frames until the task ends, at most `frames`.
  template <class T>
  void Finish(engine::Task<T>& task, int frames = 10) {
    for (int i = 0; i < frames && !task.IsDone(); ++i) Frames(1);
  }
  // How many captured log lines contain `text`.
  size_t LogCount(std::string_view text) const {
    return size_t(std::count_if(log.lines.begin(), log.lines.end(),
                                [&](const std::string& line) { return line.find(text) != std::string::npos; }));
  }
};

}  // namespace core::testing
