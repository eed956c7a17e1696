/*
 * Checks how ad revenue reported by loads becomes the segments handed to mediation, then covers
 * the bidding id list, the encryption helper and the bid-floor config parser. A load stores its
 * revenue, the floor table's marker rows turn that into a waterfall type per format, and the type
 * picks both the segment and the floor column. These steps are static calls that share state and
 * read remote values through the service locator. So the values are registered and filled before
 * InitFloor, and revenue is reported before UpdateSegmentCollection.
 */
#include "monetisation/ads/bidfloor/Segments.h"

#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "monetisation/ads/bidfloor/AdEnc.h"
#include "monetisation/ads/bidfloor/BidfloorConfig.h"
#include "monetisation/bidfloor/RemoteValues.h"

namespace monetisation {
namespace {

using W = EWaterfallType;
constexpr auto Inter = core::AdFormat::Interstitial;
constexpr auto Reward = core::AdFormat::RewardedVideo;

// Only the segment hand-over matters here.
class SegmentSink final : public platform::Mediation {
 public:
  void SetTestDeviceAdvertisingIds(std::vector<std::string>) override {}
  // Keeps one entry per call, so a test can tell "never called" from "called with an empty list".
  void SetSegments(std::vector<platform::MediationSegment> segments) override {
    received.push_back(std::move(segments));
  }
  void SetExtraParameter(std::string_view, std::string_view) override {}
  void Initialize() override {}
  bool IsInitialized() const override { return false; }
  void LoadAd(platform::MediationFormat, std::string_view) override {}
  bool IsAdReady(platform::MediationFormat, std::string_view) const override { return false; }
  void ShowAd(platform::MediationFormat, std::string_view, std::string_view, std::string_view) override {}
  void SetAdUnitExtraParameter(platform::MediationFormat, std::string_view, std::string_view,
                               std::string_view) override {}
  void CreateBanner(std::string_view, platform::BannerPosition) override {}
  void ShowBanner(std::string_view) override {}
  void HideBanner(std::string_view) override {}
  void DestroyBanner(std::string_view) override {}
  float AdaptiveBannerHeight(float) const override { return 50; }
  void ShowMediationDebugger() override {}
  void Pump() override {}
  std::vector<std::vector<platform::MediationSegment>> received;
};

// Reduces segments to key and values pairs in the same order, so that EXPECT_EQ can compare them
// with literals.
std::vector<std::pair<int32_t, std::vector<int32_t>>> Flat(const std::vector<platform::MediationSegment>& segments) {
  std::vector<std::pair<int32_t, std::vector<int32_t>>> flat;
  flat.reserve(segments.size());
  for (const auto& segment : segments) flat.emplace_back(segment.key, segment.values);
  return flat;
}

// Registers the still empty remote values before each test body, so a test only has to change
// remote.values.
class SegmentsTest : public core::testing::CoreTest {
 protected:
  SegmentsTest() { remote.Register(); }
  testing::RemoteValues remote;
  SegmentSink mediation;
};

// Each case is a run of its own: the choice is made once per run.
TEST(SegmentChoiceTest, TheLastRevenuesChooseEachFormatsWaterfallAndSegment) {
  using Segments = std::vector<std::pair<int32_t, std::vector<int32_t>>>;
  struct Case {
    const char* name;
    std::string permission, defaultType;
    std::optional<double> interRevenue, rewardRevenue;  // as reported by a load, per impression
    W inter, reward;
    // Unset means that SetSegments must not be called and that SegmentCollection must stay empty.
    std::optional<Segments> sent;
  };
  // Revenue is per impression while the table is per thousand: 0.004 becomes 4 and meets the 4 in
  // the Wf2 column of INTER_M, and 0.0061 becomes 6.1, nearest to the 6 of Wf3. Without a revenue
  // the default type decides. Default1 uses keys 8601 and 8301, the Wf types use 8602 and 8302
  // with their number as the value, and Default and None add no segment.
  const std::vector<Case> cases = {
      {"first run, default type 1", "1", "1", {}, {}, W::Default1, W::Default1, Segments{{8601, {1}}, {8301, {1}}}},
      {"first run, default type 0", "1", "0", {}, {}, W::Default, W::Default, std::nullopt},
      {"interstitial revenue near Wf2", "1", "0", 0.004, {}, W::Wf2, W::Default, Segments{{8602, {2}}}},
      {"only rewarded leads to a segment", "1", "-1", {}, 0.0061, W::None, W::Wf3, Segments{{8302, {3}}}},
      {"segmentation off", "0", "1", 0.004, 0.004, W::None, W::None, std::nullopt},
      {"permission must be exactly 1", " 1", "1", {}, {}, W::None, W::None, std::nullopt},
  };
  for (const Case& c : cases) {
    core::testing::CoreInputs inputs;
    engine::testing::CapturedLog log;
    // Declared after the inputs and the log, so it is destroyed before them; it is given a pointer
    // to the log.
    engine::Runtime run({.seed = 1, .log = &log});
    core::State().SetClock(&inputs.clock);
    core::State().SetPreferences(&inputs.preferences);
    testing::RemoteValues values;
    values.Register();
    values.values = {{"max_segment_permission", c.permission},
                     {"default_waterfall_type", c.defaultType},
                     {"ad_unit_floor_table",
                      "INTER_M,im,0,0,2,4,6\nREWARD_M,rm,0,0,2,4,6\n"
                      "INTER,i1,1,1.5,2,3,4\nREWARD,r1,5,5.5,6,7,8\n"}};
    // Reads the table from the values set just above, so they have to be in place first.
    WaterfallManager::InitFloor();
    // Must come before the update below, which settles the types. A format whose revenue is unset
    // falls back to the default type.
    if (c.interRevenue) AdRevenueLoadedProvider::OnAdLoaded(Inter, *c.interRevenue);
    if (c.rewardRevenue) AdRevenueLoadedProvider::OnAdLoaded(Reward, *c.rewardRevenue);
    AdRevenueLoadedProvider::OnAdLoaded(core::AdFormat::Banner, 9);  // changes neither preference
    SegmentSink sink;
    MaxSegmentManager::UpdateSegmentCollection(sink);
    EXPECT_EQ(MaxSegmentManager::InterstitialWaterfallType(), c.inter) << c.name;
    EXPECT_EQ(MaxSegmentManager::RewardedWaterfallType(), c.reward) << c.name;
    if (c.sent) {
      // Fatal on purpose, because the next line indexes the first call. It also ends the whole
      // test, so later cases do not run after a failure here.
      ASSERT_EQ(sink.received.size(), 1u) << c.name;
      EXPECT_EQ(Flat(sink.received[0]), *c.sent) << c.name;
      auto collection = MaxSegmentManager::SegmentCollection();
      // FAIL returns from the test, which keeps the dereference below from touching an empty
      // optional.
      if (!collection) FAIL() << c.name;
      EXPECT_EQ(Flat(*collection), *c.sent) << c.name;
    } else {
      EXPECT_TRUE(sink.received.empty()) << c.name;
      EXPECT_FALSE(MaxSegmentManager::SegmentCollection()) << c.name;
    }
    // Floors follow the chosen type's column; None reads Default.
    const std::map<W, double> interFloors = {{W::None, 1}, {W::Default, 1}, {W::Default1, 1.5},
                                             {W::Wf1, 2},  {W::Wf2, 3},     {W::Wf3, 4}};
    // Row i1 holds 1, 1.5, 2, 3, 4 from Default to Wf3, so the case that chose Wf2 reads 3.
    EXPECT_EQ(MaxSegmentManager::GetFloor("i1", Inter), interFloors.at(c.inter)) << c.name;
    // The id is in the table, but a banner has no waterfall type here and gets -1 instead of a
    // floor.
    EXPECT_EQ(MaxSegmentManager::GetFloor("i1", core::AdFormat::Banner), -1);
  }
}

TEST_F(SegmentsTest, SegmentsAndReportsFollowTheTable) {
  // The type's number becomes the segment value, so Wf6 gives 6 under the rewarded key. The extra
  // parentheses keep the macro from splitting its argument at the commas inside the braces.
  EXPECT_EQ(Flat({MaxSegmentManager::GetMaxSegment(Reward, W::Wf6)}), (Flat({{8302, {6}}})));
  // Default and banner have no segment entry and throw, so a caller has to sort them out before
  // asking.
  EXPECT_THROW(MaxSegmentManager::GetMaxSegment(Inter, W::Default), std::out_of_range);
  EXPECT_THROW(MaxSegmentManager::GetMaxSegment(core::AdFormat::Banner, W::Wf1), std::out_of_range);
  // Nothing has called UpdateSegmentCollection yet, so both types read None and the collection is
  // null.
  EXPECT_EQ(MaxSegmentManager::GetDebugInfo(),
            "Interstitial Waterfall Type: None\nRewarded Waterfall Type: None\nSegment Collection: null");
  EXPECT_EQ(AdRevenueLoadedProvider::GetDebugInfo(), "Interstitial: N/A\nRewarded: N/A\n");
  AdRevenueLoadedProvider::OnAdLoaded(Reward, 0.0025);
  // The report shows revenue per thousand impressions: 0.0025 is printed as 2.5.
  EXPECT_EQ(AdRevenueLoadedProvider::GetDebugInfo(), "Interstitial: N/A\nRewarded: 2.5\n");
  EXPECT_TRUE(preferences.Has("last_rewarded_revenue_loaded"));
}

TEST_F(SegmentsTest, BiddingIdsComeFromTheRemoteList) {
  // Built before the list is set. The later checks pass only because the provider looks at the
  // remote value again after it changes.
  AdmobBiddingIdsProvider provider;
  EXPECT_FALSE(provider.Ids());
  remote.values["id_Admob_Bidding"] = " ca-app/1 | |ca-APP/2|";
  // The text is split at each bar, the parts are trimmed and blank ones dropped, and the letter
  // case is kept.
  EXPECT_EQ(provider.Ids(), (std::vector<std::string>{"ca-app/1", "ca-APP/2"}));
  // Matching ignores letter case but needs the whole id, so the prefix on the next line is not
  // found.
  EXPECT_TRUE(provider.ContainsId("CA-app/2"));
  EXPECT_FALSE(provider.ContainsId("ca-app"));
  remote.values["id_Admob_Bidding"] = "";
  EXPECT_FALSE(provider.ContainsId("ca-app/1"));
}

TEST_F(SegmentsTest, EncryptionRoundTripsAndRefusesAWrongPassword) {
  // Includes a multi-byte UTF-8 character, so the round trip also covers bytes outside ASCII.
  const std::string text = "bid floors \xE2\x82\xAC 1.25";
  std::string first = AdEnc::Encrypt(text, "pass");
  std::string second = AdEnc::Encrypt(text, "pass");
  EXPECT_NE(first, second);  // fresh salt and vector
  EXPECT_EQ(AdEnc::Decrypt(first, "pass"), text);
  EXPECT_EQ(AdEnc::Decrypt(second, "pass"), text);
  // A wrong key fails the padding check only most of the time (a fresh salt passes it by chance about once in 256
  // tries), so the refusal is shown on a fixed cipher text; a fresh one never gives the text back.
  const std::string fixed = "kMJH9ayyLVgti9VLm9OpNSJQT1OVJmC4XyI82569/EB9mneT7CgoxGvjtbXR0fopUWiOdeqcZLTl95RXvvJUGA==";
  EXPECT_EQ(AdEnc::Decrypt(fixed, "pass"), text);
  EXPECT_THROW(AdEnc::Decrypt(fixed, "wrong"), std::runtime_error);
  // A fresh cipher text under the wrong key is refused or decrypts to something else.
  const bool gaveTheTextBack = [&] {
    // Only std::runtime_error counts as a refusal. An exception of another type would leave the
    // lambda and fail the test.
    try {
      return AdEnc::Decrypt(first, "wrong") == text;
    } catch (const std::runtime_error&) {
      return false;
    }
  }();
  EXPECT_FALSE(gaveTheTextBack);

  struct Case {
    std::string_view cipher, password, parameter;
  };
  // The last two cases fail for different reasons: one is not base64 at all, while "AAAA" is valid
  // base64 but decodes to just three bytes. Both are blamed on cipherText.
  for (const Case& c : {Case{"", "pass", "cipherText"}, Case{first, "", "password"},
                        Case{"not base64!", "pass", "cipherText"}, Case{"AAAA", "pass", "cipherText"}}) {
    try {
      AdEnc::Decrypt(c.cipher, c.password);
      // Reached only if Decrypt did not throw. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << c.cipher;
    } catch (const AdEncArgumentError& error) {
      EXPECT_EQ(error.parameter(), c.parameter) << c.cipher;
    }
  }
  EXPECT_THROW(AdEnc::Encrypt("", "pass"), AdEncArgumentError);
  EXPECT_THROW(AdEnc::Encrypt("x", ""), AdEncArgumentError);
}

TEST_F(SegmentsTest, TheBidfloorConfigReadsItsUnitsAndDefaults) {
  auto config = ParseBidfloorConfig(R"({"BidfloorConfig": {
      "Interstitial": {"DefaultId": "i", "BidfloorIds": ["b1", "", "b2"], "BidFloorLoadCount": 2},
      "Rewarded": {"DefaultId": "r", "BidFloorAutoRetry": true}, "Banner": "ban"}})");
  // Guards the dereferences below, since FAIL returns from the test.
  if (!config || !config->Interstitial || !config->Rewarded) FAIL() << "the config did not parse whole";
  // The default id comes first, then the bid-floor ids in order with the blank one left out.
  EXPECT_EQ(config->Interstitial->AllIds(), (std::vector<std::string>{"i", "b1", "b2"}));
  EXPECT_EQ(config->Interstitial->BidFloorLoadCount, 2);
  // The Rewarded section gives no load count, so this is the default of 3.
  EXPECT_EQ(config->Rewarded->BidFloorLoadCount, 3);
  EXPECT_TRUE(config->Rewarded->BidFloorAutoRetry);
  EXPECT_FALSE(config->Rewarded->AutoReloadConfig.Enable);
  EXPECT_EQ(config->Banner, "ban");

  // A missing section leaves its optional unset and does not make the parse fail.
  auto partial = ParseBidfloorConfig(R"({"BidfloorConfig": {"Interstitial": {"DefaultId": "i"}}})");
  if (!partial) FAIL() << "the partial config did not parse";
  EXPECT_FALSE(partial->Rewarded);
  EXPECT_FALSE(partial->Banner);
  std::string error;
  // Valid JSON without the BidfloorConfig object is refused with a message of its own.
  EXPECT_FALSE(ParseBidfloorConfig(R"({"DefaultAdUnitData": {}})", &error));
  EXPECT_EQ(error, "no BidfloorConfig");
  EXPECT_FALSE(ParseBidfloorConfig("{", &error));
}

TEST_F(SegmentsTest, GapsInTheBidfloorConfigTakeTheFallbackIds) {
  auto config = ParseBidfloorConfig(R"({"BidfloorConfig": {
      "Interstitial": {"DefaultId": "A", "BidfloorIds": ["B"]}, "Rewarded": {"DefaultId": "", "BidfloorIds": ["D"]}}})");
  if (!config) FAIL() << "the config did not parse";
  // Interstitial ids come before rewarded ones, and the blank rewarded default is skipped.
  EXPECT_EQ(OwnUnitList(*config), "A,B,D");
  BFSuperConfig filled = WithFallbacks(*config, {.Interstitial = "fi", .Rewarded = "fr", .Banner = "fb"});
  // The interstitial section has a default id and stays whole. The rewarded one lacks it, so the
  // fallback replaces the section and D goes too.
  EXPECT_EQ(OwnUnitList(filled), "A,B,fr");
  EXPECT_EQ(filled.Banner, "fb");
  if (!filled.Rewarded) FAIL() << "no rewarded units after the fallbacks";
  EXPECT_TRUE(filled.Rewarded->BidfloorIds.empty());
  // With no fallback id to use, a missing section stays missing.
  BFSuperConfig none = WithFallbacks(BFSuperConfig{}, {});
  EXPECT_FALSE(none.Interstitial);
  EXPECT_EQ(OwnUnitList(none), "");
  config = ParseBidfloorConfig(R"({"BidfloorConfig": {
      "Interstitial": {"DefaultId": "A", "BidfloorIds": ["B"]}, "Rewarded": {"DefaultId": "C", "BidfloorIds": ["D"]}}})");
  if (!config) FAIL() << "the second config did not parse";
  EXPECT_EQ(OwnUnitList(*config), "A,B,C,D");
}

}  // namespace
}  // namespace monetisation
