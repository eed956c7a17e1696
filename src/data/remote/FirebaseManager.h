#pragma once
// The remote configuration of the game: the one persistent owner of every tunable taken from the backend's
// remote configuration, of the segment rows, and of the listener for the player's customer-data document.
//
// It keeps 26 remote keys as plain values. At start (InitializeAsync) each takes the value cached in the
// preference store under its own name, or its first-run value; after a successful fetch the backend's values
// are applied, written back to the store and announced as the game action RemoteConfigLoaded. A run without
// the backend works from the cache. Remote texts are outside input: a record text that cannot be read gives the
// record's built-in text, and a numeric key that is not a number stops the apply step at that key.
//
// It registers itself as the SDK's IRemoteConfig. What it needs of subsystems that are not its own (the player's
// level and segment, the event hub, the banner, the attribution SDK) it reads through RemoteConfigHooks; a hook
// left empty counts as absent. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Singleton.h"
#include "data/definitions/Definitions.h"
#include "data/remote/Backend.h"
#include "data/remote/RemoteConfig.h"
#include "data/remote/RemoteConfigRecords.h"
#include "data/remote/UserSegmentation.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "platform/Result.h"

namespace data {

// Build settings of the remote configuration; they come from the build's configuration, never from the code.
struct RemoteConfigSettings {
  // The app's own version text: the first-run value of the two version keys.
  std::string appVersion = "1.0.0";
  // The built-in "ID_Admob_Bidding": ad-unit ids joined by "|".
  std::string biddingAdUnitIds;
};

// Reads {"app_version": "...", "bidding_ad_unit_ids": "..."}; both members are required texts. A missing or
// mistyped member is an error naming it.
platform::Result<RemoteConfigSettings> ParseRemoteConfigSettings(std::string_view json);

struct RemoteConfigHooks {
  // The player's current real level (1 when empty).
  std::function<int32_t()> realCurrentLevel;
  // The player's saved segment (Blended when empty), and the switch that stores and announces a new one.
  std::function<UserSegmentedType()> playerSegment;
  std::function<void(UserSegmentedType)> switchPlayerSegment;
  // Whether the attribution SDK has segmented the player once.
  std::function<bool()> hasSegmentedByAttributionOnce;
  // The game event hub; empty while it does not exist.
  std::function<void(GameActionType)> gameActionProceeded;
  // Shows (true) or hides the banner.
  std::function<void(bool)> setBannerVisible;
  // Asks the attribution SDK for the advertising id; the answer may come later.
  std::function<void(std::function<void(std::string)>)> requestAdvertisingId;
};

class FirebaseManager final : public core::PersistentSingleton<FirebaseManager>,
                              public IRemoteConfig,
                              public IBackendAnalytics {
 public:
  static constexpr std::string_view CdpCollection = "cdp_segments";

  FirebaseManager();

  // Set before InitializeAsync.
  void Configure(RemoteConfigSettings settings);
  RemoteConfigHooks& hooks() { return _hooks; }

  // Loads the cache, then waits for the backend's dependency check. When it is available, starts the
  // installation-id request and the remote configuration (defaults, then a fetch) without waiting for them.
  engine::Task<> InitializeAsync();

  // IRemoteConfig.
  bool IsDataFetched() const override { return isDataFetched; }
  // The backend's current text for `key`, not the cache; `defaultValue` when there is no backend to ask. A key
  // the backend does not hold reads as empty.
  std::string GetRemoteConfigData(std::string_view key, std::string_view defaultValue) const override;

  // IBackendAnalytics: analytics through the backend. Once the dependency check has passed, the manager connects
  // the runtime's AnalyticsTracker to itself; before that, and without a backend, events are dropped.
  void LogEvent(std::string_view eventName, std::span<const AnalyticsParameter> parameters) override;
  void SetUserProperty(std::string_view propertyName, std::string_view propertyValue) override;

  bool IsBannerEnabled() const { return banner_enable > 0; }
  bool ClearBlockOnRevive() const { return clear_block_on_revive > 0; }
  bool Switch_ecpm() const { return switch_ecpm > 1; }
  bool Test_New_Iap() const { return test_new_iap == 1; }
  const std::vector<int32_t>& HardLevels() const { return hard_levels; }
  const std::vector<int32_t>& SuperHardLevels() const { return super_hard_levels; }
  int32_t OurUsedLevels() const { return our_used_levels; }
  const std::optional<std::string>& GameLowestVersion() const { return game_lowest_version; }
  const std::optional<std::string>& GameNewestVersion() const { return game_newest_version; }
  const std::vector<std::string>& IdsAdmobBidding() const { return _idsAdmobBidding; }
  // The installation id once the backend has answered.
  const std::string& CurrentFirebaseId() const { return _installationId; }

  // The designed level that replaces `level`: the first remapping pair from it, else `level` itself. Empty
  // until a fetch has been applied this run.
  int32_t GetRemoteCorrectedLevel(int32_t level);
  // Rebuilds the remapping from "from-to" pairs joined by "|"; the first bad pair ends it. Returns the new one.
  const std::vector<std::pair<int32_t, int32_t>>& InitializeChangedLevelsData(std::optional<std::string_view> text);

  // The parsed records, each parsed from its key's current text on first read.
  const MirrowRaceConfigData& MirrowRaceConfig();
  const BattlePassConfigData& BattlePassConfig();
  const BoosterOfferConfigData& BoosterOfferConfig();
  const PiggyConfigData& PiggyConfig();
  const NoTimerConfigData& NoTimerConfig();
  const LimitedPackConfigData& LimitedPackConfig();
  const PinataPackConfigData& PinataPackConfig();
  const BalloonStreakConfigData& BalloonStreakConfig();
  const SeasonalSaleConfigData& SeasonalSaleConfig();

  // Segment rows. The selected row is the built-in one for the player's segment until a fetch is applied.
  const UserSegmentationConfigData& CurrentUserSegmentationConfigData();
  // Selects the row of the player's segment and returns it.
  const UserSegmentationConfigData& SetUpCurrentUserSegmentationConfigData();
  // Rebuilds the rows from a JSON text (the built-in rows when it cannot be read) and selects the row.
  void InitializeUserSegmentationConfigData(std::optional<std::string_view> text);
  const UserSegmentationConfigData& GetUserSegmentationConfigData(int32_t configId);
  const std::vector<UserSegmentationConfigData>& AllUserSegmentationConfigsData();
  bool ReviveOncePerPlay();
  bool TileAdsEnabled();
  const FeatureUnlocks& InitializeFeatureUnlockedValueData(std::optional<std::string_view> featureUnlockedValues);
  int32_t GetFeatureUnlockedValue(FeatureType featureType);
  void CheckSetUpUserSegmentationOnRemoteConfig();

  // Customer-data segments. GetAdid asks the attribution SDK for the advertising id; CheckCdpSegments waits (one
  // second of real time between looks) for a fetch and the id, then listens when "dtp_ml" is non-zero.
  void GetAdid();
  engine::Task<> CheckCdpSegments();
  void ListenToCdpSegment(std::string_view documentId);
  const std::optional<CdpSegmentData>& SegmentMLData() const { return _segmentMLData; }
  const std::string& Idfa() const { return _idfa; }

  // The remote values, named as their keys. Readers outside this class only read them.
  bool isIdfaGotted = false;
  bool isDataFetched = false;
  bool firebaseIsReady = false;
  std::optional<std::string> game_lowest_version;
  std::optional<std::string> game_newest_version;
  int32_t banner_enable = 1;
  std::optional<std::string> hard_level_tags;
  std::optional<std::string> super_hard_level_tags;
  int32_t our_used_levels = 0;
  int32_t clear_block_on_revive = 0;
  int32_t ads_script = 0;
  int32_t pre_booster_unlock_lv = -1;
  int32_t win_streak_unlock_lv = -1;
  int32_t starter_pack_level_show_popup = 15;
  std::optional<std::string> limited_pack_config;
  std::optional<std::string> pinata_pack_config;
  std::optional<std::string> balloon_streak_config;
  std::optional<std::string> no_timer_config;
  std::optional<std::string> piggy_config;
  std::optional<std::string> booster_offer_config;
  std::optional<std::string> mirrow_race_config;
  std::optional<std::string> battle_pass_config;
  std::optional<std::string> seasonal_sale_config;
  int32_t dtp_ml = 0;
  std::optional<std::string> changed_levels;
  std::optional<std::string> user_segmentation_config;
  int32_t switch_ecpm = 0;
  int32_t test_new_iap = 0;
  std::optional<std::string> ID_Admob_Bidding;
  std::vector<int32_t> hard_levels;
  std::vector<int32_t> super_hard_levels;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  enum class Kind { Int, Text };
  // One remote key: its field and its first-run value.
  struct KeyRule;
  static const std::vector<KeyRule>& Keys();

  void PreloadSavedRemoteConfigData();
  void InitializeRemoteConfig();
  void FetchData();
  void RefrectProperties();
  void SaveReflectedRemoteConfigData();
  void CheckDataAfterReflected();
  void ParseIdAdmobBidding();
  void ParseTags(const std::optional<std::string>& text, std::vector<int32_t>& levels);
  int32_t CurrentLevel() const;
  UserSegmentedType PlayerSegment() const;
  void OnCdpSnapshot(const BackendDocument& document);
  template <class Record, class... Context>
  const Record& Held(std::optional<Record>& held, const std::optional<std::string>& text, Context... context);

  RemoteConfigSettings _settings;
  RemoteConfigHooks _hooks;
  std::vector<std::string> _idsAdmobBidding;
  std::optional<std::vector<std::pair<int32_t, int32_t>>> _changedLevelsData;
  std::optional<std::vector<UserSegmentationConfigData>> _allUserSegmentationConfigsData;
  std::optional<UserSegmentationConfigData> _currentUserSegmentationConfigData;
  std::optional<FeatureUnlocks> _featuresUnlockedValueData;
  std::optional<CdpSegmentData> _segmentMLData;
  std::optional<MirrowRaceConfigData> _mirrowRaceConfigData;
  std::optional<BattlePassConfigData> _bpConfigData;
  std::optional<NoTimerConfigData> _noTimerConfigData;
  std::optional<PiggyConfigData> _piggyConfigData;
  std::optional<BoosterOfferConfigData> _boosterOfferConfigData;
  std::optional<LimitedPackConfigData> _limitedPackConfigData;
  std::optional<PinataPackConfigData> _pinataPackConfigData;
  std::optional<BalloonStreakConfigData> _balloonStreakConfigData;
  std::optional<SeasonalSaleConfigData> _seasonalSaleConfigData;
  std::string _installationId;
  std::string _idfa;
  // Ends the flows started here when the manager goes.
  engine::CancellationSource _life;
  bool _connectedTracker = false;
};

}  // namespace data
