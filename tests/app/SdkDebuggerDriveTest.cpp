// The SDK debugger in the real game: opened before the ad layer has started it says so and keeps working, then
// follows the units as they come; in the bid-floor mode it lists the whole ladder live, a tap on a unit loads it,
// a long value opens in the dialog, and everything closes by its own buttons.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "devtools/sdk/SdkDebugger.h"
#include "support/DrivenGame.h"

namespace app {
namespace {

using nlohmann::json;
using testing_support::DrivenGame;
using testing_support::FreshDataFolder;

constexpr const char* Debugger = "prefab_modal_sdk_debugger";
constexpr const char* Units = "prefab_modal_sdk_ad_units";

const std::vector<std::string> ValidatorNames = {"IAdService",
                                                 "IAdInterstitialLoadPermission",
                                                 "IAdRewardedLoadPermission",
                                                 "IRemoveAdsStatus",
                                                 "IAdmobBiddingIdsProvider",
                                                 "AdConfigMaxValidator",
                                                 "IFirebaseTracking",
                                                 "IRemoteConfig",
                                                 "SdkSettings"};

// The text right after `label` among the visible texts (a row's value after its name); empty when none.
std::string After(const json& state, const std::string& label) {
  const auto& texts = state["texts"];
  for (size_t i = 0; i + 1 < texts.size(); ++i)
    if (texts[i] == label) return texts[i + 1];
  return {};
}
size_t Count(const json& state, const std::string& text) {
  return size_t(std::count(state["texts"].begin(), state["texts"].end(), text));
}
std::string Top(const json& state) { return state["modals"].empty() ? "" : state["modals"].back(); }

struct Folder {
  std::filesystem::path folder;
};

struct SdkDebuggerGame : Folder, DrivenGame {
  SdkDebuggerGame(const std::string& name, const std::string& services)
      : Folder{FreshDataFolder(name, services)}, DrivenGame({.dataFolder = folder, .headless = true}) {}
  bool Tap(const json& state, std::string_view under, std::string_view name) {
    std::string id = ButtonOf(state, under, name);
    return !id.empty() && Run("tap " + id)["ok"].get<bool>();
  }
  // How many loads the call log shows for a unit.
  size_t Loads(const std::string& unit) const {
    std::ifstream in(folder / "logs" / "ads.jsonl");
    size_t loads = 0;
    for (std::string line; std::getline(in, line);)
      if (json entry = json::parse(line, nullptr, false);
          entry.is_object() && entry["call"] == "load" && entry.value("ad_unit_id", "") == unit)
        ++loads;
    return loads;
  }
};

#define START_OR_SKIP(game)                            \
  if ((game).NoGl()) GTEST_SKIP() << "no headless GL"; \
  ASSERT_TRUE((game).made) << (game).made.Message();   \
  ASSERT_TRUE((game).Run("until ready 60")["ok"].get<bool>())

TEST(SdkDebuggerDrive, WorksBeforeTheAdLayerHasStartedAndFollowsItsUnitsOnceItHas) {
  // No remote values ever arrive: the ad layer waits its 20 s before it starts on its built-in ids.
  SdkDebuggerGame game("vantorel-sdk-debugger-early", R"({"backend": {"fetch": "never"}})");
  START_OR_SKIP(game);
  ASSERT_TRUE(game.Run(std::string("open ") + Debugger)["ok"].get<bool>());
  json state = game.Run("state");
  ASSERT_EQ(Top(state), Debugger) << state.dump();
  for (const std::string& name : ValidatorNames) EXPECT_EQ(Count(state, name), 1u) << name;
  struct Verdict {
    const char* name;
    const char* status;
  };
  for (const Verdict& v : {Verdict{"IAdService", "Valid"}, Verdict{"IAdInterstitialLoadPermission", "Invalid"},
                           Verdict{"IRemoveAdsStatus", "Invalid"}, Verdict{"IAdmobBiddingIdsProvider", "Invalid"},
                           Verdict{"AdConfigMaxValidator", "Valid"}, Verdict{"SdkSettings", "Valid"}})
    EXPECT_EQ(After(state, v.name), v.status) << v.name;
  for (const char* tab : {"TabAdService", "TabAdMaxDebugger", "TabAdjustDebugger"})
    EXPECT_FALSE(DrivenGame::ButtonOf(state, Debugger, tab).empty()) << tab;
  EXPECT_EQ(After(state, "Is Interstitial Ready"), "False");

  // Shown again while open, it is drawn anew in place.
  devtools::SdkDebugger::Show();
  devtools::SdkDebugger::Show();
  game.Run("wait 0.2");
  state = game.Run("state");
  EXPECT_EQ(Count(state, "IAdService"), 1u);
  EXPECT_EQ(state["modals"].size(), 1u);

  // The attribution page: tokens show only their end.
  ASSERT_TRUE(game.Tap(state, Debugger, "TabAdjustDebugger"));
  state = game.Run("state");
  EXPECT_EQ(After(state, "IapToken"), "****3r");
  EXPECT_EQ(After(state, "Environment"), "Production");

  // The ad-unit panel, before any unit exists, then as the default units come and load.
  ASSERT_TRUE(game.Tap(state, Debugger, "TabAdMaxDebugger"));
  state = game.Run("state");
  EXPECT_EQ(After(state, "SDK Version"), "3.1.0");
  ASSERT_TRUE(game.Tap(state, Debugger, "ShowDebuggerPanel"));
  game.Run("wait 0.5");
  state = game.Run("state");
  ASSERT_EQ(Top(state), Units) << state.dump();
  EXPECT_EQ(Count(state, "not started"), 2u) << state["texts"].dump();
  state = game.AwaitState(
      [](const json& s) {
        return After(s, "vantorel_interstitial_fallback") == "Loaded" &&
               After(s, "vantorel_rewarded_fallback") == "Loaded";
      },
      40);
  EXPECT_EQ(Count(state, "not started"), 0u);
  EXPECT_EQ(After(state, "vantorel_interstitial_fallback"), "Loaded") << state["texts"].dump();
  EXPECT_EQ(After(state, "vantorel_rewarded_fallback"), "Loaded") << state["texts"].dump();
  ASSERT_TRUE(game.Tap(state, Units, "close"));
  game.Run("wait 0.5");
  state = game.Run("state");
  ASSERT_EQ(Top(state), Debugger);

  // A long value opens whole in the dialog, which closes by its button.
  ASSERT_TRUE(game.Tap(state, Debugger, "AdsLoadedValueInfo"));
  state = game.Run("state");
  EXPECT_EQ(Count(state, "Ads Loaded Value Info"), 2u) << "the row's and the dialog's title";
  // The page read its values when it was drawn, before the first load: the whole value says there was none.
  EXPECT_TRUE(DrivenGame::HasText(state, "Interstitial: N/A\nRewarded: N/A\n")) << state["texts"].dump();
  EXPECT_TRUE(DrivenGame::ButtonOf(state, Debugger, "ShowDebuggerPanel").empty()) << "the dialog covers the page";
  ASSERT_TRUE(game.Tap(state, Debugger, "DialogClose"));
  state = game.Run("state");
  EXPECT_EQ(Count(state, "Ads Loaded Value Info"), 1u);
  // Drawn again, it has the revenues of the default units' loads, per thousand impressions.
  ASSERT_TRUE(game.Tap(state, Debugger, "TabAdService"));
  ASSERT_TRUE(game.Tap(game.Run("state"), Debugger, "TabAdMaxDebugger"));
  ASSERT_TRUE(game.Tap(game.Run("state"), Debugger, "AdsLoadedValueInfo"));
  state = game.Run("state");
  EXPECT_TRUE(DrivenGame::HasText(state, "Interstitial: 4\nRewarded: 4\n")) << state["texts"].dump();
  ASSERT_TRUE(game.Tap(state, Debugger, "DialogClose"));
  state = game.Run("state");

  ASSERT_TRUE(game.Tap(state, Debugger, "close"));
  game.Run("wait 0.5");
  state = game.Run("state");
  EXPECT_TRUE(state["modals"].empty()) << state.dump();

  // A text for the dialog while the debugger is closed opens it first.
  devtools::SdkDebugger::ShowStringInfo("Note", "from outside");
  game.Run("wait 0.5");
  state = game.Run("state");
  EXPECT_EQ(Top(state), Debugger);
  EXPECT_TRUE(DrivenGame::HasText(state, "from outside")) << state["texts"].dump();
  // Opened now that the default mode runs, its checks find the bidding ids that the mode offers.
  EXPECT_EQ(After(state, "IAdmobBiddingIdsProvider"), "Valid");
  EXPECT_TRUE(state["faults"].empty()) << state.dump();
}

std::string BidfloorServices() {
  std::ifstream in(std::filesystem::path(VANTOREL_SOURCE_DIR) / "assets/config/services-bidfloor.json");
  std::stringstream text;
  text << in.rdbuf();
  json services = json::parse(text.str());
  services.merge_patch(json::parse(R"({"ads": {"outcome": "watch", "ad_seconds": 1}})"));
  return services.dump();
}

TEST(SdkDebuggerDrive, FollowsTheBidfloorLadderAndLoadsOrShowsATappedUnit) {
  SdkDebuggerGame game("vantorel-sdk-debugger-bidfloor", BidfloorServices());
  START_OR_SKIP(game);
  game.Run("wait 10");
  ASSERT_TRUE(game.Run(std::string("open ") + Debugger)["ok"].get<bool>());
  json state = game.Run("state");
  EXPECT_EQ(After(state, "IAdmobBiddingIdsProvider"), "Valid") << "the bid-floor mode registers it";
  ASSERT_TRUE(game.Tap(state, Debugger, "TabAdMaxDebugger"));
  ASSERT_TRUE(game.Tap(game.Run("state"), Debugger, "ShowDebuggerPanel"));
  game.Run("wait 0.5");
  state = game.Run("state");
  ASSERT_EQ(Top(state), Units) << state.dump();

  // The default unit and the ladder above it, each with its state; a loaded one with its revenue.
  EXPECT_EQ(After(state, "InterstitialDefault\nbf-inter-default"), "Loaded") << state["texts"].dump();
  EXPECT_EQ(After(state, "InterstitialBidfloor3_8.00\nbf-inter-f8"), "LoadFailed") << state["texts"].dump();
  EXPECT_EQ(After(state, "RewardedVideoDefault\nbf-reward-default"), "Loaded");
  std::string defaultRow = "InterstitialDefault\nbf-inter-default";
  const auto& texts = state["texts"];
  auto row = std::find(texts.begin(), texts.end(), defaultRow);
  ASSERT_NE(row, texts.end());
  EXPECT_EQ(*(row + 2), "$4.20");

  // A failed unit loads again at a tap; one that holds an ad shows it, and the row follows it.
  size_t loads = game.Loads("bf-inter-f8");
  ASSERT_TRUE(game.Tap(state, Units, "bf-inter-f8"));
  game.Run("wait 0.5");
  EXPECT_EQ(game.Loads("bf-inter-f8"), loads + 1);
  ASSERT_TRUE(game.Tap(game.Run("state"), Units, "bf-inter-default"));
  state = game.AwaitState([](const json& s) { return DrivenGame::IsOpen(s, "test_ad"); }, 3);
  ASSERT_TRUE(DrivenGame::IsOpen(state, "test_ad")) << state.dump();
  state = game.AwaitState([](const json& s) { return !DrivenGame::IsOpen(s, "test_ad"); }, 5);
  EXPECT_EQ(Top(state), Units) << "the watched ad closed by itself";
  EXPECT_TRUE(state["faults"].empty()) << state.dump();
}

}  // namespace
}  // namespace app

#undef START_OR_SKIP
