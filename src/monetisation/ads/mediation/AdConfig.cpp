/*
 * Turns JSON text into ad-unit id records and picks the record for the built platform. Damaged
 * input comes back as an error Result with a message, since parsing runs with exceptions off. The
 * remote data is read leniently, with missing ids left empty for WithFallback to fill, while the
 * settings files are read strictly and rejected when a required id is missing.
 */
#include "monetisation/ads/mediation/AdConfig.h"

#include <nlohmann/json.hpp>

#include "core/sdk/Platform.h"

namespace monetisation {
namespace {

using Json = nlohmann::json;

std::string Text(const Json& object, const char* key) {
  auto found = object.find(key);
  // Checking the type first matters: get<std::string>() throws on a number or null.
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

AdUnitData IdsOf(const Json& object) {
  return {.interstitialId = Text(object, "interstitialId"),
          .rewardedVideoId = Text(object, "rewardedVideoId"),
          .bannerId = Text(object, "bannerId"),
          .aoaId = Text(object, "aoaId")};
}

// Both platforms' records of a settings file.
platform::Result<std::pair<AdUnitData, AdUnitData>> PlatformIds(std::string_view json, const char* what) {
  Json root = Json::parse(json, nullptr, false);
  // Invalid JSON yields a discarded value, which is not an object either, so this one check covers
  // both cases.
  if (!root.is_object()) return platform::Error{std::string(what) + ": not a JSON object"};
  std::pair<AdUnitData, AdUnitData> ids;
  // The slots point into `ids`, so the loop fills the pair in place: android first, ios second.
  // Callers rely on that order.
  for (auto [key, slot] : {std::pair{"android", &ids.first}, std::pair{"ios", &ids.second}}) {
    auto found = root.find(key);
    if (found == root.end() || !found->is_object())
      return platform::Error{std::string(what) + ": \"" + key + "\" must be an object"};
    *slot = IdsOf(*found);
    // aoaId is not required and may stay empty.
    if (slot->interstitialId.empty() || slot->rewardedVideoId.empty() || slot->bannerId.empty())
      return platform::Error{std::string(what) + ": \"" + key +
                             "\" needs interstitialId, rewardedVideoId and bannerId"};
  }
  return ids;
}

}  // namespace

platform::Result<AdData> ParseAdData(std::string_view text) {
  if (text.empty()) return platform::Error{"Raw data is empty or null."};
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) return platform::Error{"Failed to parse raw data: not valid JSON"};
  if (!root.is_object()) return platform::Error{"Failed to parse raw data: not a JSON object"};
  AdData data;
  data.raw = std::string(text);
  // Without this object the optional stays unset, which is no error; the caller then starts from
  // an empty record.
  if (auto ids = root.find("DefaultAdUnitData"); ids != root.end() && ids->is_object())
    data.DefaultAdUnitData = IdsOf(*ids);
  if (auto bidfloor = root.find("BidfloorConfig"); bidfloor != root.end() && bidfloor->is_object())
    data.BidfloorConfig = bidfloor->dump();
  return data;
}

AdUnitData WithFallback(AdUnitData remote, const AdUnitData& fallback) {
  // `remote` is a copy, so the caller's record does not change. With a remote bannerId of "" and a
  // fallback of "b" the result is "b"; if both are empty it stays empty.
  for (auto [mine, theirs] :
       {std::pair{&remote.interstitialId, &fallback.interstitialId},
        std::pair{&remote.rewardedVideoId, &fallback.rewardedVideoId}, std::pair{&remote.bannerId, &fallback.bannerId},
        std::pair{&remote.aoaId, &fallback.aoaId}})
    if (mine->empty()) *mine = *theirs;
  return remote;
}

const AdUnitData& AdConfigMax::Fallback() const {
  return core::BuildPlatform == core::SdkPlatform::Ios ? fallbackIos : fallbackAndroid;
}

const AdUnitData& AdConfigMaxDefault::UnitData() const {
  return core::BuildPlatform == core::SdkPlatform::Ios ? ios : android;
}

platform::Result<AdConfigMax> ParseAdConfigMax(std::string_view json) {
  auto ids = PlatformIds(json, "ad fallback settings");
  if (!ids) return platform::Error{ids.Message()};
  return AdConfigMax{.fallbackAndroid = ids.Value().first, .fallbackIos = ids.Value().second};
}

platform::Result<AdConfigMaxDefault> ParseAdConfigMaxDefault(std::string_view json) {
  auto ids = PlatformIds(json, "default ad settings");
  if (!ids) return platform::Error{ids.Message()};
  return AdConfigMaxDefault{.android = ids.Value().first, .ios = ids.Value().second};
}

}  // namespace monetisation
