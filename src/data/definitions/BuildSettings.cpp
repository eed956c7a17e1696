/*
 * Turns configuration text into a BuildSettings or an error. It takes the root object's members in
 * a fixed order, looks each up with Member and returns through SettingsFault at the first problem,
 * so one error is reported even when several members are wrong. Values collect in a local object
 * that is returned only after the last check, so a caller never receives half-filled settings.
 * Unknown members are ignored.
 */
#include "data/definitions/BuildSettings.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace data {
namespace {

using Json = nlohmann::json;

platform::Error SettingsFault(std::string_view member, std::string_view problem) {
  return platform::Error{fmt::format("build settings: {} {}", member, problem)};
}

// The result points into `object`, so it must not outlive the parsed document. A member holding
// JSON null is found, and then fails the caller's type check.
const Json* Member(const Json& object, const char* name) {
  auto found = object.find(name);
  return found == object.end() ? nullptr : &*found;
}

}  // namespace

platform::Result<BuildSettings> ParseBuildSettings(std::string_view text) {
  // With exceptions turned off, malformed text gives a discarded value instead of throwing.
  auto root = Json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return platform::Error{"build settings: not a JSON object"};
  BuildSettings settings;

  const Json* link = Member(root, "facebook_link");
  if (!link || !link->is_string()) return SettingsFault("facebook_link", "is missing or not a text");
  settings.facebookLink = link->get<std::string>();

  const Json* codec = Member(root, "level_codec");
  if (!codec || !codec->is_object()) return SettingsFault("level_codec", "is missing or not an object");
  for (auto [name, target] : {std::pair{"secret_key", &settings.levelCodec.secretKey},
                              std::pair{"offset", &settings.levelCodec.offsetValue}}) {
    const Json* value = Member(*codec, name);
    // The unsigned test catches what the signed ones cannot: 18446744073709551615 read as int64_t
    // becomes -1, which would pass both limits.
    if (!value || !value->is_number_integer() || value->get<int64_t>() < std::numeric_limits<int32_t>::min() ||
        value->get<int64_t>() > std::numeric_limits<int32_t>::max() ||
        (value->is_number_unsigned() && value->get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max()))) {
      return SettingsFault(fmt::format("level_codec.{}", name), "is missing or not a 32-bit integer");
    }
    *target = int32_t(value->get<int64_t>());
  }
  if (settings.levelCodec.secretKey == 0) return SettingsFault("level_codec.secret_key", "must not be 0");

  const Json* vector = Member(root, "vector_codec");
  if (!vector || !vector->is_object()) return SettingsFault("vector_codec", "is missing or not an object");
  for (auto [name, target] :
       {std::pair{"key_x", &settings.vectorCodec.keyX}, std::pair{"key_y", &settings.vectorCodec.keyY},
        std::pair{"key_z", &settings.vectorCodec.keyZ}, std::pair{"total", &settings.vectorCodec.total}}) {
    const Json* value = Member(*vector, name);
    if (!value || !value->is_number())
      return SettingsFault(fmt::format("vector_codec.{}", name), "is missing or not a number");
    // Checked after narrowing, because 1e-60 is non-zero as a double but becomes 0 as a float.
    auto number = float(value->get<double>());
    if (!std::isfinite(number) || number == 0.0f) {
      return SettingsFault(fmt::format("vector_codec.{}", name), "must be a finite number other than 0");
    }
    *target = number;
  }

  // Absence leaves the code empty, while a present null is an error.
  if (const Json* code = Member(root, "debug_access_code")) {
    if (!code->is_string()) return SettingsFault("debug_access_code", "is not a text");
    settings.debugAccessCode = code->get<std::string>();
  }
  return settings;
}

}  // namespace data
