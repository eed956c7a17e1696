/*
 * Applies the day and week resets to the player records and counts weeks by whole UTC days. The
 * container calls the hooks of its records through the base class, so a record that overrides none
 * is visited without effect. Week detection is separate: it compares two dates and changes no
 * record.
 */
#include "data/records/PlayerRecords.h"

#include <algorithm>
#include <limits>

namespace data {

void PlayerBasicInfoData::ResetDaily(platform::DateTime date) {
  CurrentDailyRewardAdsWatched = 0;
  Sessions = 1;
  Today = date.DayOfYear();
}

void PlayerConsumeInfoData::CheckResetPiggy() {
  if (!HasBreakPiggyBank) return;
  HasShowPiggyBank = false;
  HasBreakPiggyBank = false;
  PiggyBankCoin = 0;
}

void PlayerMonetData::ResetWeekly(platform::DateTime /*date*/) {
  // Without the flag this reset only sets the starting tier 2; purchases counted so far do not
  // move it.
  if (!HasPinatasBefore) {
    HasPinatasBefore = true;
    PlayerPinataId = 2;
  } else {
    // Wide arithmetic: a tier read from a tampered file may sit at either end of the range.
    int64_t step = PlayerPinataBuyCount <= 0 ? -1 : 1;
    // With purchases, tier 3 gives 4 and is clamped to 3; without any, tier 2 drops to 1.
    PlayerPinataId = int32_t(std::clamp<int64_t>(int64_t(PlayerPinataId) + step, 1, 3));
  }
  // Cleared only after the step has read it, so each week is judged by its own purchases.
  PlayerPinataBuyCount = 0;
}

void PlayerMonetData::FirstCheck() {
  if (HasPinatasBefore) {
    PlayerPinataId = std::clamp(PlayerPinataId, 1, 3);
  } else {
    HasPinatasBefore = true;
    PlayerPinataId = 2;
  }
}

void PlayerMonetData::BoughtIAPProduct(std::string_view productId, float value) {
  // The count stops at its maximum, as signed overflow is undefined; the value is still added.
  if (TotalTransactions < std::numeric_limits<int32_t>::max()) TotalTransactions += 1;
  TotalIapValue += value;
  if (std::find(UniqueTransactions.begin(), UniqueTransactions.end(), productId) == UniqueTransactions.end())
    UniqueTransactions.emplace_back(productId);
}

void PlayerSeasonalSaleData::ResetDaily(platform::DateTime date) {
  // Any different year clears the record, an earlier one too.
  if (Year == date.Year()) return;
  Year = date.Year();
  HalloweenBought = 0;
  ThanksGivingBought = 0;
  HasShowHalloween = false;
  HasShowThanksGiving = false;
}

void PlayerData::ResetNewDay(platform::DateTime date) {
  PlayerBaseData* records[] = {_authentication.get(), _basicInfo.get(), _setting.get(),       _consumeInfo.get(),
                               _mirrowRace.get(),     _monet.get(),     _balloonStreak.get(), _seasonalSale.get()};
  for (PlayerBaseData* record : records) record->ResetDaily(date);
}

void PlayerData::ResetNewWeek(platform::DateTime date) {
  PlayerBaseData* records[] = {_authentication.get(), _basicInfo.get(),     _setting.get(),     _mirrowRace.get(),
                               _monet.get(),          _balloonStreak.get(), _seasonalSale.get()};
  for (PlayerBaseData* record : records) record->ResetWeekly(date);
}

namespace {
// Whole UTC days from 1970-01-05 (a Monday), rounded down.
int64_t DaysFromFirstMonday(platform::DateTime moment) {
  int64_t ticks = moment.ToUtc().Ticks() - Constant::JAN1St1970().Ticks();
  int64_t days = ticks / platform::DateTime::TicksPerDay;
  // Division truncates toward zero, so one tick before the start gives 0 and must become -1.
  if (ticks % platform::DateTime::TicksPerDay < 0) --days;
  return days;
}
// Rounds down on both sides of zero: days 0 to 6 are week 0, 7 is week 1, -1 and -7 are week -1,
// -8 is week -2.
int64_t WeekIndex(int64_t days) { return days >= 0 ? days / 7 : -((-days + 6) / 7); }
}  // namespace

bool IsNewWeek(platform::DateTime lastDay, platform::DateTime today) {
  return WeekIndex(DaysFromFirstMonday(today)) > WeekIndex(DaysFromFirstMonday(lastDay));
}

}  // namespace data
