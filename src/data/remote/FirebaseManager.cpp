/*
 * Carries the remote values through one run: the cache fills the fields, the fields become the
 * backend's defaults, and a fetch followed by an activation writes new values over them. One table
 * of key rules drives loading, defaults, applying and saving, so these steps share the same keys
 * and order. Texts become lists and records after an apply or on first read, and are then held.
 * Backend answers come on later frames, so callbacks reach the manager through a weak handle and
 * ask for the backend again instead of keeping it.
 */
#include "data/remote/FirebaseManager.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/Live.h"
#include "core/PreferenceStore.h"
#include "core/sdk/ServiceLocator.h"
#include "core/time/TimeManager.h"
#include "data/analytics/AnalyticsTracker.h"
#include "data/definitions/Constant.h"
#include "data/records/DataManager.h"
#include "data/remote/Backend.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"

namespace data {
namespace {

// A whole decimal integer, nothing else.
std::optional<int32_t> ParseInt(std::string_view text) {
  int32_t value = 0;
  // from_chars skips no blanks and takes no leading '+', and it stops at the first character that
  // does not fit. The end check therefore turns "12x" into nothing instead of 12, and a number
  // beyond 32 bits comes back as an error.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A remote number truncated toward zero; nothing for a text that is not a finite number within 32 bits.
std::optional<int32_t> ParseRemoteNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // from_chars refuses a leading '+', so it is dropped first: " +3.9 " becomes "3.9" and ends as
  // 3.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads "inf" and "nan" as numbers, which is why the finite check stands beside
  // the error and end checks.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  // Truncation comes before the range check, so 2147483647.5 still passes as 2147483647. Both
  // limits are exact in a double, and the check must precede the cast because converting an
  // out-of-range double to an integer is undefined.
  value = std::trunc(value);
  if (value < double(std::numeric_limits<int32_t>::min()) || value > double(std::numeric_limits<int32_t>::max()))
    return std::nullopt;
  return int32_t(value);
}

// Drops the space character alone; tabs and other blanks stay and reach the parsers.
std::string WithoutSpaces(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out.push_back(c);
  return out;
}

// Pieces between separators, empty ones kept.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  // The result has at least one piece: an empty text gives one empty piece, and "a||b" gives "a",
  // "" and "b". Callers may therefore read the first piece unchecked. The pieces are views into
  // `text`, whose characters must outlive them.
  std::vector<std::string_view> pieces;
  while (true) {
    size_t at = text.find(separator);
    pieces.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return pieces;
    text.remove_prefix(at + 1);
  }
}

// The view borrows the characters of the optional's string, so it must not be used after that
// string is changed or destroyed.
std::optional<std::string_view> View(const std::optional<std::string>& text) {
  return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

constexpr std::string_view BuiltInHardLevelTags = "21-26-30-35-39";

}  // namespace

// Where a key's first-run value comes from when the store holds none.
enum class FirstRun { Value, AppVersion, BiddingIds, Segments };

// `kind` decides which member pointer is set: `intField` for Int, `textField` for Text, the other
// being null. Users follow the pointer by `kind` without a null check, so a rule must keep the two
// in step. `firstRunText` counts only when `firstRun` is Value; the other sources are looked up
// while the cache is loaded.
struct FirebaseManager::KeyRule {
  std::string_view name;
  Kind kind;
  int32_t FirebaseManager::* intField = nullptr;
  std::optional<std::string> FirebaseManager::* textField = nullptr;
  int32_t firstRunInt = 0;
  std::optional<std::string_view> firstRunText;
  FirstRun firstRun = FirstRun::Value;
};

// Built once, on the first call, and shared by the cache load, the backend defaults, the apply
// step and the save. A row added here takes part in all four, and its name serves both as the
// preference key and as the remote key.
const std::vector<FirebaseManager::KeyRule>& FirebaseManager::Keys() {
  using M = FirebaseManager;
  auto number = [](std::string_view name, int32_t M::* field, int32_t firstRun) {
    return KeyRule{name, Kind::Int, field, nullptr, firstRun, std::nullopt, FirstRun::Value};
  };
  auto text = [](std::string_view name, std::optional<std::string> M::* field, std::optional<std::string_view> firstRun,
                 FirstRun from = FirstRun::Value) {
    return KeyRule{name, Kind::Text, nullptr, field, 0, firstRun, from};
  };
  // The order in which fetched values are applied: a key that cannot be read stops the keys after it.
  static const std::vector<KeyRule> keys = {
      number("banner_enable", &M::banner_enable, 0),
      number("our_used_levels", &M::our_used_levels, 0),
      number("clear_block_on_revive", &M::clear_block_on_revive, 0),
      number("ads_script", &M::ads_script, 0),
      number("dtp_ml", &M::dtp_ml, 0),
      number("pre_booster_unlock_lv", &M::pre_booster_unlock_lv, -1),
      number("win_streak_unlock_lv", &M::win_streak_unlock_lv, -1),
      text("limited_pack_config", &M::limited_pack_config, LimitedPackConfigData::JSON),
      text("pinata_pack_config", &M::pinata_pack_config, PinataPackConfigData::JSON),
      text("balloon_streak_config", &M::balloon_streak_config, BalloonStreakConfigData::JSON),
      number("starter_pack_level_show_popup", &M::starter_pack_level_show_popup, 15),
      text("no_timer_config", &M::no_timer_config, NoTimerConfigData::JSON),
      text("piggy_config", &M::piggy_config, PiggyConfigData::JSON),
      text("booster_offer_config", &M::booster_offer_config, BoosterOfferConfigData::JSON),
      text("game_lowest_version", &M::game_lowest_version, std::nullopt, FirstRun::AppVersion),
      text("game_newest_version", &M::game_newest_version, std::nullopt, FirstRun::AppVersion),
      text("changed_levels", &M::changed_levels, Constant::DEFAULT_CHANGED_LEVELS_CONFIG),
      text("user_segmentation_config", &M::user_segmentation_config, std::nullopt, FirstRun::Segments),
      text("ID_Admob_Bidding", &M::ID_Admob_Bidding, std::nullopt, FirstRun::BiddingIds),
      text("hard_level_tags", &M::hard_level_tags, BuiltInHardLevelTags),
      text("super_hard_level_tags", &M::super_hard_level_tags, ""),
      text("mirrow_race_config", &M::mirrow_race_config, MirrowRaceConfigData::JSON),
      text("battle_pass_config", &M::battle_pass_config, BattlePassConfigData::JSON),
      text("seasonal_sale_config", &M::seasonal_sale_config, SeasonalSaleConfigData::JSON),
      number("switch_ecpm", &M::switch_ecpm, 0),
      number("test_new_iap", &M::test_new_iap, 0),
  };
  return keys;
}

platform::Result<RemoteConfigSettings> ParseRemoteConfigSettings(std::string_view json) {
  // With exceptions turned off, a malformed text comes back as a discarded value, which the next
  // line turns into an error result.
  nlohmann::json value = nlohmann::json::parse(json, nullptr, false);
  if (value.is_discarded() || !value.is_object()) return platform::Error{"remote config settings: not a JSON object"};
  RemoteConfigSettings settings;
  for (auto [name, field] : {std::pair{"app_version", &RemoteConfigSettings::appVersion},
                             std::pair{"bidding_ad_unit_ids", &RemoteConfigSettings::biddingAdUnitIds}}) {
    auto found = value.find(name);
    if (found == value.end() || !found->is_string())
      return platform::Error{fmt::format("remote config settings: \"{}\" must be a text", name)};
    settings.*field = found->get<std::string>();
  }
  return settings;
}

// Gives the record texts their built-in content, so a record read before InitializeAsync still has
// a text to parse. The two version texts, `changed_levels` and `user_segmentation_config` start as
// nothing until the cache is loaded.
FirebaseManager::FirebaseManager()
    : hard_level_tags(std::string(BuiltInHardLevelTags)),
      super_hard_level_tags(std::string()),
      limited_pack_config(std::string(LimitedPackConfigData::JSON)),
      pinata_pack_config(std::string(PinataPackConfigData::JSON)),
      balloon_streak_config(std::string(BalloonStreakConfigData::JSON)),
      no_timer_config(std::string(NoTimerConfigData::JSON)),
      piggy_config(std::string(PiggyConfigData::JSON)),
      booster_offer_config(std::string(BoosterOfferConfigData::JSON)),
      mirrow_race_config(std::string(MirrowRaceConfigData::JSON)),
      battle_pass_config(std::string(BattlePassConfigData::JSON)),
      seasonal_sale_config(std::string(SeasonalSaleConfigData::JSON)),
      ID_Admob_Bidding(std::string()) {}

void FirebaseManager::Configure(RemoteConfigSettings settings) {
  _settings = std::move(settings);
  // Makes the raw text available at once; the split list behind IdsAdmobBidding is filled later,
  // when the cache is loaded.
  ID_Admob_Bidding = _settings.biddingAdUnitIds;
}

void FirebaseManager::OnCreate() {
  PersistentSingleton::OnCreate();
  // A duplicate has just destroyed its own object; only the instance that stays serves the SDK.
  if (core::IsLive(this)) core::ServiceLocator::Global().Register<IRemoteConfig>(*this);
}

void FirebaseManager::OnDestroy() {
  // The waits in InitializeAsync and CheckCdpSegments carry this source's token, so cancelling it
  // ends them along with the manager.
  _life.Cancel();
  // Objects go before the runtime's systems, so the tracker is still there.
  if (_connectedTracker) core::Of<AnalyticsTracker>().Disconnect();
}

engine::Task<> FirebaseManager::InitializeAsync() {
  firebaseIsReady = false;
  // Runs before the backend is looked for, so each early exit below leaves the game with cached or
  // first-run values.
  PreloadSavedRemoteConfigData();
  std::shared_ptr<IBackend> backend = CurrentBackend();
  if (!backend) {
    engine::LogError("Remote config: no backend was given; the run goes on with cached values");
    co_return;
  }
  // The answer has its own shared storage because it may arrive after this coroutine has ended; a
  // captured local would then be gone.
  auto available = std::make_shared<std::optional<bool>>();
  backend->CheckDependencies([available](bool answer) { *available = answer; });
  // Lets go of the backend for the length of the wait, so that this coroutine does not keep it
  // alive. It is asked for again afterwards.
  backend.reset();
  engine::Weak<FirebaseManager> self(*this);
  co_await engine::WaitUntil([available] { return available->has_value(); }, _life.Token());
  // The manager may have been destroyed during the wait, so no member may be touched before this
  // check.
  if (!core::LiveOrNull(self)) co_return;
  if (!available->value_or(false)) {
    engine::LogError("Remote config: backend dependency check answered Unavailable");
    co_return;
  }
  // Must be set before the tracker is connected: LogEvent and SetUserProperty drop what they are
  // given while this is false.
  firebaseIsReady = true;
  core::Of<AnalyticsTracker>().Connect(*this);
  // Remembered so that OnDestroy disconnects the tracker only if this object connected it; a
  // manager that never got this far leaves the tracker alone.
  _connectedTracker = true;
  if (auto live = CurrentBackend()) {
    live->RequestInstallationId([self](std::string id) {
      if (FirebaseManager* manager = core::LiveOrNull(self)) manager->_installationId = std::move(id);
    });
  }
  InitializeRemoteConfig();
}

// Fills the fields from the preference store, then rebuilds the lists derived from them. With
// nothing saved for "hard_level_tags", the built-in "21-26-30-35-39" gives five hard levels. The
// records are not parsed here; they wait for their first read.
void FirebaseManager::PreloadSavedRemoteConfigData() {
  core::PreferenceStore& store = core::State().preferences();
  for (const KeyRule& key : Keys()) {
    if (key.kind == Kind::Int) {
      this->*key.intField = store.GetInt(key.name, key.firstRunInt);
      continue;
    }
    std::string firstRun;
    switch (key.firstRun) {
      case FirstRun::Value:
        firstRun = std::string(key.firstRunText.value_or(""));
        break;
      case FirstRun::AppVersion:
        firstRun = _settings.appVersion;
        break;
      case FirstRun::BiddingIds:
        firstRun = _settings.biddingAdUnitIds;
        break;
      case FirstRun::Segments:
        firstRun = std::string(Constant::DEFAULT_USER_SEGMENTATION_CONFIG_JSON_VALUE);
        break;
    }
    this->*key.textField = store.Has(key.name) ? store.GetString(key.name, firstRun) : firstRun;
  }
  // These lists are copies derived from the texts, so they have to be rebuilt whenever the texts
  // change; RefrectProperties repeats the same three calls.
  ParseIdAdmobBidding();
  ParseTags(hard_level_tags, hard_levels);
  ParseTags(super_hard_level_tags, super_hard_levels);
}

// Hands the backend the values now in the fields as its defaults, so a key the fetch does not
// deliver reads back as its cached value. Numbers go as decimal text, and a text that holds
// nothing goes as an empty one.
void FirebaseManager::InitializeRemoteConfig() {
  std::shared_ptr<IBackend> backend = CurrentBackend();
  if (!backend) return;
  std::map<std::string, std::string, std::less<>> defaults;
  for (const KeyRule& key : Keys())
    defaults[std::string(key.name)] =
        key.kind == Kind::Int ? std::to_string(this->*key.intField) : (this->*key.textField).value_or("");
  engine::Weak<FirebaseManager> self(*this);
  // The fetch starts from this answer, so the defaults have been dealt with before any value is
  // read back. The result is ignored: the fetch goes ahead even if setting the defaults failed.
  backend->SetRemoteConfigDefaults(std::move(defaults), [self](bool) {
    if (FirebaseManager* manager = core::LiveOrNull(self)) manager->FetchData();
  });
}

void FirebaseManager::FetchData() {
  std::shared_ptr<IBackend> backend = CurrentBackend();
  if (!backend) return;
  engine::Weak<FirebaseManager> self(*this);
  // One fetch per run, no retry: a failure leaves the cached values in force.
  backend->FetchRemoteConfig([self](bool fetched) {
    // Looked up again instead of captured, so a fetch that never answers does not keep the backend
    // alive through its own callback.
    std::shared_ptr<IBackend> backend = CurrentBackend();
    if (!fetched || !backend || !core::LiveOrNull(self)) return;
    // The answer tells whether the activation changed anything, but the values are applied either
    // way.
    backend->ActivateRemoteConfig([self](bool) {
      FirebaseManager* manager = core::LiveOrNull(self);
      if (!manager) return;
      // Set before the values are applied, because CheckSetUpUserSegmentationOnRemoteConfig,
      // reached from RefrectProperties, does nothing while it is false. It stays true even if the
      // apply step then stops at an unreadable number.
      manager->isDataFetched = true;
      manager->RefrectProperties();
    });
  });
}

void FirebaseManager::RefrectProperties() {
  std::shared_ptr<IBackend> backend = CurrentBackend();
  if (!backend) return;
  for (const KeyRule& key : Keys()) {
    std::optional<std::string> value = backend->RemoteConfigValue(key.name);
    if (key.kind == Kind::Text) {
      // A text key takes whatever the backend holds, including nothing, and cannot stop the loop.
      this->*key.textField = std::move(value);
      continue;
    }
    // Fractions are cut: "3.9" is applied as 3 and "-0.5" as 0. A missing value and an empty text
    // both count as not a number.
    std::optional<int32_t> number = value ? ParseRemoteNumber(*value) : std::nullopt;
    if (!number) {
      engine::LogWarning("Remote config: \"{}\" is not a number; the values after it are not applied", key.name);
      // Leaves the keys before this one changed in memory but skips the save, the parsing and the
      // announcement. If "dtp_ml" is "abc", the four numbers ahead of it are new, the rest keep
      // their earlier values, and the store still holds the previous set.
      return;
    }
    this->*key.intField = *number;
  }
  SaveReflectedRemoteConfigData();
  CheckDataAfterReflected();
  ParseIdAdmobBidding();
  ParseTags(hard_level_tags, hard_levels);
  ParseTags(super_hard_level_tags, super_hard_levels);
  // Comes last, so a listener that reads the manager on this action finds the lists and records
  // already rebuilt.
  if (_hooks.gameActionProceeded) _hooks.gameActionProceeded(GameActionType::RemoteConfigLoaded);
}

// Reached only after every key has been applied, so a fetch that stopped halfway is never written
// over the previous set.
void FirebaseManager::SaveReflectedRemoteConfigData() {
  core::PreferenceStore& store = core::State().preferences();
  for (const KeyRule& key : Keys()) {
    if (key.kind == Kind::Int) {
      store.SetInt(key.name, this->*key.intField);
    } else if (const auto& text = this->*key.textField) {
      store.SetString(key.name, *text);
    } else {
      // A value the backend did not have: the next run starts from the first-run value again.
      store.Delete(key.name);
    }
  }
}

// Parses straight into the held records, replacing what an earlier read may have left there; the
// getters would otherwise keep returning the old content. The segment rows are rebuilt before the
// segment property is tracked.
void FirebaseManager::CheckDataAfterReflected() {
  InitializeChangedLevelsData(View(changed_levels));
  InitializeUserSegmentationConfigData(View(user_segmentation_config));
  CheckSetUpUserSegmentationOnRemoteConfig();
  _limitedPackConfigData = ParseOrBuiltIn<LimitedPackConfigData>(View(limited_pack_config));
  if (_hooks.setBannerVisible) _hooks.setBannerVisible(banner_enable > 0);
  _pinataPackConfigData = ParseOrBuiltIn<PinataPackConfigData>(View(pinata_pack_config));
  _balloonStreakConfigData = ParseOrBuiltIn<BalloonStreakConfigData>(View(balloon_streak_config));
  _mirrowRaceConfigData = ParseOrBuiltIn<MirrowRaceConfigData>(View(mirrow_race_config));
  _bpConfigData = ParseOrBuiltIn<BattlePassConfigData>(View(battle_pass_config));
  _seasonalSaleConfigData =
      ParseOrBuiltIn<SeasonalSaleConfigData>(View(seasonal_sale_config), core::TimeManager::Today().Year());
}

void FirebaseManager::ParseIdAdmobBidding() {
  _idsAdmobBidding.clear();
  if (!ID_Admob_Bidding || ID_Admob_Bidding->empty()) return;
  // A named local, because the pieces are views into it; the list then stores its own copies.
  std::string compact = WithoutSpaces(*ID_Admob_Bidding);
  for (std::string_view piece : Split(compact, '|')) _idsAdmobBidding.emplace_back(piece);
}

// A bad piece is reported and skipped, and the rest still count: "21-x-30" gives 21 and 30 with
// one report. Since '-' is the separator, no level can be negative: "-5" splits into an empty
// piece, which is reported, and 5. Without a backend a bad piece is skipped silently.
void FirebaseManager::ParseTags(const std::optional<std::string>& text, std::vector<int32_t>& levels) {
  levels.clear();
  if (!text || text->empty()) return;
  std::string compact = WithoutSpaces(*text);
  for (std::string_view piece : Split(compact, '-')) {
    if (auto level = ParseInt(piece)) {
      levels.push_back(*level);
    } else if (auto backend = CurrentBackend()) {
      backend->RecordCrashLog("Remote Config Error: " + *text);
    }
  }
}

std::string FirebaseManager::GetRemoteConfigData(std::string_view key, std::string_view defaultValue) const {
  std::shared_ptr<IBackend> backend = CurrentBackend();
  // Until the dependency check has passed, the caller's default is returned even if the cache
  // holds a value for the key.
  if (!backend || !firebaseIsReady) return std::string(defaultValue);
  return backend->RemoteConfigValue(key).value_or("");
}

void FirebaseManager::LogEvent(std::string_view eventName, std::span<const AnalyticsParameter> parameters) {
  if (!firebaseIsReady) return;
  if (auto backend = CurrentBackend()) backend->LogEvent(eventName, parameters);
}

void FirebaseManager::SetUserProperty(std::string_view propertyName, std::string_view propertyValue) {
  if (!firebaseIsReady) return;
  if (auto backend = CurrentBackend()) backend->SetUserProperty(propertyName, propertyValue);
}

const std::vector<std::pair<int32_t, int32_t>>& FirebaseManager::InitializeChangedLevelsData(
    std::optional<std::string_view> text) {
  // Emptied first, so the old pairs are gone whatever the text holds. From then on the list counts
  // as built, even when it is empty, and GetRemoteCorrectedLevel does not build it again.
  std::vector<std::pair<int32_t, int32_t>>& changed = _changedLevelsData.emplace();
  if (!text || text->empty() || *text == Constant::DEFAULT_CHANGED_LEVELS_CONFIG) return changed;
  for (std::string_view piece : Split(*text, '|')) {
    std::vector<std::string_view> parts = Split(piece, '-');
    std::optional<int32_t> from = ParseInt(parts[0]);
    // A pair needs two parts, and further ones are ignored. In "5-12|8-x|9-3" the first pair is
    // kept, the second ends the parse, and 9-3 is never reached. Spaces are not removed here, so "
    // 5-12" is a bad pair too.
    std::optional<int32_t> to = parts.size() >= 2 ? ParseInt(parts[1]) : std::nullopt;
    if (!from || !to) return changed;
    changed.emplace_back(*from, *to);
  }
  return changed;
}

int32_t FirebaseManager::GetRemoteCorrectedLevel(int32_t level) {
  const auto& changed =
      _changedLevelsData ? *_changedLevelsData : InitializeChangedLevelsData(Constant::DEFAULT_CHANGED_LEVELS_CONFIG);
  // One step, with no chaining: given the pairs 5 to 12 and 12 to 3, level 5 becomes 12, not 3. If
  // a level is listed twice, the first pair wins.
  for (const auto& [from, to] : changed)
    if (from == level) return to;
  return level;
}

// Parses on the first read and returns the held record afterwards; `context` matters only for that
// parse, so a later year does not reparse the seasonal sale. The reference points into the
// manager's own member, whose content an apply may replace, so callers should not expect it to
// stay the same across frames.
template <class Record, class... Context>
const Record& FirebaseManager::Held(std::optional<Record>& held, const std::optional<std::string>& text,
                                    Context... context) {
  if (!held) held = ParseOrBuiltIn<Record>(View(text), context...);
  return *held;
}

const MirrowRaceConfigData& FirebaseManager::MirrowRaceConfig() {
  return Held(_mirrowRaceConfigData, mirrow_race_config);
}
const BattlePassConfigData& FirebaseManager::BattlePassConfig() { return Held(_bpConfigData, battle_pass_config); }
const BoosterOfferConfigData& FirebaseManager::BoosterOfferConfig() {
  return Held(_boosterOfferConfigData, booster_offer_config);
}
const PiggyConfigData& FirebaseManager::PiggyConfig() { return Held(_piggyConfigData, piggy_config); }
const NoTimerConfigData& FirebaseManager::NoTimerConfig() { return Held(_noTimerConfigData, no_timer_config); }
const LimitedPackConfigData& FirebaseManager::LimitedPackConfig() {
  return Held(_limitedPackConfigData, limited_pack_config);
}
const PinataPackConfigData& FirebaseManager::PinataPackConfig() {
  return Held(_pinataPackConfigData, pinata_pack_config);
}
const BalloonStreakConfigData& FirebaseManager::BalloonStreakConfig() {
  return Held(_balloonStreakConfigData, balloon_streak_config);
}
const SeasonalSaleConfigData& FirebaseManager::SeasonalSaleConfig() {
  return Held(_seasonalSaleConfigData, seasonal_sale_config, core::TimeManager::Today().Year());
}

int32_t FirebaseManager::CurrentLevel() const { return _hooks.realCurrentLevel ? _hooks.realCurrentLevel() : 1; }

UserSegmentedType FirebaseManager::PlayerSegment() const {
  return _hooks.playerSegment ? _hooks.playerSegment() : UserSegmentedType::Blended;
}

const std::vector<UserSegmentationConfigData>& FirebaseManager::AllUserSegmentationConfigsData() {
  if (!_allUserSegmentationConfigsData) _allUserSegmentationConfigsData = BuiltInUserSegmentationConfig();
  return *_allUserSegmentationConfigsData;
}

void FirebaseManager::InitializeUserSegmentationConfigData(std::optional<std::string_view> text) {
  std::optional<std::vector<UserSegmentationConfigData>> rows;
  if (text) rows = ParseUserSegmentationConfig(*text);
  // An absent text and an unreadable one both lead to the built-in rows. The row is then selected
  // again, because the current one is a copy taken from the old rows.
  _allUserSegmentationConfigsData = rows ? std::move(*rows) : BuiltInUserSegmentationConfig();
  SetUpCurrentUserSegmentationConfigData();
}

// Copies the row of the player's present segment, so the selection survives a rebuild of the rows.
// It does not follow the segment by itself: after a segment change this has to be called again, as
// OnCdpSnapshot does.
const UserSegmentationConfigData& FirebaseManager::SetUpCurrentUserSegmentationConfigData() {
  return _currentUserSegmentationConfigData.emplace(GetUserSegmentationConfigData(SegmentRowId(PlayerSegment())));
}

// The reference points into the held rows and is valid only until
// InitializeUserSegmentationConfigData rebuilds them.
const UserSegmentationConfigData& FirebaseManager::GetUserSegmentationConfigData(int32_t configId) {
  // Never null: the held rows are never empty.
  return *FindSegmentRow(AllUserSegmentationConfigsData(), configId);
}

const UserSegmentationConfigData& FirebaseManager::CurrentUserSegmentationConfigData() {
  return _currentUserSegmentationConfigData ? *_currentUserSegmentationConfigData
                                            : SetUpCurrentUserSegmentationConfigData();
}

bool FirebaseManager::ReviveOncePerPlay() { return CurrentUserSegmentationConfigData().revive_once_per_play < 1; }

// Zero or a negative start level turns tile ads off. With a start level of 10, level 9 has none
// and level 10 is the first that does.
bool FirebaseManager::TileAdsEnabled() {
  int32_t from = CurrentUserSegmentationConfigData().tile_ads_lv;
  return from > 0 && CurrentLevel() >= from;
}

const FeatureUnlocks& FirebaseManager::InitializeFeatureUnlockedValueData(
    std::optional<std::string_view> featureUnlockedValues) {
  return _featuresUnlockedValueData.emplace(ParseFeatureUnlocks(featureUnlockedValues));
}

int32_t FirebaseManager::GetFeatureUnlockedValue(FeatureType featureType) {
  const FeatureUnlocks& unlocks =
      _featuresUnlockedValueData
          ? *_featuresUnlockedValueData
          : InitializeFeatureUnlockedValueData(CurrentUserSegmentationConfigData().feature_unlocked_values);
  return FeatureUnlockLevel(unlocks, featureType);
}

void FirebaseManager::CheckSetUpUserSegmentationOnRemoteConfig() {
  // An empty hook counts as not yet segmented, so the property is sent only after a fetch and once
  // the hook answers true.
  if (!isDataFetched || !_hooks.hasSegmentedByAttributionOnce || !_hooks.hasSegmentedByAttributionOnce()) return;
  core::Of<AnalyticsTracker>().TrackUserSegmentedTypeProperty();
}

void FirebaseManager::GetAdid() {
  // Without the hook `isIdfaGotted` stays false, and CheckCdpSegments goes on waiting.
  if (!_hooks.requestAdvertisingId) return;
  engine::Weak<FirebaseManager> self(*this);
  _hooks.requestAdvertisingId([self](std::string id) {
    FirebaseManager* manager = core::LiveOrNull(self);
    if (!manager) return;
    // The run's id is what the settings screen shows and copies.
    if (engine::Runtime::Current().FindSystem<DataManager>()) DataManager::Transitioned().Idfa = id;
    // The move has to follow the copy into DataManager above, since it empties `id`.
    manager->_idfa = std::move(id);
    manager->isIdfaGotted = true;
  });
}

engine::Task<> FirebaseManager::CheckCdpSegments() {
  engine::Weak<FirebaseManager> self(*this);
  while (!isDataFetched || !isIdfaGotted) {
    // Unscaled time keeps the wait running while game time is slowed or stopped.
    co_await engine::Delay(1.0f, engine::TimeKind::Unscaled, _life.Token());
    if (!core::LiveOrNull(self)) co_return;
  }
  // Read only after the loop, when the fetched values have been through the apply step; earlier it
  // would be the cached or first-run number.
  if (dtp_ml != 0) ListenToCdpSegment(_idfa);
}

void FirebaseManager::ListenToCdpSegment(std::string_view documentId) {
  std::shared_ptr<IBackend> backend = CurrentBackend();
  if (!backend || !firebaseIsReady) {
    engine::LogError("[DTP_ML]: the document database is not initialised");
    return;
  }
  engine::Weak<FirebaseManager> self(*this);
  backend->ListenDocument(
      CdpCollection, documentId,
      [self](const BackendDocument& document) {
        if (FirebaseManager* manager = core::LiveOrNull(self)) manager->OnCdpSnapshot(document);
      },
      [](std::string_view status) { engine::LogError("[DTP_ML]: {}", status); });
}

// Runs for the first state and again after each change. A document that does not exist leaves the
// last segment data in place, while one without a readable segment clears it.
void FirebaseManager::OnCdpSnapshot(const BackendDocument& document) {
  if (!document.exists) {
    engine::LogWarning("Document {} does not exist in cdp_segments collection.", document.id);
    return;
  }
  _segmentMLData = FirstCdpSegment(document.json);
  if (!_segmentMLData) return;
  if (_segmentMLData->audience_id == "Ads") {
    // The switch must come before the row is selected, because the selection reads the player's
    // segment back through the hooks.
    if (_hooks.switchPlayerSegment) _hooks.switchPlayerSegment(UserSegmentedType::BlendedAds);
    SetUpCurrentUserSegmentationConfigData();
  }
  engine::LogError("[DTP_ML]: {}", _segmentMLData->audience_id);
}

}  // namespace data
