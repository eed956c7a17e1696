/*
 * Runs the remote config manager against a local backend and compares what it answers with what it
 * cached, logged and announced. A test registers a backend system first and then calls Start(),
 * which wires the manager's hooks to the fixture's fields and lets the fetch arrive. EndRun()
 * destroys the manager while the preferences stay, so a second UseBackend() and Start() in one
 * test act as the game's next launch. Calls made to the backend are checked through the log files
 * it writes into the test's folder. The last test leaves the manager out and times the wait for
 * remote config on a fake service.
 */
#include "data/remote/FirebaseManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "core/CoreFixture.h"
#include "core/sdk/ServiceLocator.h"
#include "data/analytics/AnalyticsTracker.h"
#include "data/remote/Backend.h"
#include "data/remote/DamagedText.h"
#include "engine/async/Scheduler.h"
#include "platform/TestFolder.h"
#include "platform/local/LocalBackend.h"
#include "platform/local/ServicesConfig.h"

namespace data {
namespace {

using platform::local::LocalBackend;

// The hooks set in Start() capture the fixture and read segment and level at each call, so a test
// can change either field after the start and the manager's next answer follows it.
class FirebaseManagerTest : public core::testing::CoreTest {
 protected:
  // A new backend for the next start, from the JSON of a services.json "backend" section.
  LocalBackend& UseBackend(std::string_view section) {
    auto config = platform::local::ParseBackendConfig(section, "test");
    EXPECT_TRUE(config) << config.Message();
    return UseBackend(config.Value());
  }
  // The reference is taken before the unique_ptr moves into the service. Moving the pointer leaves
  // the backend where it is, so the reference holds for as long as the service keeps the backend.
  LocalBackend& UseBackend(platform::local::BackendConfig config) {
    auto local = std::make_unique<LocalBackend>(std::move(config), clock, folder / "logs");
    LocalBackend& raw = *local;
    runtime.AddSystem<BackendSystem>(std::make_shared<LocalBackendService>(std::move(local)));
    return raw;
  }

  // Makes the manager, starts it and lets the backend's answers arrive.
  FirebaseManager& Start() {
    FirebaseManager& manager = FirebaseManager::Instance();
    // The ids are spaced unevenly on purpose: the first test expects three trimmed names from
    // them. The version is also what the lowest and newest game versions read until a fetch brings
    // others.
    manager.Configure({"2.3.4", "unit-a|unit-b | unit-c"});
    // The hooks go in before InitializeAsync(), because applying a fetch already reports an action
    // and sets the banner through them.
    RemoteConfigHooks& hooks = manager.hooks();
    hooks.playerSegment = [this] { return segment; };
    hooks.switchPlayerSegment = [this](UserSegmentedType next) { segment = next; };
    hooks.realCurrentLevel = [this] { return level; };
    hooks.gameActionProceeded = [this](GameActionType action) { actions.push_back(action); };
    hooks.setBannerVisible = [this](bool shown) { banners.push_back(shown); };
    // Answers inside the call, so no frame has to pass before the id is known. "ad-1" is also the
    // document name the customer segment tests look for.
    hooks.requestAdvertisingId = [](const std::function<void(std::string)>& answer) { answer("ad-1"); };
    engine::Task<> start = manager.InitializeAsync();
    Finish(start);
    EXPECT_TRUE(start.IsDone());
    // Tests read IsDataFetched() as soon as Start() returns, so these frames have to cover both
    // the fetch and the applying of its values.
    Frames(6);
    return manager;
  }

  // Ends this run's manager, as the end of a run would.
  void EndRun() {
    // Only the manager's object goes; preferences, hook targets and recorded actions live in the
    // fixture and carry over. A test that wants a fresh cache has to delete the keys itself.
    engine::Destroy(FirebaseManager::Instance().gameObject());
    Frames(1);
  }

  // Reads the whole file. A file that was never written gives an empty string, so a check that
  // some text is absent also passes when nothing was logged.
  std::string AnalyticsLog() const {
    std::ifstream in(folder / "logs/analytics.jsonl");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  // Counts lines, not occurrences: the comparison adds 0 or 1 for each line. A missing file counts
  // as 0.
  size_t CrashLogs() const {
    std::ifstream in(folder / "logs/backend.jsonl");
    size_t count = 0;
    for (std::string line; std::getline(in, line);) count += line.find("\"crash_log\"") != std::string::npos;
    return count;
  }

  platform::test::TestFolder folder;
  // Both the source and the target of the segment hooks: a test sets the player's segment here,
  // and a switch made by the manager shows up here.
  UserSegmentedType segment = UserSegmentedType::Blended;
  int32_t level = 1;
  std::vector<GameActionType> actions;
  std::vector<bool> banners;
};

// With no fetch and no cache the values come from the built-in defaults, and the run leaves no
// trace: no action is reported and no preference is written.
TEST_F(FirebaseManagerTest, FirstRunWithoutAFetchWorksFromFirstRunValues) {
  UseBackend(R"({"fetch": "never", "installation_id": "install-7"})");
  FirebaseManager& manager = Start();
  EXPECT_TRUE(manager.firebaseIsReady);
  EXPECT_FALSE(manager.IsDataFetched());
  EXPECT_EQ(manager.banner_enable, 0);
  EXPECT_FALSE(manager.IsBannerEnabled());
  EXPECT_EQ(manager.GameLowestVersion(), "2.3.4");
  EXPECT_EQ(manager.GameNewestVersion(), "2.3.4");
  EXPECT_EQ(manager.pre_booster_unlock_lv, -1);
  EXPECT_EQ(manager.starter_pack_level_show_popup, 15);
  EXPECT_EQ(manager.HardLevels(), (std::vector<int32_t>{21, 26, 30, 35, 39}));
  EXPECT_TRUE(manager.SuperHardLevels().empty());
  EXPECT_EQ(manager.IdsAdmobBidding(), (std::vector<std::string>{"unit-a", "unit-b", "unit-c"}));
  EXPECT_EQ(manager.PiggyConfig().MaxCoins(), 3000);
  EXPECT_EQ(manager.GetRemoteCorrectedLevel(5), 5);
  // The player starts as Blended, which maps to row 1 of the built-in table.
  EXPECT_EQ(manager.CurrentUserSegmentationConfigData().id, 1);
  EXPECT_TRUE(manager.ReviveOncePerPlay());
  EXPECT_FALSE(manager.TileAdsEnabled());
  // A feature that the row's unlock list does not mention reads 0, while the list gives the hammer
  // level 13.
  EXPECT_EQ(manager.GetFeatureUnlockedValue(FeatureType::PreBoosterTimer), 0);
  EXPECT_EQ(manager.GetFeatureUnlockedValue(FeatureType::HammerBooster), 13);
  EXPECT_EQ(manager.CurrentFirebaseId(), "install-7");
  EXPECT_TRUE(actions.empty());
  EXPECT_EQ(preferences.Count(), 0u);
}

// The fetched section mixes good values with a number sent as text, a repeated level, a doubled
// dash and a text that is not JSON, to show that these spoil at most their own value and not the
// whole apply.
TEST_F(FirebaseManagerTest, AFetchIsAppliedCachedAndAnnouncedAndTheNextRunStartsFromTheCache) {
  UseBackend(R"({"fetch": "ok", "remote_config": {
      "banner_enable": 1, "switch_ecpm": 2, "test_new_iap": 2, "win_streak_unlock_lv": 12, "dtp_ml": "0",
      "changed_levels": "5-7|5-9", "hard_level_tags": " 21 - 26 --30", "super_hard_level_tags": "33-48",
      "piggy_config": "not json", "battle_pass_config": {"0": 12, "1": 10, "2": 1, "3": 10},
      "seasonal_sale_config": {"halloween": {"0": 1, "1": 2, "2": 1101, "3": 1130}},
      "user_segmentation_config": [{"id": 1, "tile_ads_lv": 20}, {"id": 2}]}})");
  segment = UserSegmentedType::BlendedAds;
  FirebaseManager& manager = Start();
  ASSERT_TRUE(manager.IsDataFetched());
  EXPECT_EQ(actions, std::vector<GameActionType>{GameActionType::RemoteConfigLoaded});
  EXPECT_EQ(banners, std::vector<bool>{true});
  // Both switches were fetched as 2, and they read it differently: 2 turns this one on and leaves
  // the next one off.
  EXPECT_TRUE(manager.Switch_ecpm());
  EXPECT_FALSE(manager.Test_New_Iap());
  EXPECT_EQ(manager.win_streak_unlock_lv, 12);
  // The list maps level 5 twice, in "5-7|5-9", and the first entry wins. Level 6 has no entry and
  // comes back unchanged.
  EXPECT_EQ(manager.GetRemoteCorrectedLevel(5), 7);
  EXPECT_EQ(manager.GetRemoteCorrectedLevel(6), 6);
  // " 21 - 26 --30" splits at the dashes into 21, 26, an empty piece and 30. Spaces are trimmed,
  // and the empty piece is reported and skipped without ending the list.
  EXPECT_EQ(manager.HardLevels(), (std::vector<int32_t>{21, 26, 30}));
  EXPECT_EQ(CrashLogs(), 1u);  // the empty piece between the two dashes
  EXPECT_EQ(manager.SuperHardLevels(), (std::vector<int32_t>{33, 48}));
  // "not json" cannot be read, so the built-in record answers with its 40 coins.
  EXPECT_EQ(manager.PiggyConfig().CoinsPerWin(), 40);
  EXPECT_EQ(manager.BattlePassConfig().LevelUnlock(), 12);
  // A BlendedAds player (row 6) in a table of rows 1 and 2 gets row 1.
  EXPECT_EQ(manager.CurrentUserSegmentationConfigData().id, 1);
  // Row 1 was fetched with tile_ads_lv 20, and the level is asked for at each call: 19 is still
  // too low, and 20 itself is enough.
  level = 19;
  EXPECT_FALSE(manager.TileAdsEnabled());
  level = 20;
  EXPECT_TRUE(manager.TileAdsEnabled());
  // The cache holds the values as fetched, here 2 and not the yes or no that Switch_ecpm() makes
  // of it.
  EXPECT_EQ(preferences.GetInt("switch_ecpm", 0), 2);
  EXPECT_EQ(preferences.GetString("changed_levels", ""), "5-7|5-9");
  EXPECT_EQ(preferences.GetInt("banner_enable", 0), 1);

  EndRun();
  // This fetch fails, so the values below can only come from the preferences the first run saved.
  UseBackend(R"({"fetch": "fail"})");
  FirebaseManager& next = Start();
  EXPECT_FALSE(next.IsDataFetched());
  EXPECT_EQ(next.banner_enable, 1);
  EXPECT_TRUE(next.Switch_ecpm());
  EXPECT_EQ(next.HardLevels(), (std::vector<int32_t>{21, 26, 30}));
  EXPECT_EQ(next.SeasonalSaleConfig().HalloweenPack.TimeStartInt(), 1101);
  // The remapping and the segment rows wait for this run's fetch.
  EXPECT_EQ(next.GetRemoteCorrectedLevel(5), 5);
  // The player is still BlendedAds. The fetched table had no row 6 and fell back to row 1, but the
  // built-in table in force here has one.
  EXPECT_EQ(next.CurrentUserSegmentationConfigData().id, 6);
}

// Keys are applied in a fixed order, with banner_enable before our_used_levels and dtp_ml after
// it. A bad number keeps what was set before it in memory, but skips the later keys, the saving
// and the action.
TEST_F(FirebaseManagerTest, ANumericKeyThatIsNotANumberStopsTheApplyThere) {
  struct Case {
    std::string text;
    std::optional<int32_t> read;
  };
  // A fraction is cut toward zero, so "20.7" gives 20 and "-3.9" gives -3. Spaces and exponents
  // are accepted, while hexadecimal, nan, inf and numbers beyond 32 bits are not.
  const Case cases[] = {{"20.7", 20}, {"-3.9", -3}, {" 7 ", 7},  {"1e3", 1000},       {"many", {}},
                        {"", {}},     {"nan", {}},  {"inf", {}}, {"99999999999", {}}, {"0x10", {}}};
  for (const Case& c : cases) {
    actions.clear();
    std::string section = R"({"fetch": "ok", "remote_config": {"banner_enable": 1, "our_used_levels": ")" + c.text +
                          R"(", "dtp_ml": 1}})";
    UseBackend(section);
    FirebaseManager& manager = Start();
    // The fetch itself succeeded, so this is true even when the apply stopped halfway.
    EXPECT_TRUE(manager.IsDataFetched()) << c.text;
    EXPECT_EQ(manager.banner_enable, 1) << c.text;
    if (c.read) {
      EXPECT_EQ(manager.our_used_levels, *c.read) << c.text;
      EXPECT_EQ(manager.dtp_ml, 1) << c.text;
      EXPECT_EQ(actions.size(), 1u) << c.text;
    } else {
      EXPECT_EQ(manager.our_used_levels, 0) << c.text;
      EXPECT_EQ(manager.dtp_ml, 0) << c.text;
      EXPECT_TRUE(actions.empty()) << c.text;
      EXPECT_FALSE(preferences.Has("banner_enable")) << c.text;
    }
    EndRun();
    // Without this the next case would start from the cache of this one: after "1e3" the case
    // "many" would find our_used_levels at 1000 where it expects 0.
    for (const char* key : {"banner_enable", "our_used_levels", "dtp_ml"}) preferences.Delete(key);
  }
  EXPECT_GE(LogCount("\"our_used_levels\" is not a number"), 1u);
}

// An event logged before the backend has started is dropped and not queued: it is still absent
// from the file after later events have been written. The tracker stops being ready when the
// manager is destroyed.
TEST_F(FirebaseManagerTest, AnalyticsFlowOnceTheBackendHasStartedAndTheSegmentPropertyFollowsTheFetch) {
  AnalyticsTracker& tracker = core::Of<AnalyticsTracker>();
  tracker.SetUserPropertySources({}, [this] { return segment; });
  tracker.LogEvent("before_start", {});
  UseBackend(R"({"fetch": "ok"})");
  segment = UserSegmentedType::Ads;
  // Start() assigns other hooks and leaves this one alone, so it can be set on the instance
  // beforehand.
  FirebaseManager::Instance().hooks().hasSegmentedByAttributionOnce = [] { return true; };
  Start();
  EXPECT_TRUE(tracker.IsReady());
  const AnalyticsParameter parameters[] = {{"level", "3"}};
  tracker.LogEvent("level_start", parameters);
  std::string sent = AnalyticsLog();
  EXPECT_EQ(sent.find("before_start"), std::string::npos);
  EXPECT_NE(sent.find(R"("event":"level_start","params":{"level":"3"})"), std::string::npos) << sent;
  EXPECT_NE(sent.find(R"("value":"Ads")"), std::string::npos) << sent;
  EndRun();
  EXPECT_FALSE(tracker.IsReady());
}

// Every fetched text damaged: whatever gets applied, each reader still answers with a record, a row and levels.
TEST_F(FirebaseManagerTest, DamagedFetchedValuesLeaveEveryReaderAnswering) {
  const std::pair<const char*, std::string> valid[] = {
      {"piggy_config", std::string(PiggyConfigData::JSON)},
      {"booster_offer_config", std::string(BoosterOfferConfigData::JSON)},
      {"seasonal_sale_config", std::string(SeasonalSaleConfigData::JSON)},
      {"battle_pass_config", R"({"0":12,"1":10,"2":1,"3":10})"},
      {"user_segmentation_config", R"([{"id":1,"tile_ads_lv":20,"feature_unlocked_values":"1-8|2-13"},{"id":6}])"},
      {"changed_levels", "5-7|8-9"},
      {"hard_level_tags", "21-26-30"},
      {"ID_Admob_Bidding", "a|b|c"},
      {"win_streak_unlock_lv", "12"},
  };
  // The fixed seed gives the same damage on each run, so a failing round can be repeated.
  std::mt19937 random(7);
  // Preferences are not cleared between rounds, so a round may also start from damaged texts that
  // an earlier one cached.
  for (int round = 0; round < 60; ++round) {
    platform::local::BackendConfig config;
    // The texts go straight into the config and not through UseBackend's JSON, because a stray
    // quote or a broken byte would make the section itself unreadable.
    for (const auto& [key, text] : valid) config.remoteConfig[key] = testing::Damaged(text, random);
    UseBackend(config);
    // Gives 0 to 8, cast without a check that the number names a segment; an unknown segment has
    // to end up on a row as well.
    segment = UserSegmentedType(random() % 9);
    FirebaseManager& manager = Start();
    ASSERT_TRUE(manager.IsDataFetched());
    // No int32_t can fail this comparison. The point is that the call returns, as with the
    // discarded results below.
    EXPECT_GE(manager.PiggyConfig().MaxCoins(), std::numeric_limits<int32_t>::min());
    (void)manager.BoosterOfferConfig().IsUnlocked(level);
    (void)manager.SeasonalSaleConfig().HalloweenPack.IsActive(level, clock.UtcNow());
    (void)manager.BattlePassConfig().Type(clock.UtcNow());
    EXPECT_GE(manager.CurrentUserSegmentationConfigData().id, 0);
    (void)manager.GetFeatureUnlockedValue(FeatureType::BombBooster);
    (void)manager.GetRemoteCorrectedLevel(5);
    (void)manager.TileAdsEnabled();
    EndRun();
  }
}

// Reads the services.json from the source tree, so an edit to that file that closes one of these
// features at level 60 fails here.
TEST_F(FirebaseManagerTest, TheShippedServicesGiveAPlayerEveryRemoteFeature) {
  platform::RealFileSystem files;
  auto services = platform::local::ServicesConfig::LoadFiles(
      files, std::filesystem::path(VANTOREL_SOURCE_DIR) / "assets/config/services.json", folder.Path());
  ASSERT_TRUE(services) << services.Message();
  auto backend = OpenLocalBackend(services.Value(), clock, folder / "logs");
  ASSERT_TRUE(backend) << backend.Message();
  runtime.AddSystem<BackendSystem>(backend.Value());
  // The pass theme and the sale window depend on the date: 12 October 2026 has to lie in the
  // pass's configured month and inside the sale's dates.
  clock.Set(platform::DateTime::Utc(2026, 10, 12, 12));
  FirebaseManager& manager = Start();
  ASSERT_TRUE(manager.IsDataFetched());
  level = 60;
  EXPECT_GT(manager.pre_booster_unlock_lv, 0);
  EXPECT_GT(manager.win_streak_unlock_lv, 0);
  EXPECT_TRUE(manager.IsBannerEnabled());
  EXPECT_LE(manager.BattlePassConfig().LevelUnlock(), level);
  EXPECT_EQ(manager.BattlePassConfig().Type(clock.UtcNow()), BattlePassType::Halloween);
  EXPECT_TRUE(manager.MirrowRaceConfig().IsUnlocked(level));
  EXPECT_TRUE(manager.TileAdsEnabled());
  EXPECT_FALSE(manager.HardLevels().empty());
  EXPECT_FALSE(manager.SuperHardLevels().empty());
  EXPECT_TRUE(manager.SeasonalSaleConfig().HalloweenPack.IsActive(level, clock.UtcNow()));
}

// Follows one key through three states: no service gives the caller's default and logs an error, a
// manager not yet started gives the default, and a started one gives the backend's value.
TEST_F(FirebaseManagerTest, LiveReadsAskTheBackendAndTheUtilityFindsTheService) {
  EXPECT_EQ(RemoteConfigUtility::GetRemoteConfigData("ad_provider_key", "none"), "none");
  EXPECT_EQ(LogCount(RemoteConfigUtility::MissingServiceError), 1u);
  UseBackend(R"({"fetch": "ok", "remote_config": {"ad_provider_key": "2"}})");
  FirebaseManager& manager = FirebaseManager::Instance();
  EXPECT_EQ(manager.GetRemoteConfigData("ad_provider_key", "fallback"), "fallback");
  Start();
  EXPECT_TRUE(RemoteConfigUtility::Exist());
  EXPECT_EQ(RemoteConfigUtility::GetRemoteConfigData("ad_provider_key", "0"), "2");
  // Once started, the backend decides: a key it has neither a value nor a default for reads as
  // empty text, and the caller's "0" is not used.
  EXPECT_EQ(manager.GetRemoteConfigData("max_segment_permission", "0"), "");
  // A key that is cached has its default from the cache load in the backend.
  EXPECT_EQ(manager.GetRemoteConfigData("starter_pack_level_show_popup", "x"), "15");
}

TEST_F(FirebaseManagerTest, AnUnavailableBackendLeavesTheCachedValuesInForce) {
  // Written before the manager exists, like the cache of an earlier run. Without it the field
  // would read -1, as on a first run.
  preferences.SetInt("pre_booster_unlock_lv", 9);
  UseBackend(R"({"available": false})");
  FirebaseManager& manager = Start();
  EXPECT_FALSE(manager.firebaseIsReady);
  EXPECT_FALSE(manager.IsDataFetched());
  EXPECT_EQ(manager.pre_booster_unlock_lv, 9);
  EXPECT_EQ(LogCount("answered Unavailable"), 1u);
  // With no document database the call logs an error and returns, so callers need not check for
  // the backend first.
  manager.ListenToCdpSegment("ad-1");
  EXPECT_EQ(LogCount("document database is not initialised"), 1u);
}

TEST_F(FirebaseManagerTest, ACustomerSegmentOfAdsMovesABlendedPlayer) {
  struct Case {
    std::string dtp, audience;
    std::optional<std::string> document;  // the id of the player's document, when there is one
    UserSegmentedType after;
    // An empty text means that the case checks no log line.
    std::string logged;
  };
  // Only the first case moves the player. The audience must match in letter case, the document
  // must carry the player's advertising id, and dtp_ml must be on.
  const Case cases[] = {
      {"1", "Ads", "ad-1", UserSegmentedType::BlendedAds, "[DTP_ML]: Ads"},
      {"1", "ads", "ad-1", UserSegmentedType::Blended, "[DTP_ML]: ads"},
      {"1", "Ads", "ad-2", UserSegmentedType::Blended, "Document ad-1 does not exist in cdp_segments collection."},
      {"0", "Ads", "ad-1", UserSegmentedType::Blended, ""},
  };
  for (const Case& c : cases) {
    // The first case leaves the player as BlendedAds, and the log keeps its lines, so both are
    // reset to let each case count from nothing.
    segment = UserSegmentedType::Blended;
    log.lines.clear();
    std::string section = R"({"fetch": "ok", "remote_config": {"dtp_ml": )" + c.dtp +
                          R"(}, "documents": {"cdp_segments": {")" + *c.document +
                          R"(": {"segments": [{"audience_id": ")" + c.audience + R"("}]}}}})";
    UseBackend(section);
    FirebaseManager& manager = Start();
    // Fetches "ad-1" through the hook. The check that follows looks up the document of that name,
    // so the id has to be there first.
    manager.GetAdid();
    engine::Task<> check = manager.CheckCdpSegments();
    Seconds(2);
    EXPECT_TRUE(check.IsDone());
    EXPECT_EQ(segment, c.after) << c.audience;
    if (!c.logged.empty()) EXPECT_EQ(LogCount(c.logged), 1u) << c.logged;
    // No segment table was fetched, so the built-in one answers, and its row follows the switch at
    // once: 6 for BlendedAds, 1 for Blended.
    EXPECT_EQ(manager.CurrentUserSegmentationConfigData().id, c.after == UserSegmentedType::BlendedAds ? 6 : 1);
    if (c.dtp == "0") EXPECT_FALSE(manager.SegmentMLData());
    EndRun();
  }
}

// The check stays pending while no fetch arrives, and destroying the manager ends it without a
// document ever being listened to.
TEST_F(FirebaseManagerTest, TheSegmentCheckWaitsForTheFetchAndEndsWithTheManager) {
  UseBackend(R"({"fetch": "never", "remote_config": {"dtp_ml": 1}})");
  FirebaseManager& manager = Start();
  manager.GetAdid();
  engine::Task<> check = manager.CheckCdpSegments();
  Seconds(5);
  EXPECT_FALSE(check.IsDone());
  EndRun();
  Frames(2);
  EXPECT_TRUE(check.IsDone());
  std::ifstream calls(folder / "logs/backend.jsonl");
  std::string all((std::istreambuf_iterator<char>(calls)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all.find("listen_document"), std::string::npos);
}

TEST(RemoteConfigSettingsTest, SettingsComeFromTheBuildConfiguration) {
  auto settings = ParseRemoteConfigSettings(R"({"app_version": "1.4.0", "bidding_ad_unit_ids": "a|b"})");
  ASSERT_TRUE(settings) << settings.Message();
  EXPECT_EQ(settings.Value().appVersion, "1.4.0");
  EXPECT_EQ(settings.Value().biddingAdUnitIds, "a|b");
  // In turn: a missing member, a number where text is needed, an array in place of an object, and
  // a text that is cut off.
  for (std::string_view text :
       {R"({"app_version": "1"})", R"({"app_version": 1, "bidding_ad_unit_ids": ""})", "[]", "{"}) {
    auto bad = ParseRemoteConfigSettings(text);
    EXPECT_FALSE(bad) << text;
  }
  EXPECT_NE(ParseRemoteConfigSettings(R"({"app_version": "1"})").Message().find("bidding_ad_unit_ids"),
            std::string::npos);
}

// Lets a test flip the fetched state by hand, so the wait can be timed without a backend.
class FakeRemoteConfig final : public IRemoteConfig {
 public:
  bool IsDataFetched() const override { return fetched; }
  std::string GetRemoteConfigData(std::string_view, std::string_view) const override { return "fake"; }
  bool fetched = false;
};

TEST_F(FirebaseManagerTest, WaitingForRemoteConfigChecksEverySecondOfRealTime) {
  engine::Task<> none = RemoteConfigUtility::WaitForRemoteConfig();
  EXPECT_TRUE(none.IsDone());
  EXPECT_EQ(LogCount(RemoteConfigUtility::MissingServiceError), 1u);

  FakeRemoteConfig service;
  core::ServiceLocator::Global().Register<IRemoteConfig>(service);
  // Game time stands still from here on, so a wait that counted scaled time would never end.
  engine::SetTimeScale(0);
  service.fetched = true;
  engine::Task<> at_once = RemoteConfigUtility::WaitForRemoteConfig();
  EXPECT_TRUE(at_once.IsDone());

  service.fetched = false;
  engine::Task<> late = RemoteConfigUtility::WaitForRemoteConfig();
  // Checks fall at 1, 2 and 3 seconds and miss the flag set at 3.5. At 3.9 the wait still runs,
  // and the check at 4 seconds ends it before 4.1.
  Seconds(3.5f);
  service.fetched = true;
  Seconds(0.4f);
  EXPECT_FALSE(late.IsDone());
  Seconds(0.2f);
  EXPECT_TRUE(late.IsDone());

  service.fetched = false;
  engine::Task<> never = RemoteConfigUtility::WaitForRemoteConfig();
  // The wait gives up somewhere between 19.5 and 21.5 seconds and completes normally with one
  // logged error, so a caller must still ask whether the data was fetched.
  Seconds(19.5f);
  EXPECT_FALSE(never.IsDone());
  Seconds(2.0f);
  EXPECT_TRUE(never.IsDone());
  EXPECT_EQ(LogCount(RemoteConfigUtility::TimeoutError), 1u);
}

}  // namespace
}  // namespace data
