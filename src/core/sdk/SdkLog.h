#pragma once
// The SDK's levelled log. One setting (SdkSettings::logLevel) decides how much every SDK module writes; the
// game's own code logs through the engine log directly. A message may carry a tag naming the module, written
// as "[tag] message"; a null tag writes the message alone, an empty one still writes "[] ".
#include <string>
#include <string_view>

namespace core {

// A higher level lets more through.
enum class SdkLogLevel { Error = 0, Warning = 1, Info = 2, Silly = 3 };

// The settings object of the SDK core.
struct SdkSettings {
  SdkLogLevel logLevel = SdkLogLevel::Error;
};

class SdkLog {
 public:
  // The provided SdkSettings' level, or Info when there is none; looked up at every call.
  static SdkLogLevel Level();
  // Errors and warnings reach the engine log at their severity; Info and Silly as info.
  static void Error(std::string_view message, const char* tag = nullptr);
  static void Warning(std::string_view message, const char* tag = nullptr);
  static void Info(std::string_view message, const char* tag = nullptr);
  static void Silly(std::string_view message, const char* tag = nullptr);
};

// The ad layer's log, tagged "Ads". Its warning, info and silly lines exist only in builds that define
// VANTOREL_SDK_DEBUG; elsewhere the macros below do not even evaluate their argument.
inline constexpr const char* AdLogTag = "Ads";
inline void AdLogError(std::string_view message) { SdkLog::Error(message, AdLogTag); }

// "BidFloorSuper" -> "bid_floor_super": an underscore before every ASCII capital after the first
// character, then all lower case. Empty stays empty.
std::string PascalCaseToSnakeCase(std::string_view input);
// "adConfigMain" -> "Ad Config Main": a blank before every capital after the first character, then the first
// character upper-cased. Empty stays empty.
std::string CamelCaseToWords(std::string_view input);

}  // namespace core

#ifdef VANTOREL_SDK_DEBUG
#define VANTOREL_AD_LOG_WARNING(message) ::core::SdkLog::Warning((message), ::core::AdLogTag)
#define VANTOREL_AD_LOG_INFO(message) ::core::SdkLog::Info((message), ::core::AdLogTag)
#define VANTOREL_AD_LOG_SILLY(message) ::core::SdkLog::Silly((message), ::core::AdLogTag)
#else
#define VANTOREL_AD_LOG_WARNING(message) ((void)0)
#define VANTOREL_AD_LOG_INFO(message) ((void)0)
#define VANTOREL_AD_LOG_SILLY(message) ((void)0)
#endif
