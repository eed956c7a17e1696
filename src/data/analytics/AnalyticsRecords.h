/*
 * Lets small aggregates describe themselves to a visitor: ForEachMember hands over a name and a
 * typed value, and AnalyticsTracker::LogRecord turns the pairs into text. Enumerators become text
 * through NameOf, which indexes a table that SplitNames cuts from the macro's own argument text at
 * compile time. This holds only while enumerators have no initialisers, since the position in the
 * list is taken as the value. The enumerator visited as "eventName" becomes the event's name and
 * not a parameter. UserPropertiesRecord and MlEvents have no ForEachMember; they go out through
 * SetUserProperties and LogEventML.
 */
#pragma once
// The analytics event records: one small struct per kind of event, filled by the caller and handed to
// Tracker::LogEvent. The records are the event schema: a member's name is its parameter's name, and an
// enumeration member's name is the logged value, so the upper-snake-case enumerations below list the
// vocabulary as it reaches the backend. Members are logged in declared order (ForEachMember); an enumeration
// left at NONE and a text left unset are omitted, numbers always go out ("0" when not set).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace data {

namespace detail {
// Gives one more than the number of commas, so "NONE, _in, _out" counts 3. The result sizes the
// array of SplitNames and must be taken from the same list.
constexpr size_t CountNames(std::string_view list) {
  size_t count = 1;
  for (char c : list)
    if (c == ',') ++count;
  return count;
}
template <size_t N>
constexpr std::array<std::string_view, N> SplitNames(std::string_view list) {
  std::array<std::string_view, N> names{};
  size_t index = 0;
  size_t start = 0;
  // Runs one step past the last character, because the last name ends with the list and not at a
  // comma. In "NONE, _in, _out" (15 characters) the names close at 4, 9 and 15.
  for (size_t i = 0; i <= list.size(); ++i) {
    // The bound is tested before the character is read: at i == list.size() there is none to read,
    // and the step falls through to close the last name.
    if (i < list.size() && list[i] != ',') continue;
    // The slice still carries the blank after the comma, so " _in" is trimmed to "_in" below. Line
    // breaks inside a macro argument also become single blanks when it is turned into text, so a
    // list spread over several lines yields the same names.
    std::string_view item = list.substr(start, i - start);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    // The views point into the list, which in the macro is a string literal and lives as long as
    // the program, so a name from NameOf may be kept. An N smaller than the number of names would
    // write past the array, which stops the compilation in a constant expression.
    names[index++] = item;
    start = i + 1;
  }
  return names;
}
}  // namespace detail

// A record's enumeration whose members count up from 0, with NameOf(value) giving a member's name (found by
// argument-dependent look-up); a value outside the list has the empty name.
#define VANTOREL_TRACKED_ENUM(Type, ...)                                                       \
  enum class Type : int32_t { __VA_ARGS__ };                                                   \
  friend constexpr std::string_view NameOf(Type value) {                                       \
    constexpr std::string_view list = #__VA_ARGS__;                                            \
    constexpr auto names = ::data::detail::SplitNames<::data::detail::CountNames(list)>(list); \
    auto index = static_cast<size_t>(static_cast<int32_t>(value));                             \
    return index < names.size() ? names[index] : std::string_view{};                           \
  }

// A text member: unset is left out of the event; a set text, even empty, is logged as it is.
using TrackedText = std::optional<std::string>;

// Coins in and out.
struct HardCurrencyRecord {
  // The only enumerator has the value 0 and its text is the event's name. Each record declares its
  // own EVENT_NAME type, so the name of one record cannot be assigned to another.
  VANTOREL_TRACKED_ENUM(EVENT_NAME, hard_currency)
  VANTOREL_TRACKED_ENUM(CURRENCY, NONE, _coin)
  VANTOREL_TRACKED_ENUM(ACTION_NAME, NONE, _in, _out)
  VANTOREL_TRACKED_ENUM(ACTION_TYPE, NONE, _action)
  VANTOREL_TRACKED_ENUM(GROUP_PLACEMENT, NONE, _iap, _ads, _gameplay, _giftcode, _join_social)
  // The names used for `placement`.
  VANTOREL_TRACKED_ENUM(PLACEMENT, NONE, _ads_rewards_endgame, _rewards_endgame, _buy_booster, _revive, _giftcode,
                        _join_social, free_coin_ads)

  EVENT_NAME eventName = EVENT_NAME::hard_currency;
  CURRENCY currency = CURRENCY::NONE;
  ACTION_NAME action_name = ACTION_NAME::NONE;
  ACTION_TYPE action_type = ACTION_TYPE::NONE;
  GROUP_PLACEMENT group_placement = GROUP_PLACEMENT::NONE;
  // AppendNumber works in 64 bits, so an amount beyond the 32-bit range reaches the event in full.
  int64_t value = 0;
  // Free text, not the PLACEMENT enumeration above, so the compiler does not check it against that
  // list. A set text equal to "NONE" is dropped by AppendMember just like an unset one.
  TrackedText placement = std::nullopt;

  // The hand-written list of what is logged: a member added to the struct but not here compiles
  // and never reaches the event. The order of these calls sets the order of the parameters. The
  // value types differ from call to call, so the visitor has to be a generic callable.
  template <class Visit>
  void ForEachMember(Visit&& visit) const {
    // LogRecord looks for exactly this text on an enumeration. Under another name the event would
    // go out with an empty name, and the enumerator would be sent as an ordinary parameter.
    visit("eventName", eventName);
    visit("currency", currency);
    visit("action_name", action_name);
    visit("action_type", action_type);
    visit("group_placement", group_placement);
    visit("value", value);
    visit("placement", placement);
  }
};

// Level start, end, revive and phases.
struct LevelTrackRecord {
  // _start, _end and _1 occur in several of the lists below. The enumerations are scoped, so they
  // do not clash, and the parameter's name tells the equal texts apart in the event.
  VANTOREL_TRACKED_ENUM(EVENT_NAME, level_track)
  VANTOREL_TRACKED_ENUM(RESULT, NONE, _win, _lose)
  VANTOREL_TRACKED_ENUM(ACTION_TYPE, NONE, _start, _end, _action)
  VANTOREL_TRACKED_ENUM(ACTION_NAME, NONE, _start, _end, _revive, _start_phase)
  VANTOREL_TRACKED_ENUM(REVIVE_TYPE, NONE, _coin, _ads)
  VANTOREL_TRACKED_ENUM(LOSE_REASON, NONE, _time_out, _replay, _back_home, _no_play_back_home, _bomb_explode,
                        _gate_fail)
  VANTOREL_TRACKED_ENUM(IS_VIEW_ADS, NONE, _1, _0)
  VANTOREL_TRACKED_ENUM(IS_USE_BOOSTER, NONE, _1, _0)
  VANTOREL_TRACKED_ENUM(IS_UNLIMITED_HEART, NONE, _1, _0)

  EVENT_NAME eventName = EVENT_NAME::level_track;
  RESULT result = RESULT::NONE;
  ACTION_TYPE action_type = ACTION_TYPE::NONE;
  // LevelTrackRecord{.level = 12} is logged with "12" for the level and "0" for the seven other
  // numbers, while its unset enumerations and texts stay out. In the logged event such a "0" looks
  // the same as a measured 0.
  int32_t level = 0;
  int32_t heart = 0;
  int32_t revive_num = 0;
  // Spelled by the caller, whereas BoosterTrackRecord takes its booster from an enumeration.
  TrackedText booster_name = std::nullopt;
  int32_t duration = 0;
  int32_t config_time_revive = 0;
  int32_t time_config = 0;
  int32_t progress = 0;
  int32_t win_streak = 0;
  ACTION_NAME action_name = ACTION_NAME::NONE;
  REVIVE_TYPE revive_type = REVIVE_TYPE::NONE;
  LOSE_REASON lose_reason = LOSE_REASON::NONE;
  // Set the three flags by enumerator, not by casting a bool: the list makes NONE 0, _1 1 and _0
  // 2. A cast false would become NONE and vanish from the event instead of being logged as "_0".
  IS_VIEW_ADS is_view_ads = IS_VIEW_ADS::NONE;
  IS_USE_BOOSTER is_use_booster = IS_USE_BOOSTER::NONE;
  IS_UNLIMITED_HEART is_unlimited_heart = IS_UNLIMITED_HEART::NONE;
  TrackedText mode = std::nullopt;
  TrackedText step = std::nullopt;
  TrackedText revive_reason = std::nullopt;

  // Each name is paired with its member by hand. Many members share the type int32_t, so a swapped
  // pair would compile and log one count under the name of another.
  template <class Visit>
  void ForEachMember(Visit&& visit) const {
    visit("eventName", eventName);
    visit("result", result);
    visit("action_type", action_type);
    visit("level", level);
    visit("heart", heart);
    visit("revive_num", revive_num);
    visit("booster_name", booster_name);
    visit("duration", duration);
    visit("config_time_revive", config_time_revive);
    visit("time_config", time_config);
    visit("progress", progress);
    visit("win_streak", win_streak);
    visit("action_name", action_name);
    visit("revive_type", revive_type);
    visit("lose_reason", lose_reason);
    visit("is_view_ads", is_view_ads);
    visit("is_use_booster", is_use_booster);
    visit("is_unlimited_heart", is_unlimited_heart);
    visit("mode", mode);
    visit("step", step);
    visit("revive_reason", revive_reason);
  }
};

// Boosters gained and used.
struct BoosterTrackRecord {
  VANTOREL_TRACKED_ENUM(EVENT_NAME, booster_track)
  VANTOREL_TRACKED_ENUM(PLACEMENT, NONE, _gameplay, _iap, _coin, _ads, _iap_giftcode, _giftcode)
  VANTOREL_TRACKED_ENUM(ACTION_TYPE, NONE, _action)
  VANTOREL_TRACKED_ENUM(ACTION_NAME, NONE, _in, _out)
  VANTOREL_TRACKED_ENUM(BOOSTER_NAME, NONE, _freezer, _hammer, _bomb, _timer, _rocket, _tile_ads, _no_timer)

  EVENT_NAME eventName = EVENT_NAME::booster_track;
  PLACEMENT placement = PLACEMENT::NONE;
  ACTION_TYPE action_type = ACTION_TYPE::NONE;
  int64_t value = 0;
  ACTION_NAME action_name = ACTION_NAME::NONE;
  // The list runs from NONE at 0 to _no_timer at 7. A number cast from outside it, such as 8, has
  // an empty name, and AppendMember then logs the digits "8".
  BOOSTER_NAME booster_name = BOOSTER_NAME::NONE;
  int32_t duration = 0;
  int32_t progress = 0;

  template <class Visit>
  void ForEachMember(Visit&& visit) const {
    visit("eventName", eventName);
    visit("placement", placement);
    visit("action_type", action_type);
    visit("value", value);
    visit("action_name", action_name);
    visit("booster_name", booster_name);
    visit("duration", duration);
    visit("progress", progress);
  }
};

// Shop views, purchase clicks and outcomes.
struct IapTrackRecord {
  VANTOREL_TRACKED_ENUM(EVENT_NAME, iap_track)
  VANTOREL_TRACKED_ENUM(ACTION_NAME, NONE, _end, _click_button_iap, _purchase_error, _purchase_success, _show)
  VANTOREL_TRACKED_ENUM(ACTION_TYPE, NONE, _end, _action, _start)
  VANTOREL_TRACKED_ENUM(PLACEMENT, NONE, _shop_menu, _shop_popup, _battle_pass)
  VANTOREL_TRACKED_ENUM(TYPE_SHOP, NONE, _shop, _battle_pass)

  EVENT_NAME eventName = EVENT_NAME::iap_track;
  // Numbers are particular to each record: _end is 1 here, while in the ACTION_NAME of
  // LevelTrackRecord 1 is _start. Convert between records by enumerator, not by number.
  ACTION_NAME action_name = ACTION_NAME::NONE;
  ACTION_TYPE action_type = ACTION_TYPE::NONE;
  TrackedText product_id = std::nullopt;
  PLACEMENT placement = PLACEMENT::NONE;
  TYPE_SHOP type_shop = TYPE_SHOP::NONE;
  TrackedText error_message = std::nullopt;
  // A text here, so it can stay out of the event; the numeric duration of LevelTrackRecord and
  // BoosterTrackRecord goes out as "0" when not set.
  TrackedText duration = std::nullopt;
  TrackedText view_from = std::nullopt;

  template <class Visit>
  void ForEachMember(Visit&& visit) const {
    visit("eventName", eventName);
    visit("action_name", action_name);
    visit("action_type", action_type);
    visit("product_id", product_id);
    visit("placement", placement);
    visit("type_shop", type_shop);
    visit("error_message", error_message);
    visit("duration", duration);
    visit("view_from", view_from);
  }
};

// Segment assignment and switches. The audience always goes out: its enumeration has no NONE.
struct AudienceTrackRecord {
  VANTOREL_TRACKED_ENUM(EVENT_NAME, audience_track)
  VANTOREL_TRACKED_ENUM(ACTION_NAME, NONE, _start, _switch, _ecpm_switch, _pltv)
  VANTOREL_TRACKED_ENUM(AUDIENCE_NAME, _blended, _ads_ads, _ads_purchase, _organic_ads, _organic_ads_purchase,
                        _blended_ads, _blended_purchase)

  EVENT_NAME eventName = EVENT_NAME::audience_track;
  ACTION_NAME action_name = ACTION_NAME::NONE;
  // A caller that forgets this member logs "_blended", which looks the same as a deliberate
  // choice. These texts also differ from those of the "user_segmented_type" property, where
  // UserSegmentedTypeName gives "Blended".
  AUDIENCE_NAME audienceName = AUDIENCE_NAME::_blended;
  TrackedText campaignName = std::nullopt;

  template <class Visit>
  void ForEachMember(Visit&& visit) const {
    visit("eventName", eventName);
    visit("action_name", action_name);
    visit("audienceName", audienceName);
    visit("campaignName", campaignName);
  }
};

// Live-ops features (built by AppEventTracker).
struct FeaturesTrackRecord {
  VANTOREL_TRACKED_ENUM(EVENT_NAME, feature_track)
  VANTOREL_TRACKED_ENUM(ACTION_TYPE, NONE, _start, _action, _end)
  VANTOREL_TRACKED_ENUM(ACTION_NAME, NONE, _impression, _complete_milestone, _claim_reward, _close, _spin, _out, _in)
  VANTOREL_TRACKED_ENUM(FEATURE_NAME, NONE, _daily_quest, _weekly_quest, _subscription, _lunar_new_year, _battle_pass,
                        _mirrow_race, _balloon_streak)
  VANTOREL_TRACKED_ENUM(VIEW_FROM, NONE, _auto, _click_icon)
  VANTOREL_TRACKED_ENUM(CURRENCY, NONE, _coin, _dynamite)
  VANTOREL_TRACKED_ENUM(PLACEMENT, NONE, _reward_quest, _reward_daily, _reward_all, _ads, _iap, _win)

  EVENT_NAME eventName = EVENT_NAME::feature_track;
  // AnalyticsTracker.cpp fills this record with designated initialisers, which must follow the
  // order of declaration, so moving a member can stop that file from compiling.
  ACTION_TYPE action_type = ACTION_TYPE::NONE;
  ACTION_NAME action_name = ACTION_NAME::NONE;
  FEATURE_NAME feature_name = FEATURE_NAME::NONE;
  VIEW_FROM view_from = VIEW_FROM::NONE;
  // Popup events set neither this nor the points, so both are logged as "0". A 0 therefore does
  // not prove that a placement was given.
  int32_t placement_id = 0;
  int32_t point = 0;
  CURRENCY currency = CURRENCY::NONE;
  PLACEMENT placement = PLACEMENT::NONE;

  template <class Visit>
  void ForEachMember(Visit&& visit) const {
    visit("eventName", eventName);
    visit("action_type", action_type);
    visit("action_name", action_name);
    visit("feature_name", feature_name);
    visit("view_from", view_from);
    visit("placement_id", placement_id);
    visit("point", point);
    visit("currency", currency);
    visit("placement", placement);
  }
};

// An ad's life; defined for the schema, the ad layer sends its own "ad_track" (see AdTracking.h).
struct AdTrackRecord {
  VANTOREL_TRACKED_ENUM(EVENT_NAME, ad_track)
  VANTOREL_TRACKED_ENUM(Ad_Format, inter, reward_ads, banner, open_ads)
  VANTOREL_TRACKED_ENUM(ACTION_NAME, NONE, _request, _load, _load_fail, _show, _show_fail, _click)
  VANTOREL_TRACKED_ENUM(Ad_Platform, second_mediation, admob, mediation)

  EVENT_NAME eventName = EVENT_NAME::ad_track;
  TrackedText ad_source = std::nullopt;
  // Neither the format nor the platform has a NONE, so both go out with every record. One that
  // sets neither is logged with "inter" and "second_mediation".
  Ad_Format ad_format = Ad_Format::inter;
  ACTION_NAME action_name = ACTION_NAME::NONE;
  Ad_Platform ad_platform = Ad_Platform::second_mediation;
  TrackedText mediation_error_info = std::nullopt;
  TrackedText status_internet = std::nullopt;
  TrackedText ad_unit_name = std::nullopt;
  TrackedText placement = std::nullopt;
  TrackedText network_error_info = std::nullopt;

  template <class Visit>
  void ForEachMember(Visit&& visit) const {
    visit("eventName", eventName);
    visit("ad_source", ad_source);
    visit("ad_format", ad_format);
    visit("action_name", action_name);
    visit("ad_platform", ad_platform);
    visit("mediation_error_info", mediation_error_info);
    visit("status_internet", status_internet);
    visit("ad_unit_name", ad_unit_name);
    visit("placement", placement);
    visit("network_error_info", network_error_info);
  }
};

// One user property: the property named by `user_properties` takes `value`.
struct UserPropertiesRecord {
  // The enumerator's text is the property's name at the backend, so renaming one starts a
  // different property.
  VANTOREL_TRACKED_ENUM(USER_PROPERTIES_TYPE, unlock_level, user_segmented_type)

  USER_PROPERTIES_TYPE user_properties = USER_PROPERTIES_TYPE::unlock_level;
  // A plain string, not TrackedText: SetUserProperties passes it on unfiltered, so an empty text
  // or "NONE" is sent too.
  std::string value;
};

// Events without parameters, named by the member.
struct MlEvents {
  // There is no NONE, and a value-initialised variable is the first event of the list. LogEventML
  // sends the name without checking it, so the argument has to be one of these enumerators. Only
  // the text is logged, so inserting an event shifts the numbers but leaves the logged names
  // unchanged.
  VANTOREL_TRACKED_ENUM(ML_EVENT_TYPE, fs3_force_ad_success_8_s1, fs3_level_up_8_s1, fs3_level_up_11_s1,
                        fs3_force_ad_success_8, fs3_level_up_8, fs3_level_up_11, session_1, session_3, session_5,
                        session_7, session_9, session_11, level_complete_1, level_complete_2, level_complete_3,
                        level_complete_4, level_complete_5, level_complete_6, level_complete_7, level_complete_8,
                        level_complete_9, level_complete_10, fullads_3, fullads_5, fullads_7, fullads_9, fullads_11,
                        rewardads_1, rewardads_3, level_complete_12_s1, level_complete_13_s1, level_complete_14_s1,
                        level_complete_16_d0, level_complete_17_d0, level_complete_18_d0, fullads_4_d0, fullads_5_d0,
                        fullads_6_d0, rewardads_1_d0, rewardads_2_d0)
};
using ML_EVENT_TYPE = MlEvents::ML_EVENT_TYPE;

}  // namespace data
