// Settings, one-time flags and the audience segment of the local data manager.
#include "data/local/LocalDataFixture.h"

namespace data {
namespace {

using platform::DateTime;
using Segment = UserSegmentedType;
using testing::ScopedTimeZone;

// Fixture for the segment tests: one helper puts a player into a segment without going through the
// manager, the other reads back which segment changes were logged.
class LocalSettingsTest : public testing::LocalDataTest {
 protected:
  // Joins action and audience into one text, such as "_switch _ads_ads", so a test can compare the
  // whole sequence, and an empty list means that nothing was logged.
  std::vector<std::string> Audiences() const {
    std::vector<std::string> found;
    for (auto& event : Logged("audience_track"))
      found.push_back(event.at("action_name") + " " + event.at("audienceName"));
    return found;
  }
  // Writes the segment directly, which skips the log and the event of a real switch, then empties
  // both lists so that a test sees only what follows. It does not take the saved mark.
  void Switch(Segment segment) {
    Basic().UserSegmentedType = segment;
    backend.events.clear();
    raised.clear();
  }
};

TEST_F(LocalSettingsTest, SettingsAreStoredAndMarked) {
  LocalDataManager& local = Local();
  local.ChangeMusicStatus(false);
  EXPECT_FALSE(local.IsMusicEnabled());
  EXPECT_TRUE(TakeMarked());
  local.ChangeSoundStatus(false);
  local.ChangeVibrationStatus(false);
  local.ChangeColorBlindStatus(true);
  local.SetSelectedLanguage("fr");
  local.SetTesterStatus(true);
  EXPECT_FALSE(Player().Setting()->IsSFXEnabled);
  EXPECT_FALSE(local.IsVirationEnabled());
  EXPECT_TRUE(local.IsColorBlindEnabled());
  EXPECT_EQ(local.SelectedLanguage(), "fr");
  EXPECT_TRUE(local.IsTester());
  EXPECT_TRUE(TakeMarked());
}

TEST_F(LocalSettingsTest, OneTimeFlagsSetTheirOwnBitOnly) {
  LocalDataManager& local = Local();
  // Another flag is set beforehand to prove that the new one is added to the mask. 131072 is bit
  // 17 and 8 is bit 3, so the result is 131080.
  Basic().ShowedNewMechanicUnlockedModalBitmask = 1 << 3;
  local.SetShowedNewMechanicUnlockedModalBitmask(GameplayMechanicType::MoveBasedBomb);
  EXPECT_EQ(Basic().ShowedNewMechanicUnlockedModalBitmask, 131072 | 8);
  EXPECT_TRUE(TakeMarked());
  local.SetShowedBoosterUnlockedTutorialBitmask(BoosterType::Freezer);
  EXPECT_FALSE(local.CheckHasShownBoosterUnlockedTutorial(BoosterType::Hammer));
  local.SetShowedBoosterUnlockedTutorialBitmask(BoosterType::Hammer);
  EXPECT_TRUE(local.CheckHasShownBoosterUnlockedTutorial(BoosterType::Hammer));
  // Freezer and Hammer have set bits 1 and 2, together 6.
  EXPECT_EQ(Basic().ShowedBoosterUnlockedTutorialBitmask, 0b110);
  EXPECT_FALSE(local.CheckHasReceivedBoosterTutorialReward(BoosterType::Hammer)) << "a mask of its own";
  // The reward for a tutorial is recorded apart from the tutorial being shown, so the Hammer shown
  // above does not count as rewarded.
  local.SetHasReceivedBoosterTutorialRewardBitmask(BoosterType::Bomb);
  EXPECT_TRUE(local.CheckHasReceivedBoosterTutorialReward(BoosterType::Bomb));
  local.SetShowedNewFeatureUnlockedModalBitmask(GameplayFeatureType::NoTimer);
  EXPECT_TRUE(local.CheckHasShowNewFeatureUnlockedModal(GameplayFeatureType::NoTimer));
  EXPECT_FALSE(local.CheckHasShowNewFeatureUnlockedModal(GameplayFeatureType::WinStreak));
}

TEST_F(LocalSettingsTest, RateUsAndTheSoftUpdatePromptStopAfterTwo) {
  LocalDataManager& local = Local();
  EXPECT_TRUE(local.CanShowRateUs());
  // One bad rating still allows another prompt; the second one ends them.
  local.ApplyRateUsBad();
  EXPECT_TRUE(local.CanShowRateUs());
  local.ApplyRateUsBad();
  EXPECT_FALSE(local.CanShowRateUs());
  // Both fields are put back so that the good rating alone has to stop the prompt, which it does
  // at the first time.
  Basic().HasRatedUs = false;
  Basic().NumberOfTimesRatedBad = 0;
  local.ApplyRateUsGood();
  EXPECT_FALSE(local.CanShowRateUs());
  EXPECT_TRUE(TakeMarked());

  // The count goes 1, 2 and stays at 2. The third call changes nothing and so does not mark the
  // data.
  for (auto [expected, marked] : {std::pair{1, true}, {2, true}, {2, false}}) {
    local.UpdateNumberOfTimesCloseSoftUpdate();
    EXPECT_EQ(local.NumberOfTimesCloseSoftUpdate(), expected);
    EXPECT_EQ(TakeMarked(), marked);
  }
}

TEST_F(LocalSettingsTest, TheFirstSegmentationLogsTheStartAndDatesIt) {
  struct Case {
    Segment segment;
    const char* audience;
    bool switched;
  };
  // IAP is logged under the same audience as Blended, although the stored segment differs. Only a
  // segment other than the current Blended raises the switch event.
  for (const Case& c : {Case{Segment::Blended, "_blended", false}, Case{Segment::IAP, "_blended", true},
                        Case{Segment::Ads, "_ads_ads", true}, Case{Segment::OrganicAds, "_organic_ads", true}}) {
    SCOPED_TRACE(c.audience);
    Switch(Segment::Blended);
    // The method does not look at the flag it sets: in the second to fourth round the flag is
    // already true, and each still logs a start.
    Local().SetUpUserSegmentedType(c.segment, "spring");
    auto logged = Logged("audience_track");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0]["action_name"], "_start");
    EXPECT_EQ(logged[0]["audienceName"], c.audience);
    EXPECT_EQ(logged[0]["campaignName"], "spring");
    EXPECT_TRUE(Local().HasSegmentedByAdjustOnce());
    EXPECT_EQ(Local().UserSegmentedType(), c.segment);
    EXPECT_EQ(Local().SegmentedCampaignName(), "spring");
    // The purchase date is set although nothing was bought. It gives the quiet period a day to
    // count from for a player who never pays.
    EXPECT_EQ(Basic().LatestPurchasedIAPDate, clock.LocalNow().Date());
    EXPECT_EQ(raised, c.switched ? std::vector<std::string>{"action 14"} : std::vector<std::string>{});
    EXPECT_TRUE(TakeMarked());
  }
}

TEST_F(LocalSettingsTest, APurchaseMovesToThePurchaseSegment) {
  struct Case {
    Segment from;
    Segment to;
    const char* logged;  // empty: nothing
  };
  // Blended, IAP and BlendedAds share one purchase segment, while OrganicAds and Ads have their
  // own. A player already in a purchase segment stays there without a log or an event.
  for (const Case& c : {Case{Segment::Blended, Segment::BlendedPurchase, "_switch _blended_purchase"},
                        Case{Segment::IAP, Segment::BlendedPurchase, "_switch _blended_purchase"},
                        Case{Segment::BlendedAds, Segment::BlendedPurchase, "_switch _blended_purchase"},
                        Case{Segment::OrganicAds, Segment::OrganicAdsPurchase, "_switch _organic_ads_purchase"},
                        Case{Segment::Ads, Segment::AdsPurchase, "_switch _ads_purchase"},
                        Case{Segment::AdsPurchase, Segment::AdsPurchase, ""},
                        Case{Segment::BlendedPurchase, Segment::BlendedPurchase, ""}}) {
    SCOPED_TRACE(int(c.from));
    Switch(c.from);
    // An old date shows that each purchase renews it, also in the rows where the segment does not
    // change.
    Basic().LatestPurchasedIAPDate = DateTime::Utc(2025, 1, 1);
    Local().SetUpLatestIAPPurchasedDate();
    EXPECT_EQ(Local().UserSegmentedType(), c.to);
    EXPECT_EQ(Basic().LatestPurchasedIAPDate, clock.LocalNow().Date());
    // An empty text in the row means an empty list, not a list holding an empty text.
    EXPECT_EQ(Audiences(), *c.logged ? std::vector<std::string>{c.logged} : std::vector<std::string>{});
    EXPECT_EQ(raised, *c.logged ? std::vector<std::string>{"action 14"} : std::vector<std::string>{});
  }
}

TEST_F(LocalSettingsTest, SwitchingToTheSameSegmentDoesNothing) {
  Switch(Segment::Ads);
  // Writing the current segment again must not raise the event or cause a save.
  Local().SwitchUserSegmentedType(Segment::Ads);
  EXPECT_TRUE(raised.empty());
  EXPECT_FALSE(TakeMarked());
  Local().SwitchUserSegmentedType(Segment::OrganicAds);
  EXPECT_EQ(raised, std::vector<std::string>{"action 14"});
  EXPECT_TRUE(TakeMarked());
}

// The quiet period counts whole days of the device's calendar, so the same two moments can be 7 days apart in
// one zone and 8 in another.
TEST_F(LocalSettingsTest, AQuietPeriodIsCountedInLocalDays) {
  struct Case {
    const char* zone;
    DateTime check;
    bool demoted;
  };
  const DateTime purchase = DateTime::Utc(2026, 3, 4, 9);
  // A demotion needs 8 calendar days, not 8 times 24 hours. In UTC, 4 March 09:00 to 12 March
  // 00:30 is under 8 full days but 8 dates apart. The sign in these zone names is reversed:
  // LINT-14 is 14 hours ahead of UTC, PST8 is 8 hours behind.
  for (const Case& c :
       {Case{"UTC0", DateTime::Utc(2026, 3, 11, 10, 30), false}, Case{"UTC0", DateTime::Utc(2026, 3, 12, 0, 30), true},
        Case{"LINT-14", DateTime::Utc(2026, 3, 11, 10, 30), true},  // local Mar 4 23:00 to Mar 12
        Case{"PST8", DateTime::Utc(2026, 3, 12, 7, 30), false},     // local Mar 4 01:00 to Mar 11
        Case{"PST8", DateTime::Utc(2026, 3, 12, 8, 30), true}}) {
    SCOPED_TRACE(::testing::Message() << c.zone << " " << c.check.UnixSeconds());
    // The zone has to be in force before the purchase, because the purchase stores a local date,
    // and it must still be the same at the check.
    ScopedTimeZone scope(c.zone);
    Switch(Segment::Blended);
    clock.Set(purchase);
    Local().SetUpLatestIAPPurchasedDate();
    EXPECT_EQ(Local().UserSegmentedType(), Segment::BlendedPurchase);
    clock.Set(c.check);
    Local().CheckSwitchUserSegmentation();
    EXPECT_EQ(Local().UserSegmentedType(), c.demoted ? Segment::BlendedAds : Segment::BlendedPurchase);
  }
}

TEST_F(LocalSettingsTest, AQuietPeriodDemotesEachSegmentToItsAdsSegment) {
  struct Case {
    Segment from;
    Segment to;
    const char* logged;
  };
  // Blended and IAP players are demoted too, without ever having bought. Ads and BlendedAds are
  // already where a demotion leads, so they stay and nothing is logged.
  for (const Case& c : {Case{Segment::Blended, Segment::BlendedAds, "_switch _blended_ads"},
                        Case{Segment::IAP, Segment::BlendedAds, "_switch _blended_ads"},
                        Case{Segment::BlendedPurchase, Segment::BlendedAds, "_switch _blended_ads"},
                        Case{Segment::OrganicAdsPurchase, Segment::OrganicAds, "_switch _organic_ads"},
                        Case{Segment::AdsPurchase, Segment::Ads, "_switch _ads_ads"},
                        Case{Segment::Ads, Segment::Ads, ""}, Case{Segment::BlendedAds, Segment::BlendedAds, ""}}) {
    SCOPED_TRACE(int(c.from));
    Switch(c.from);
    // Eight days is the smallest distance that demotes, as the zone test shows with 7 and 8.
    Basic().LatestPurchasedIAPDate = clock.LocalNow().Date() - platform::Seconds(8 * 86400);
    Local().CheckSwitchUserSegmentation();
    EXPECT_EQ(Local().UserSegmentedType(), c.to);
    EXPECT_EQ(Audiences(), *c.logged ? std::vector<std::string>{c.logged} : std::vector<std::string>{});
  }
}

TEST_F(LocalSettingsTest, OnlyTheFirstPaidAdOfABlendedPlayerIsJudged) {
  testing::TestRemoteValues remote;
  Local().SetRemoteValues(&remote);
  Switch(Segment::Blended);
  // With the switch off the ad is not recorded as judged, so a later ad can still be the first one
  // once the switch is on.
  Local().OnAdPaid(0.001);
  EXPECT_FALSE(Player().Monet()->HasCheckECPM) << "the remote switch is off";

  remote.switchEcpm = true;
  // 0.004 is too low and demotes, while 0.01 further down keeps the segment, so the limit lies
  // between the two.
  Local().OnAdPaid(0.004);
  EXPECT_EQ(Local().UserSegmentedType(), Segment::BlendedAds);
  EXPECT_FLOAT_EQ(Local().PlayerECPM(), 0.004f);
  EXPECT_EQ(Audiences(), std::vector<std::string>{"_ecpm_switch _blended_ads"});
  EXPECT_TRUE(TakeMarked());
  // Back in Blended, only the flag of the earlier judgement can keep this even lower revenue from
  // demoting the player.
  Switch(Segment::Blended);
  Local().OnAdPaid(0.001);
  EXPECT_FLOAT_EQ(Local().PlayerECPM(), 0.004f) << "judged once";
  EXPECT_EQ(Local().UserSegmentedType(), Segment::Blended);

  Player().Monet()->HasCheckECPM = false;
  Local().OnAdPaid(0.01);
  EXPECT_EQ(Local().UserSegmentedType(), Segment::Blended) << "a good revenue keeps the segment";
  // Passing counts as being judged too, so a later low revenue no longer matters.
  EXPECT_TRUE(Player().Monet()->HasCheckECPM);

  Player().Monet()->HasCheckECPM = false;
  Switch(Segment::Ads);
  // For another segment the flag stays unset, so the one judgement is not used up.
  Local().OnAdPaid(0.001);
  EXPECT_FALSE(Player().Monet()->HasCheckECPM) << "only blended players";
  // `remote` is a local variable here, so the manager must drop the pointer before the test
  // returns.
  Local().SetRemoteValues(nullptr);
}

}  // namespace
}  // namespace data
