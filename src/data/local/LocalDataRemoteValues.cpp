/*
 * Answers the local data manager's configuration questions by passing each one on to the remote
 * configuration object held by reference. No value is stored, checked or clamped on the way, so a
 * caller gets what that object's record holds, including a zero or a negative number.
 */
#include "data/local/LocalDataRemoteValues.h"

#include "data/remote/FirebaseManager.h"

namespace data {

int32_t RemoteConfigValues::LimitedPackMaxBuyCount() const { return _remote.LimitedPackConfig().MaxBuycount(); }
int32_t RemoteConfigValues::PinataPackMaxBuyCount() const { return _remote.PinataPackConfig().MaxBuycount(); }
int32_t RemoteConfigValues::PiggyMaxCoins() const { return _remote.PiggyConfig().MaxCoins(); }
bool RemoteConfigValues::TestNewIap() const { return _remote.Test_New_Iap(); }
bool RemoteConfigValues::SwitchEcpm() const { return _remote.Switch_ecpm(); }
int32_t RemoteConfigValues::MaxRewardReviveDaily() const {
  return _remote.CurrentUserSegmentationConfigData().max_reward_revive_daily;
}
int32_t RemoteConfigValues::DayBlendedToAds() const {
  return _remote.CurrentUserSegmentationConfigData().BlendedToAdsExpiredDays();
}
int32_t RemoteConfigValues::DayIapToAds() const {
  return _remote.CurrentUserSegmentationConfigData().IAPToAdsExpriredDays();
}
int32_t RemoteConfigValues::HalloweenMaxBuyCount() const {
  return _remote.SeasonalSaleConfig().HalloweenPack.MaxBuyCount;
}
// Level and time both go to the pack's own rule, so the base class's fixed October window and its
// minimum level of 10 play no part here.
bool RemoteConfigValues::HalloweenPackActive(int32_t level, platform::DateTime now) const {
  return _remote.SeasonalSaleConfig().HalloweenPack.IsActive(level, now);
}
// The base class builds the end from the year of `now`; here the configured pack decides, so the
// argument has no influence on the result.
platform::DateTime RemoteConfigValues::HalloweenEnd(platform::DateTime /*now*/) const {
  return _remote.SeasonalSaleConfig().HalloweenPack.TimeEnd();
}
int32_t RemoteConfigValues::GetRemoteCorrectedLevel(int32_t layout) const {
  return _remote.GetRemoteCorrectedLevel(layout);
}

int32_t RemoteConfigValues::BalloonStreakShowLevel() const { return _remote.BalloonStreakConfig().LevelShowButton(); }
int32_t RemoteConfigValues::BalloonStreakUnlockLevel() const { return _remote.BalloonStreakConfig().LevelUnlock(); }

}  // namespace data
