#pragma once
// A runtime with its log captured, stepped in frames of 1/60 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Runtime.h"

namespace engine::testing {

class CapturedLog : public LogSink {
 public:
  void Write(LogLevel level, std::string_view message) override {
    lines.push_back(std::string(LogLevelName(level)) + ": " + std::string(message));
  }
  std::vector<std::string> lines;
};

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : runtime({.seed = 7, .log = &log}) {}
  void Frames(int count, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < count; ++i) runtime.Step(dt);
  }
  void Seconds(float seconds) { Frames(int(seconds * 60.0f + 0.5f)); }

  CapturedLog log;
  std::vector<std::string> notes;  // for test components: outlives the runtime that destroys them
  Runtime runtime;
};

}  // namespace engine::testing
