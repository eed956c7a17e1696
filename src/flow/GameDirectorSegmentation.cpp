/*
 * Sorts a new player into an audience segment from the install campaign and stores the result in
 * the local player data. RunSetUpUserSegmentationAsync drives it: it polls RequestAttribution
 * until a campaign arrives, then hands the name to SegmentOfCampaign. A player who was segmented
 * before skips the request.
 */
#include "flow/GameDirectorSegmentation.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

#include "core/sdk/ServiceLocator.h"
#include "data/analytics/AttributionSdk.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "flow/GameDirector.h"

namespace flow {

namespace {

constexpr int attributionRequests = 60;
constexpr float secondsBetweenRequests = 1;

// The campaign of the install attribution, or none when there is no attribution SDK to ask. Waits frame by frame
// for the answer, with no time-out of its own: the start-up sequence stops waiting for the segmentation instead.
engine::Task<std::optional<std::string>> RequestAttribution() {
  auto* sdk = core::ServiceLocator::Global().TryGet<data::IAttributionSdk>();
  if (!sdk) co_return std::nullopt;
  // Shared with the callback, so an answer that arrives after this coroutine's frame is gone still
  // writes to live memory.
  auto answer = std::make_shared<std::optional<std::string>>();
  sdk->RequestAttribution([answer](const std::string& campaign) { *answer = campaign; });
  while (!answer->has_value()) co_await engine::NextFrame();
  co_return std::move(*answer);
}

}  // namespace

CampaignSegment SegmentOfCampaign(std::string_view campaign) {
  if (campaign.empty()) return {data::UserSegmentedType::Blended, "Organic", false};
  std::string upper(campaign);
  // The cast to unsigned char matters: toupper is undefined for negative char values, which
  // non-ASCII campaign names can contain.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  auto has = [&](std::string_view word) { return upper.find(word) != std::string::npos; };
  // The order decides names that hold several words: "bld_iap_01" becomes "BLD_IAP_01" and gives
  // IAP, because that test runs first.
  data::UserSegmentedType segment = has("IAP")                                      ? data::UserSegmentedType::IAP
                                    : has("BLD") || has("BLENDED") || has("HYBRID") ? data::UserSegmentedType::Blended
                                                                                    : data::UserSegmentedType::Ads;
  return {segment, std::string(campaign), true};
}

engine::Task<> GameDirector::RunSetUpUserSegmentationAsync() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  if (local.HasSegmentedByAdjustOnce()) {
    local.CheckSwitchUserSegmentation();
    co_return;
  }
  // Another round follows only when no SDK was registered, so a late registration is still picked
  // up for about 60 seconds.
  for (int request = 0; request < attributionRequests; ++request) {
    std::optional<std::string> campaign = co_await RequestAttribution();
    if (campaign) {
      CampaignSegment result = SegmentOfCampaign(*campaign);
      data::LocalDataManager::Instance().SetUpUserSegmentedType(result.segment, result.campaignName);
      if (result.tellsRemoteConfig) data::FirebaseManager::Instance().CheckSetUpUserSegmentationOnRemoteConfig();
      co_return;
    }
    co_await engine::Delay(secondsBetweenRequests);
  }
  engine::LogInfo("No install attribution after {} requests; the player stays unsegmented", attributionRequests);
}

}  // namespace flow
