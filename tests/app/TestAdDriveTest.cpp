// The test-ad service's screens in the real game: the fullscreen test ad over everything, closed early by its
// button or running out by itself, the test banner strip, and the debugger with its way out.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "core/sdk/ServiceLocator.h"
#include "platform/Mediation.h"
#include "platform/local/LocalMediation.h"
#include "support/DrivenGame.h"

namespace app {
namespace {

using nlohmann::json;

// Keeps the mediation callbacks as short strings in arrival order, so a test can compare a whole
// run against one expected list. With neither filter set it records everything; with both set an
// event has to match both.
struct Recorder final : platform::MediationListener {
  std::vector<std::string> events;
  // Set: the events of that format alone (the banner, shown since the start, pays whenever its load ends).
  std::optional<platform::MediationFormat> only;
  // Set: the events of that ad unit alone (the game's own banner, shown once start-up is done, pays too).
  std::optional<std::string> unit;
  void Note(const platform::MediationAdInfo& info, std::string event) {
    if ((!only || info.format == *only) && (!unit || info.adUnitId == *unit)) events.push_back(std::move(event));
  }
  void OnAdDisplayed(const platform::MediationAdInfo& info) override { Note(info, "displayed"); }
  void OnRewardReceived(const platform::MediationAdInfo& info, const platform::MediationReward&) override {
    Note(info, "reward");
  }
  void OnAdHidden(const platform::MediationAdInfo& info) override { Note(info, "hidden"); }
  void OnAdRevenuePaid(const platform::MediationAdInfo& info) override {
    Note(info, std::string("revenue ") + std::string(platform::NameOf(info.format)));
  }
};

// One game per test, started in its own data folder, with the mediation service and a recorder
// attached. The constructor cannot report failure, so a failed start stays in `made` and `driver`
// stays empty; call Ready() before using `ads` or Run().
struct TestAdGame {
  TestAdGame(const std::string& name, const std::string& ads) {
    folder = std::filesystem::path(::testing::TempDir()) / name;
    // Clears what an earlier run left, so saved data cannot change the result.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the settings are on disk before
    // the host is created.
    std::ofstream(folder / "services.json") << R"({"ads": )" << ads << "}";
    made = GameHost::Create({.dataFolder = folder, .headless = true, .startLevel = 5});
    if (made) driver.emplace(*made.Value());
  }
  ~TestAdGame() {
    if (driver) driver->EndOfInput();
  }
  // Tests `made` first because Run() needs the driver. The listener is added before Initialize(),
  // so events raised during the half-second wait are recorded too. False means no host, no level
  // reached, no mediation service, or one still not initialized.
  bool Ready() {
    if (!made || !Run("until level")["ok"].get<bool>()) return false;
    ads = core::GlobalService<platform::Mediation>::Global();
    if (!ads) return false;
    ads->AddListener(recorder);
    if (!ads->IsInitialized()) ads->Initialize();
    Run("wait 0.5");
    return ads->IsInitialized();
  }
  json Run(const std::string& command) { return json::parse(testing_support::DriverOf(driver).Execute(command)); }
  bool Shows(const json& state, const std::string& modal) {
    // `state` is const, and operator[] on a const json needs the key to exist, so pass a full
    // reply to the "state" command.
    for (const auto& m : state["modals"])
      if (m == modal) return true;
    return false;
  }

  std::filesystem::path folder;
  platform::Result<std::unique_ptr<GameHost>> made = platform::Error{"not made"};
  // Declared after `made`, so it is destroyed before the host it was built on.
  std::optional<drive::GameDriver> driver;
  platform::Mediation* ads = nullptr;
  Recorder recorder;
};

// A macro because GTEST_SKIP and ASSERT_TRUE return from the function they stand in. Only a
// creation error that mentions OpenGL skips; any other failure reaches Ready() and fails the test.
#define START_OR_SKIP(game)                                                                               \
  if (!(game).made && (game).made.Message().find("OpenGL") != std::string::npos) GTEST_SKIP() << "no GL"; \
  ASSERT_TRUE((game).Ready())

constexpr auto Rewarded = platform::MediationFormat::Rewarded;

TEST(TestAdDrive, TheTestAdCoversTheGameAndPaysOnlyWhenRunToItsEnd) {
  struct Case {
    const char* name;
    const char* ads;
    bool tapClose;  // after one second; otherwise the ad is left to run out
    std::vector<std::string> events;
  };
  // Revenue is expected in both cases, since it comes with the display; the reward is expected
  // only after a full watch, and before "hidden".
  const Case cases[] = {
      {"closed early", R"({"outcome": "ask", "ad_seconds": 5})", true, {"displayed", "revenue rewarded", "hidden"}},
      {"watched",
       R"({"outcome": "watch", "ad_seconds": 3})",
       false,
       {"displayed", "revenue rewarded", "reward", "hidden"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestAdGame game(std::string("vantorel-test-ad-") + (c.tapClose ? "early" : "watched"), c.ads);
    // Set before START_OR_SKIP, which attaches the recorder; otherwise banner revenue from
    // start-up would enter the list.
    game.recorder.only = Rewarded;
    START_OR_SKIP(game);
    game.ads->LoadAd(Rewarded, "rewarded_test");
    game.Run("wait 1");
    ASSERT_TRUE(game.ads->IsAdReady(Rewarded, "rewarded_test"));
    game.ads->ShowAd(Rewarded, "rewarded_test", "revive");
    game.Run("wait 1");

    json state = game.Run("state");
    ASSERT_TRUE(game.Shows(state, "test_ad")) << state.dump();
    EXPECT_NE(state["texts"].dump().find("Test Ad"), std::string::npos);
    EXPECT_NE(state["texts"].dump().find("no money is paid"), std::string::npos);
    std::string close;
    for (const auto& button : state["buttons"]) {
      std::string id = button["id"];
      // Nothing of the game under the ad can be hit.
      EXPECT_TRUE(id.starts_with("TestAd/")) << id;
      if (id.ends_with("/close")) close = id;
    }
    ASSERT_FALSE(close.empty()) << state.dump();
    EXPECT_TRUE(game.Run("until modal test_ad 1")["ok"].get<bool>());

    if (c.tapClose) {
      ASSERT_TRUE(game.Run("tap " + close)["ok"].get<bool>());
      game.Run("wait 0.2");
    } else {
      // With the second waited after ShowAd this makes at least 4 seconds, past the 3 of
      // `ad_seconds`, so the ad ends without a tap.
      game.Run("wait 3");
    }
    state = game.Run("state");
    EXPECT_FALSE(game.Shows(state, "test_ad")) << state.dump();
    // Compares the whole list, so a wrong order, a repeated event or a reward after an early close
    // all fail.
    EXPECT_EQ(game.recorder.events, c.events);
    EXPECT_TRUE(state["faults"].empty()) << state.dump();
  }
}

TEST(TestAdDrive, TheBannerStripAndTheDebuggerShowAndTheDebuggerCloses) {
  TestAdGame game("vantorel-test-banner", R"({"revenue": 0.002, "load_delay": 0.2})");
  game.recorder.unit = "banner_test";
  START_OR_SKIP(game);
  game.ads->CreateBanner("banner_test", platform::BannerPosition::BottomCenter);
  game.ads->ShowBanner("banner_test");
  game.Run("wait 0.5");
  json state = game.Run("state");
  EXPECT_NE(state["texts"].dump().find("Test banner"), std::string::npos) << state.dump();
  // The configured revenue of 0.002 is shown with four decimals, and the count is 1 after a single
  // showing.
  EXPECT_NE(state["texts"].dump().find("$0.0020 an impression, 1 shown"), std::string::npos) << state.dump();
  EXPECT_EQ(game.recorder.events, std::vector<std::string>{"revenue banner"});

  game.ads->ShowMediationDebugger();
  game.Run("wait 0.5");
  state = game.Run("state");
  ASSERT_TRUE(game.Shows(state, "mediation_debugger")) << state.dump();
  EXPECT_NE(state["texts"].dump().find("banner_test (banner)"), std::string::npos) << state.dump();
  std::string close;
  // Matches on the prefix as well, so another window's close button is not picked.
  for (const auto& button : state["buttons"])
    if (std::string id = button["id"]; id.starts_with("MediationDebugger/") && id.ends_with("/close")) close = id;
  ASSERT_FALSE(close.empty()) << state.dump();
  ASSERT_TRUE(game.Run("tap " + close)["ok"].get<bool>());
  game.Run("wait 0.2");
  EXPECT_FALSE(game.Shows(game.Run("state"), "mediation_debugger"));

  // Hidden, its strip goes (the game's own banner may take the place).
  game.ads->HideBanner("banner_test");
  game.Run("wait 0.2");
  // The cast is unchecked and relies on the registered service being the local one;
  // VisibleBanner() is called through that type.
  auto visible = static_cast<platform::local::LocalMediation*>(game.ads)->VisibleBanner();
  EXPECT_TRUE(!visible || visible->adUnitId != "banner_test");
}

}  // namespace
}  // namespace app

#undef START_OR_SKIP
