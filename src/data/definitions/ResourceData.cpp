/*
 * Formats a resource for the player and converts it to and from a small JSON object. Writing
 * cannot reject a resource, while reading checks the text, then the type, then the amount, and
 * reports the first problem as an error value.
 */
#include "data/definitions/ResourceData.h"

#include <fmt/format.h>

#include <limits>
#include <nlohmann/json.hpp>

namespace data {

std::string ResourceData::GetDescription() const {
  switch (resourceType) {
    case ResourceType::Coin:
      return fmt::format("{}", amount);
    case ResourceType::UnlimitedPlayTime:
      // Integer division drops the spare minutes: 90 gives "1h", 59 gives "59m".
      return amount >= 60 ? fmt::format("{}h", amount / 60) : fmt::format("{}m", amount);
    default:
      return fmt::format("x{}", amount);
  }
}

std::string ResourceAmountLabel(ResourceType resourceType, int32_t amount) {
  return IsBoosterType(resourceType) ? fmt::format("x{}", amount) : fmt::format("{}", amount);
}

std::string ToJsonText(const ResourceData& resource) {
  // The ordered variant keeps insertion order; the plain one sorts its keys and would write
  // resource_amount first.
  nlohmann::ordered_json json;
  json["resource_type"] = int32_t(resource.resourceType);
  json["resource_amount"] = resource.amount;
  return json.dump();
}

platform::Result<ResourceData> ResourceDataFromJsonText(std::string_view text) {
  // The last argument turns parse exceptions off, so malformed text arrives as a discarded value.
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return platform::Error{"resource: not a JSON object"};
  auto readInt = [&](const char* name) -> std::optional<int32_t> {
    auto found = json.find(name);
    if (found == json.end() || !found->is_number_integer()) return std::nullopt;
    auto value = found->get<int64_t>();
    // A number above the int64_t range would wrap when read as signed: 18446744073709551615 would
    // become -1 and pass the range test below.
    if (found->is_number_unsigned() && found->get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max())) {
      return std::nullopt;
    }
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
      return std::nullopt;
    }
    return int32_t(value);
  };
  auto type = readInt("resource_type");
  if (!type || *type < 0 || *type >= ResourceTypeCount) {
    return platform::Error{"resource: resource_type is missing or not a resource type"};
  }
  auto amount = readInt("resource_amount");
  if (!amount) return platform::Error{"resource: resource_amount is missing or not a 32-bit integer"};
  return ResourceData{ResourceType(*type), *amount};
}

}  // namespace data
