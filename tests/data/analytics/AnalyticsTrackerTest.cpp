/*
 * Checks how tracking records, named events and prepared scripts turn into backend calls. Records
 * travel through Tracker to the shared AnalyticsTracker, which forwards them only while a backend
 * is connected; the recording backend then holds the names and parameters to compare. Prepared
 * scripts take another way in, through the tracking service registered with the locator, so they
 * need both the registration and the connection. Parameters are compared as ordered lists, so a
 * changed member order fails a test as surely as a changed value.
 */
#include "data/analytics/AnalyticsTracker.h"

#include <functional>

#include "AnalyticsFakes.h"
#include "core/CoreFixture.h"
#include "core/sdk/ServiceLocator.h"

namespace data {
namespace {

using testing::Parameters;

class AnalyticsTrackerTest : public core::testing::CoreTest {
 protected:
  // The tracker is the shared instance, while the backend belongs to one test; a test that wants
  // events recorded has to connect the two first.
  AnalyticsTracker& tracker = core::Of<AnalyticsTracker>();
  testing::RecordingBackend backend;
};

// One row of the table: log sends a single event, and event and parameters are exactly what the
// backend must have received.
struct RecordCase {
  const char* label;
  std::function<void()> log;
  std::string event;
  Parameters parameters;
};

TEST_F(AnalyticsTrackerTest, RecordsBecomeEventsWithTheirMembersInOrderAsText) {
  using Level = LevelTrackRecord;
  using Currency = HardCurrencyRecord;
  using Booster = BoosterTrackRecord;
  using Iap = IapTrackRecord;
  using Audience = AudienceTrackRecord;
  using Ad = AdTrackRecord;
  const RecordCase cases[] = {
      {"every number goes out, unset enumerations and texts do not",
       [] {
         // Numbers have no unset state, so the untouched ones go out as "0". Enumerations and
         // texts left alone, such as result and mode, are missing from the list.
         Tracker::LogEvent(
             Level{.action_type = Level::ACTION_TYPE::_start, .level = 12, .action_name = Level::ACTION_NAME::_start});
       },
       "level_track",
       {{"action_type", "_start"},
        {"level", "12"},
        {"heart", "0"},
        {"revive_num", "0"},
        {"duration", "0"},
        {"config_time_revive", "0"},
        {"time_config", "0"},
        {"progress", "0"},
        {"win_streak", "0"},
        {"action_name", "_start"}}},
      {"the right-padded flags and a lose reason",
       [] {
         // The expected list follows the order of the record's members, which the designated
         // initializers have to follow as well: result comes before level here, and lose_reason
         // after win_streak. An enumerator goes out under its own spelling, so the flag _0 becomes
         // "_0".
         Tracker::LogEvent(Level{.result = Level::RESULT::_lose,
                                 .booster_name = "hammer",
                                 .lose_reason = Level::LOSE_REASON::_gate_fail,
                                 .is_view_ads = Level::IS_VIEW_ADS::_0,
                                 .mode = "hard"});
       },
       "level_track",
       {{"result", "_lose"},
        {"level", "0"},
        {"heart", "0"},
        {"revive_num", "0"},
        {"booster_name", "hammer"},
        {"duration", "0"},
        {"config_time_revive", "0"},
        {"time_config", "0"},
        {"progress", "0"},
        {"win_streak", "0"},
        {"lose_reason", "_gate_fail"},
        {"is_view_ads", "_0"},
        {"mode", "hard"}}},
      {"64-bit amounts and a text placement",
       [] {
         // Five billion does not fit in 32 bits, whose unsigned limit is 4294967295, so a narrowed
         // value would show up as a different text.
         Tracker::LogEvent(Currency{.currency = Currency::CURRENCY::_coin,
                                    .action_name = Currency::ACTION_NAME::_out,
                                    .group_placement = Currency::GROUP_PLACEMENT::_join_social,
                                    .value = 5'000'000'000,
                                    .placement = "free_coin_ads"});
       },
       "hard_currency",
       {{"currency", "_coin"},
        {"action_name", "_out"},
        {"group_placement", "_join_social"},
        {"value", "5000000000"},
        {"placement", "free_coin_ads"}}},
      {"a text holding NONE counts as unset; an empty text is sent",
       [] { Tracker::LogEvent(Iap{.product_id = "NONE", .error_message = ""}); },
       "iap_track",
       {{"error_message", ""}}},
      {"negative numbers",
       [] { Tracker::LogEvent(Booster{.value = -3, .booster_name = Booster::BOOSTER_NAME::_no_timer}); },
       "booster_track",
       {{"value", "-3"}, {"booster_name", "_no_timer"}, {"duration", "0"}, {"progress", "0"}}},
      {"an audience left at zero is still the first audience",
       [] { Tracker::LogEvent(Audience{.action_name = Audience::ACTION_NAME::_switch}); },
       "audience_track",
       {{"action_name", "_switch"}, {"audienceName", "_blended"}}},
      {"enumerations without NONE always go out",
       [] { Tracker::LogEvent(Ad{.action_name = Ad::ACTION_NAME::_load_fail}); },
       "ad_track",
       {{"ad_format", "inter"}, {"action_name", "_load_fail"}, {"ad_platform", "second_mediation"}}},
      {"a value outside the vocabulary goes out as its number",
       [] { Tracker::LogEvent(Audience{.audienceName = Audience::AUDIENCE_NAME(42)}); },
       "audience_track",
       {{"audienceName", "42"}}},
      {"a feature popup closed",
       [] { AppEventTracker::Feature_Track_ClosePopUp(AppEventTracker::Feature::_battle_pass); },
       "feature_track",
       {{"action_type", "_end"},
        {"action_name", "_close"},
        {"feature_name", "_battle_pass"},
        {"placement_id", "0"},
        {"point", "0"}}},
      {"a feature popup shown by itself",
       [] { AppEventTracker::Feature_Track_ViewPopUp(AppEventTracker::Feature::_daily_quest, true); },
       "feature_track",
       {{"action_type", "_start"},
        {"action_name", "_impression"},
        {"feature_name", "_daily_quest"},
        {"view_from", "_auto"},
        {"placement_id", "0"},
        {"point", "0"}}},
      {"a milestone reward claimed",
       [] {
         // The last two arguments become placement_id and point: 3 and 150. The placement, though
         // passed before them, comes after them in the event.
         AppEventTracker::Feature_Track_Claim(AppEventTracker::Feature::_mirrow_race, AppEventTracker::Placement::_win,
                                              3, 150);
       },
       "feature_track",
       {{"action_type", "_action"},
        {"action_name", "_claim_reward"},
        {"feature_name", "_mirrow_race"},
        {"placement_id", "3"},
        {"point", "150"},
        {"placement", "_win"}}},
  };
  // Connected before the loop, since an event logged without a backend is dropped.
  tracker.Connect(backend);
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Clearing per case keeps index 0 pointing at the event this case has just sent.
    backend.events.clear();
    c.log();
    // Stops the test when the count is off, as the lines below read element 0.
    ASSERT_EQ(backend.events.size(), 1u);
    EXPECT_EQ(backend.events[0].name, c.event);
    EXPECT_EQ(backend.events[0].parameters, c.parameters);
  }
}

TEST_F(AnalyticsTrackerTest, NothingIsSentBeforeTheBackendIsConnectedNorAfterItLeaves) {
  // The sources supply the level and the segment whenever the user properties are refreshed: here
  // 8 and OrganicAds.
  tracker.SetUserPropertySources([] { return 8; }, [] { return UserSegmentedType::OrganicAds; });
  // Takes all four ways out, two through the static Tracker and two on the tracker itself, so none
  // of them can bypass the connection check.
  auto sendEverything = [&] {
    Tracker::LogEvent(LevelTrackRecord{.level = 3});
    Tracker::TrackUserProperties();
    tracker.LogEvent("ad_track", {});
    tracker.SetUserProperty("ad_provider", "admob");
  };
  sendEverything();
  EXPECT_TRUE(backend.events.empty());
  EXPECT_TRUE(backend.properties.empty());

  tracker.Connect(backend);
  Tracker::LogEvent(LevelTrackRecord{.level = 3});
  // Exactly one event: what was logged before the connection is dropped, not queued and delivered
  // late.
  ASSERT_EQ(backend.events.size(), 1u);
  // Every event refreshes both user properties, after the event.
  EXPECT_EQ(backend.properties, Parameters({{"unlock_level", "8"}, {"user_segmented_type", "OrganicAds"}}));

  tracker.Disconnect();
  sendEverything();
  // The counts from the connected phase stay at 1 event and 2 properties, although four more calls
  // were made.
  EXPECT_EQ(backend.events.size(), 1u);
  EXPECT_EQ(backend.properties.size(), 2u);
}

TEST_F(AnalyticsTrackerTest, NamedEventsGoOutWithoutParameters) {
  tracker.Connect(backend);
  // The enumerator's spelling is the event name, so renaming one changes what is sent.
  for (ML_EVENT_TYPE event :
       {ML_EVENT_TYPE::fs3_force_ad_success_8_s1, ML_EVENT_TYPE::level_complete_10, ML_EVENT_TYPE::rewardads_2_d0})
    Tracker::LogEventML(event);
  ASSERT_EQ(backend.events.size(), 3u);
  EXPECT_EQ(backend.events[0].name, "fs3_force_ad_success_8_s1");
  EXPECT_EQ(backend.events[1].name, "level_complete_10");
  EXPECT_EQ(backend.events[2].name, "rewardads_2_d0");
  // Pins the numeric value as well; an enumerator inserted ahead of this one would shift it unless
  // the values are given explicitly.
  EXPECT_EQ(int(ML_EVENT_TYPE::rewardads_2_d0), 39);
  EXPECT_TRUE(backend.events[2].parameters.empty());
  EXPECT_TRUE(backend.properties.empty());
}

TEST_F(AnalyticsTrackerTest, AShorterEventAfterALongerOneCarriesOnlyItsOwnParameters) {
  tracker.Connect(backend);
  // Fills four texts besides the numbers, which makes this event much longer than the next one.
  Tracker::LogEvent(LevelTrackRecord{.booster_name = "freezer", .mode = "a", .step = "b", .revive_reason = "c"});
  Tracker::LogEvent(AudienceTrackRecord{.campaignName = "spring"});
  ASSERT_EQ(backend.events.size(), 2u);
  // Two parameters and nothing else: any mode, step or number left from the first event would
  // appear in this list.
  EXPECT_EQ(backend.events[1].parameters, Parameters({{"audienceName", "_blended"}, {"campaignName", "spring"}}));
}

// A prepared event that notes when its name and its parameters are asked for, so a test can check
// the order and number of reads as well as the result.
class NamedScript final : public TrackingScriptBase {
 public:
  explicit NamedScript(std::vector<std::string>& reads) : _reads(reads) {}
  std::string EventName() const override {
    _reads.push_back("name");
    return "prepared_event";
  }
  std::vector<AnalyticsParameter> Parameters() const override {
    _reads.push_back("parameters");
    // Inside this class Parameters names the method and hides the alias of the same name, so the
    // return type is written out in full.
    return {{"value", "0.25"}};
  }

 private:
  // A reference to the test's own vector: the const methods can append through it, and the vector
  // must outlive the script.
  std::vector<std::string>& _reads;
};

TEST_F(AnalyticsTrackerTest, PreparedEventsGoThroughTheRegisteredTrackingService) {
  std::vector<std::string> reads;
  NamedScript script(reads);

  script.Track();  // nothing registered: the locator's error, nothing sent
  EXPECT_EQ(LogCount("IFirebaseTracking is null!"), 1u);
  FirebaseTrackingUtility::SetUserProperty("ad_provider", "admob");
  EXPECT_EQ(LogCount("FirebaseTracking is not initialized"), 1u);
  // Without a service the script is not even asked for its name, so no event is prepared in vain.
  EXPECT_TRUE(reads.empty());

  core::GlobalService<IFirebaseTracking>::Register(tracker);
  tracker.Connect(backend);
  script.Track();
  FirebaseTrackingUtility::LogEvent(script);
  FirebaseTrackingUtility::SetUserProperty("ad_provider", "max_default");
  // Track() and the utility's LogEvent lead to the same result: each reads the name once, then the
  // parameters once. The failed attempt before the registration left no entry.
  EXPECT_EQ(reads, (std::vector<std::string>{"name", "parameters", "name", "parameters"}));
  ASSERT_EQ(backend.events.size(), 2u);
  EXPECT_EQ(backend.events[0].name, "prepared_event");
  EXPECT_EQ(backend.events[0].parameters, Parameters({{"value", "0.25"}}));
  EXPECT_EQ(backend.properties, Parameters({{"ad_provider", "max_default"}}));
}

}  // namespace
}  // namespace data
