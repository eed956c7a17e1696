// The test-ad service on its own: what each configuration reports and in what order, that it answers only from
// Pump in the clock's time, the test ad's early close, the banner's impressions, and its configuration errors.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/local/LocalMediation.h"

namespace platform::local {
namespace {

// Turns each report into one short string, so that a single comparison checks the order of the
// reports and their contents together. It hears nothing until it has been added as a listener.
struct Recorder final : MediationListener {
  std::vector<std::string> events;
  // Lets a test call back into the service from within a report; left empty, it does nothing.
  std::function<void(const MediationAdInfo&)> onHidden;
  void OnInitialized() override { events.push_back("initialized"); }
  void OnAdLoaded(const MediationAdInfo& info) override {
    events.push_back(fmt::format("loaded {} {} {}", NameOf(info.format), info.adUnitId, info.revenue));
  }
  void OnAdLoadFailed(MediationFormat format, const std::string& id, const MediationError& error) override {
    events.push_back(fmt::format("load_failed {} {} {}", NameOf(format), id, error.code));
  }
  void OnAdDisplayed(const MediationAdInfo& info) override { events.push_back("displayed " + info.placement); }
  void OnAdDisplayFailed(const MediationAdInfo& info, const MediationError& error) override {
    events.push_back(fmt::format("display_failed {} {}", info.adUnitId, error.code));
  }
  void OnAdHidden(const MediationAdInfo& info) override {
    events.push_back("hidden");
    // The check is needed because calling an empty std::function throws.
    if (onHidden) onHidden(info);
  }
  void OnAdRevenuePaid(const MediationAdInfo& info) override {
    events.push_back(fmt::format("revenue {} {}", info.adUnitId, info.revenue));
  }
  void OnRewardReceived(const MediationAdInfo&, const MediationReward& reward) override {
    events.push_back(fmt::format("reward {}", reward.amount));
  }
  // Hands over what was heard so far and leaves the list empty, so the next comparison covers only
  // the reports made since.
  std::vector<std::string> Take() { return std::exchange(events, {}); }
};

struct Fixture {
  std::filesystem::path folder;
  ManualClock clock;
  Recorder recorder;
  // Declared last so that it is destroyed first, while the clock and the recorder it works with
  // still exist.
  std::unique_ptr<LocalMediation> ads;

  explicit Fixture(const std::string& section, const char* name = "vantorel-local-mediation")
      : folder(std::filesystem::path(::testing::TempDir()) / name) {
    // Most tests share the default folder name, so it is cleared first. Otherwise the log checks
    // could find lines left by an earlier test or run.
    std::filesystem::remove_all(folder);
    auto options = MediationOptionsOf(section);
    EXPECT_TRUE(options) << options.Message();
    // A constructor can't use ASSERT, so after a failed parse it goes on with default options
    // instead of reading a value that isn't there. The EXPECT above has already marked the test as
    // failed.
    ads = std::make_unique<LocalMediation>(options ? options.Value() : MediationOptions{}, clock, Log());
    ads->AddListener(recorder);
  }
  std::filesystem::path Log() const { return folder / "logs" / "ads.jsonl"; }
  // Runs `seconds` of frames of 1/10 s, pumping each.
  void Run(double seconds) {
    // Rounds to whole frames: 0.4 s is 4 frames and 0.1 s is 1. Plain truncation could lose a
    // frame when the product lands just below a whole number.
    for (int frames = int(std::lround(seconds * 10)); frames > 0; --frames) {
      clock.Advance(Seconds(0.1));
      ads->Pump();
    }
  }
  void Start() {
    ads->Initialize();
    Run(1);
    // A failed ASSERT leaves only Start, not the test that called it, which then runs on with a
    // service that isn't initialised.
    ASSERT_TRUE(ads->IsInitialized());
    // Drops the "initialized" report so that tests begin with an empty list.
    recorder.Take();
  }
  std::string LogText() const {
    std::ifstream in(Log());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

constexpr auto Inter = MediationFormat::Interstitial;
constexpr auto Rewarded = MediationFormat::Rewarded;

TEST(LocalMediation, EachConfigurationReportsItsOwnSequence) {
  struct Case {
    const char* name;
    const char* section;
    MediationFormat format;
    std::vector<std::string> afterLoad;  // the reports of the load
    std::vector<std::string> afterShow;  // the reports of the show, once the ad has run its length
  };
  // Each row sets one section and lists the reports it must give. Showing after a failed load
  // gives -24, while a loaded ad set to fail on display gives -23. Revenue is paid for a skipped
  // ad too; only the reward depends on watching to the end, and an interstitial never gives one. A
  // setting under "units" wins over the section's own, so "u" pays 0.02 rather than 0.004.
  const Case cases[] = {
      {"interstitial watched",
       R"({"outcome": "watch"})",
       Inter,
       {"loaded interstitial u 0.004"},
       {"displayed lose", "revenue u 0.004", "hidden"}},
      {"rewarded watched",
       R"({"outcome": "watch"})",
       Rewarded,
       {"loaded rewarded u 0.004"},
       {"displayed lose", "revenue u 0.004", "reward 1", "hidden"}},
      {"rewarded skipped",
       R"({"outcome": "skip"})",
       Rewarded,
       {"loaded rewarded u 0.004"},
       {"displayed lose", "revenue u 0.004", "hidden"}},
      {"no fill", R"({"fill": false})", Rewarded, {"load_failed rewarded u 204"}, {"display_failed u -24"}},
      {"load failure",
       R"({"load_failure": true, "outcome": "watch"})",
       Inter,
       {"load_failed interstitial u -1009"},
       {"display_failed u -24"}},
      {"display failure",
       R"({"outcome": "display_failure"})",
       Rewarded,
       {"loaded rewarded u 0.004"},
       {"display_failed u -23"}},
      {"unit's own revenue",
       R"({"outcome": "watch", "units": {"u": {"revenue": 0.02}}})",
       Inter,
       {"loaded interstitial u 0.02"},
       {"displayed lose", "revenue u 0.02", "hidden"}},
      {"unit's own fill",
       R"({"outcome": "watch", "units": {"other": {"revenue": 1}, "u": {"fill": false}}})",
       Inter,
       {"load_failed interstitial u 204"},
       {"display_failed u -24"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(c.section);
    f.Start();
    f.ads->LoadAd(c.format, "u");
    f.Run(1);
    EXPECT_EQ(f.recorder.Take(), c.afterLoad);
    f.ads->ShowAd(c.format, "u", "lose");
    // Half a second more than the ad's length, so that an ad that closes by itself is surely gone
    // and its "hidden" has been delivered.
    f.Run(f.ads->Options().adSeconds + 0.5);
    EXPECT_EQ(f.recorder.Take(), c.afterShow);
    EXPECT_FALSE(f.ads->ShowingTestAd());
    EXPECT_FALSE(f.ads->IsAdReady(c.format, "u")) << "a shown ad is spent";
  }
}

TEST(LocalMediation, AnswersOnlyFromPumpAfterTheDelay) {
  Fixture f(R"({"outcome": "watch", "load_delay": 2, "init_delay": 0.5})");
  f.ads->LoadAd(Inter, "early");  // before Initialize: refused, but not inside the call
  f.ads->Initialize();
  f.ads->Initialize();
  EXPECT_TRUE(f.recorder.events.empty());
  // Four frames, one short of the 0.5 s start delay: the refused load is answered by now, but the
  // service isn't initialised yet. The single frame after it completes the delay.
  f.Run(0.4);
  EXPECT_EQ(f.recorder.Take(), std::vector<std::string>{"load_failed interstitial early -5601"});
  f.Run(0.1);
  EXPECT_EQ(f.recorder.Take(), std::vector<std::string>{"initialized"}) << "a second Initialize is ignored";

  f.ads->LoadAd(Inter, "u");
  f.ads->LoadAd(Inter, "u");  // already loading: one answer
  // 19 frames of the 2 s load delay, so nothing may be reported and the ad isn't ready. The
  // twentieth frame, run below, brings one answer for the two LoadAd calls.
  f.Run(1.9);
  EXPECT_TRUE(f.recorder.events.empty());
  EXPECT_FALSE(f.ads->IsAdReady(Inter, "u"));
  f.Run(0.1);
  EXPECT_EQ(f.recorder.Take(), std::vector<std::string>{"loaded interstitial u 0.004"});
  EXPECT_TRUE(f.ads->IsAdReady(Inter, "u"));
  EXPECT_FALSE(f.ads->IsAdReady(Rewarded, "u")) << "ready for its own format only";

  // A listener that reloads from a report: the new load's answer waits for its own delay.
  f.recorder.onHidden = [&](const MediationAdInfo& info) { f.ads->LoadAd(info.format, info.adUnitId); };
  f.ads->ShowAd(Inter, "u");
  EXPECT_TRUE(f.ads->ShowingTestAd()) << "on screen at once";
  EXPECT_TRUE(f.recorder.events.empty());
  // The first show has used up the ad although its reports are still queued, so this one fails
  // with -24. Its failure is reported after the first show's "displayed" and "revenue".
  f.ads->ShowAd(Inter, "u");  // spent by the first show
  // Pumps without moving the clock: these reports wait only for a pump, not for any time to pass.
  f.ads->Pump();
  EXPECT_EQ(f.recorder.Take(), (std::vector<std::string>{"displayed ", "revenue u 0.004", "display_failed u -24"}));
  f.Run(f.ads->Options().adSeconds + 0.1);
  EXPECT_EQ(f.recorder.Take(), std::vector<std::string>{"hidden"});
  // The reload was asked for inside the "hidden" report, so its 2 s start there: still silent
  // after 1.9 s, and loaded within the next frame.
  f.Run(1.9);
  EXPECT_TRUE(f.recorder.events.empty());
  f.Run(0.1);
  EXPECT_EQ(f.recorder.Take(), std::vector<std::string>{"loaded interstitial u 0.004"});

  // The first pattern also fixes the order of the members: `call` comes first in a line and `t`
  // right after it.
  std::string log = f.LogText();
  for (const char* call : {R"({"call":"load","t":)", R"("call":"initialized")", R"("call":"show")",
                           R"("call":"displayed")", R"("call":"revenue_paid")", R"("call":"hidden")"})
    EXPECT_NE(log.find(call), std::string::npos) << call << "\n" << log;
}

TEST(LocalMediation, TheTestAdWaitsForThePlayerAndPaysOnlyWhenRunToItsEnd) {
  for (bool early : {true, false}) {
    SCOPED_TRACE(early ? "closed early" : "closed at the end");
    Fixture f(R"({"outcome": "ask", "ad_seconds": 3})");
    f.Start();
    f.ads->LoadAd(Rewarded, "r");
    f.Run(1);
    f.recorder.Take();
    f.ads->ShowAd(Rewarded, "r", "revive");
    // Ten frames take 1 s off the 3 s ad and leave 2.0. Running for 10 s goes well past the end,
    // where the time left stops at 0 instead of turning negative.
    f.Run(early ? 1 : 10);  // with "ask" it never ends by itself
    const auto& showing = f.ads->ShowingTestAd();
    // FAIL returns from the test, so the lines below never read an empty optional.
    if (!showing) FAIL() << "no test ad is showing";
    EXPECT_EQ(showing->placement, "revive");
    EXPECT_DOUBLE_EQ(f.ads->TestAdSecondsLeft(), early ? 2.0 : 0.0);
    // Removes the ad from the screen at once but reports nothing by itself; "hidden", and the
    // reward if it is due, come with the Pump below.
    f.ads->CloseTestAd();
    EXPECT_FALSE(f.ads->ShowingTestAd());
    f.ads->CloseTestAd();  // a second close does nothing
    f.ads->Pump();
    // Nothing was taken since the show, so its reports are in this list as well. Revenue counts at
    // display, which is why it's there even for the ad closed early.
    std::vector<std::string> expected{"displayed revive", "revenue r 0.004"};
    if (!early) expected.push_back("reward 1");
    expected.push_back("hidden");
    EXPECT_EQ(f.recorder.Take(), expected);
  }
}

TEST(LocalMediation, TheBannerPaysAtEachImpressionWhileShownOnly) {
  // The unit's 0.003 replaces the section's 0.001, and each of the banner's reports has to carry
  // it.
  Fixture f(R"({"banner_refresh": 10, "revenue": 0.001, "units": {"b": {"revenue": 0.003}}})");
  f.ads->CreateBanner("b", BannerPosition::BottomCenter);  // before the service starts: it loads once it has
  f.ads->ShowBanner("b");
  f.ads->Initialize();
  // Long enough for the start and for the banner's first load after it. The impression is paid as
  // soon as the loaded banner is visible.
  f.Run(1);
  EXPECT_EQ(f.recorder.Take(), (std::vector<std::string>{"initialized", "loaded banner b 0.003", "revenue b 0.003"}));
  auto banner = f.ads->VisibleBanner();
  if (!banner) FAIL() << "no banner is shown";
  EXPECT_EQ(banner->adUnitId, "b");
  // The load began within the second already run, so 10.5 s reaches exactly one refresh, which
  // brings one load and one payment.
  f.Run(10.5);  // a refresh 10 s after the last load began
  EXPECT_EQ(f.recorder.Take(), (std::vector<std::string>{"loaded banner b 0.003", "revenue b 0.003"}));

  f.ads->HideBanner("b");
  EXPECT_FALSE(f.ads->VisibleBanner());
  // Three refresh intervals, so a timer left running while the banner is hidden would show up.
  f.Run(30);
  EXPECT_TRUE(f.recorder.Take().empty()) << "a hidden banner neither refreshes nor pays";
  f.ads->ShowBanner("b");
  // The clock doesn't move, so no load can be due: the banner pays again for the ad it already
  // holds.
  f.ads->Pump();
  EXPECT_EQ(f.recorder.Take(), std::vector<std::string>{"revenue b 0.003"}) << "shown again with its ad in hand";

  f.ads->DestroyBanner("b");
  f.Run(30);
  EXPECT_TRUE(f.recorder.Take().empty());
  EXPECT_FALSE(f.ads->VisibleBanner());
  // A destroyed unit stays in the list with its last state instead of disappearing from it.
  EXPECT_EQ(f.ads->Units().front().state, "destroyed");

  EXPECT_FLOAT_EQ(f.ads->AdaptiveBannerHeight(320), 50);
  EXPECT_FLOAT_EQ(f.ads->AdaptiveBannerHeight(800), 90);
  // A width of zero still gives the small height, not zero.
  EXPECT_FLOAT_EQ(f.ads->AdaptiveBannerHeight(0), 50);
}

TEST(LocalMediation, AFailingBannerRetriesOnOneTimerAndOfflineLoadsFail) {
  auto options = MediationOptionsOf(R"({"banner_refresh": 30, "units": {"b": {"fill": false, "load_delay": 0}}})");
  ASSERT_TRUE(options);
  // Set on the options directly, since being offline has to win over the unit's own `"fill":
  // false`: the failures must read -1009, not 204.
  options.Value().online = false;
  ManualClock clock;
  Recorder recorder;
  LocalMediation ads(options.Value(), clock, std::filesystem::path(::testing::TempDir()) / "mediation-off.jsonl");
  ads.AddListener(recorder);
  ads.Initialize();
  ads.CreateBanner("b", BannerPosition::BottomCenter);
  // A second creation must not start a second refresh timer, which would show in the exact count
  // of events below.
  ads.CreateBanner("b", BannerPosition::BottomCenter);  // made once
  ads.ShowBanner("b");
  for (int second = 0; second < 3600; ++second) {
    clock.Advance(Seconds(1));
    ads.Pump();
  }
  // Offline outranks no fill; one load once started (at t = 1) and one every 30 s after it, never more.
  ASSERT_EQ(recorder.events.size(), 1u + 120u);
  EXPECT_EQ(recorder.events.back(), "load_failed banner b -1009");
  // Failed loads are counted as well; none succeeded here.
  EXPECT_EQ(ads.Units().front().loads, 120);
}

TEST(LocalMediation, KeepsSegmentsParametersAndListsUnitsForTheDebugger) {
  Fixture f(R"({"outcome": "watch"})");
  // All four settings are made before Initialize and have to be kept until they are read back
  // below.
  f.ads->SetSegments({{8601, {1, 2}}, {8301, {3}}});
  f.ads->SetExtraParameter("disable_b2b_ad_unit_ids", "a,b");
  f.ads->SetTestDeviceAdvertisingIds({"device-1"});
  f.ads->SetAdUnitExtraParameter(Inter, "i", "disable_auto_retries", "true");
  f.Start();
  f.ads->LoadAd(Inter, "i");
  f.ads->LoadAd(Rewarded, "r");
  f.Run(1);
  // Deliberately not followed by a pump: the unit list must already say "showing" and give the
  // revenue of 0.004, although the listener hasn't been told yet. The rewarded unit is loaded but
  // not shown, so its last revenue is still 0.
  f.ads->ShowAd(Inter, "i");
  f.ads->ShowMediationDebugger();
  EXPECT_TRUE(f.ads->DebuggerOpen());
  EXPECT_EQ(f.ads->Segments().size(), 2u);
  EXPECT_EQ(f.ads->ExtraParameter("disable_b2b_ad_unit_ids"), "a,b");
  // Read back by unit id alone, although it was set together with a format.
  EXPECT_EQ(f.ads->AdUnitExtraParameter("i", "disable_auto_retries"), "true");
  auto units = f.ads->Units();
  ASSERT_EQ(units.size(), 2u);
  EXPECT_EQ(units[0].state, "showing");
  EXPECT_DOUBLE_EQ(units[0].lastRevenue, 0.004);
  EXPECT_EQ(units[1].state, "ready");
  EXPECT_EQ(units[1].lastRevenue, 0);
  f.ads->CloseDebugger();
  EXPECT_FALSE(f.ads->DebuggerOpen());
  std::string log = f.LogText();
  // The segments are logged in the order given, 8601 before 8301, not sorted by key.
  EXPECT_NE(log.find(R"("segments":[{"key":8601,"values":[1,2]},{"key":8301,"values":[3]}])"), std::string::npos)
      << log;
  // `t` is 0.0 because the clock hasn't moved yet when the parameter is set.
  EXPECT_NE(log.find(R"("call":"set_extra_parameter","t":0.0,"key":"disable_b2b_ad_unit_ids","value":"a,b")"),
            std::string::npos)
      << log;
}

TEST(LocalMediation, AWrongMemberOfTheSectionIsNamed) {
  // Each row pairs a bad section with the text its message must contain. For a nested member that
  // is the whole path, such as "ads.units.x.load_delay", so the wrong entry can be found in a long
  // file.
  const std::pair<const char*, const char*> cases[] = {
      {R"([])", "\"ads\" is not an object"},
      {R"({"fill": 1})", "ads.fill"},
      {R"({"outcome": "maybe"})", "ads.outcome"},
      {R"({"revenue": -1})", "ads.revenue"},
      {R"({"ad_seconds": 0})", "ads.ad_seconds"},
      {R"({"units": {"x": {"load_delay": "soon"}}})", "ads.units.x.load_delay"},
      {R"({"units": {"x": 3}})", "ads.units.x"},
  };
  for (const auto& [section, named] : cases) {
    auto options = MediationOptionsOf(section);
    // An ASSERT, because the message below is only worth reading if parsing failed.
    ASSERT_FALSE(options) << section;
    EXPECT_NE(options.Message().find(named), std::string::npos) << options.Message();
  }
  auto shipped = MediationOptionsOf(R"({"fill": true, "revenue": 0.004, "outcome": "ask", "units": {}})");
  ASSERT_TRUE(shipped);
  // The section's own settings end up in `defaults`, which serve the units that don't set their
  // own.
  EXPECT_EQ(shipped.Value().defaults.outcome, TestAdOutcome::Ask);
}

}  // namespace
}  // namespace platform::local
