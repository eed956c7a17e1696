/*
 * Filters SDK messages by the configured level, adds the tag and passes them to the engine log;
 * two helpers turn identifiers into other spellings. Each public log method hands Write a
 * threshold and an engine severity, and Write asks Level anew for every message.
 */
#include "core/sdk/SdkLog.h"

#include "core/sdk/Settings.h"
#include "engine/core/Log.h"

namespace core {

namespace {

void Write(SdkLogLevel threshold, engine::LogLevel severity, std::string_view message, const char* tag) {
  // With the level at Warning (1), an Info message (2) is dropped because 1 < 2, while an Error
  // (0) passes. Error is the lowest level, so no named level silences it.
  if (SdkLog::Level() < threshold) return;
  std::string text;
  if (tag) text.append("[").append(tag).append("] ");
  text.append(message);
  engine::LogMessage(severity, text);
}

}  // namespace

SdkLogLevel SdkLog::Level() {
  // Asked first because Instance logs a line of its own when no settings object is provided, which
  // would then accompany each SDK message. Once Instance has found an object it keeps it, so
  // providing another later does not change the level.
  if (!Setting<SdkSettings>::IsExist()) return SdkLogLevel::Info;
  return Setting<SdkSettings>::Instance()->logLevel;
}

void SdkLog::Error(std::string_view message, const char* tag) {
  Write(SdkLogLevel::Error, engine::LogLevel::Error, message, tag);
}
void SdkLog::Warning(std::string_view message, const char* tag) {
  Write(SdkLogLevel::Warning, engine::LogLevel::Warning, message, tag);
}
void SdkLog::Info(std::string_view message, const char* tag) {
  Write(SdkLogLevel::Info, engine::LogLevel::Info, message, tag);
}
void SdkLog::Silly(std::string_view message, const char* tag) {
  Write(SdkLogLevel::Silly, engine::LogLevel::Info, message, tag);
}

namespace {

// Plain range checks keep the result independent of the locale, and bytes outside ASCII pass
// through unchanged.
bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
char AsciiLower(char c) { return IsAsciiUpper(c) ? char(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

}  // namespace

std::string PascalCaseToSnakeCase(std::string_view input) {
  std::string out;
  out.reserve(input.size() + input.size() / 2);
  for (size_t i = 0; i < input.size(); ++i) {
    // Each capital in a run gets its own underscore: "AdID" becomes "ad_i_d".
    if (i > 0 && IsAsciiUpper(input[i])) out.push_back('_');
    out.push_back(AsciiLower(input[i]));
  }
  return out;
}

std::string CamelCaseToWords(std::string_view input) {
  std::string out;
  out.reserve(input.size() + input.size() / 2);
  for (size_t i = 0; i < input.size(); ++i) {
    // Runs of capitals are split here too: "adID" becomes "Ad I D".
    if (i > 0 && IsAsciiUpper(input[i])) out.push_back(' ');
    out.push_back(input[i]);
  }
  if (!out.empty()) out[0] = AsciiUpper(out[0]);
  return out;
}

}  // namespace core
