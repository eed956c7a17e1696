#pragma once
// Where platform services write what went wrong. The engine points this at its own log, so the platform needs
// no engine; level words are "error", "warning", "info" and "debug".
#include <string_view>

namespace platform {

class LogOutput {
 public:
  virtual ~LogOutput() = default;
  // Called from any thread; implementations must be thread-safe.
  virtual void Write(std::string_view level, std::string_view message) = 0;
};

// Drops everything; for callers that have nowhere to log.
class NullLog final : public LogOutput {
 public:
  void Write(std::string_view, std::string_view) override {}
};

}  // namespace platform
