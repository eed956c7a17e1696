#pragma once
// Audience segmentation: the player's segment selects one row of the remote segment table
// ("user_segmentation_config"), and the row tunes the monetisation of the whole game: from which level
// interstitials and rewarded offers appear, prices and counts of boosters and revives, when a segment expires,
// and the levels at which features unlock. The table is outside input: a text that cannot be read gives the
// built-in rows (Constant::DEFAULT_USER_SEGMENTATION_CONFIG_JSON_VALUE).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/definitions/Definitions.h"

namespace data {

// One row of the segment table. The JSON member names are the field names; a member the text lacks reads 0.
class UserSegmentationConfigData {
 public:
  int32_t id = 0;
  int32_t multiple_stage_lv = 0;
  int32_t inter_lv = 0;
  int32_t inter_cd = 0;
  int32_t reward_lives_lv = 0;
  int32_t reward_endgame_lv = 0;
  int32_t reward_booster_lv = 0;
  int32_t reward_revive_lv = 0;
  int32_t tile_ads_lv = 0;
  int32_t reward_coin_lv = 0;
  int32_t reward_coin = 0;
  int32_t day_blended_to_ads = 0;
  int32_t day_iap_to_ads = 0;
  int32_t retry_inter_lv = 0;
  int32_t lose_inter_lv = 0;
  int32_t quit_inter_lv = 0;
  int32_t booster_hammer_cost = 0;
  int32_t booster_bomb_cost = 0;
  int32_t booster_freeze_cost = 0;
  int32_t revive_cost = 0;
  int32_t booster_hammer_count = 0;
  int32_t booster_bomb_count = 0;
  int32_t booster_freeze_count = 0;
  // Feature unlock levels as "feature-level" pairs joined by "|".
  std::string feature_unlocked_values;
  int32_t max_reward_revive_daily = 0;
  int32_t revive_once_per_play = 0;

  int32_t ConfigId() const { return id; }
  int32_t EnabledInterstitialWinLevel() const { return inter_lv; }
  // Seconds between interstitials.
  int32_t InterstitialCooldown() const { return inter_cd; }
  // Levels from which the rewarded offers show; a field of exactly -1 means never and reads as the largest
  // int32, other values (other negatives too) pass through.
  int32_t EnabledRewardLivesLevel() const { return NeverWhenMinusOne(reward_lives_lv); }
  int32_t EnabledRewardGameEndLevel() const { return NeverWhenMinusOne(reward_endgame_lv); }
  int32_t EnabledRewardBoosterLevel() const { return NeverWhenMinusOne(reward_booster_lv); }
  int32_t EnabledRewardReviveLevel() const { return NeverWhenMinusOne(reward_revive_lv); }
  int32_t EnabledRewardCoinLevel() const { return NeverWhenMinusOne(reward_coin_lv); }
  int32_t RewardCoin() const { return reward_coin; }
  int32_t BlendedToAdsExpiredDays() const { return day_blended_to_ads; }
  int32_t IAPToAdsExpriredDays() const { return day_iap_to_ads; }
  int32_t EnabledInterstitialRetryLevel() const { return retry_inter_lv; }
  int32_t EnabledInterstitialLoseLevel() const { return lose_inter_lv; }
  int32_t EnabledInterstitialQuitLevel() const { return quit_inter_lv; }

 private:
  static int32_t NeverWhenMinusOne(int32_t level);
};

// The rows of a JSON array text; nothing when the text is not an array, is empty, or has an entry that is not a
// row object or a member of the wrong type.
std::optional<std::vector<UserSegmentationConfigData>> ParseUserSegmentationConfig(std::string_view text);
// The built-in six rows.
std::vector<UserSegmentationConfigData> BuiltInUserSegmentationConfig();

// The row id that serves a segment: Blended and OrganicAds 1, Ads 2, OrganicAdsPurchase and BlendedPurchase 3,
// IAP 4, AdsPurchase 5, BlendedAds 6, anything else 1.
int32_t SegmentRowId(UserSegmentedType segment);
// The first row with `configId`, else the first row; null only for an empty list. Points into `rows`.
const UserSegmentationConfigData* FindSegmentRow(const std::vector<UserSegmentationConfigData>& rows, int32_t configId);

// Feature unlock pairs (feature number, level). The number is kept as read, so a number that names no
// FeatureType stays in the list and only matches a request for it.
using FeatureUnlocks = std::vector<std::pair<int32_t, int32_t>>;
inline constexpr std::string_view DefaultFeatureUnlockedValues = "1-8|2-13|3-10|4-16|5-21";
// Reads "f-l|f-l|..."; a missing or empty text reads as DefaultFeatureUnlockedValues. The first piece that is not
// two integers ends the list; the pairs before it stay.
FeatureUnlocks ParseFeatureUnlocks(std::optional<std::string_view> text);
// The level of the first pair for `feature`, or 0 when there is none.
int32_t FeatureUnlockLevel(const FeatureUnlocks& unlocks, FeatureType feature);

// One entry of a player's customer-data document ("cdp_segments" collection, field "segments").
struct CdpSegmentData {
  std::string audience_id;
  std::string audience_name;
  std::string category;
};
// The first entry of a document's "segments" array; nothing when the field is missing, empty or not an array of
// objects. A text field of another type reads as empty.
std::optional<CdpSegmentData> FirstCdpSegment(std::string_view documentJson);

}  // namespace data
