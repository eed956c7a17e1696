// Reading of the remote configuration texts: the records and the segment rows. They are outside input, so
// every reader answers nothing rather than throwing on a text it cannot read.
#include "data/remote/RemoteConfigRecords.h"

#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "data/remote/UserSegmentation.h"

namespace data {
namespace {

using Json = nlohmann::json;

// The JSON value of `text`, or nothing when it is not JSON. Never throws.
std::optional<nlohmann::json> ParseJson(std::string_view text) {
  // The third argument turns parse exceptions off, so malformed text comes back as a discarded
  // value that the next test catches.
  nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

// A JSON integer that fits 32 bits; nothing for any other value (text, fraction, bool, out of range).
std::optional<int32_t> ReadInt32(const nlohmann::json& value) {
  // The library counts unsigned numbers as integers too, so this branch must come first. Read as
  // int64_t, 18446744073709551615 would turn into -1 and pass the range check below.
  if (value.is_number_unsigned()) {
    uint64_t number = value.get<uint64_t>();
    if (number > uint64_t(std::numeric_limits<int32_t>::max())) return std::nullopt;
    return int32_t(number);
  }
  // A number written with a fraction or exponent, such as 3.0, is stored as floating point and is
  // refused here even when its value is whole.
  if (!value.is_number_integer()) return std::nullopt;
  int64_t number = value.get<int64_t>();
  if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return int32_t(number);
}

// Pairs a JSON member name with the field that receives it. An initializer_list does not own its
// elements, so a table must either be written inside the call that uses it or be static.
template <class Record>
using Members = std::initializer_list<std::pair<const char*, int32_t Record::*>>;

// The record's integer members from a JSON object; nothing when the text or any member cannot be read.
template <class Record>
std::optional<Record> ReadMembers(const Json& object, Members<Record> members) {
  // Without this test an array such as [1,2] would pass as a record of defaults, because find on a
  // non-object simply returns end.
  if (!object.is_object()) return std::nullopt;
  Record record;
  for (const auto& [name, field] : members) {
    auto found = object.find(name);
    // An absent member keeps the field's default, whereas one present as null reaches ReadInt32
    // and fails the record.
    if (found == object.end()) continue;
    auto value = ReadInt32(*found);
    // One unreadable member discards the whole record, so callers never get a mix of remote values
    // and silent defaults.
    if (!value) return std::nullopt;
    record.*field = *value;
  }
  return record;
}

// Callers name Record explicitly, since it cannot be deduced from a nested braced list.
template <class Record>
std::optional<Record> ParseMembers(std::string_view text, Members<Record> members) {
  auto json = ParseJson(text);
  if (!json) return std::nullopt;
  return ReadMembers<Record>(*json, members);
}

// Stands for a level no player reaches, so a plain "level >= unlock" comparison stays false
// without a separate test for 0.
constexpr int32_t Never = std::numeric_limits<int32_t>::max();

// 2024 and 2000 are leap years; 1900 is not, being divisible by 100 but not by 400.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must already be 1 to 12, because it indexes the table directly.
int DaysInMonth(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Splits month * 100 + day: 1008 gives month 10, day 8. The month range is tested before
// DaysInMonth is reached, which keeps its table index in bounds. 229 is accepted only when `year`
// is a leap year.
std::optional<platform::DateTime> DateOf(int32_t value, int year) {
  int month = value / 100;
  int day = value % 100;
  if (value < 0 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  return platform::DateTime(year, month, day);
}

}  // namespace

std::optional<MirrowRaceConfigData> MirrowRaceConfigData::Parse(std::string_view text) {
  return ParseMembers<MirrowRaceConfigData>(text, {{"0", &MirrowRaceConfigData::level_unlock}});
}

// The quoted numbers are the names used in the remote text and in `JSON`. Reordering the fields in
// the class changes nothing, but changing a name here must be matched in both texts.
std::optional<BattlePassConfigData> BattlePassConfigData::Parse(std::string_view text) {
  return ParseMembers<BattlePassConfigData>(text, {{"0", &BattlePassConfigData::level_unlock},
                                                   {"1", &BattlePassConfigData::pre_level_unlock},
                                                   {"2", &BattlePassConfigData::type},
                                                   {"3", &BattlePassConfigData::month}});
}

// The field keeps the raw remote value and only the accessor substitutes Never, so code that needs
// the disabled state as a level should call this and not read `level_unlock`.
int32_t BattlePassConfigData::LevelUnlock() const { return level_unlock <= 0 ? Never : level_unlock; }
int32_t BattlePassConfigData::PreLevelUnlock() const { return pre_level_unlock <= 0 ? Never : pre_level_unlock; }

// `type` is an arbitrary remote integer, so it is compared with the known enumerators before the
// cast. A month of 0, the default, matches no calendar month and therefore gives Normal.
BattlePassType BattlePassConfigData::Type(platform::DateTime nowUtc) const {
  bool defined = type == int32_t(BattlePassType::Normal) || type == int32_t(BattlePassType::Halloween);
  return nowUtc.Month() == month && defined ? BattlePassType(type) : BattlePassType::Normal;
}

// Parsing checks only that values fit 32 bits. Zero and negative numbers come through unchanged,
// and their meaning is decided where they are used.
std::optional<PiggyConfigData> PiggyConfigData::Parse(std::string_view text) {
  return ParseMembers<PiggyConfigData>(text, {{"0", &PiggyConfigData::level_unlock},
                                              {"1", &PiggyConfigData::max_coins},
                                              {"2", &PiggyConfigData::coins_per_win}});
}

std::optional<NoTimerConfigData> NoTimerConfigData::Parse(std::string_view text) {
  return ParseMembers<NoTimerConfigData>(text, {{"0", &NoTimerConfigData::level_unlock},
                                                {"1", &NoTimerConfigData::prices},
                                                {"2", &NoTimerConfigData::level_unlock_IAP},
                                                {"3", &NoTimerConfigData::show_popup_per_lose}});
}

// With the built-in level 16, level 15 is false and level 16 is true. A level of 0 or less
// switches the offer off for everyone.
bool NoTimerConfigData::IsUnlocked(int32_t level, bool ownsNoTimer) const {
  return !ownsNoTimer && level_unlock > 0 && level >= level_unlock;
}

// Uses its own threshold, so with the built-in values levels 16 to 19 have the coin offer but not
// this one.
bool NoTimerConfigData::IsUnlockedIAP(int32_t level, bool ownsNoTimer) const {
  return !ownsNoTimer && level_unlock_IAP > 0 && level >= level_unlock_IAP;
}

// Here "0" is the purchase limit and "1" the unlock level, unlike the records whose "0" is the
// unlock level.
std::optional<LimitedPackConfigData> LimitedPackConfigData::Parse(std::string_view text) {
  return ParseMembers<LimitedPackConfigData>(text, {{"0", &LimitedPackConfigData::max_buy_count},
                                                    {"1", &LimitedPackConfigData::level_unlock},
                                                    {"2", &LimitedPackConfigData::max_iap_count_can_show_pop_up}});
}

std::optional<PinataPackConfigData> PinataPackConfigData::Parse(std::string_view text) {
  return ParseMembers<PinataPackConfigData>(
      text, {{"0", &PinataPackConfigData::max_buy_count}, {"1", &PinataPackConfigData::level_unlock}});
}

std::optional<BoosterOfferConfigData> BoosterOfferConfigData::Parse(std::string_view text) {
  using R = BoosterOfferConfigData;
  return ParseMembers<R>(text, {{"0", &R::level_unlock},
                                {"1", &R::freezer_time},
                                {"2", &R::bomb_time},
                                {"3", &R::hammer_time},
                                {"4", &R::hammer_lose_count_normal},
                                {"5", &R::hammer_lose_count_hard},
                                {"6", &R::hammer_lose_count_super_hard},
                                {"7", &R::offer_show_time}});
}

// A text that leaves out either level reads it as 0, and IsUnlocked then reports false.
std::optional<BalloonStreakConfigData> BalloonStreakConfigData::Parse(std::string_view text) {
  return ParseMembers<BalloonStreakConfigData>(
      text, {{"0", &BalloonStreakConfigData::level_show_button}, {"1", &BalloonStreakConfigData::level_unlock}});
}

// On failure `time_start` keeps its earlier value; callers must look at the result.
bool SalePack::SetTimeStartInt(int32_t value, int year) {
  auto date = DateOf(value, year);
  if (date) time_start = *date;
  return date.has_value();
}

bool SalePack::SetTimeEndInt(int32_t value, int year) {
  auto date = DateOf(value, year);
  if (date) time_end = *date;
  return date.has_value();
}

// Both dates lie in one year, so a window such as 1220 to 105 has its start after its end and no
// moment satisfies both comparisons.
bool SalePack::IsActive(int32_t level, platform::DateTime nowUtc) const {
  if (LevelUnlock <= 0 || level < LevelUnlock) return false;
  return time_start < nowUtc && nowUtc < time_end;
}

// A readable object without "halloween" is a success: the default pack has LevelUnlock 0 and so is
// never active. Once the pack is present, it must be an object with readable members and two valid
// dates.
std::optional<SeasonalSaleConfigData> SeasonalSaleConfigData::Parse(std::string_view text, int year) {
  auto json = ParseJson(text);
  if (!json || !json->is_object()) return std::nullopt;
  SeasonalSaleConfigData record;
  auto found = json->find("halloween");
  if (found == json->end()) return record;
  if (!found->is_object()) return std::nullopt;
  // The dates default to 0, which names no day, as a member left out of the pack reads.
  int32_t members[4] = {0, 0, 0, 0};
  // The values go through a local array rather than ReadMembers because two of them must be turned
  // into dates by the setters. The index matches the member name.
  static constexpr const char* names[] = {"0", "1", "2", "3"};
  for (int i = 0; i < 4; ++i) {
    auto member = found->find(names[i]);
    if (member == found->end()) continue;
    auto value = ReadInt32(*member);
    if (!value) return std::nullopt;
    members[i] = *value;
  }
  SalePack& pack = record.HalloweenPack;
  pack.MaxBuyCount = members[0];
  pack.LevelUnlock = members[1];
  // A pack that omits a date arrives here with 0, which DateOf refuses, so both dates are
  // required. The built-in 1008 and 1031 become 8 and 31 October of `year`.
  if (!pack.SetTimeStartInt(members[2], year) || !pack.SetTimeEndInt(members[3], year)) return std::nullopt;
  return record;
}

std::optional<std::vector<UserSegmentationConfigData>> ParseUserSegmentationConfig(std::string_view text) {
  using Row = UserSegmentationConfigData;
  // Static, so the table and the array behind it are built once and outlive each call.
  static const Members<Row> members = {{"id", &Row::id},
                                       {"multiple_stage_lv", &Row::multiple_stage_lv},
                                       {"inter_lv", &Row::inter_lv},
                                       {"inter_cd", &Row::inter_cd},
                                       {"reward_lives_lv", &Row::reward_lives_lv},
                                       {"reward_endgame_lv", &Row::reward_endgame_lv},
                                       {"reward_booster_lv", &Row::reward_booster_lv},
                                       {"reward_revive_lv", &Row::reward_revive_lv},
                                       {"tile_ads_lv", &Row::tile_ads_lv},
                                       {"reward_coin_lv", &Row::reward_coin_lv},
                                       {"reward_coin", &Row::reward_coin},
                                       {"day_blended_to_ads", &Row::day_blended_to_ads},
                                       {"day_iap_to_ads", &Row::day_iap_to_ads},
                                       {"retry_inter_lv", &Row::retry_inter_lv},
                                       {"lose_inter_lv", &Row::lose_inter_lv},
                                       {"quit_inter_lv", &Row::quit_inter_lv},
                                       {"booster_hammer_cost", &Row::booster_hammer_cost},
                                       {"booster_bomb_cost", &Row::booster_bomb_cost},
                                       {"booster_freeze_cost", &Row::booster_freeze_cost},
                                       {"revive_cost", &Row::revive_cost},
                                       {"booster_hammer_count", &Row::booster_hammer_count},
                                       {"booster_bomb_count", &Row::booster_bomb_count},
                                       {"booster_freeze_count", &Row::booster_freeze_count},
                                       {"max_reward_revive_daily", &Row::max_reward_revive_daily},
                                       {"revive_once_per_play", &Row::revive_once_per_play}};
  auto json = ParseJson(text);
  // An empty array counts as unreadable, so a returned list holds at least one row.
  if (!json || !json->is_array() || json->empty()) return std::nullopt;
  std::vector<Row> rows;
  for (const Json& entry : *json) {
    auto row = ReadMembers<Row>(entry, members);
    // A single bad row rejects the list, not just that row.
    if (!row) return std::nullopt;
    // Handled apart because the table covers integers only. A missing or null value leaves the
    // row's default, a string is copied unparsed, and any other kind rejects the list. ReadMembers
    // has already established that `entry` is an object.
    if (auto found = entry.find("feature_unlocked_values"); found != entry.end()) {
      if (found->is_string()) {
        row->feature_unlocked_values = found->get<std::string>();
      } else if (!found->is_null()) {
        return std::nullopt;
      }
    }
    rows.push_back(std::move(*row));
  }
  return rows;
}

// Only the first element of "segments" is read; later ones are ignored whatever they contain.
std::optional<CdpSegmentData> FirstCdpSegment(std::string_view documentJson) {
  auto json = ParseJson(documentJson);
  if (!json || !json->is_object()) return std::nullopt;
  auto segments = json->find("segments");
  if (segments == json->end() || !segments->is_array() || segments->empty()) return std::nullopt;
  const Json& first = segments->front();
  if (!first.is_object()) return std::nullopt;
  // A missing or non-string member becomes empty text instead of failing, so a returned record may
  // have blank fields.
  auto text = [&](const char* name) {
    auto found = first.find(name);
    return found != first.end() && found->is_string() ? found->get<std::string>() : std::string();
  };
  return CdpSegmentData{text("audience_id"), text("audience_name"), text("category")};
}

}  // namespace data
