#pragma once
// The remote configuration values that the local data manager reads: pack limits, the piggy-bank cap, the
// segment row's thresholds, the experiment switches and the level remapping. Each call is read live, so a
// fetched configuration takes effect at once. The base class answers with the built-in values, which hold
// until SetRemoteValues hands the manager a RemoteConfigValues (or a test's values).
#include <cstdint>

#include "platform/Clock.h"

namespace data {

class FirebaseManager;

class LocalDataRemoteValues {
 public:
  virtual ~LocalDataRemoteValues() = default;

  // How many times the limited-time pack can be bought.
  virtual int32_t LimitedPackMaxBuyCount() const { return 3; }
  // The pinata packs are offered while fewer than this many were bought.
  virtual int32_t PinataPackMaxBuyCount() const { return 3; }
  // Coins at which the piggy bank is full.
  virtual int32_t PiggyMaxCoins() const { return 3000; }
  // New players get the new purchase layout.
  virtual bool TestNewIap() const { return false; }
  // The first paid ad impression may move a blended player to the ads segment.
  virtual bool SwitchEcpm() const { return false; }
  // The current segment row: daily limit of revives by rewarded ad.
  virtual int32_t MaxRewardReviveDaily() const { return 0; }
  // The current segment row: quiet days after which blended and blended-purchase players move to blended ads.
  virtual int32_t DayBlendedToAds() const { return 7; }
  // The current segment row: quiet days after which the two purchase segments fall back to their ads segment.
  virtual int32_t DayIapToAds() const { return 7; }
  // The Halloween pack: how often it can be bought; whether it is offered at `level` at `now` (UTC); and the
  // end of its window in the year of `now`. Built in: from level 10, strictly between October 8 and October 31.
  virtual int32_t HalloweenMaxBuyCount() const { return 3; }
  virtual bool HalloweenPackActive(int32_t level, platform::DateTime now) const {
    return level >= 10 && platform::DateTime::Utc(now.Year(), 10, 8) < now && now < HalloweenEnd(now);
  }
  virtual platform::DateTime HalloweenEnd(platform::DateTime now) const {
    return platform::DateTime::Utc(now.Year(), 10, 31);
  }
  // The layout the remote remapping puts in place of `layout`; unchanged when it has no entry.
  virtual int32_t GetRemoteCorrectedLevel(int32_t layout) const { return layout; }
  // The weekend balloon streak: the level from which it shows, and the level from which it counts wins. Either
  // at 0 or below turns the event off.
  virtual int32_t BalloonStreakShowLevel() const { return 16; }
  virtual int32_t BalloonStreakUnlockLevel() const { return 21; }
};

// The values as the remote configuration holds them: its parsed records, its selected segment row and its
// level remapping, read at each call. `remote` must outlive this object.
class RemoteConfigValues final : public LocalDataRemoteValues {
 public:
  explicit RemoteConfigValues(FirebaseManager& remote) : _remote(remote) {}

  int32_t LimitedPackMaxBuyCount() const override;
  int32_t PinataPackMaxBuyCount() const override;
  int32_t PiggyMaxCoins() const override;
  bool TestNewIap() const override;
  bool SwitchEcpm() const override;
  int32_t MaxRewardReviveDaily() const override;
  int32_t DayBlendedToAds() const override;
  int32_t DayIapToAds() const override;
  int32_t HalloweenMaxBuyCount() const override;
  bool HalloweenPackActive(int32_t level, platform::DateTime now) const override;
  platform::DateTime HalloweenEnd(platform::DateTime now) const override;
  int32_t GetRemoteCorrectedLevel(int32_t layout) const override;
  int32_t BalloonStreakShowLevel() const override;
  int32_t BalloonStreakUnlockLevel() const override;

 private:
  FirebaseManager& _remote;
};

}  // namespace data
