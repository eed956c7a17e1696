#pragma once
// The unit in which the game speaks of what the player owns, wins, buys or pays: one resource type with an
// amount. Pack contents, rewards, gift-code payloads and grants are lists of it, in display and grant order.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/definitions/Definitions.h"
#include "platform/Result.h"

namespace data {

struct ResourceData {
  ResourceType resourceType = ResourceType::Coin;
  // Minutes for UnlimitedPlayTime, a level number for ProgressLevel, a count otherwise.
  int32_t amount = 0;

  constexpr bool operator==(const ResourceData&) const = default;

  // The amount as shown: "1500" for coins; whole hours then "h" for 60 minutes of unlimited play or more,
  // else minutes then "m"; "x" then the amount for every other type.
  std::string GetDescription() const;
};

// The amount label of a resource row: "x" then the amount for the three in-level boosters, the bare amount for
// every other type (pre-level boosters included).
std::string ResourceAmountLabel(ResourceType resourceType, int32_t amount);

// One JSON object, {"resource_type":<number>,"resource_amount":<number>}.
std::string ToJsonText(const ResourceData& resource);
// The reverse; a text that is not such an object, or whose type is not a ResourceType, is an error.
platform::Result<ResourceData> ResourceDataFromJsonText(std::string_view text);

}  // namespace data
