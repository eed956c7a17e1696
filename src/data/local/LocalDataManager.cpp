/*
 * Reads and changes the player's saved records, from resources and lives to level progress,
 * purchases, audience segment, pass and balloon streak. A change typically edits the record, calls
 * Save and, where others need to know, raises an event or logs a tracking record. Initialize loads
 * the offsets that the level mapping relies on and starts the repeating day check, so it belongs
 * before any level lookup. Lives hang on two stored times, the start of the wait for the next life
 * and the end of unlimited play, where 0 means that none is running. The balloon streak is an
 * object of its own that saves through the manager.
 */
#include "data/local/LocalDataManager.h"

#include <algorithm>

#include "core/PreferenceStore.h"
#include "core/time/TimeManager.h"
#include "data/analytics/AnalyticsTracker.h"
#include "data/config/GameConfigData.h"
#include "data/definitions/Constant.h"
#include "data/records/DataManager.h"
#include "engine/async/Scheduler.h"
#include "flow/GameEventDispatcher.h"

namespace data {
namespace {

using core::TimeManager;

// These names are stored on the player's device. Changing the offset key would make
// SetupLoopOffset find no saved offset and compute a new one from the level the player has reached
// by then.
constexpr std::string_view PrevMaxLayoutKey = "prev_max_layout";
constexpr std::string_view PrevLayoutLoopOffsetKey = "prev_layout_loop_offset";
constexpr std::string_view SkipThisLevelFirstKey = "skip_this_level_first";
// GetRealLevel and GetLooppedLevelTimes both divide by this, so the repeated levels and the count
// of passes stay in step.
constexpr int32_t LoopedPeriod = 396;
// OnAdPaid compares one ad's revenue with this; only a revenue below it switches the segment, an
// equal one does not.
constexpr double LowEcpmRevenue = 0.0047;

// Supplies the placement of a coin record when LogCoinGain has no fixed one for the source. The
// switch has no default, so a value outside the enumeration ends at the empty name.
std::string_view EarnSourceName(ResourceEarnSourceType source) {
  switch (source) {
    case ResourceEarnSourceType::Cheat:
      return "Cheat";
    case ResourceEarnSourceType::IAP:
      return "IAP";
    case ResourceEarnSourceType::Ads:
      return "Ads";
    case ResourceEarnSourceType::Coin:
      return "Coin";
    case ResourceEarnSourceType::Free:
      return "Free";
    case ResourceEarnSourceType::WinReward:
      return "WinReward";
    case ResourceEarnSourceType::WinRewardX2:
      return "WinRewardX2";
    case ResourceEarnSourceType::Undefined:
      return "Undefined";
    case ResourceEarnSourceType::RetrieveLevel:
      return "RetrieveLevel";
    case ResourceEarnSourceType::BattlePass:
      return "BattlePass";
    case ResourceEarnSourceType::IAPGiftCode:
      return "IAPGiftCode";
    case ResourceEarnSourceType::GiftCode:
      return "GiftCode";
    case ResourceEarnSourceType::JoinSocialSetting:
      return "JoinSocialSetting";
    case ResourceEarnSourceType::FreeCoinAds:
      return "FreeCoinAds";
    case ResourceEarnSourceType::BoosterAdsOffer:
      return "BoosterAdsOffer";
    case ResourceEarnSourceType::MirrowRace:
      return "MirrowRace";
    case ResourceEarnSourceType::BalloonStreak:
      return "BalloonStreak";
  }
  return {};
}

// Gives the placement of coin spending records. "_buy_booster" and "_revive" are spelled unlike
// their enumerators, so these names cannot be produced from the enumerators alone.
std::string_view SpendSourceName(ResourceSpendSourceType source) {
  switch (source) {
    case ResourceSpendSourceType::Cheat:
      return "Cheat";
    case ResourceSpendSourceType::BuyBooster:
      return "_buy_booster";
    case ResourceSpendSourceType::Revive:
      return "_revive";
    case ResourceSpendSourceType::UseBooster:
      return "UseBooster";
    case ResourceSpendSourceType::Undefined:
      return "Undefined";
    case ResourceSpendSourceType::LoseLevel:
      return "LoseLevel";
    case ResourceSpendSourceType::DepositLevel:
      return "DepositLevel";
  }
  return {};
}

using BoosterName = BoosterTrackRecord::BOOSTER_NAME;
// Maps a booster resource to its tracked name. NONE is for resources that are not boosters; the
// logging code here calls this only for booster types.
BoosterName BoosterNameOf(ResourceType type) {
  switch (type) {
    case ResourceType::FreezerBooster:
      return BoosterName::_freezer;
    case ResourceType::HammerBooster:
      return BoosterName::_hammer;
    case ResourceType::BombBooster:
      return BoosterName::_bomb;
    case ResourceType::PreBoosterTimer:
      return BoosterName::_timer;
    case ResourceType::PreBoosterRocket:
      return BoosterName::_rocket;
    default:
      return BoosterName::NONE;
  }
}

// The bit of a one-time mask for an enumeration value, taken modulo 32.
int32_t BitOf(int32_t value) { return int32_t(uint32_t(1) << (uint32_t(value) % 32u)); }

// Whole days from `from`'s date to `to`'s date, both read by their own calendar days.
int64_t WholeDaysBetween(platform::DateTime from, platform::DateTime to) {
  // Both times are cut to their dates first, so 23:50 to 00:10 on the next day counts as 1
  // although only twenty minutes passed. A `to` before `from` gives a negative count.
  return int64_t(platform::TotalSeconds(to.Date() - from.Date()) / 86400.0);
}

// The ordinary layouts of 0 to count - 1: every one but the tutorial layouts, ascending.
std::vector<int32_t> LoopWithoutTutorials(int32_t count) {
  std::vector<int32_t> loop;
  for (int32_t layout = 0; layout < count; ++layout)
    if (std::find(std::begin(LocalDataManager::TUT_LEVELS), std::end(LocalDataManager::TUT_LEVELS), layout) ==
        std::end(LocalDataManager::TUT_LEVELS))
      loop.push_back(layout);
  return loop;
}

// The loop's entry for a level past the list's end (callers pass one): the entries from index 9 on repeat.
int32_t LoopEntry(const std::vector<int32_t>& loop, int32_t level) {
  int32_t count = int32_t(loop.size());
  int32_t start = Constant::LOOP_START_LEVEL - 1;
  // With 100 entries and a start of 9, level 101 gives 0 % 91 + 9 = 9, level 191 gives the last
  // index, 99, and level 192 is back at 9. A level inside the list would make the subtraction
  // negative and could give an index before the repeating part, and the list must be longer than
  // `start` or the modulus is not positive.
  int32_t index = (level - count - 1) % (count - start) + start;
  return loop[size_t(index)];
}

}  // namespace

LocalDataManager::~LocalDataManager() = default;

// ---- Facade, start-up and day rollover ----

PlayerDataService& LocalDataManager::PlayerService() const { return DataManager::Current().PlayerService(); }

// Const because it changes nothing in this object, which lets const members such as GetResource
// save a repaired value.
void LocalDataManager::Save() const { PlayerService().Save(); }

void LocalDataManager::Initialize() {
  // The cancellation source also marks that start-up has run; without this test a second call
  // would start another day-check loop beside the first.
  if (_rollover) return;
  SetupLoopOffset();
  _rollover = std::make_unique<engine::CancellationSource>();
  engine::Spawn(CheckToResetNewDay(_rollover->Token()), _rollover->Token());
}

// Waits before each check, so the first one comes after the first delay and not at once. The loop
// has no exit of its own and relies on the token given to the delay. Whether a day or week is
// really due is left to the player service.
engine::Task<> LocalDataManager::CheckToResetNewDay(engine::CancellationToken token) {
  for (;;) {
    co_await engine::Delay(1.0f, engine::TimeKind::Scaled, token);
    PlayerService().ResetDueDayAndWeek(TimeManager::Now());
  }
}

void LocalDataManager::ResetNewDay(platform::DateTime date) const { Player().ResetNewDay(date); }
void LocalDataManager::ResetNewWeek(platform::DateTime date) const { Player().ResetNewWeek(date); }

void LocalDataManager::SetLevelStatsSources(std::function<int32_t()> playDuration,
                                            std::function<int32_t()> clearedProgress) {
  // Either function may be empty; booster records then carry 0 for the duration or the progress.
  _playDuration = std::move(playDuration);
  _clearedProgress = std::move(clearedProgress);
}

// ---- Resources and lives ----

int64_t& LocalDataManager::Amount(ResourceType type) const { return Player().BasicInfo()->ResourcesDictionary[type]; }

// Looks the type up without inserting it, whereas Amount creates a missing entry with 0. A
// negative stored amount is set to 0 and saved, so this read can write.
int64_t LocalDataManager::GetResource(ResourceType resourceType) const {
  auto& amounts = Player().BasicInfo()->ResourcesDictionary;
  auto found = amounts.find(resourceType);
  if (found == amounts.end()) return 0;
  if (found->second < 0) {
    found->second = 0;
    Save();
  }
  return found->second;
}

bool LocalDataManager::IsEnoughResource(ResourceType resourceType, int64_t required) const {
  return GetResource(resourceType) >= required;
}

void LocalDataManager::AddResources(const std::vector<ResourceData>& resourcesData,
                                    ResourceEarnSourceType resourceEarnSourceType, bool updateVisual, bool showEffect,
                                    std::string_view packId) {
  for (const ResourceData& entry : resourcesData) {
    // A ProgressLevel entry holds the level to move to, not an amount to add, so it takes
    // SetCurrentLevel and skips the resource event and the tracking.
    if (entry.resourceType == ResourceType::ProgressLevel)
      SetCurrentLevel(entry.amount);
    else
      AddResource(entry.resourceType, entry.amount, resourceEarnSourceType, updateVisual, showEffect, packId);
  }
}

void LocalDataManager::AddResource(ResourceType resourceType, int64_t value,
                                   ResourceEarnSourceType resourceEarnSourceType, bool updateVisual, bool showEffect,
                                   std::string_view packId) {
  int64_t& amount = Amount(resourceType);
  amount += value;
  switch (resourceType) {
    case ResourceType::Lives:
      // Reaching the maximum caps the lives and stops the wait for the next one. With a maximum of
      // 5, adding 3 to 4 leaves 5 and a start time of 0; adding 1 to 2 leaves 3 and the wait goes
      // on as it was.
      if (amount >= MaxLives()) {
        Amount(ResourceType::Lives) = MaxLives();
        Player().BasicInfo()->RestoreNextLifeStartTime = 0;
      }
      RaiseLivesUpdated();
      break;
    case ResourceType::UnlimitedPlayTime:
      // The amount counts minutes and the end time seconds, so 30 moves the end by 1800.
      AddUnlimitedLivesEndTime(value * 60);
      break;
    case ResourceType::FreezerBooster:
    case ResourceType::HammerBooster:
    case ResourceType::BombBooster:
    case ResourceType::PreBoosterTimer:
    case ResourceType::PreBoosterRocket:
      // An Undefined source still adds the boosters but leaves no tracking record.
      if (resourceEarnSourceType != ResourceEarnSourceType::Undefined)
        LogBoosterGain(resourceType, value, resourceEarnSourceType);
      break;
    case ResourceType::Coin:
      LogCoinGain(value, resourceEarnSourceType, packId);
      break;
    case ResourceType::ProgressLevel:
      break;
  }
  Save();
  // Without a dispatcher only the event is dropped; the amount has been changed and saved by then.
  if (auto* hub = flow::EventDispatcher())
    hub->ResourceUpdated.Raise(flow::ResourceEventData(resourceType, value, true, updateVisual, showEffect));
}

void LocalDataManager::RemoveResource(ResourceType resourceType, int64_t value,
                                      ResourceSpendSourceType resourceSpendSourceType, bool updateVisual,
                                      bool showEffect) {
  auto& amounts = Player().BasicInfo()->ResourcesDictionary;
  auto found = amounts.find(resourceType);
  // A type the player has no entry for ends here, with no save, tracking record or event.
  if (found == amounts.end()) return;
  // The amount stops at 0, so removing 5 from 3 leaves 0, while the value passed on below is still
  // the 5 asked for. Nothing here refuses a removal that is not covered; IsEnoughResource is the
  // test for that.
  found->second = std::max<int64_t>(0, found->second - value);
  switch (resourceType) {
    case ResourceType::Lives:
      RaiseLivesUpdated();
      break;
    case ResourceType::UnlimitedPlayTime:
      RemoveUnlimitedLivesEndTime(value * 60);
      break;
    // Of the boosters only these two are logged when spent here; the freezer, hammer and bomb go
    // to the default case, which changes the amount without a record.
    case ResourceType::PreBoosterTimer:
    case ResourceType::PreBoosterRocket: {
      BoosterTrackRecord record;
      record.placement = BoosterTrackRecord::PLACEMENT::_gameplay;
      record.action_type = BoosterTrackRecord::ACTION_TYPE::_action;
      record.value = value;
      record.action_name = BoosterTrackRecord::ACTION_NAME::_out;
      record.booster_name = BoosterNameOf(resourceType);
      record.duration = _playDuration ? _playDuration() : 0;
      record.progress = _clearedProgress ? _clearedProgress() : 0;
      Tracker::LogEvent(record);
      break;
    }
    case ResourceType::Coin:
      LogCoinSpend(value, resourceSpendSourceType);
      break;
    default:
      break;
  }
  Save();
  if (auto* hub = flow::EventDispatcher())
    hub->ResourceUpdated.Raise(flow::ResourceEventData(resourceType, value, false, updateVisual, showEffect));
}

void LocalDataManager::LogBoosterGain(ResourceType type, int64_t value, ResourceEarnSourceType source) const {
  using Placement = BoosterTrackRecord::PLACEMENT;
  BoosterTrackRecord record;
  switch (source) {
    case ResourceEarnSourceType::IAP:
      record.placement = Placement::_iap;
      break;
    case ResourceEarnSourceType::Ads:
      record.placement = Placement::_ads;
      break;
    case ResourceEarnSourceType::Coin:
      record.placement = Placement::_coin;
      break;
    case ResourceEarnSourceType::IAPGiftCode:
      record.placement = Placement::_iap_giftcode;
      break;
    case ResourceEarnSourceType::GiftCode:
      record.placement = Placement::_giftcode;
      break;
    default:
      // Sources without a placement of their own, such as Free, WinReward or BattlePass, are
      // recorded as gameplay.
      record.placement = Placement::_gameplay;
      break;
  }
  record.action_type = BoosterTrackRecord::ACTION_TYPE::_action;
  record.value = value;
  record.action_name = BoosterTrackRecord::ACTION_NAME::_in;
  record.booster_name = BoosterNameOf(type);
  record.duration = _playDuration ? _playDuration() : 0;
  record.progress = _clearedProgress ? _clearedProgress() : 0;
  Tracker::LogEvent(record);
}

void LocalDataManager::LogCoinGain(int64_t value, ResourceEarnSourceType source, std::string_view packId) const {
  using Group = HardCurrencyRecord::GROUP_PLACEMENT;
  using Placement = HardCurrencyRecord::PLACEMENT;
  HardCurrencyRecord record;
  record.currency = HardCurrencyRecord::CURRENCY::_coin;
  record.action_name = HardCurrencyRecord::ACTION_NAME::_in;
  record.action_type = HardCurrencyRecord::ACTION_TYPE::_action;
  record.value = value;
  // This group holds unless a case below replaces it, as the purchase and gift code cases do.
  // `packId` is used only for the two IAP sources, where it becomes the placement.
  record.group_placement = Group::_gameplay;
  switch (source) {
    case ResourceEarnSourceType::IAP:
    case ResourceEarnSourceType::IAPGiftCode:
      record.group_placement = Group::_iap;
      record.placement = std::string(packId);
      break;
    case ResourceEarnSourceType::WinReward:
      record.placement = std::string(NameOf(Placement::_rewards_endgame));
      break;
    case ResourceEarnSourceType::WinRewardX2:
      record.placement = std::string(NameOf(Placement::_ads_rewards_endgame));
      break;
    case ResourceEarnSourceType::GiftCode:
      record.group_placement = Group::_giftcode;
      record.placement = std::string(NameOf(Placement::_giftcode));
      break;
    case ResourceEarnSourceType::JoinSocialSetting:
      record.placement = std::string(NameOf(Placement::_join_social));
      break;
    case ResourceEarnSourceType::FreeCoinAds:
      record.placement = std::string(NameOf(Placement::free_coin_ads));
      break;
    default:
      // The remaining sources are recorded under their EarnSourceName, so a new enumerator needs
      // an entry there or its placement stays empty.
      record.placement = std::string(EarnSourceName(source));
      break;
  }
  Tracker::LogEvent(record);
}

void LocalDataManager::LogCoinSpend(int64_t value, ResourceSpendSourceType source) const {
  HardCurrencyRecord record;
  record.currency = HardCurrencyRecord::CURRENCY::_coin;
  record.action_name = HardCurrencyRecord::ACTION_NAME::_out;
  record.action_type = HardCurrencyRecord::ACTION_TYPE::_action;
  record.group_placement = HardCurrencyRecord::GROUP_PLACEMENT::_gameplay;
  record.value = value;
  record.placement = std::string(SpendSourceName(source));
  Tracker::LogEvent(record);
}

void LocalDataManager::RaiseLivesUpdated() const {
  if (auto* hub = flow::EventDispatcher()) hub->LivesResourceUpdated.Raise();
}

void LocalDataManager::RaiseGameAction(GameActionType action) const { flow::RaiseGameAction(action); }

// The maximum depends on the pass's deluxe flag, so it can change while the stored lives stay as
// they are.
int32_t LocalDataManager::MaxLives() const { return Constant::GetMaxLive(Player().BattlePass()->HasDeluxe); }

// Brings the lives down when the maximum has dropped below them, and stops the wait for the next
// life because they are then full. Lives at or below the maximum are left alone, without a save or
// an event.
void LocalDataManager::FitLivesToMaximum() {
  int64_t& lives = Amount(ResourceType::Lives);
  if (lives <= MaxLives()) return;
  lives = MaxLives();
  Player().BasicInfo()->RestoreNextLifeStartTime = 0;
  Save();
  RaiseLivesUpdated();
}

bool LocalDataManager::IsInNotFullLivesStatus() const { return GetResource(ResourceType::Lives) < MaxLives(); }

// Tests only that an end time is set, not that it lies ahead. An ended period still counts until
// CheckResetUnlimitedLivesEndTime or the completion call puts the end back to 0.
bool LocalDataManager::IsInUnlimitedLivesStatus() const { return Player().BasicInfo()->UnlimitedLivesEndTime != 0; }

void LocalDataManager::AddUnlimitedLivesEndTime(int64_t addedDuration) {
  int64_t& end = Player().BasicInfo()->UnlimitedLivesEndTime;
  // Adds to the later of the stored end and now, so a passed end does not eat into the new time.
  // With now at 1000 and 600 added, an end of 400 becomes 1600 and an end of 1200 becomes 1800.
  end = std::max(end, TimeManager::NowInSeconds()) + addedDuration;
  RaiseLivesUpdated();
  Save();
}

void LocalDataManager::RemoveUnlimitedLivesEndTime(int64_t removedDuration) {
  int64_t& end = Player().BasicInfo()->UnlimitedLivesEndTime;
  if (end != 0)
    end -= removedDuration;
  else
    end = TimeManager::NowInSeconds();
  RaiseLivesUpdated();
  Save();
}

int64_t LocalDataManager::GetUnlimitedLivesRemainingTime() const {
  // Goes negative once the end has passed. With no period set it is 0 minus the current time, so
  // the value means something only while IsInUnlimitedLivesStatus is true.
  return Player().BasicInfo()->UnlimitedLivesEndTime - TimeManager::NowInSeconds();
}

void LocalDataManager::CheckResetUnlimitedLivesEndTime() {
  if (!IsInUnlimitedLivesStatus() || GetUnlimitedLivesRemainingTime() > 0) return;
  Player().BasicInfo()->UnlimitedLivesEndTime = 0;
  Save();
}

// Clears the end without comparing it with the clock; the caller says that the time is up. Lives
// that became due are credited before the event goes out, so listeners read the final count.
void LocalDataManager::ResetUnlimitedLivesEndTimeOnTimeRemainCompleted() {
  Player().BasicInfo()->UnlimitedLivesEndTime = 0;
  CheckResetRestoreNextLifeStartTime();
  Save();
  RaiseLivesUpdated();
}

// Asking for the time starts the wait if none is running, which saves and returns the full
// duration. Otherwise the result is not clamped: it is 0 when the life falls due and negative
// after that.
int64_t LocalDataManager::GetRestoreNextLifeRemainingTime() {
  int64_t& start = Player().BasicInfo()->RestoreNextLifeStartTime;
  int64_t now = TimeManager::NowInSeconds();
  if (start == 0) {
    start = now;
    Save();
    return Constant::RESTORE_NEXT_LIFE_DURATION;
  }
  return start + Constant::RESTORE_NEXT_LIFE_DURATION - now;
}

// Unlike GetRestoreNextLifeRemainingTime this starts nothing; a wait that is not running gives
// false.
bool LocalDataManager::IsRestoreNextLifeDue() const {
  int64_t start = Player().BasicInfo()->RestoreNextLifeStartTime;
  return start != 0 && TimeManager::NowInSeconds() >= start + Constant::RESTORE_NEXT_LIFE_DURATION;
}

// A start later than now, as after the clock was moved back, would make the player wait longer
// than one full duration, so it is pulled back to now. Returns true only when it changed the
// record.
bool LocalDataManager::ClampRestoreNextLifeStartTime() {
  int64_t& start = Player().BasicInfo()->RestoreNextLifeStartTime;
  int64_t now = TimeManager::NowInSeconds();
  if (start <= now) return false;
  start = now;
  Save();
  return true;
}

void LocalDataManager::CheckResetRestoreNextLifeStartTime() {
  int64_t& start = Player().BasicInfo()->RestoreNextLifeStartTime;
  int64_t now = TimeManager::NowInSeconds();
  if (start == 0 || now < start + Constant::RESTORE_NEXT_LIFE_DURATION) return;
  // Counts the whole waits that have passed. With a duration of 1800, a start of 1000 and now at
  // 5000, 4000 / 1800 gives 2 lives.
  int64_t periods = (now - start) / Constant::RESTORE_NEXT_LIFE_DURATION;
  if (periods < 1) return;
  int64_t& lives = Amount(ResourceType::Lives);
  lives += periods;
  // Below the maximum the start moves on by whole periods instead of to now, so time already
  // waited is kept: in the example it becomes 4600 and 400 seconds count towards the next life. At
  // the maximum the surplus lives are dropped and the wait stops.
  if (lives < MaxLives()) {
    start += periods * Constant::RESTORE_NEXT_LIFE_DURATION;
  } else {
    lives = MaxLives();
    start = 0;
  }
  Save();
}

// Credits exactly one life without looking at the clock and begins the next wait at now.
// CheckResetRestoreNextLifeStartTime differs in crediting several lives and keeping the remainder,
// which suits time that passed unobserved.
void LocalDataManager::ResetRestoreNextLifeStartTimeOnTimeRemainCompleted() {
  int64_t& lives = Amount(ResourceType::Lives);
  int64_t& start = Player().BasicInfo()->RestoreNextLifeStartTime;
  lives += 1;
  if (lives < MaxLives()) {
    start = TimeManager::NowInSeconds();
  } else {
    lives = MaxLives();
    start = 0;
  }
  Save();
  RaiseLivesUpdated();
}

// ---- Level progress and looping ----

int32_t LocalDataManager::RealCurrentLevel() const { return Player().BasicInfo()->CurrentLevel; }

void LocalDataManager::SetCurrentLevel(int32_t currentLevel) {
  // Levels count from 1, so 0 or a negative value is stored as 1.
  Player().BasicInfo()->CurrentLevel = std::max(1, currentLevel);
  Save();
}

// Built on first use and kept, since the list depends only on constants and not on the player.
// PreviousLevelLoop does the same for the earlier layout count.
const std::vector<int32_t>& LocalDataManager::LevelLoop() {
  if (_levelLoopWithoutTut.empty()) _levelLoopWithoutTut = LoopWithoutTutorials(Constant::MAX_LAYOUT_LEVEL);
  return _levelLoopWithoutTut;
}

const std::vector<int32_t>& LocalDataManager::PreviousLevelLoop() {
  if (_prevlevelLoopWithoutTut.empty())
    _prevlevelLoopWithoutTut = LoopWithoutTutorials(PREVIOUR_VERSION_MAX_LAYOUT_LEVEL);
  return _prevlevelLoopWithoutTut;
}

// Suppose the previous maximum is 300 and the player was on level 350 when the offsets were
// stored, which makes the offset 50. Level 351 then maps to 301, the first layout after the old
// set, level 349 stays 349, and level 350 itself keeps the layout that the old loop gives it.
int32_t LocalDataManager::GetTrueLevelAfterOffset(int32_t level) {
  // Only levels past the one the player was on when the layout set grew move down; a level below it keeps its
  // number, so no level maps below 1.
  if (level > _levelSkipOffset) return level - _previourVersionMaxLevelOffset;
  if (level < _levelSkipOffset || _previourVersionMaxLevelOffset <= 0) return level;
  // A positive offset means that this level was past the previous maximum, and so past the end of
  // the old list, as LoopEntry requires.
  return LoopEntry(PreviousLevelLoop(), level);
}

// The order matters. The offset is taken off first, the loop applies only if the result is still
// past the last layout, and the remote correction comes last because it works on the final layout
// number.
int32_t LocalDataManager::GetDataCurrentLevel(bool /*isUsingBase*/) {
  int32_t layout = GetTrueLevelAfterOffset(RealCurrentLevel());
  if (layout > Constant::MAX_LAYOUT_LEVEL) layout = LoopEntry(LevelLoop(), layout);
  return _remote->GetRemoteCorrectedLevel(layout);
}

// Maps a given level without the stored offset and without leaving out the tutorial layouts, so it
// can differ from GetDataCurrentLevel. The first level past the maximum gives LOOP_START_LEVEL,
// and so does the one 396 levels later.
int32_t LocalDataManager::GetRealLevel(int32_t level) {
  if (level > Constant::MAX_LAYOUT_LEVEL)
    level = (level - Constant::MAX_LAYOUT_LEVEL - 1) % LoopedPeriod + Constant::LOOP_START_LEVEL;
  return _remote->GetRemoteCorrectedLevel(level);
}

int32_t LocalDataManager::GetLooppedLevelTimes() const {
  int32_t level = RealCurrentLevel();
  if (level <= Constant::MAX_LAYOUT_LEVEL) return 0;
  // The first run past the maximum counts as 1: with M as the maximum, levels M + 1 to M + 396
  // give 1 and M + 397 gives 2.
  return (level - Constant::MAX_LAYOUT_LEVEL - 1) / LoopedPeriod + 1;
}

// Fixes the offset once for each value of PREVIOUR_VERSION_MAX_LAYOUT_LEVEL. Later starts read the
// saved numbers back, because computing them again from a higher current level would shift the
// layouts under the player. When the constant changes, both are worked out anew.
void LocalDataManager::SetupLoopOffset() {
  core::PreferenceStore& prefs = core::State().preferences();
  // A missing maximum reads as equal, so it is the presence of the offset key that tells a first
  // run from a later one.
  if (prefs.GetInt(PrevMaxLayoutKey, PREVIOUR_VERSION_MAX_LAYOUT_LEVEL) == PREVIOUR_VERSION_MAX_LAYOUT_LEVEL &&
      prefs.Has(PrevLayoutLoopOffsetKey)) {
    _levelSkipOffset = prefs.GetInt(SkipThisLevelFirstKey, _levelSkipOffset);
    _previourVersionMaxLevelOffset = prefs.GetInt(PrevLayoutLoopOffsetKey, _previourVersionMaxLevelOffset);
    return;
  }
  prefs.SetInt(PrevMaxLayoutKey, PREVIOUR_VERSION_MAX_LAYOUT_LEVEL);
  int32_t level = RealCurrentLevel();
  // With a previous maximum of 300, level 350 stores 50. A player at or below the maximum stores
  // 0, and GetTrueLevelAfterOffset then returns levels unchanged.
  _previourVersionMaxLevelOffset =
      level > PREVIOUR_VERSION_MAX_LAYOUT_LEVEL ? level - PREVIOUR_VERSION_MAX_LAYOUT_LEVEL : 0;
  prefs.SetInt(PrevLayoutLoopOffsetKey, _previourVersionMaxLevelOffset);
  _levelSkipOffset = level;
  prefs.SetInt(SkipThisLevelFirstKey, _levelSkipOffset);
}

void LocalDataManager::SetWinStreak(int32_t value) {
  Player().BasicInfo()->WinStreakCount = std::clamp(value, 0, Constant::MAX_WIN_STREAK);
  Save();
}

int32_t LocalDataManager::GetWinStreakCount() const {
  // Limited on reading as well as on writing, so a record loaded with a count outside the range
  // still gives one inside it.
  return std::clamp(Player().BasicInfo()->WinStreakCount, 0, Constant::MAX_WIN_STREAK);
}

int32_t LocalDataManager::LoseCount() const { return Player().BasicInfo()->LoseCount; }
void LocalDataManager::SetLoseCount(int32_t value) {
  Player().BasicInfo()->LoseCount = value;
  Save();
}
int32_t LocalDataManager::LoseStreak() const { return Player().BasicInfo()->LoseStreak; }
void LocalDataManager::SetLoseStreak(int32_t value) {
  Player().BasicInfo()->LoseStreak = value;
  Save();
}

// ---- Purchases, offers and ads ----

bool LocalDataManager::HasBoughtRemoveAds() const { return Player().BasicInfo()->HasBoughtRemoveAds; }

void LocalDataManager::SetUpHasBoughtRemoveAds() {
  Player().BasicInfo()->HasBoughtRemoveAds = true;
  RaiseGameAction(GameActionType::BuyRemoveAdsPack);
  Save();
}

bool LocalDataManager::HasBoughtStarterPack() const { return Player().BasicInfo()->HasBoughtStarterPack; }

void LocalDataManager::SetUpHasBoughtStarterPack() {
  Player().BasicInfo()->HasBoughtStarterPack = true;
  Save();
}

bool LocalDataManager::HasShowStarterPack() const { return Player().BasicInfo()->HasShowStarterPack; }

void LocalDataManager::SetShowStarterPack(bool value) {
  bool& shown = Player().BasicInfo()->HasShowStarterPack;
  // An unchanged flag returns early, so repeated calls cost no save.
  if (shown == value) return;
  shown = value;
  Save();
}

bool LocalDataManager::HasShowLimitedPack() const { return Player().BasicInfo()->HasShowLimitedPack; }

void LocalDataManager::SetShowLimitedPack(bool value) {
  bool& shown = Player().BasicInfo()->HasShowLimitedPack;
  if (shown == value) return;
  shown = value;
  Save();
}

int32_t LocalDataManager::LimitedPackBoughtCount() const { return Player().BasicInfo()->LimitedPackBoughtCount; }

bool LocalDataManager::IsLimitedPackBoughtMax() const {
  return LimitedPackBoughtCount() >= _remote->LimitedPackMaxBuyCount();
}

void LocalDataManager::OnLimitedPackBought() { ++Player().BasicInfo()->LimitedPackBoughtCount; }

platform::DateTime LocalDataManager::GetTimeLimitedPackEnd() const {
  return TimeManager::FromStoredSeconds(Player().BasicInfo()->TimeStampLimitedPackEnd);
}

bool LocalDataManager::IsPinataUnlocked() const {
  // The pack is offered from Friday to the end of the weekend, and only while fewer were bought
  // than the remote limit allows. A limit of 0 keeps it locked.
  if (!TimeManager::IsFriday() && !TimeManager::IsWeekendNow()) return false;
  return PinataBoughtCount() < _remote->PinataPackMaxBuyCount();
}

int32_t LocalDataManager::PinataBoughtCount() const { return Player().Monet()->PlayerPinataBuyCount; }
int32_t LocalDataManager::CurrentPinataId() const { return Player().Monet()->PlayerPinataId; }
void LocalDataManager::OnPinataPackBought() { ++Player().Monet()->PlayerPinataBuyCount; }

bool LocalDataManager::HasShowPiggyBank() const { return Player().ConsumeInfo()->HasShowPiggyBank; }
bool LocalDataManager::HasBreakPiggy() const { return Player().ConsumeInfo()->HasBreakPiggyBank; }
int32_t LocalDataManager::PiggyBankCoin() const { return Player().ConsumeInfo()->PiggyBankCoin; }
bool LocalDataManager::IsPiggyFull() const { return PiggyBankCoin() >= _remote->PiggyMaxCoins(); }

// Fills the bank up to the remote maximum and ignores coins once it is full or broken. The sum is
// made in 64 bits so that it cannot overflow before it is capped: with a maximum of 500, adding 50
// to 480 gives 500.
void LocalDataManager::AddCoinToPiggyBank(int32_t coins) {
  if (HasBreakPiggy() || IsPiggyFull()) return;
  int32_t& bank = Player().ConsumeInfo()->PiggyBankCoin;
  bank = int32_t(std::min<int64_t>(int64_t(bank) + coins, _remote->PiggyMaxCoins()));
  Save();
}

// Pays the banked coins out as a purchase gain, so they are logged with the IAP group. The flag
// set afterwards makes AddCoinToPiggyBank ignore further coins.
void LocalDataManager::BreakThePig() {
  AddResource(ResourceType::Coin, PiggyBankCoin(), ResourceEarnSourceType::IAP, true, true);
  SetBreakPiggyBank(false);
}

void LocalDataManager::SetBreakPiggyBank(bool /*value*/) {
  Player().ConsumeInfo()->HasBreakPiggyBank = true;
  Save();
}

void LocalDataManager::SetPiggyShowed(bool /*value*/) {
  Player().ConsumeInfo()->HasShowPiggyBank = true;
  if (auto* hub = flow::EventDispatcher()) hub->BreakThePig.Raise();
  Save();
}

// Follows the rule of AddUnlimitedLivesEndTime: a period still running is extended, and one that
// has ended starts again from now.
void LocalDataManager::AddNoTimerTime(int64_t addedDuration) {
  int64_t& end = Player().ConsumeInfo()->NoTimerEndTime;
  end = std::max(end, TimeManager::NowInSeconds()) + addedDuration;
  if (auto* hub = flow::EventDispatcher()) hub->ZenModeTimeUpdated.Raise();
  Save();
}

void LocalDataManager::RemoveNoTimerTime(int64_t removedDuration) {
  int64_t& end = Player().ConsumeInfo()->NoTimerEndTime;
  int64_t now = TimeManager::NowInSeconds();
  // Time is taken only from a period that is still running. An ended one is set to now, which
  // leaves 0 remaining.
  if (end >= now)
    end -= removedDuration;
  else
    end = now;
  if (auto* hub = flow::EventDispatcher()) hub->ZenModeTimeUpdated.Raise();
  Save();
}

int64_t LocalDataManager::CheckNoTimerRemainingTime() const {
  // Taking off more than was left can put the end before now, so the difference is held at 0.
  return std::max<int64_t>(0, Player().ConsumeInfo()->NoTimerEndTime - TimeManager::NowInSeconds());
}

int32_t LocalDataManager::IapType() const { return Player().Monet()->IapType; }
bool LocalDataManager::IsNewIapTypeUser() const { return IapType() > 0 || _remote->TestNewIap(); }

// Only Halloween has an end from the remote settings; another type gets a default DateTime and no
// error, so the type has to be considered before the date is used.
platform::DateTime LocalDataManager::GetSeasonalPackEndTime(SeasonalType type) const {
  if (type == SeasonalType::Halloween) return _remote->HalloweenEnd(TimeManager::Now());
  return platform::DateTime();
}

// The remote settings judge the level and the date, and the purchases must still be under the
// limit: with a limit of 2, the second purchase closes the offer. Other seasonal types are never
// available through this call.
bool LocalDataManager::IsSeasonalSalePackAvailable(SeasonalType type) const {
  if (type != SeasonalType::Halloween) return false;
  return _remote->HalloweenPackActive(RealCurrentLevel(), TimeManager::Now()) &&
         Player().SeasonalSale()->HalloweenBought < _remote->HalloweenMaxBuyCount();
}

bool LocalDataManager::GetHasShowSeasonalPack(SeasonalType type) const {
  const PlayerSeasonalSaleData& sale = *Player().SeasonalSale();
  if (type == SeasonalType::Halloween) return sale.HasShowHalloween;
  if (type == SeasonalType::ThanksGiving) return sale.HasShowThanksGiving;
  return false;
}

void LocalDataManager::MarkHasShowSeasonalPack(SeasonalType type) {
  PlayerSeasonalSaleData& sale = *Player().SeasonalSale();
  if (type == SeasonalType::Halloween) sale.HasShowHalloween = true;
  if (type == SeasonalType::ThanksGiving) sale.HasShowThanksGiving = true;
  Save();
}

int32_t LocalDataManager::GetSeasonalSalePackBoughtCount(SeasonalType type) const {
  const PlayerSeasonalSaleData& sale = *Player().SeasonalSale();
  if (type == SeasonalType::Halloween) return sale.HalloweenBought;
  if (type == SeasonalType::ThanksGiving) return sale.ThanksGivingBought;
  return 0;
}

void LocalDataManager::OnSeasonalSalePackBought(SeasonalType type) {
  PlayerSeasonalSaleData& sale = *Player().SeasonalSale();
  if (type == SeasonalType::Halloween) ++sale.HalloweenBought;
  if (type == SeasonalType::ThanksGiving) ++sale.ThanksGivingBought;
  Save();
}

// Counts rewarded videos and interstitials separately. Other formats return before the save
// because nothing changed.
void LocalDataManager::OnAdImpression(core::AdFormat format) {
  PlayerMonetData& monet = *Player().Monet();
  if (format == core::AdFormat::RewardedVideo)
    ++monet.TotalRewards;
  else if (format == core::AdFormat::Interstitial)
    ++monet.TotalInters;
  else
    return;
  Save();
}

void LocalDataManager::OnIAPProduct(std::string_view productId, float value) {
  Player().Monet()->BoughtIAPProduct(productId, value);
  Save();
}

int32_t LocalDataManager::TotalTransactionsCount() const { return Player().Monet()->TotalTransactions; }
float LocalDataManager::PlayerECPM() const { return Player().Monet()->PlayerECPM; }
int32_t LocalDataManager::CurrentDailyRewardAdsWatched() const {
  return Player().BasicInfo()->CurrentDailyRewardAdsWatched;
}

void LocalDataManager::IncreaseReviveByAds() {
  int32_t& watched = Player().BasicInfo()->CurrentDailyRewardAdsWatched;
  // At the daily limit the count neither rises nor is saved, so it does not grow past the limit.
  if (watched >= _remote->MaxRewardReviveDaily()) return;
  ++watched;
  Save();
}

// ---- Settings, one-time flags and audience segment ----

bool LocalDataManager::IsMusicEnabled() const { return Player().Setting()->IsMusicEnabled; }
void LocalDataManager::ChangeMusicStatus(bool isEnabled) {
  Player().Setting()->IsMusicEnabled = isEnabled;
  Save();
}
bool LocalDataManager::IsSFXEnabled() const { return Player().Setting()->IsSFXEnabled; }
void LocalDataManager::ChangeSoundStatus(bool isEnabled) {
  Player().Setting()->IsSFXEnabled = isEnabled;
  Save();
}
bool LocalDataManager::IsVirationEnabled() const { return Player().Setting()->IsVirationEnabled; }
void LocalDataManager::ChangeVibrationStatus(bool isEnabled) {
  Player().Setting()->IsVirationEnabled = isEnabled;
  Save();
}
bool LocalDataManager::IsColorBlindEnabled() const { return Player().Setting()->IsColorBlindEnabled; }
void LocalDataManager::ChangeColorBlindStatus(bool isEnabled) {
  Player().Setting()->IsColorBlindEnabled = isEnabled;
  Save();
}
const std::string& LocalDataManager::SelectedLanguage() const { return Player().Setting()->SelectedLanguage; }
void LocalDataManager::SetSelectedLanguage(std::string_view selectedLanguage) {
  Player().Setting()->SelectedLanguage = std::string(selectedLanguage);
  Save();
}
bool LocalDataManager::IsTester() const { return Player().Setting()->IsTester; }
void LocalDataManager::SetTesterStatus(bool isTester) {
  Player().Setting()->IsTester = isTester;
  Save();
}

// The member pointer picks which mask of the record is read. Value 3 has bit 8, so a mask of 10
// contains it. The result is compared with 0 for inequality because value 31 uses the sign bit and
// gives a negative number. Values 32 apart share a bit, so an enumeration used here must keep its
// values below 32.
bool LocalDataManager::HasOneTimeBit(int32_t PlayerBasicInfoData::* mask, int32_t value) const {
  return (Player().BasicInfo()->*mask & BitOf(value)) != 0;
}

// Sets one bit and leaves the others as they were; setting it twice changes nothing more. No
// method here clears a bit, so a mark stays once made.
void LocalDataManager::SetOneTimeBit(int32_t PlayerBasicInfoData::* mask, int32_t value) {
  Player().BasicInfo()->*mask |= BitOf(value);
  Save();
}

bool LocalDataManager::CheckHasShownBoosterUnlockedTutorial(BoosterType type) const {
  return HasOneTimeBit(&PlayerBasicInfoData::ShowedBoosterUnlockedTutorialBitmask, int32_t(type));
}
void LocalDataManager::SetShowedBoosterUnlockedTutorialBitmask(BoosterType type) {
  SetOneTimeBit(&PlayerBasicInfoData::ShowedBoosterUnlockedTutorialBitmask, int32_t(type));
}
bool LocalDataManager::CheckHasReceivedBoosterTutorialReward(BoosterType type) const {
  return HasOneTimeBit(&PlayerBasicInfoData::ReceivedBoosterTutorialRewardBitmask, int32_t(type));
}
void LocalDataManager::SetHasReceivedBoosterTutorialRewardBitmask(BoosterType type) {
  SetOneTimeBit(&PlayerBasicInfoData::ReceivedBoosterTutorialRewardBitmask, int32_t(type));
}
bool LocalDataManager::CheckHasShowNewFeatureUnlockedModal(GameplayFeatureType type) const {
  return HasOneTimeBit(&PlayerBasicInfoData::ShowedNewFeatureUnlockedModalBitmask, int32_t(type));
}
void LocalDataManager::SetShowedNewFeatureUnlockedModalBitmask(GameplayFeatureType type) {
  SetOneTimeBit(&PlayerBasicInfoData::ShowedNewFeatureUnlockedModalBitmask, int32_t(type));
}
bool LocalDataManager::CheckHasShowNewMechanicUnlockedModal(GameplayMechanicType type) const {
  return HasOneTimeBit(&PlayerBasicInfoData::ShowedNewMechanicUnlockedModalBitmask, int32_t(type));
}
void LocalDataManager::SetShowedNewMechanicUnlockedModalBitmask(GameplayMechanicType type) {
  SetOneTimeBit(&PlayerBasicInfoData::ShowedNewMechanicUnlockedModalBitmask, int32_t(type));
}

// An unrated player may be asked, and a bad rating allows asking again until the limit is reached.
// With a limit of 3, the prompt may return after the first and second bad rating but not after the
// third.
bool LocalDataManager::CanShowRateUs() const {
  const PlayerBasicInfoData& basic = *Player().BasicInfo();
  return !basic.HasRatedUs || basic.NumberOfTimesRatedBad < Constant::RATE_US_BAD_RESHOW_TIMES;
}

void LocalDataManager::ApplyRateUsGood() {
  PlayerBasicInfoData& basic = *Player().BasicInfo();
  basic.HasRatedUs = true;
  // Filling the bad-rating count up to its limit is what ends the prompt after a good rating;
  // HasRatedUs alone would let CanShowRateUs stay true.
  basic.NumberOfTimesRatedBad = Constant::RATE_US_BAD_RESHOW_TIMES;
  Save();
}

void LocalDataManager::ApplyRateUsBad() {
  PlayerBasicInfoData& basic = *Player().BasicInfo();
  basic.HasRatedUs = true;
  ++basic.NumberOfTimesRatedBad;
  Save();
}

int32_t LocalDataManager::NumberOfTimesCloseSoftUpdate() const {
  return Player().BasicInfo()->NumberOfTimesCloseSoftUpdate;
}

// The count stops at the constant, and calls beyond it do not save.
void LocalDataManager::UpdateNumberOfTimesCloseSoftUpdate() {
  int32_t& closed = Player().BasicInfo()->NumberOfTimesCloseSoftUpdate;
  if (closed >= Constant::CLAIMED_NUMBER_OF_TIMES_CLOSE_SOFT_UPDATE) return;
  ++closed;
  Save();
}

bool LocalDataManager::HasReceivedJoinedFacebookReward() const {
  return Player().BasicInfo()->HasReceivedJoinedFacebookReward;
}
void LocalDataManager::SetHasReceivedJoinedFacebookReward(bool value) {
  Player().BasicInfo()->HasReceivedJoinedFacebookReward = value;
  Save();
}
int32_t LocalDataManager::Sessions() const { return Player().BasicInfo()->Sessions; }

bool LocalDataManager::HasSegmentedByAdjustOnce() const { return Player().BasicInfo()->HasSegmentedByAdjustOnce; }
UserSegmentedType LocalDataManager::UserSegmentedType() const { return Player().BasicInfo()->UserSegmentedType; }
const std::string& LocalDataManager::SegmentedCampaignName() const {
  return Player().BasicInfo()->SegmentedCampaignName;
}

namespace {

using AudienceAction = AudienceTrackRecord::ACTION_NAME;
using Audience = AudienceTrackRecord::AUDIENCE_NAME;

// Only the first segmentation passes a campaign name; the switches leave it unset.
void LogAudience(AudienceAction action, Audience audience, TrackedText campaignName = std::nullopt) {
  AudienceTrackRecord record;
  record.action_name = action;
  record.audienceName = audience;
  record.campaignName = std::move(campaignName);
  Tracker::LogEvent(record);
}

// Today's date on this device's calendar.
platform::DateTime LocalToday() { return core::State().clock().LocalNow().Date(); }

}  // namespace

void LocalDataManager::SetUpUserSegmentedType(data::UserSegmentedType userSegmentedType,
                                              std::string_view campaignName) {
  PlayerBasicInfoData& basic = *Player().BasicInfo();
  data::UserSegmentedType before = basic.UserSegmentedType;
  // Types not matched below are logged as organic, so IAP shares the blended audience while
  // everything other than Blended, IAP and Ads lands here.
  Audience audience = Audience::_organic_ads;
  if (userSegmentedType == data::UserSegmentedType::Blended || userSegmentedType == data::UserSegmentedType::IAP)
    audience = Audience::_blended;
  else if (userSegmentedType == data::UserSegmentedType::Ads)
    audience = Audience::_ads_ads;
  LogAudience(AudienceAction::_start, audience, std::string(campaignName));
  basic.HasSegmentedByAdjustOnce = true;
  basic.UserSegmentedType = userSegmentedType;
  basic.SegmentedCampaignName = std::string(campaignName);
  // Starts the day count that CheckSwitchUserSegmentation reads, so a newly segmented player gets
  // the whole period before being moved to an ads segment.
  basic.LatestPurchasedIAPDate = LocalToday();
  Save();
  // Compared with the type read before the record was overwritten, so listeners hear only of a
  // real change, and they hear of it after the save.
  if (userSegmentedType != before) RaiseGameAction(GameActionType::SwitchUserSegmentedType);
}

void LocalDataManager::SwitchUserSegmentedType(data::UserSegmentedType switchedUserSegmentedType) {
  data::UserSegmentedType& type = Player().BasicInfo()->UserSegmentedType;
  // Switching to the present type does nothing, so callers need not compare first and listeners
  // get no empty notice.
  if (type == switchedUserSegmentedType) return;
  type = switchedUserSegmentedType;
  RaiseGameAction(GameActionType::SwitchUserSegmentedType);
  Save();
}

void LocalDataManager::SetUpLatestIAPPurchasedDate() {
  using Type = data::UserSegmentedType;
  Player().BasicInfo()->LatestPurchasedIAPDate = LocalToday();
  // A purchase moves the player to the purchase form of the present segment, for example Ads to
  // AdsPurchase. A type not listed, such as BlendedPurchase, keeps its segment and only has its
  // date renewed, which starts the day count again.
  switch (UserSegmentedType()) {
    case Type::IAP:
    case Type::Blended:
    case Type::BlendedAds:
      LogAudience(AudienceAction::_switch, Audience::_blended_purchase);
      SwitchUserSegmentedType(Type::BlendedPurchase);
      break;
    case Type::OrganicAds:
      LogAudience(AudienceAction::_switch, Audience::_organic_ads_purchase);
      SwitchUserSegmentedType(Type::OrganicAdsPurchase);
      break;
    case Type::Ads:
      LogAudience(AudienceAction::_switch, Audience::_ads_purchase);
      SwitchUserSegmentedType(Type::AdsPurchase);
      break;
    default:
      break;
  }
}

// Moves a player whose last purchase date is too old back to an ads segment. The blended group,
// IAP and BlendedPurchase included, ends in BlendedAds, while the other two purchase types return
// to OrganicAds or Ads. Segments that are already ads-only have nothing to lose and return early.
void LocalDataManager::CheckSwitchUserSegmentation() {
  using Type = data::UserSegmentedType;
  Type type = UserSegmentedType();
  bool blended = type == Type::IAP || type == Type::Blended || type == Type::BlendedPurchase;
  bool purchase = type == Type::OrganicAdsPurchase || type == Type::AdsPurchase;
  if (!blended && !purchase) return;
  int32_t threshold = blended ? _remote->DayBlendedToAds() : _remote->DayIapToAds();
  // The day that equals the threshold still holds: with a threshold of 7, a purchase on the 1st is
  // kept on the 8th and lapses on the 9th.
  if (WholeDaysBetween(Player().BasicInfo()->LatestPurchasedIAPDate, LocalToday()) <= threshold) return;
  if (blended) {
    LogAudience(AudienceAction::_switch, Audience::_blended_ads);
    SwitchUserSegmentedType(Type::BlendedAds);
  } else if (type == Type::OrganicAdsPurchase) {
    LogAudience(AudienceAction::_switch, Audience::_organic_ads);
    SwitchUserSegmentedType(Type::OrganicAds);
  } else {
    LogAudience(AudienceAction::_switch, Audience::_ads_ads);
    SwitchUserSegmentedType(Type::Ads);
  }
}

void LocalDataManager::OnAdPaid(double revenue) {
  PlayerMonetData& monet = *Player().Monet();
  // The test runs once for a player. The first paid ad seen while Blended, with the remote switch
  // on, sets HasCheckECPM, and later ads are ignored whatever they pay. Ads before those
  // conditions hold do not use the chance up.
  if (!_remote->SwitchEcpm() || UserSegmentedType() != data::UserSegmentedType::Blended || monet.HasCheckECPM) return;
  monet.HasCheckECPM = true;
  monet.PlayerECPM = float(revenue);
  if (revenue < LowEcpmRevenue) {
    SwitchUserSegmentedType(data::UserSegmentedType::BlendedAds);
    LogAudience(AudienceAction::_ecpm_switch, Audience::_blended_ads);
  }
  Save();
}

// ---- The monthly pass record ----

#define VANTOREL_PASS_FIELD(Getter, Setter, Type, Field)                         \
  Type LocalDataManager::Getter() const { return Player().BattlePass()->Field; } \
  void LocalDataManager::Setter(Type value) {                                    \
    Player().BattlePass()->Field = value;                                        \
    Save();                                                                      \
  }

// Each use makes a getter and a setter that saves at once. The last argument is the record's
// field, which may be named unlike the methods: BattlePassType reads CurrentConfigType.
VANTOREL_PASS_FIELD(BattlePassRewardID, SetBattlePassRewardID, int32_t, BattlePassRewardID)
VANTOREL_PASS_FIELD(BattlePassDeluxeID, SetBattlePassDeluxeID, int32_t, BattlePassDeluxeID)
VANTOREL_PASS_FIELD(BattlePassBonusPoint, SetBattlePassBonusPoint, int32_t, BattlePassBonusPoint)
VANTOREL_PASS_FIELD(BattlePassPoint, SetBattlePassPoint, int32_t, BattlePassPoint)
VANTOREL_PASS_FIELD(BattlePassCachePoint, SetBattlePassCachePoint, int32_t, BattlePassCachePoint)
VANTOREL_PASS_FIELD(HasDeluxe, SetHasDeluxe, bool, HasDeluxe)
VANTOREL_PASS_FIELD(RequestedShowEndBattlePassPopup, SetShowEndBattlePassPopup, bool, RequestShowEndPopup)
VANTOREL_PASS_FIELD(RequestedShowStartBattlePassPopup, SetShowStartBattlePassPopup, bool, RequestShowStartPopup)
VANTOREL_PASS_FIELD(CurrentBattlePassConfigID, SetCurrentBattlePassConfigID, int32_t, CurrentConfigID)
VANTOREL_PASS_FIELD(HasShownBattleBassStart, SetHasShownBattlePassStart, bool, HasShownBattleBassStart)
VANTOREL_PASS_FIELD(HasDirectedBattleBassFirstReward, SetHasDirectedBattleBassFirstReward, bool,
                    HasDirectedBattleBassFirstReward)
VANTOREL_PASS_FIELD(BattlePassType, SaveBattlePassType, int32_t, CurrentConfigType)

#undef VANTOREL_PASS_FIELD

float LocalDataManager::TimeStampBattlePassStartEvent() const {
  return float(Player().BattlePass()->TimeStampStartEvent);
}
platform::DateTime LocalDataManager::GetTimeStartBattlePass() const {
  return TimeManager::FromStoredSeconds(Player().BattlePass()->TimeStampStartEvent);
}
void LocalDataManager::SetTimeStampStartBattlePass(platform::DateTime value) {
  // Stored through ToStoredSeconds so that GetTimeStartBattlePass gets the date back with the
  // matching FromStoredSeconds; the end time is handled the same way.
  Player().BattlePass()->TimeStampStartEvent = TimeManager::ToStoredSeconds(value);
  Save();
}
int64_t LocalDataManager::TimeStampBattlePassEndEvent() const { return Player().BattlePass()->TimeStampEndEvent; }
platform::DateTime LocalDataManager::GetTimeEndBattlePass() const {
  return TimeManager::FromStoredSeconds(Player().BattlePass()->TimeStampEndEvent);
}
void LocalDataManager::SetTimeStampEndEventBattlePass(platform::DateTime value) {
  Player().BattlePass()->TimeStampEndEvent = TimeManager::ToStoredSeconds(value);
  Save();
}

namespace {
// An index that is negative or past the end reads as unclaimed, so the list may be shorter than
// the number of rewards.
bool Claimed(const std::vector<bool>& claims, int32_t index) {
  return index >= 0 && size_t(index) < claims.size() && claims[size_t(index)];
}
void SetClaim(std::vector<bool>& claims, int32_t index, bool value) {
  if (index < 0) return;
  // Grows the list when needed: setting index 4 in a list of 2 makes it 5 long, with 2 and 3
  // unclaimed. Negative indexes were dropped above, before they could turn into huge sizes.
  if (size_t(index) >= claims.size()) claims.resize(size_t(index) + 1, false);
  claims[size_t(index)] = value;
}
}  // namespace

bool LocalDataManager::IsBattlePassRewardClaimed(int32_t index) const {
  return Claimed(Player().BattlePass()->BattlePassRewardClaimed, index);
}
void LocalDataManager::SetBattlePassRewardClaimed(int32_t index, bool value) {
  SetClaim(Player().BattlePass()->BattlePassRewardClaimed, index, value);
  Save();
}
bool LocalDataManager::IsBattlePassDeluxeClaimed(int32_t index) const {
  return Claimed(Player().BattlePass()->BattlePassDeluxeClaimed, index);
}
void LocalDataManager::SetBattlePassDeluxeClaimed(int32_t index, bool value) {
  SetClaim(Player().BattlePass()->BattlePassDeluxeClaimed, index, value);
  Save();
}
// Forgets the claims of both tracks and sizes them alike, so calling it during a running pass
// would make its rewards claimable again. A negative count gives empty lists.
void LocalDataManager::InitBattlePassRewardClaimed(int32_t count) {
  PlayerBattlePassData& pass = *Player().BattlePass();
  pass.BattlePassRewardClaimed.assign(size_t(std::max(0, count)), false);
  pass.BattlePassDeluxeClaimed.assign(size_t(std::max(0, count)), false);
  Save();
}
const std::vector<ResourceData>& LocalDataManager::PendingBattlePassRewards() const {
  return Player().BattlePass()->PendingEndRewards;
}
void LocalDataManager::SetPendingBattlePassRewards(std::vector<ResourceData> rewards) {
  Player().BattlePass()->PendingEndRewards = std::move(rewards);
  Save();
}

// ---- The weekend balloon streak ----

LocalDataManager::BalloonStreakData& LocalDataManager::BalloonStreak() {
  // Made on first use, with a reference to this manager through which it reads the player's level
  // and saves.
  if (!_balloonStreak) _balloonStreak = std::make_unique<BalloonStreakData>(*this);
  return *_balloonStreak;
}

PlayerBalloonStreakInfoData& LocalDataManager::BalloonStreakData::BalloonStreak() const {
  return *_local.Player().BalloonStreak();
}

// A table set in `_table` takes precedence over the game config. With neither present a shared
// empty table is returned, so callers need no null check and simply find no stages.
const data::BalloonStreakData& LocalDataManager::BalloonStreakData::Table() const {
  if (_table) return *_table;
  static const data::BalloonStreakData empty;
  const GameConfigData* config = core::Of<GameConfig>().Instance();
  return config ? config->BalloonStreak() : empty;
}

int32_t LocalDataManager::BalloonStreakData::MaxStreak() const { return Table().MaxStreak(); }
int32_t LocalDataManager::BalloonStreakData::CurrentStreak() const { return BalloonStreak().CurrentStreak; }
int32_t LocalDataManager::BalloonStreakData::CurrentStreakCached() const { return BalloonStreak().CurrentStreakCached; }
int32_t LocalDataManager::BalloonStreakData::MaxStreakAchieved() const { return BalloonStreak().MaxStreakCached; }
bool LocalDataManager::BalloonStreakData::HasShowPopup() const { return BalloonStreak().BalloonStreakShowPopupStart; }

// The event shows from Friday through the weekend, and a remote level of 0 for either showing or
// unlocking turns it off. With a show level of 10 and an unlock level of 20, a player on level 15
// sees the event but IsUnlocked is still false.
bool LocalDataManager::BalloonStreakData::IsShowable() const {
  if (!TimeManager::IsFriday() && !TimeManager::IsWeekendNow()) return false;
  int32_t show = _local._remote->BalloonStreakShowLevel(), unlock = _local._remote->BalloonStreakUnlockLevel();
  return show > 0 && unlock > 0 && _local.RealCurrentLevel() >= show;
}

bool LocalDataManager::BalloonStreakData::IsUnlocked() const {
  return IsShowable() && _local.RealCurrentLevel() >= _local._remote->BalloonStreakUnlockLevel();
}

platform::Duration LocalDataManager::BalloonStreakData::EventDuration() const {
  platform::Duration left = TimeManager::NextMonday() - TimeManager::Now();
  return std::max(left, platform::Duration::zero());
}

// AddStreak and ResetStreak change only CurrentStreakCached. CurrentStreak keeps the older value
// until this copies it over, so the two may differ between syncs.
void LocalDataManager::BalloonStreakData::SyncStreakPoint() {
  PlayerBalloonStreakInfoData& record = BalloonStreak();
  if (record.CurrentStreak == record.CurrentStreakCached) return;
  record.CurrentStreak = record.CurrentStreakCached;
  _local.Save();
}

void LocalDataManager::BalloonStreakData::MarkPopupStartShowed() {
  BalloonStreak().BalloonStreakShowPopupStart = true;
  _local.Save();
}

void LocalDataManager::BalloonStreakData::AddStreak() {
  PlayerBalloonStreakInfoData& record = BalloonStreak();
  // Brings back the streak that PreSaveStreak put aside before counting the win: 4 put aside
  // returns as 4 and becomes 5 below. A value of 0 or -1 means that there is nothing to restore.
  if (_tempStreakCached > 0) record.CurrentStreakCached = _tempStreakCached;
  if (record.CurrentStreakCached < Constant::MAX_BALLOON_STREAK) {
    // A negative stored streak counts as 0, so the next win gives 1. The best streak follows here
    // because it decides which stages are owed when the event ends.
    record.CurrentStreakCached = std::max(0, record.CurrentStreakCached) + 1;
    record.MaxStreakCached = std::max(record.MaxStreakCached, record.CurrentStreakCached);
  } else {
    record.CurrentStreakCached = Constant::MAX_BALLOON_STREAK;
  }
  // The put-aside streak is written back even at the cap: the first move saved 0.
  _local.Save();
  _tempStreakCached = 0;
}

void LocalDataManager::BalloonStreakData::ResetStreak() {
  // The put-aside streak has to go too, or the next AddStreak would restore the one just lost.
  _tempStreakCached = 0;
  BalloonStreak().CurrentStreakCached = 0;
  _local.Save();
}

// Saves a streak of 0 and holds the real one only in memory. If the program ends before AddStreak
// is called, the 0 stays in the record and the streak is lost. A second call before then would put
// aside the 0 in place of the streak.
void LocalDataManager::BalloonStreakData::PreSaveStreak() {
  PlayerBalloonStreakInfoData& record = BalloonStreak();
  _tempStreakCached = record.CurrentStreakCached;
  record.CurrentStreakCached = 0;
  _local.Save();
}

bool LocalDataManager::BalloonStreakData::IsRewardClaimed(int32_t rewardId) const {
  const std::vector<int32_t>& claimed = BalloonStreak().BalloonStreakClaimed;
  return std::find(claimed.begin(), claimed.end(), rewardId) != claimed.end();
}

void LocalDataManager::BalloonStreakData::MarkRewardClaimed(int32_t rewardId) {
  if (IsRewardClaimed(rewardId)) return;
  BalloonStreak().BalloonStreakClaimed.push_back(rewardId);
  _local.Save();
}

namespace {
// Merges rewards by type, so 50 coins and 30 coins become one entry of 80. Amounts of 0 or less
// are dropped.
void AddSummed(std::vector<ResourceData>& into, const ResourceData& reward) {
  if (reward.amount <= 0) return;
  for (ResourceData& held : into)
    if (held.resourceType == reward.resourceType) {
      held.amount += reward.amount;
      return;
    }
  into.push_back(reward);
}
}  // namespace

// Settles an ended event into a stored debt and hands out a copy of that debt, which stays in the
// record until GrantLastEventReward pays it. `rewards` is replaced, not added to, and is left
// alone when the result is false.
bool LocalDataManager::BalloonStreakData::TryGetLastEventReward(std::vector<ResourceData>& rewards) {
  PlayerBalloonStreakInfoData& record = BalloonStreak();
  if (record.BalloonStreakEventEnded) {
    // Starts from what is still unpaid, so an earlier event's rewards are added to and not lost.
    std::vector<ResourceData> owed = record.PendingEventRewards;
    for (const BalloonStreakStage& stage : Table().Stages()) {
      if (IsRewardClaimed(stage.streak)) continue;
      // Stopping here relies on the stages rising by streak. With stages at 3, 5 and 10, a best
      // streak of 6 and stage 3 claimed, only stage 5 is added.
      if (stage.streak > record.MaxStreakCached) break;
      for (const ResourceData& reward : stage.rewards) AddSummed(owed, reward);
    }
    // The claims and the best streak are read before the record is started afresh, and the debt is
    // written back after it, so the restart cannot take the debt away.
    record.InitStreak();
    record.PendingEventRewards = std::move(owed);
    _tempStreakCached = -1;
    _local.Save();
  }
  if (record.PendingEventRewards.empty()) return false;
  rewards = record.PendingEventRewards;
  return true;
}

void LocalDataManager::BalloonStreakData::GrantLastEventReward() {
  PlayerBalloonStreakInfoData& record = BalloonStreak();
  if (record.PendingEventRewards.empty()) return;
  // The debt is taken out before the grant, so a call made while the rewards are being added finds
  // nothing left to pay.
  std::vector<ResourceData> owed = std::move(record.PendingEventRewards);
  record.PendingEventRewards.clear();
  // The grant saves every record, the cleared debt with it.
  LocalDataManager::Instance().AddResources(owed, ResourceEarnSourceType::BalloonStreak, true, true);
  _local.Save();
}

}  // namespace data
