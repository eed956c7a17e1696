/*
 * Converts preference values to JSON text and back for SdkPrefs. Reading is strict: the text must
 * parse and hold the expected kind of value, otherwise the overload returns false and the caller
 * falls back to its default.
 */
#include "core/sdk/SdkPrefs.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace core::detail {

namespace {

template <class T>
std::string Dump(const T& value) {
  // dump throws on a string that is not valid UTF-8; SetValue converts before it writes, so store
  // and cache then stay as they were. A NaN or infinite double becomes null, which the double
  // reader refuses.
  return nlohmann::json(value).dump();
}

// Reads text as one JSON value accepted by `accept`, then converts it.
template <class T, class Accept>
bool Read(std::string_view text, T& out, Accept accept) {
  // The false argument turns a parse error into a discarded value instead of an exception.
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  // The kind is checked before get, which would by itself turn 3.7 into the int 3. On refusal out
  // is left untouched.
  if (json.is_discarded() || !accept(json)) return false;
  out = json.get<T>();
  return true;
}

}  // namespace

std::string ToJson(bool value) { return Dump(value); }
std::string ToJson(int value) { return Dump(value); }
std::string ToJson(double value) { return Dump(value); }
std::string ToJson(const std::string& value) { return Dump(value); }

bool FromJson(std::string_view text, bool& out) {
  return Read(text, out, [](const nlohmann::json& j) { return j.is_boolean(); });
}
bool FromJson(std::string_view text, int& out) {
  return Read(text, out, [](const nlohmann::json& j) {
    // A number written with a fraction, even 3.0, is parsed as a float and refused here.
    if (j.is_number_integer()) return j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= INT32_MAX;
    return false;
  });
}
bool FromJson(std::string_view text, double& out) {
  // Integers are accepted as well, so a stored 5 reads as 5.0.
  return Read(text, out, [](const nlohmann::json& j) { return j.is_number(); });
}
bool FromJson(std::string_view text, std::string& out) {
  return Read(text, out, [](const nlohmann::json& j) { return j.is_string(); });
}

// SdkPrefs marks itself as cached before parsing, so an instance logs this at most once.
void LogUnreadable(const std::string& key, const char* typeName) {
  engine::LogInfo("Preference '{}' does not hold a {}: the default value is used", key, typeName);
}

}  // namespace core::detail
