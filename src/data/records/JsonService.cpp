/*
 * Turns player records into JSON text and back from a single field list, VisitFields, which is run
 * with a Writer to encode and with a Reader to decode. The overloads of Encode and Decode handle
 * one value type each, and lists, maps and drivers build on them. Deserialize first filters out
 * blank and too deeply nested text, then parses without exceptions and fills a default record. A
 * Decode that fails leaves the record unusable as a whole: the caller gets an error and not a
 * half-read record. The templates are instantiated at the end for the saved record types, so a new
 * record needs a branch in VisitFields and a line there.
 */
#include "data/records/JsonService.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <limits>
#include <type_traits>

namespace data {

using nlohmann::json;

namespace {

// Every field of a record with its key, in one place for writing and reading. `R` is the record type, const
// for writing.
template <class R, class F>
void VisitFields(R& r, F& f) {
  using T = std::remove_const_t<R>;
  // A driver is nested inside the race record and has no player id, so its own fields start at key
  // 0. In the records below key 0 is the player id.
  if constexpr (std::is_same_v<T, DriverInfo>) {
    f("0", r.TimeToCompleteNextLevel);
    f("1", r.TrueLevel);
    f("2", r.CurrentLevel);
    f("3", r.Name);
  } else {
    f("0", r.PlayerId);
    if constexpr (std::is_same_v<T, PlayerAuthenticationData>) {
      f("1", r.DeviceId);
      f("2", r.DeviceModel);
      f("3", r.LoginTime);
      f("4", r.WeekTime);
    } else if constexpr (std::is_same_v<T, PlayerBasicInfoData>) {
      f("1", r.CurrentLevel);
      f("2", r.ResourcesDictionary);
      f("3", r.ShowedBoosterUnlockedTutorialBitmask);
      f("4", r.ReceivedBoosterTutorialRewardBitmask);
      f("5", r.HasBoughtRemoveAds);
      f("6", r.NumberOfTimesCloseSoftUpdate);
      // The keys jump from 6 to 9 here and from 20 to 22 further down. Gaps do no harm because
      // members are matched by key, but giving a key to a different field would make existing
      // saves load into the wrong one.
      f("9", r.RestoreNextLifeStartTime);
      f("10", r.UnlimitedLivesEndTime);
      f("11", r.ShowedNewMechanicUnlockedModalBitmask);
      f("12", r.HasRatedUs);
      f("13", r.NumberOfTimesRatedBad);
      f("14", r.HasReceivedJoinedFacebookReward);
      f("15", r.HasSegmentedByAdjustOnce);
      f("16", r.UserSegmentedType);
      f("17", r.SegmentedCampaignName);
      f("18", r.LatestPurchasedIAPDate);
      f("19", r.CurrentDailyRewardAdsWatched);
      f("20", r.HasBoughtStarterPack);
      f("22", r.TimeStampLimitedPackEnd);
      f("23", r.WinStreakCount);
      f("24", r.ShowedNewFeatureUnlockedModalBitmask);
      f("25", r.LimitedPackBoughtCount);
      f("26", r.Sessions);
      f("27", r.HasShowStarterPack);
      f("28", r.HasShowLimitedPack);
      f("29", r.Today);
      f("30", r.LoseCount);
      f("31", r.LoseStreak);
      // EncodeObject removes this member again when it is empty, so the key there must match this
      // one. The same goes for key 17 of the pass and key 8 of the balloon streak.
      f("32", r.GrantedTransactionId);
    } else if constexpr (std::is_same_v<T, PlayerConsumeInfoData>) {
      f("1", r.PiggyBankCoin);
      f("2", r.NoTimerEndTime);
      f("3", r.HasShowPiggyBank);
      f("4", r.HasBreakPiggyBank);
    } else if constexpr (std::is_same_v<T, PlayerMonetData>) {
      f("1", r.TotalTransactions);
      f("2", r.UniqueTransactions);
      f("3", r.TotalIapValue);
      f("4", r.TotalRewards);
      f("5", r.TotalInters);
      f("6", r.HasCheckECPM);
      f("7", r.PlayerECPM);
      f("8", r.PlayerPinataId);
      f("9", r.PlayerPinataBuyCount);
      f("10", r.HasPinatasBefore);
      f("999", r.IapType);
    } else if constexpr (std::is_same_v<T, PlayerSeasonalSaleData>) {
      f("1", r.Year);
      f("2", r.HalloweenBought);
      f("3", r.ThanksGivingBought);
      f("4", r.HasShowHalloween);
      f("5", r.HasShowThanksGiving);
    } else if constexpr (std::is_same_v<T, PlayerSettingData>) {
      f("1", r.IsMusicEnabled);
      f("2", r.IsSFXEnabled);
      f("3", r.SelectedLanguage);
      f("4", r.IsVirationEnabled);
      f("5", r.IsTester);
      f("6", r.IsColorBlindEnabled);
    } else if constexpr (std::is_same_v<T, PlayerBattlePassData>) {
      f("1", r.BattlePassRewardID);
      f("2", r.BattlePassDeluxeID);
      f("3", r.BattlePassBonusPoint);
      f("4", r.BattlePassPoint);
      f("5", r.BattlePassCachePoint);
      f("6", r.HasDeluxe);
      f("7", r.TimeStampStartEvent);
      f("8", r.TimeStampEndEvent);
      f("9", r.RequestShowEndPopup);
      f("10", r.RequestShowStartPopup);
      f("11", r.CurrentConfigID);
      f("12", r.BattlePassRewardClaimed);
      f("13", r.BattlePassDeluxeClaimed);
      f("14", r.HasShownBattleBassStart);
      f("15", r.HasDirectedBattleBassFirstReward);
      f("16", r.CurrentConfigType);
      f("17", r.PendingEndRewards);
    } else if constexpr (std::is_same_v<T, PlayerMirrowRaceInfoData>) {
      f("1", r.XFactors);
      f("2", r.CurrentStage);
      f("3", r.TrueLevel);
      f("4", r.CurrentLevel);
      f("5", r.Drivers);
      f("6", r.StageStartTimeInSecond);
      f("7", r.LastDriversUpdateTimeInSecond);
      f("8", r.HasShowEventStartPopup);
      f("9", r.TimeStampEventEnd);
      f("10", r.HasCompletedAllStageToday);
      f("11", r.HasReceivedUnlimitedHeart);
    } else if constexpr (std::is_same_v<T, PlayerBalloonStreakInfoData>) {
      f("1", r.CurrentStreak);
      f("2", r.CurrentStreakCached);
      // Key 3 is not used in this record.
      f("4", r.MaxStreakCached);
      f("5", r.BalloonStreakClaimed);
      f("6", r.BalloonStreakShowPopupStart);
      f("7", r.BalloonStreakEventEnded);
      f("8", r.PendingEventRewards);
    } else {
      // The condition depends on T, so it fails only when the template is instantiated for a type
      // without a branch above. A plain false could be rejected even if this branch were never
      // taken.
      static_assert(sizeof(T) == 0, "not a saved record");
    }
  }
}

json Encode(int32_t value) { return value; }
json Encode(int64_t value) { return value; }
json Encode(bool value) { return value; }
// Widening to double is exact, so narrowing on the way back gives the same float. The library
// writes NaN and infinity as null, which reads back as the field's default.
json Encode(float value) { return double(value); }
json Encode(const std::string& value) { return value; }
// An absent text is written as null; the Reader skips null, so the field then keeps its default.
json Encode(const std::optional<std::string>& value) { return value ? json(*value) : json(nullptr); }
json Encode(platform::DateTime value) { return value.ToIso8601(); }
json Encode(UserSegmentedType value) { return int32_t(value); }
json Encode(const std::map<ResourceType, int64_t>& value) {
  json out = json::object();
  for (auto [type, amount] : value) {
    std::string_view name = ResourceTypeName(type);
    // Types without a name are left out, since they would all share the empty key.
    if (!name.empty()) out[std::string(name)] = amount;
  }
  return out;
}
// Declared before the vector template because a name inside a template is looked up where the
// template stands, and argument-dependent lookup does not search this unnamed namespace.
json Encode(const ResourceData& resource);
template <class V>
json Encode(const std::vector<V>& values) {
  json out = json::array();
  // The conversion to V turns the proxy that a vector of bool may hand out into a plain value, so
  // the right overload is chosen.
  for (const auto& value : values) out.push_back(Encode(V(value)));
  return out;
}
json Encode(const ResourceData& resource) {
  return json{{"resource_type", int32_t(resource.resourceType)}, {"resource_amount", resource.amount}};
}
// Declared ahead because the body needs EncodeObject, which itself needs the overloads here.
json Encode(const DriverInfo& driver);
json Encode(const std::optional<std::vector<DriverInfo>>& drivers) {
  // No list and an empty list stay distinct in the file: null for the first, an empty array for
  // the second.
  if (!drivers) return nullptr;
  json out = json::array();
  for (const DriverInfo& driver : *drivers) out.push_back(Encode(driver));
  return out;
}

struct Writer {
  json& out;
  template <class V>
  void operator()(const char* key, const V& value) {
    out[key] = Encode(value);
  }
};

template <class R>
json EncodeObject(const R& record) {
  json out = json::object();
  Writer writer{out};
  // All fields are written first and the temporary ones erased afterwards, which keeps VisitFields
  // free of conditions on values.
  VisitFields(record, writer);
  // Written only while a granted purchase waits to be finished at the store.
  if constexpr (std::is_same_v<R, PlayerBasicInfoData>)
    if (record.GrantedTransactionId.empty()) out.erase("32");
  // Written only while an ended balloon event's rewards wait to be granted.
  if constexpr (std::is_same_v<R, PlayerBalloonStreakInfoData>)
    if (record.PendingEventRewards.empty()) out.erase("8");
  // Written only while an ended pass's rewards wait for their popup.
  if constexpr (std::is_same_v<R, PlayerBattlePassData>)
    if (record.PendingEndRewards.empty()) out.erase("17");
  return out;
}
json Encode(const DriverInfo& driver) { return EncodeObject(driver); }

// Each Decode reads a present, non-null value into its field; false when it does not fit.
bool Decode(const json& in, int64_t& value) {
  // This test must come first, because the library also counts unsigned numbers as integers. Read
  // directly as signed, 18446744073709551615 would turn into -1; here it is refused.
  if (in.is_number_unsigned()) {
    if (in.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) return false;
    value = int64_t(in.get<uint64_t>());
    return true;
  }
  // A number with a fraction or exponent, even 5.0, is stored as floating point and refused for an
  // integer field.
  if (!in.is_number_integer()) return false;
  value = in.get<int64_t>();
  return true;
}
bool Decode(const json& in, int32_t& value) {
  // Reading through 64 bits lets the range be checked before narrowing: 2147483648 is refused and
  // does not wrap to a negative number.
  int64_t wide = 0;
  if (!Decode(in, wide) || wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
    return false;
  value = int32_t(wide);
  return true;
}
bool Decode(const json& in, bool& value) {
  if (!in.is_boolean()) return false;
  value = in.get<bool>();
  return true;
}
bool Decode(const json& in, float& value) {
  // Whole numbers are accepted too, so 3 is a valid value for a float field.
  if (!in.is_number()) return false;
  double wide = in.get<double>();
  // The range is checked before the conversion, because converting a double beyond the float range
  // is undefined. For example, 1e39 is refused.
  if (!std::isfinite(wide) || std::fabs(wide) > double(FLT_MAX)) return false;
  value = float(wide);
  return true;
}
bool Decode(const json& in, std::string& value) {
  if (!in.is_string()) return false;
  value = in.get<std::string>();
  return true;
}
bool Decode(const json& in, std::optional<std::string>& value) {
  std::string text;
  if (!Decode(in, text)) return false;
  value = std::move(text);
  return true;
}
bool Decode(const json& in, platform::DateTime& value) {
  if (!in.is_string()) return false;
  // Borrows the string without copying it; get_ref would throw on another type, which the check
  // above rules out.
  auto parsed = platform::DateTime::ParseIso8601(in.get_ref<const std::string&>());
  if (!parsed) return false;
  value = parsed.Value();
  return true;
}
bool Decode(const json& in, UserSegmentedType& value) {
  int32_t number = 0;
  if (!Decode(in, number)) return false;
  value = UserSegmentedType(number);
  return true;
}
bool Decode(const json& in, std::map<ResourceType, int64_t>& value) {
  if (!in.is_object()) return false;
  // Entries are collected aside, so one unknown name or bad amount leaves the field as it was, and
  // a good map replaces the old one and does not merge with it.
  std::map<ResourceType, int64_t> read;
  for (auto it = in.begin(); it != in.end(); ++it) {
    auto type = ParseResourceType(it.key());
    int64_t amount = 0;
    if (!type || !Decode(it.value(), amount)) return false;
    read[*type] = amount;
  }
  value = std::move(read);
  return true;
}
// A reward of a known type with an amount of zero or more (a deluxe pass's empty bonus chest owes 0 coins).
bool Decode(const json& in, ResourceData& resource) {
  if (!in.is_object()) return false;
  int32_t type = -1, amount = 0;
  auto typeIt = in.find("resource_type"), amountIt = in.find("resource_amount");
  // Both members are required here, unlike a record's fields, where a missing member means the
  // default.
  if (typeIt == in.end() || amountIt == in.end() || !Decode(*typeIt, type) || !Decode(*amountIt, amount)) return false;
  if (type < 0 || type >= ResourceTypeCount || amount < 0) return false;
  resource = {ResourceType(type), amount};
  return true;
}
// Declared ahead for the vector template below, for the same lookup reason as its Encode
// counterpart.
bool Decode(const json& in, DriverInfo& driver);
template <class V>
bool Decode(const json& in, std::vector<V>& values) {
  if (!in.is_array()) return false;
  std::vector<V> read;
  read.reserve(in.size());
  for (const json& item : in) {
    // Items go straight to Decode and not through the Reader, so a null item is not skipped: it
    // fails, and the whole list with it.
    V element{};
    if (!Decode(item, element)) return false;
    read.push_back(element);
  }
  values = std::move(read);
  return true;
}
bool Decode(const json& in, std::optional<std::vector<DriverInfo>>& drivers) {
  std::vector<DriverInfo> read;
  if (!Decode(in, read)) return false;
  drivers = std::move(read);
  return true;
}

struct Reader {
  const json& in;
  const char* badKey = nullptr;
  template <class V>
  void operator()(const char* key, V& value) {
    // VisitFields cannot stop early, so after the first failure the remaining calls do nothing.
    // The key kept is the first in visiting order, not in the order of the text.
    if (badKey) return;
    auto found = in.find(key);
    // Leaving the field alone is what lets a save written before a field existed still load with
    // that field's default.
    if (found == in.end() || found->is_null()) return;
    if (!Decode(*found, value)) badKey = key;
  }
};

// Reads the members of an object into a record that holds its defaults; the key of the first bad member, or
// null.
template <class R>
const char* DecodeObject(const json& in, R& record) {
  if (!in.is_object()) return "(not an object)";
  Reader reader{in};
  VisitFields(record, reader);
  // The pointer refers to a string literal in VisitFields or is null, so it stays valid after the
  // Reader is gone.
  return reader.badKey;
}
// The failing key inside a driver is dropped here; the race record then reports its own key 5 for
// the list.
bool Decode(const json& in, DriverInfo& driver) { return DecodeObject(in, driver) == nullptr; }

// Deeper text than any record needs is refused before parsing, so hostile files cost no deep recursion.
bool NestsTooDeep(std::string_view text) {
  // The driver list reaches depth 3 (record, list, driver), far below the limit.
  constexpr int limit = 16;
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // An escaped character is skipped as a pair, so an escaped quote does not end the string.
      // Without this, brackets in the rest of a name could be counted as nesting.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // The seventeenth open bracket stops the scan. Mismatched brackets are not checked here; the
      // parser reports them.
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

}  // namespace

template <class T>
std::string JsonService::Serialize(const T& record) {
  // An indent of -1 keeps the text on one line. With the replace handler, invalid UTF-8 in a name
  // becomes the replacement character; the library's default would throw and the record could not
  // be saved.
  return EncodeObject(record).dump(-1, ' ', false, json::error_handler_t::replace);
}

template <class T>
platform::Result<std::optional<T>> JsonService::Deserialize(std::string_view text) {
  // Blank text is caught here because the parser would report it as an error and not as a missing
  // record.
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::optional<T>();
  if (NestsTooDeep(text)) return platform::Error{"nested too deeply"};
  // The last argument turns exceptions off; a syntax error then gives a discarded value, tested
  // below.
  json in = json::parse(text, nullptr, false);
  if (in.is_discarded()) return platform::Error{"not JSON"};
  if (in.is_null()) return std::optional<T>();
  // Starts with the defaults, which stay wherever the text has no member.
  T record;
  if (const char* badKey = DecodeObject(in, record)) return platform::Error{std::string("bad member ") + badKey};
  return std::optional<T>(std::move(record));
}

// T is a type in a template argument, where it cannot be parenthesised.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define VANTOREL_RECORD_JSON(T)                             \
  template std::string JsonService::Serialize<T>(const T&); \
  template platform::Result<std::optional<T>> JsonService::Deserialize<T>(std::string_view);
// NOLINTEND(bugprone-macro-parentheses)
VANTOREL_RECORD_JSON(PlayerAuthenticationData)
VANTOREL_RECORD_JSON(PlayerBasicInfoData)
VANTOREL_RECORD_JSON(PlayerConsumeInfoData)
VANTOREL_RECORD_JSON(PlayerMirrowRaceInfoData)
VANTOREL_RECORD_JSON(PlayerBalloonStreakInfoData)
VANTOREL_RECORD_JSON(PlayerMonetData)
VANTOREL_RECORD_JSON(PlayerSettingData)
VANTOREL_RECORD_JSON(PlayerBattlePassData)
VANTOREL_RECORD_JSON(PlayerSeasonalSaleData)
#undef VANTOREL_RECORD_JSON

}  // namespace data
