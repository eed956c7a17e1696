#pragma once
// The engine log. Messages go to the sink of the running runtime (a file in the game, memory in tests).
#include <fmt/format.h>

#include <string_view>

namespace engine {

enum class LogLevel { Error, Assert, Warning, Info, Debug };

std::string_view LogLevelName(LogLevel level);

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view message) = 0;
};

// Writes through the current runtime's sink; messages below its filter are dropped. Safe with no runtime
// (the message goes to standard error).
void LogMessage(LogLevel level, std::string_view message);

template <class... Args>
void LogError(fmt::format_string<Args...> format, Args&&... args) {
  LogMessage(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void LogWarning(fmt::format_string<Args...> format, Args&&... args) {
  LogMessage(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void LogInfo(fmt::format_string<Args...> format, Args&&... args) {
  LogMessage(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace engine
