#pragma once
// The live-ops and offer settings that arrive as JSON texts under the remote configuration keys: the race event,
// the monthly pass, the piggy bank, the no-timer offer, the limited-time pack, the pinata packs, the in-level
// booster offer, the weekend balloon streak and the seasonal sale.
//
// Each record's members are 32-bit integers under the names "0", "1", ...; a member the text lacks reads 0 and
// members the record does not declare are ignored. Each has its built-in text `JSON`, which is also the built-in
// value of its key. Remote texts are outside input: Parse answers nothing for a text that is not JSON, not an
// object, or has a member that is not a 32-bit integer, and ParseOrBuiltIn then falls back to `JSON`.
//
// The unlock tests take the player's current real level; the date tests take the current moment (UTC).
#include <cstdint>
#include <optional>
#include <string_view>

#include "data/definitions/Definitions.h"
#include "platform/Clock.h"

namespace data {

class MirrowRaceConfigData {
 public:
  static constexpr std::string_view JSON = R"({"0":0})";
  static std::optional<MirrowRaceConfigData> Parse(std::string_view text);

  // From `level_unlock` on; never when it is 0 or less.
  bool IsUnlocked(int32_t level) const { return level_unlock > 0 && level >= level_unlock; }
  int32_t LevelUnlock() const { return level_unlock; }

  int32_t level_unlock = 0;
};

class BattlePassConfigData {
 public:
  static constexpr std::string_view JSON = R"({"0":0,"1":0,"2":0,"3":0})";
  static std::optional<BattlePassConfigData> Parse(std::string_view text);

  // The level from which the pass unlocks (its home button shows); the largest int32 when the field is 0 or
  // less, so the built-in record never unlocks.
  int32_t LevelUnlock() const;
  int32_t PreLevelUnlock() const;
  // `type` during the configured month of `nowUtc` when it names a BattlePassType; Normal otherwise.
  BattlePassType Type(platform::DateTime nowUtc) const;

  int32_t level_unlock = 0;
  int32_t pre_level_unlock = 0;
  int32_t type = 0;
  int32_t month = 0;
};

class PiggyConfigData {
 public:
  static constexpr std::string_view JSON = R"({"0":5,"1":3000,"2":40})";
  static std::optional<PiggyConfigData> Parse(std::string_view text);

  bool IsUnlocked(int32_t level) const { return level_unlock > 0 && level >= level_unlock; }
  // Coins at which the bank is full, and coins added per level won.
  int32_t MaxCoins() const { return max_coins; }
  int32_t CoinsPerWin() const { return coins_per_win; }

  int32_t level_unlock = 0;
  int32_t max_coins = 0;
  int32_t coins_per_win = 0;
};

class NoTimerConfigData {
 public:
  static constexpr std::string_view JSON = R"({"0":16,"1":1800,"2":20,"3":10})";
  static std::optional<NoTimerConfigData> Parse(std::string_view text);

  // The in-level coin offer and the purchasable offer; both false while the player owns no-timer already.
  bool IsUnlocked(int32_t level, bool ownsNoTimer) const;
  bool IsUnlockedIAP(int32_t level, bool ownsNoTimer) const;
  // Losses after which the purchasable offer pops up, and the coin price of the in-level offer.
  int32_t ShowPerLose() const { return show_popup_per_lose; }
  int32_t Prices() const { return prices; }

  int32_t level_unlock = 0;
  int32_t prices = 0;
  int32_t level_unlock_IAP = 0;
  int32_t show_popup_per_lose = 0;
};

class LimitedPackConfigData {
 public:
  static constexpr std::string_view JSON = R"({"0":3,"1":25,"2":0})";
  static std::optional<LimitedPackConfigData> Parse(std::string_view text);

  int32_t MaxBuycount() const { return max_buy_count; }
  int32_t LevelUnlock() const { return level_unlock; }
  int32_t MaxIapCountCanShowPopup() const { return max_iap_count_can_show_pop_up; }

  int32_t max_buy_count = 0;
  int32_t level_unlock = 0;
  int32_t max_iap_count_can_show_pop_up = 0;
};

class PinataPackConfigData {
 public:
  static constexpr std::string_view JSON = R"({"0":3,"1":25})";
  static std::optional<PinataPackConfigData> Parse(std::string_view text);

  int32_t MaxBuycount() const { return max_buy_count; }
  int32_t LevelUnlock() const { return level_unlock; }

  int32_t max_buy_count = 0;
  int32_t level_unlock = 0;
};

class BoosterOfferConfigData {
 public:
  static constexpr std::string_view JSON = R"({"0":13,"1":30,"2":30,"3":15,"4":1,"5":2,"6":4,"7":30})";
  static std::optional<BoosterOfferConfigData> Parse(std::string_view text);

  bool IsUnlocked(int32_t level) const { return level_unlock > 0 && level >= level_unlock; }
  // Seconds, and loss streaks per difficulty.
  int32_t FreezerTime() const { return freezer_time; }
  int32_t BombTime() const { return bomb_time; }
  int32_t HammerTime() const { return hammer_time; }
  int32_t HammerLoseCountNormal() const { return hammer_lose_count_normal; }
  int32_t HammerLoseCountHard() const { return hammer_lose_count_hard; }
  int32_t HammerLoseCountSuperHard() const { return hammer_lose_count_super_hard; }
  int32_t OfferShowTime() const { return offer_show_time; }

  int32_t level_unlock = 0;
  int32_t freezer_time = 0;
  int32_t bomb_time = 0;
  int32_t hammer_time = 0;
  int32_t hammer_lose_count_normal = 0;
  int32_t hammer_lose_count_hard = 0;
  int32_t hammer_lose_count_super_hard = 0;
  int32_t offer_show_time = 0;
};

class BalloonStreakConfigData {
 public:
  static constexpr std::string_view JSON = R"({"0":16,"1":21})";
  static std::optional<BalloonStreakConfigData> Parse(std::string_view text);

  // Both levels set; the player's level is the event's own business.
  bool IsUnlocked() const { return level_show_button > 0 && level_unlock > 0; }
  int32_t LevelShowButton() const { return level_show_button; }
  int32_t LevelUnlock() const { return level_unlock; }

  int32_t level_show_button = 0;
  int32_t level_unlock = 0;
};

// One seasonal pack. Its dates are written as month * 100 + day and placed in the year the text was read in,
// so a window across the year's end is never active.
struct SalePack {
  platform::DateTime time_start;
  platform::DateTime time_end;
  int32_t MaxBuyCount = 0;
  int32_t LevelUnlock = 0;

  // False when `value` names no date of `year` (month outside 1 to 12, a day the month lacks).
  bool SetTimeStartInt(int32_t value, int year);
  bool SetTimeEndInt(int32_t value, int year);
  int32_t TimeStartInt() const { return time_start.Month() * 100 + time_start.Day(); }
  int32_t TimeEndInt() const { return time_end.Month() * 100 + time_end.Day(); }
  platform::DateTime TimeStart() const { return time_start; }
  platform::DateTime TimeEnd() const { return time_end; }

  // Unlocked at `level` and strictly between the two dates at `nowUtc`.
  bool IsActive(int32_t level, platform::DateTime nowUtc) const;
};

class SeasonalSaleConfigData {
 public:
  static constexpr std::string_view JSON = R"({"halloween":{"0":3,"1":10,"2":1008,"3":1031}})";
  // `year` places the pack's dates. A date that names no calendar day fails the whole text.
  static std::optional<SeasonalSaleConfigData> Parse(std::string_view text, int year);

  SalePack HalloweenPack;
};

// The record read from `text`, or from the record's built-in text when `text` is missing or cannot be read.
template <class Record, class... Context>
Record ParseOrBuiltIn(std::optional<std::string_view> text, Context... context) {
  if (text)
    if (auto record = Record::Parse(*text, context...)) return *record;
  // The built-in text always parses.
  std::optional<Record> builtIn = Record::Parse(Record::JSON, context...);
  return builtIn ? std::move(*builtIn) : Record{};
}

}  // namespace data
