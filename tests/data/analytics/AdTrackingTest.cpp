/*
 * Checks what the ad tracking calls send to analytics and to attribution. The fixture registers
 * the shared tracker and a recording attribution service with the service locator and connects a
 * recording backend, so a tracking call runs through the real tracker and ends as a stored event.
 * The tests then compare names, parameter order and values. The opportunity id is state that
 * outlives a single call: StartOpportunity sets it for a format and later events of that format
 * pick it up.
 */
#include "data/analytics/AdTracking.h"

#include "AnalyticsFakes.h"
#include "core/CoreFixture.h"
#include "core/sdk/ServiceLocator.h"
#include "data/analytics/AnalyticsTracker.h"

namespace data {
namespace {

using core::AdFormat;
using testing::Parameters;

// Inside namespace data, testing means data::testing, so the base class has to be spelled
// core::testing::CoreTest.
class AdTrackingTest : public core::testing::CoreTest {
 protected:
  AdTrackingTest() {
    core::GlobalService<IFirebaseTracking>::Register(tracker);
    core::GlobalService<IAttributionSdk>::Register(attribution);
    tracker.Connect(backend);
    // A fixed placement for every format, so an event that takes its placement from the state
    // shows "level_end", and one that is given its own shows something else.
    core::Of<AdTrackState>().currentPlacement = [](AdFormat) { return std::string("level_end"); };
  }
  // The value of `name` in event `index`, or "-" when the event does not carry it.
  std::string Value(size_t index, std::string_view name) const {
    // at() throws when fewer events arrived than expected. The "-" keeps an absent parameter apart
    // from one sent with an empty value.
    for (const auto& [key, value] : backend.events.at(index).parameters)
      if (key == name) return value;
    return "-";
  }
  AnalyticsTracker& tracker = core::Of<AnalyticsTracker>();
  testing::RecordingBackend backend;
  testing::RecordingAttribution attribution;
};

TEST_F(AdTrackingTest, EventsOfAnOpportunityCarryItsIdUntilTheNextOneOpens) {
  AdTrack::StartOpportunity(AdFormat::Interstitial);
  // Replaces the id of the first opportunity; the request below must carry the second one.
  AdTrack::StartOpportunity(AdFormat::Interstitial);
  AdTrackMax::TrackAdRequestEvent(AdFormat::Interstitial, "unit-1");
  AdTrackMax::TrackAdRequestEvent(AdFormat::Banner, "unit-2");  // no opportunity of its own
  ASSERT_EQ(backend.events.size(), 4u);
  std::string first = Value(0, "opportunity_id"), second = Value(1, "opportunity_id");
  EXPECT_EQ(Value(0, "action_name"), "opportunity");
  // The id has the text form of a random UUID: 32 hex digits and 4 dashes make 36 characters, and
  // index 14, just after the second dash, holds the version digit 4.
  EXPECT_EQ(second.size(), 36u);
  EXPECT_EQ(second[14], '4');
  EXPECT_NE(first, second);
  EXPECT_EQ(Value(2, "opportunity_id"), second);
  EXPECT_EQ(Value(2, "ad_unit_id"), "unit-1");
  EXPECT_EQ(Value(3, "opportunity_id"), "-");
}

TEST_F(AdTrackingTest, ReadinessIsReportedOncePerOpportunity) {
  // Without an open opportunity both calls have nothing to report on and must send nothing, not
  // even an event without an id.
  AdTrack::OpportunitySuccess(AdFormat::RewardedVideo);  // no opportunity yet
  AdTrack::TrackAdShowFailNotReadyEvent("revive", AdFormat::RewardedVideo);
  EXPECT_TRUE(backend.events.empty());
  AdTrack::StartOpportunity(AdFormat::RewardedVideo);
  AdTrack::OpportunitySuccess(AdFormat::RewardedVideo);
  // The repeat within one opportunity is swallowed; opening the next one arms the report again.
  // Three success calls therefore give two "sdk_success" events.
  AdTrack::OpportunitySuccess(AdFormat::RewardedVideo);
  AdTrack::StartOpportunity(AdFormat::RewardedVideo);
  AdTrack::OpportunitySuccess(AdFormat::RewardedVideo);
  AdTrack::TrackAdShowFailNotReadyEvent("revive", AdFormat::RewardedVideo);
  std::vector<std::string> actions;
  actions.reserve(backend.events.size());
  for (size_t i = 0; i < backend.events.size(); ++i) actions.push_back(Value(i, "action_name"));
  EXPECT_EQ(actions,
            (std::vector<std::string>{"opportunity", "sdk_success", "opportunity", "sdk_success", "show_fail"}));
  // Event 2 opened the second opportunity, so the failure belongs to that one and not to the
  // first, opened by event 0.
  EXPECT_EQ(Value(4, "opportunity_id"), Value(2, "opportunity_id"));
  // The caller's placement wins over the "level_end" of the fixture.
  EXPECT_EQ(Value(4, "placement"), "revive");
  EXPECT_EQ(Value(4, "network_error_info"), "not_ready");
  EXPECT_EQ(Value(4, "mediation_error_info"), "not_ready");
}

TEST_F(AdTrackingTest, ParametersFollowTheirOrderAndLeaveOutWhatIsUnset) {
  AdTrack::StartOpportunity(AdFormat::Interstitial);
  const AdInfo info{.adUnitId = "unit-9", .networkName = "net", .revenue = 0.0125, .waterfallName = "w1"};
  // Leaves network, revenue and waterfall unset, so event 1 shows which parameters disappear with
  // them.
  const AdInfo free{.adUnitId = "unit-9"};
  // Drops the "opportunity" event, so index 0 is the show event. The opportunity itself stays
  // open.
  backend.events.clear();
  AdTrackMax::TrackAdShowEvent(AdFormat::Interstitial, &info);
  AdTrackMax::TrackAdLoadSuccessEvent(AdFormat::Interstitial, &free, 0);
  AdTrackMax::TrackAdShowEndEvent(AdFormat::Interstitial, &info);
  AdTrackMax::TrackAdClickEvent(AdFormat::AppOpen, nullptr);
  // Set only before the last call: the first four events report "0" for status_internet, and the
  // fifth reports "1".
  core::Of<AdTrackState>().isOnline = [] { return true; };
  // A format outside the enumeration together with a null error: the event still goes out, with
  // "unknown" as its format.
  AdTrackMax::TrackAdLoadFailEvent(AdFormat(9), "unit-3", nullptr);
  // The id is random, so it is read from the first event and then expected again in the second.
  std::string id = Value(0, "opportunity_id");
  ASSERT_EQ(backend.events.size(), 5u);
  EXPECT_EQ(backend.events[0].parameters, Parameters({{"action_name", "show"},
                                                      {"ad_format", "interstitial"},
                                                      {"ad_unit_id", "unit-9"},
                                                      {"ad_network", "net"},
                                                      {"placement", "level_end"},
                                                      {"opportunity_id", id},
                                                      {"status_internet", "0"},
                                                      {"value", "0.0125"},
                                                      {"waterfall_name", "w1"}}));
  EXPECT_EQ(backend.events[1].parameters, Parameters({{"action_name", "load_success"},
                                                      {"ad_format", "interstitial"},
                                                      {"ad_unit_id", "unit-9"},
                                                      {"opportunity_id", id},
                                                      {"status_internet", "0"}}));
  EXPECT_EQ(Value(2, "opportunity_id"), "-");  // show_end and click never carry the opportunity
  EXPECT_EQ(backend.events[3].parameters,
            Parameters({{"action_name", "click"}, {"ad_format", "open_ad"}, {"status_internet", "0"}}));
  EXPECT_EQ(Value(4, "ad_format"), "unknown");
  EXPECT_EQ(Value(4, "status_internet"), "1");
}

TEST_F(AdTrackingTest, AdditionalInfoKeepsInsertionOrderAndADuplicateReplaces) {
  AdTrackScript record = AdTrackMax::CreateNew(AdFormat::Banner, AdTrackScript::ACTION_NAME::show);
  // The second "b" logs an error yet still takes effect: its value becomes "3" at the place of the
  // first "b", ahead of "a". Bid price and waterfall are added last but go out before the
  // additional entries, since they have places of their own in the parameter order.
  record.AddAdditionalInfo("b", "1")
      .AddAdditionalInfo("a", "2")
      .AddAdditionalInfo("b", "3")
      .AddBidPrice(0.5)
      .AddWaterfallName("floor-2");
  EXPECT_EQ(LogCount("Additional info already contains key: b"), 1u);
  // Nothing is sent while the record is being built; Track() sends it once.
  record.Track();
  EXPECT_EQ(backend.events.at(0).parameters, Parameters({{"action_name", "show"},
                                                         {"ad_format", "banner"},
                                                         {"status_internet", "0"},
                                                         {"bid_price", "0.5"},
                                                         {"waterfall_name", "floor-2"},
                                                         {"b", "3"},
                                                         {"a", "2"}}));
}

TEST_F(AdTrackingTest, PaidImpressionsGoToAnalyticsTwiceAndToAttribution) {
  AdRevenueTracking revenue;
  const AdInfo info{.adUnitId = "unit-b", .networkName = "net", .revenue = 0.004, .networkPlacement = "np-1"};
  revenue.OnBannerPaid(&info);
  // A null info is ignored, so the counts below come from the banner alone.
  revenue.OnRewardedPaid(nullptr);
  ASSERT_EQ(backend.events.size(), 2u);
  EXPECT_EQ(backend.events[0].name, "paid_ad_impression");
  EXPECT_EQ(backend.events[1].name, "ad_impression");
  // Both events carry the same list and differ in name only. The empty placement is sent as an
  // empty text and not left out.
  const Parameters expected = {
      {"ad_platform", "MEDIATION"}, {"currency", "usd"},     {"value", "0.004"}, {"ad_unit_name", "unit-b"},
      {"ad_network", "net"},        {"ad_format", "banner"}, {"placement", ""},  {"ad_unit_network_id", "np-1"}};
  EXPECT_EQ(backend.events[0].parameters, expected);
  EXPECT_EQ(backend.events[1].parameters, expected);
  ASSERT_EQ(attribution.adRevenues.size(), 1u);
  EXPECT_EQ(attribution.adRevenues[0].placement, "banner");
  // Attribution gets the currency in upper case and the format as its placement, while the
  // analytics events carry "usd" and an empty placement.
  EXPECT_EQ(attribution.adRevenues[0].currency, "USD");
  EXPECT_DOUBLE_EQ(attribution.adRevenues[0].revenue, 0.004);

  tracker.Disconnect();  // nothing reaches analytics before the backend is ready
  revenue.OnInterstitialPaid(&info);
  EXPECT_EQ(backend.events.size(), 2u);
}

TEST_F(AdTrackingTest, TheAdProviderPropertyIsTheProvidersSnakeCaseName) {
  const std::pair<EAdProvider, const char*> cases[] = {{EAdProvider::Default, "default"},
                                                       {EAdProvider::MaxDefault, "max_default"},
                                                       {EAdProvider::MaxBidfloor, "max_bidfloor"},
                                                       {EAdProvider::Admob, "admob"},
                                                       {EAdProvider::MaxBidfloorSuper, "max_bidfloor_super"}};
  for (const auto& [provider, name] : cases) AdProviderPropertyTracking::TrackAdProvider(provider);
  ASSERT_EQ(backend.properties.size(), std::size(cases));
  // One property is written per call, in order, so entry i belongs to case i; MaxBidfloorSuper,
  // for example, has to arrive as "max_bidfloor_super".
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(backend.properties[i], std::make_pair(std::string("ad_provider"), std::string(cases[i].second)));
}

}  // namespace
}  // namespace data
