/*
 * Translates between the booster, resource and feature enumerations, and between enumeration
 * values and their names. The conversions are plain case choices that fall back to a fixed member,
 * so they give no sign of unsuitable input. The names sit in two tables indexed by enumeration
 * value: reading a name is a bounds-checked lookup, and parsing a resource name searches the same
 * table backwards, so the two directions cannot drift apart.
 */
#include "data/definitions/Definitions.h"

#include <array>

namespace data {
namespace {

// Position is the enumeration value, so the order must follow ResourceType exactly. A list shorter
// than ResourceTypeCount still compiles and leaves empty names at the end.
constexpr std::array<std::string_view, ResourceTypeCount> resourceTypeNames{
    "Coin",          "Lives",           "FreezerBooster",   "HammerBooster", "BombBooster", "UnlimitedPlayTime",
    "ProgressLevel", "PreBoosterTimer", "PreBoosterRocket",
};

constexpr std::array<std::string_view, BlockTypeCount> blockTypeNames{
    "One",       "Two",    "Three",       "L", "ReverseL", "ShortL",    "Plus",
    "TwoSquare", "ShortT", "ThreeSquare", "Z", "ReverseZ", "Rectangle", "U",
};

// The sign is tested before the cast, since a negative value would turn into a huge index. With
// nine names, 8 gives the last one, while 9 and -1 give an empty view.
template <size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, int32_t value) {
  return value >= 0 && size_t(value) < N ? names[size_t(value)] : std::string_view();
}

}  // namespace

ResourceType ConvertToResourceType(BoosterType booster) {
  switch (booster) {
    case BoosterType::Bomb:
      return ResourceType::BombBooster;
    case BoosterType::Hammer:
      return ResourceType::HammerBooster;
    default:
      return ResourceType::FreezerBooster;
  }
}

FeatureType ConvertToFeatureType(BoosterType booster) {
  switch (booster) {
    case BoosterType::Bomb:
      return FeatureType::BombBooster;
    case BoosterType::Hammer:
      return FeatureType::HammerBooster;
    default:
      return FeatureType::FreezerBooster;
  }
}

ResourceType ConvertToResourceType(PreBoosterType preBooster) {
  return preBooster == PreBoosterType::Rocket ? ResourceType::PreBoosterRocket : ResourceType::PreBoosterTimer;
}

FeatureType ConvertToFeatureType(PreBoosterType preBooster) {
  return preBooster == PreBoosterType::Rocket ? FeatureType::PreBoosterRocket : FeatureType::PreBoosterTimer;
}

bool IsBoosterType(ResourceType resource) {
  return resource == ResourceType::FreezerBooster || resource == ResourceType::HammerBooster ||
         resource == ResourceType::BombBooster;
}

bool IsPreBoosterType(ResourceType resource) {
  return resource == ResourceType::PreBoosterTimer || resource == ResourceType::PreBoosterRocket;
}

// Undoes ConvertToResourceType only for the three boosters. Coin also comes back as Freezer, so
// ask IsBoosterType first when the resource may be something else.
BoosterType ConvertToBoosterType(ResourceType resource) {
  switch (resource) {
    case ResourceType::BombBooster:
      return BoosterType::Bomb;
    case ResourceType::HammerBooster:
      return BoosterType::Hammer;
    default:
      return BoosterType::Freezer;
  }
}

PreBoosterType ConvertToPreBoosterType(ResourceType resource) {
  return resource == ResourceType::PreBoosterRocket ? PreBoosterType::Rocket : PreBoosterType::Timer;
}

std::string_view ResourceTypeName(ResourceType resource) { return NameAt(resourceTypeNames, int32_t(resource)); }

std::string_view BlockTypeName(BlockType shape) { return NameAt(blockTypeNames, int32_t(shape)); }

std::optional<ResourceType> ParseResourceType(std::string_view name) {
  for (size_t i = 0; i < resourceTypeNames.size(); ++i) {
    // The index can be cast straight to the member because ResourceType runs from 0 to 8 without
    // gaps: "BombBooster" is found at index 4, its value.
    if (resourceTypeNames[i] == name) return ResourceType(int32_t(i));
  }
  return std::nullopt;
}

}  // namespace data
