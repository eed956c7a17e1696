// The game's ads played through the real game, one data folder per ad outcome: rewarded videos from the modals
// that offer them, interstitials on a replay with their cooldown, the banner and ad removal.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "support/DrivenGame.h"
#include "support/ReachLevel.h"

namespace app {
namespace {

using data::ResourceType;
using nlohmann::json;

// One segment row for every player: interstitials from level 5 with a 30 s cooldown, videos for boosters.
constexpr std::string_view SegmentRow =
    R"([{"id":1,"multiple_stage_lv":0,"inter_lv":5,"inter_cd":30,"reward_lives_lv":1,"reward_endgame_lv":3,)"
    R"("reward_booster_lv":1,"reward_revive_lv":3,"tile_ads_lv":-1,"reward_coin_lv":-1,"reward_coin":-1,)"
    R"("day_blended_to_ads":7,"day_iap_to_ads":7,"retry_inter_lv":5,"lose_inter_lv":5,"quit_inter_lv":5,)"
    R"("booster_hammer_cost":1800,"booster_bomb_cost":750,"booster_freeze_cost":450,"revive_cost":1350,)"
    R"("booster_hammer_count":1,"booster_bomb_count":2,"booster_freeze_count":3,)"
    R"("feature_unlocked_values":"1-8|2-13|3-10|4-16|5-21|8-15","max_reward_revive_daily":0}])";

// The services' file: that row as the remote segment configuration, with an "ads" section.
std::string Services(std::string_view ads) {
  json services = json::parse(ads);
  services["backend"]["remote_config"]["user_segmentation_config"] = std::string(SegmentRow);
  return services.dump();
}

struct AdPlacementsDrive {
  AdPlacementsDrive(const char* name, std::string_view ads, int level)
      : folder(std::filesystem::path(::testing::TempDir()) / name) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "services.json") << Services(ads);
    made = GameHost::Create({.dataFolder = folder, .headless = true, .startLevel = level});
    if (made) driver.emplace(*made.Value());
  }
  ~AdPlacementsDrive() {
    if (driver) driver->EndOfInput();
  }
  bool NoGl() const { return !made && made.Message().find("OpenGL") != std::string::npos; }
  json Run(const std::string& command) { return json::parse(testing_support::DriverOf(driver).Execute(command)); }
  json State() { return Run("state"); }
  // The id of a listed button whose id ends in "/name" under `modal` (any, when empty).
  static std::string ButtonOf(const json& state, std::string_view modal, std::string_view name) {
    for (const auto& button : state["buttons"]) {
      std::string id = button["id"];
      if ((modal.empty() || id.find(std::string(modal) + "/") != std::string::npos) &&
          id.ends_with("/" + std::string(name)))
        return id;
    }
    return {};
  }
  std::string AwaitButton(std::string_view modal, std::string_view name, int frames = 600) {
    for (int i = 0; i < frames; ++i) {
      std::string id = ButtonOf(State(), modal, name);
      if (!id.empty()) return id;
      Run("wait 0.016");
    }
    return {};
  }
  // The ad service's calls of one kind so far: "show_rewarded" and "show_interstitial" are its shows of that
  // format, the rest its calls by name.
  size_t AdCalls(std::string_view call) const {
    std::ifstream in(folder / "logs" / "ads.jsonl");
    std::string format;
    if (call == "show_rewarded") format = "rewarded";
    if (call == "show_interstitial") format = "interstitial";
    size_t found = 0;
    for (std::string line; std::getline(in, line);) {
      json entry = json::parse(line, nullptr, false);
      if (!entry.is_object()) continue;
      if (format.empty() ? entry["call"] == call : entry["call"] == "show" && entry.value("format", "") == format)
        ++found;
    }
    return found;
  }
  // The placements of the impressions the game tracked, oldest first.
  std::vector<std::string> Impressions(std::string_view format) const {
    std::ifstream in(folder / "logs" / "analytics.jsonl");
    std::vector<std::string> found;
    for (std::string line; std::getline(in, line);) {
      json entry = json::parse(line, nullptr, false);
      if (entry.is_object() && entry.value("event", "") == "ad_impression" &&
          entry["params"].value("ad_format", "") == format)
        found.push_back(entry["params"].value("placement", ""));
    }
    return found;
  }
  // Frames until the level's board is in play with nothing over it and, with `move`, its clock running after a
  // first move.
  bool AwaitCountingLevel(bool move = true) {
    for (int tries = 0; tries < 300; ++tries) {
      json now = State();
      if (now["context"] == "menu" && now["modals"].empty()) {
        if (std::string play = ButtonOf(now, "", "play"); !play.empty()) Run("tap " + play);
      } else if (now["context"] == "menu" && now["modals"].back() == "prefab_modal_game_prepare") {
        if (std::string play = ButtonOf(now, "prefab_modal_game_prepare", "play"); !play.empty()) Run("tap " + play);
      } else if (now["context"] == "level" && !now["modals"].empty()) {
        // An introduction of the level's mechanic or booster: through it by its own button.
        for (const char* name : {"continue", "get_it", "close"})
          if (std::string button = ButtonOf(now, now["modals"].back().get<std::string>(), name); !button.empty()) {
            Run("tap " + button);
            break;
          }
      } else if (now["context"] == "level" && !now["blocked"].get<bool>() && now["board"].is_object() &&
                 !now["board"]["boxes"].empty()) {
        if (!move || now["board"]["counting"].get<bool>()) return true;
        int x = now["board"]["boxes"][0]["x"], y = now["board"]["boxes"][0]["y"];
        Run(fmt::format("drag {} {} {} {}", x, y, x, y + 2));
      }
      Run("wait 0.2");
    }
    return false;
  }
  // Replays the running level through its replay button (with unlimited lives it asks nothing); true when the
  // level is in play again afterwards.
  bool Replay() {
    if (!AwaitCountingLevel()) return false;
    std::string replay = ButtonOf(State(), "", "replay");
    if (replay.empty()) return false;
    Run("tap " + replay);
    Run("wait 2");
    return Run("until level 20")["ok"].get<bool>();
  }

  std::filesystem::path folder;
  platform::Result<std::unique_ptr<GameHost>> made = platform::Error{"not made"};
  std::optional<drive::GameDriver> driver;
};

#define OPEN_DRIVE(game, ...)                                    \
  AdPlacementsDrive game(__VA_ARGS__);                           \
  if (game.NoGl()) GTEST_SKIP() << "no headless OpenGL ES here"; \
  ASSERT_TRUE(game.made) << game.made.Message()

struct Outcome {
  const char* name;
  const char* ads;  // the services' "ads" section
  bool rewarded;    // a video pays
  // Whether a video shows at all, and whether the player reads that none is ready; unset where it is the ad
  // service's choice (a display that fails may fail before or after the show).
  std::optional<bool> shown, toast;
};

constexpr Outcome outcomes[] = {
    {"watch", R"({"ads": {"fill": true, "outcome": "watch", "ad_seconds": 1}})", true, true, false},
    {"skip", R"({"ads": {"fill": true, "outcome": "skip", "ad_seconds": 1}})", false, true, false},
    {"display_failure", R"({"ads": {"fill": true, "outcome": "display_failure"}})", false, std::nullopt, std::nullopt},
    {"no_fill", R"({"ads": {"fill": false}})", false, false, true},
};

struct Placement {
  const char* placement;
  const char* modal;  // opened by key over the menu
  ResourceType resource;
  int64_t reward;  // what one video grants
};

constexpr Placement rewardedPlacements[] = {
    {"restore_life", "prefab_modal_refill_lives", ResourceType::Lives, 1},
    {"Timer", "prefab_modal_prebooster_timer", ResourceType::PreBoosterTimer, 3},
};

// Each rewarded placement under each outcome: the reward comes once or not at all, the toast when no video is
// ready, and the modal is never stuck: it closes by its button afterwards.
TEST(AdPlacementsDrive, RewardedVideosPayOnceOrNotAtAllAndNeverHang) {
  for (const Outcome& outcome : outcomes) {
    SCOPED_TRACE(outcome.name);
    OPEN_DRIVE(game, (std::string("vantorel-ads-rewarded-") + outcome.name).c_str(), outcome.ads, 20);
    ASSERT_TRUE(game.Run("until menu")["ok"].get<bool>());
    testing_support::CloseMenuPopups(testing_support::DriverOf(game.driver));
    data::LocalDataManager& local = data::LocalDataManager::Instance();
    for (const Placement& placement : rewardedPlacements) {
      SCOPED_TRACE(placement.placement);
      if (placement.resource == ResourceType::Lives)
        local.RemoveResource(ResourceType::Lives, 2, data::ResourceSpendSourceType::Cheat, false, false);
      game.Run("wait 2");  // the ad layer has started and its rewarded unit has (re)loaded, when it can
      game.State();        // drops the toasts so far
      int64_t before = local.GetResource(placement.resource);
      size_t shows = game.AdCalls("show_rewarded");
      ASSERT_TRUE(game.Run(std::string("open ") + placement.modal)["ok"].get<bool>());
      std::string watch = game.AwaitButton(placement.modal, "watch");
      ASSERT_FALSE(watch.empty()) << game.State().dump();
      game.Run("tap " + watch);
      game.Run("wait 2");  // the test ad's second and its reports
      json after = game.State();
      int64_t gained = local.GetResource(placement.resource) - before;
      EXPECT_EQ(gained, outcome.rewarded ? placement.reward : 0) << after.dump();
      size_t calls = game.AdCalls("show_rewarded");
      if (outcome.shown) {
        const bool shown = *outcome.shown;
        EXPECT_EQ(calls, shows + (shown ? 1 : 0));
      }
      std::vector<std::string> impressions = game.Impressions("rewarded_video");
      if (calls > shows && !impressions.empty()) EXPECT_EQ(impressions.back(), placement.placement);
      bool toast = std::count(after["toasts"].begin(), after["toasts"].end(), "Failed to load Reward Ad!") > 0;
      if (outcome.toast) EXPECT_EQ(std::optional(toast), outcome.toast) << after["toasts"].dump();
      EXPECT_FALSE(after["blocked"].get<bool>());
      EXPECT_EQ(after["faults"], json::array()) << after.dump();
      // The flow goes on: the modal has closed after its reward, or closes by its button now.
      if (std::string close = AdPlacementsDrive::ButtonOf(after, placement.modal, "close"); !close.empty())
        game.Run("tap " + close);
      game.Run("wait 1");
      json closed = game.State();
      EXPECT_EQ(std::count(closed["modals"].begin(), closed["modals"].end(), placement.modal), 0) << closed.dump();
    }
  }
}

// Replays from a level past the segment's interstitial level: the first shows the ad break and an interstitial,
// then the level is in play again; within the cooldown none shows; once the driver's clock has run the cooldown
// (real time) one shows again. With no fill or a failed display the replays go on without one.
TEST(AdPlacementsDrive, ReplayInterstitialsKeepTheirCooldownAndNeverHang) {
  struct Case {
    const Outcome& outcome;
    std::optional<bool> shows;  // unset: only the flow is checked
  };
  for (const Case& c : {Case{outcomes[0], true}, Case{outcomes[2], std::nullopt}, Case{outcomes[3], false}}) {
    SCOPED_TRACE(c.outcome.name);
    OPEN_DRIVE(game, (std::string("vantorel-ads-inter-") + c.outcome.name).c_str(), c.outcome.ads, 30);
    ASSERT_TRUE(game.Run("until menu")["ok"].get<bool>());
    for (int pass = 0; pass < 3; ++pass) {  // the offers pop up one after another
      testing_support::CloseMenuPopups(testing_support::DriverOf(game.driver));
      game.Run("wait 1");
    }
    data::LocalDataManager::Instance().AddUnlimitedLivesEndTime(int64_t{3} * 3600);
    auto& row = data::FirebaseManager::Instance().CurrentUserSegmentationConfigData();
    ASSERT_EQ(row.EnabledInterstitialRetryLevel(), 5) << "the remote row is in use";
    float cooldown = float(row.InterstitialCooldown());
    ASSERT_EQ(cooldown, 30);

    std::vector<std::string> expected;
    auto check = [&](const char* when) {
      if (c.shows) EXPECT_EQ(game.AdCalls("show_interstitial"), expected.size()) << when;
    };
    ASSERT_TRUE(game.Replay()) << game.State().dump();
    if (c.shows == true) expected.push_back("FA_Replay");
    check("the first");
    ASSERT_TRUE(game.Replay()) << game.State().dump();
    check("within the cooldown");
    game.Run(fmt::format("wait {}", cooldown + 1));
    ASSERT_TRUE(game.Replay()) << game.State().dump();
    if (c.shows == true) expected.push_back("FA_Replay");
    check("after the cooldown");
    EXPECT_EQ(game.State()["faults"], json::array());
  }
}

// The win and quit interstitials, each from its own screen: a won level's Next button, then the home button's
// give-up warning once the cooldown has run; both lead on to the menu, whatever the ad does.
TEST(AdPlacementsDrive, TheWinAndQuitInterstitialsShowFromTheirScreens) {
  struct Case {
    const Outcome& outcome;
    std::optional<bool> shows;  // unset: only the flow is checked
  };
  int level = 30;  // past the segment's interstitial levels, and on no level that offers ad removal instead
  while (data::Constant::CheckIsAtLevelCanShowRemoveAds(level)) ++level;
  for (const Case& c : {Case{outcomes[0], true}, Case{outcomes[2], std::nullopt}, Case{outcomes[3], false}}) {
    SCOPED_TRACE(c.outcome.name);
    OPEN_DRIVE(game, (std::string("vantorel-ads-win-quit-") + c.outcome.name).c_str(), c.outcome.ads, level);
    ASSERT_TRUE(game.Run("until menu")["ok"].get<bool>());
    for (int pass = 0; pass < 3; ++pass) {  // the offers pop up one after another
      testing_support::CloseMenuPopups(testing_support::DriverOf(game.driver));
      game.Run("wait 1");
    }
    data::LocalDataManager& local = data::LocalDataManager::Instance();
    local.AddUnlimitedLivesEndTime(int64_t{3} * 3600);
    local.SetHasDirectedBattleBassFirstReward(true);  // the pass's first reward would lead home first
    auto& row = data::FirebaseManager::Instance().CurrentUserSegmentationConfigData();
    ASSERT_EQ(row.EnabledInterstitialWinLevel(), 5) << "the remote row is in use";
    ASSERT_EQ(row.EnabledInterstitialQuitLevel(), 5);
    std::vector<std::string> expected;
    auto check = [&](const char* when) {
      if (!c.shows) return;
      EXPECT_EQ(game.AdCalls("show_interstitial"), expected.size()) << when;
      EXPECT_EQ(game.Impressions("interstitial"), expected) << when;
    };

    ASSERT_TRUE(game.AwaitCountingLevel(false)) << game.State().dump();
    ASSERT_EQ(game.Run("solve")["result"], "Won");
    std::string next = game.AwaitButton("prefab_modal_result_win", "next");
    ASSERT_FALSE(next.empty()) << game.State().dump();
    game.Run("tap " + next);
    game.Run("wait 4");  // the reward's flight, the ad break and the test ad's second
    if (c.shows == true) expected.push_back("FA_WinLevel");
    check("the win");
    ASSERT_TRUE(game.Run("until menu 10")["ok"].get<bool>()) << game.State().dump();

    game.Run(fmt::format("wait {}", row.InterstitialCooldown() + 1));
    testing_support::CloseMenuPopups(testing_support::DriverOf(game.driver));
    ASSERT_TRUE(game.AwaitCountingLevel()) << game.State().dump();
    game.Run("wait 1.5");  // a mechanic's introduction comes a moment after the first move
    ASSERT_TRUE(game.AwaitCountingLevel()) << game.State().dump();
    std::string home = AdPlacementsDrive::ButtonOf(game.State(), "", "give_up");
    ASSERT_FALSE(home.empty());
    game.Run("tap " + home);
    std::string giveUp = game.AwaitButton("prefab_modal_warning_lose_a_life_give_up_level", "give_up");
    ASSERT_FALSE(giveUp.empty()) << game.State().dump();
    game.Run("tap " + giveUp);
    game.Run("wait 3");
    if (c.shows == true) expected.push_back("FA_QuitLevel");
    check("the quit");
    ASSERT_TRUE(game.Run("until menu 10")["ok"].get<bool>()) << game.State().dump();
    json after = game.State();
    EXPECT_FALSE(after["blocked"].get<bool>());
    EXPECT_EQ(after["faults"], json::array());
  }
}

// The banner shows at the end of start-up unless the remote switch is off or ads are removed; removing ads
// hides it and stops interstitials, while rewarded videos still show.
TEST(AdPlacementsDrive, TheBannerAndAdRemoval) {
  {
    OPEN_DRIVE(game, "vantorel-ads-banner-off", R"({"backend": {"remote_config": {"banner_enable": 0}}})", 20);
    ASSERT_TRUE(game.Run("until menu")["ok"].get<bool>());
    ASSERT_FALSE(data::FirebaseManager::Instance().IsBannerEnabled());
    game.Run("wait 2");
    EXPECT_TRUE(game.AdCalls("show_banner") == 0);
  }
  OPEN_DRIVE(game, "vantorel-ads-banner", R"({"ads": {"fill": true, "outcome": "watch"}})", 30);
  ASSERT_TRUE(game.Run("until menu")["ok"].get<bool>());
  for (int pass = 0; pass < 3; ++pass) {  // the offers pop up one after another
    testing_support::CloseMenuPopups(testing_support::DriverOf(game.driver));
    game.Run("wait 1");
  }
  EXPECT_FALSE(game.AdCalls("show_banner") == 0);
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  local.SetUpHasBoughtRemoveAds();
  game.Run("wait 1");
  ASSERT_FALSE(game.AdCalls("hide_banner") == 0);
  local.AddUnlimitedLivesEndTime(int64_t{3} * 3600);
  ASSERT_TRUE(game.Replay()) << game.State().dump();
  EXPECT_TRUE(game.AdCalls("show_interstitial") == 0);
}

}  // namespace
}  // namespace app

#undef OPEN_DRIVE
