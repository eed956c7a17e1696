/*
 * Turns the remote ad text into a BFSuperConfig, fills its gaps and flattens its unit ids into one
 * list. Only a broken outer structure makes parsing fail; a bad member inside is skipped on its
 * own. The functions share no state, so the list names fallback units only when it is built from
 * the filled configuration.
 */
#include "monetisation/ads/bidfloor/BidfloorConfig.h"

#include <nlohmann/json.hpp>

namespace monetisation {

namespace {

// A missing section gives nullopt, but one that is present with bad members still gives a config:
// {"DefaultId": 5} yields an empty DefaultId, which WithFallbacks treats like a missing section.
std::optional<BFSuperAdUnitConfig> ReadUnitConfig(const nlohmann::json& root, const char* key) {
  auto found = root.find(key);
  if (found == root.end() || !found->is_object()) return std::nullopt;
  BFSuperAdUnitConfig config;
  const nlohmann::json& unit = *found;
  if (auto id = unit.find("DefaultId"); id != unit.end() && id->is_string()) config.DefaultId = id->get<std::string>();
  if (auto ids = unit.find("BidfloorIds"); ids != unit.end() && ids->is_array())
    for (const nlohmann::json& id : *ids)
      if (id.is_string() && !id.get_ref<const std::string&>().empty())
        config.BidfloorIds.push_back(id.get<std::string>());
  // A count written as 2.0 is a floating-point number in JSON, so it is skipped and the default 3
  // stays.
  if (auto count = unit.find("BidFloorLoadCount"); count != unit.end() && count->is_number_integer())
    config.BidFloorLoadCount = count->get<int>();
  if (auto retry = unit.find("BidFloorAutoRetry"); retry != unit.end() && retry->is_boolean())
    config.BidFloorAutoRetry = retry->get<bool>();
  return config;
}

}  // namespace

std::vector<std::string> BFSuperAdUnitConfig::AllIds() const {
  std::vector<std::string> ids{DefaultId};
  ids.insert(ids.end(), BidfloorIds.begin(), BidfloorIds.end());
  return ids;
}

BFSuperConfig WithFallbacks(BFSuperConfig config, const BFSuperFallbackIds& fallback) {
  // The pairs hold pointers into the by-value config, so assigning through unit changes the copy
  // that is returned and not the caller's object.
  for (auto [unit, id] :
       {std::pair{&config.Interstitial, &fallback.Interstitial}, std::pair{&config.Rewarded, &fallback.Rewarded}}) {
    if ((unit->has_value() && !(*unit)->DefaultId.empty()) || id->empty()) continue;
    *unit = BFSuperAdUnitConfig{};
    (*unit)->DefaultId = *id;
  }
  if ((!config.Banner || config.Banner->empty()) && !fallback.Banner.empty()) config.Banner = fallback.Banner;
  return config;
}

std::string OwnUnitList(const BFSuperConfig& config) {
  std::string list;
  for (const auto* unit : {&config.Interstitial, &config.Rewarded}) {
    if (!unit->has_value()) continue;
    for (const std::string& id : (*unit)->AllIds()) {
      // AllIds puts DefaultId first even when it is empty; skipping it here avoids a stray comma
      // in the list.
      if (id.empty()) continue;
      if (!list.empty()) list += ',';
      list += id;
    }
  }
  return list;
}

std::optional<BFSuperConfig> ParseBidfloorConfig(std::string_view adMaxData, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<BFSuperConfig> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(adMaxData);
  } catch (const nlohmann::json::exception& failure) {
    return fail(failure.what());
  }
  // Texts such as 42 or [] are valid JSON and parse without an exception, so they are turned away
  // here with their own message.
  if (!root.is_object()) return fail("ad data is not an object");
  auto found = root.find("BidfloorConfig");
  if (found == root.end() || !found->is_object()) return fail("no BidfloorConfig");
  BFSuperConfig config;
  config.Interstitial = ReadUnitConfig(*found, "Interstitial");
  config.Rewarded = ReadUnitConfig(*found, "Rewarded");
  if (auto banner = found->find("Banner"); banner != found->end() && banner->is_string())
    config.Banner = banner->get<std::string>();
  return config;
}

}  // namespace monetisation
