/*
 * Checks how a campaign name is turned into a player segment, first as a plain function and then
 * through the director's asynchronous set-up against a fake attribution service. The set-up asks
 * for the campaign, waits for an answer and stores segment and name in the local data, where a
 * mark keeps it from asking again. With no service registered it gives up after a limited number
 * of tries and stores no mark.
 */
#include <gtest/gtest.h>

#include "core/sdk/ServiceLocator.h"
#include "data/analytics/AttributionSdk.h"
#include "data/local/LocalDataFixture.h"
#include "flow/GameDirector.h"
#include "flow/GameDirectorSegmentation.h"

namespace flow {
namespace {

using data::UserSegmentedType;

TEST(Segmentation, TheCampaignNameChoosesTheSegment) {
  struct Case {
    const char* campaign;
    UserSegmentedType segment;
    const char* stored;
    // False just for the empty name, which is also the one stored under another name, "Organic".
    bool tells;
  };
  // Matching ignores case and looks inside the name: "summer_bld_us" and "Hybrid-Test" both come
  // out as Blended. A name that matches neither group falls to Ads.
  for (const Case& c : {
           Case{"", UserSegmentedType::Blended, "Organic", false},
           Case{"summer_bld_us", UserSegmentedType::Blended, "summer_bld_us", true},
           Case{"Hybrid-Test", UserSegmentedType::Blended, "Hybrid-Test", true},
           Case{"IAP_BLENDED", UserSegmentedType::IAP, "IAP_BLENDED", true},  // the IAP test comes first
           Case{"iap_whales", UserSegmentedType::IAP, "iap_whales", true},
           Case{"Organic", UserSegmentedType::Ads, "Organic", true},  // only an empty name is organic
           Case{"install_ads_br", UserSegmentedType::Ads, "install_ads_br", true},
       }) {
    CampaignSegment result = SegmentOfCampaign(c.campaign);
    EXPECT_EQ(result.segment, c.segment) << c.campaign;
    EXPECT_EQ(result.campaignName, c.stored) << c.campaign;
    EXPECT_EQ(result.tellsRemoteConfig, c.tells) << c.campaign;
  }
}

// An attribution SDK that answers each request on the next frame with the campaign, or never.
struct FakeAttribution final : data::IAttributionSdk {
  void Start(const data::AttributionStartOptions&) override {}
  void TrackEvent(const data::AttributionEvent&) override {}
  void TrackAdRevenue(const data::AttributionAdRevenue&) override {}
  void RequestAdvertisingId(std::function<void(const std::string&)>) override {}
  void RequestAttribution(std::function<void(const std::string&)> answer) override {
    // Counted even when no campaign is set and no answer will come, so a test can see how often it
    // was asked.
    ++requests;
    if (campaign) pending = std::move(answer);
  }
  void Deliver() {
    // The stored answer is taken out before it is called, so a second Deliver does nothing and a
    // request made from within the answer is not lost.
    if (auto answer = std::exchange(pending, {}); answer && campaign) answer(*campaign);
  }
  std::optional<std::string> campaign;
  std::function<void(const std::string&)> pending;
  int requests = 0;
};

class SegmentationRun : public data::testing::LocalDataTest {
 protected:
  // Registered in the constructor, so the service is in place before a test starts the set-up.
  SegmentationRun() { core::GlobalService<data::IAttributionSdk>::Register(sdk); }
  FakeAttribution sdk;
};

TEST_F(SegmentationRun, ANewPlayerIsSegmentedOnceFromTheReportedCampaign) {
  sdk.campaign = "spring_BLD_fr";
  engine::Task<> first = GameDirector::RunSetUpUserSegmentationAsync();
  Frames(1);
  // The request is out but unanswered; the set-up must wait and not settle for a default.
  EXPECT_FALSE(first.IsDone());
  sdk.Deliver();
  Frames(1);
  ASSERT_TRUE(first.IsDone());
  EXPECT_TRUE(Local().HasSegmentedByAdjustOnce());
  EXPECT_EQ(Local().UserSegmentedType(), UserSegmentedType::Blended);
  EXPECT_EQ(Local().SegmentedCampaignName(), "spring_BLD_fr");

  engine::Task<> second = GameDirector::RunSetUpUserSegmentationAsync();
  // Done without a single frame, because the stored mark ends the set-up before it reaches the
  // service.
  EXPECT_TRUE(second.IsDone());
  EXPECT_EQ(sdk.requests, 1);  // never asked again
}

class SegmentationWithoutSdk : public data::testing::LocalDataTest {};

TEST_F(SegmentationWithoutSdk, SixtyEmptyAnswersLeaveThePlayerUnsegmented) {
  engine::Task<> task = GameDirector::RunSetUpUserSegmentationAsync();
  Seconds(55);  // a second between the empty answers
  EXPECT_FALSE(task.IsDone());
  // 61 seconds in all, just enough for sixty answers a second apart.
  Seconds(6);
  EXPECT_TRUE(task.IsDone());
  EXPECT_FALSE(Local().HasSegmentedByAdjustOnce());
}

}  // namespace
}  // namespace flow
