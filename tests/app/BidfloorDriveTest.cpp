// The bid-floor ad mode in the real game, on the shipped sample remote values: the services' call log shows
// what the mode tells the test-ad service before it starts, a round of floors 2 s after each default unit's
// load and another after each close, and, offline, a request rate that stays flat.
#include <gtest/gtest.h>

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
#include "core/sdk/ServiceLocator.h"
#include "monetisation/ads/AdService.h"
#include "support/DrivenGame.h"

namespace app {
namespace {

using nlohmann::json;

json SampleRemoteValues() {
  std::ifstream in(std::filesystem::path(VANTOREL_SOURCE_DIR) / "assets/config/services-bidfloor.json");
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str());
}

struct BidfloorGame {
  // `extra` is merged over the sample values. A game that is not fresh runs on the folder of the last one.
  BidfloorGame(const std::string& name, const json& extra, bool fresh = true) {
    folder = std::filesystem::path(::testing::TempDir()) / name;
    if (fresh) std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::remove(folder / "logs" / "ads.jsonl");
    json services = SampleRemoteValues();
    services.merge_patch(extra);
    std::ofstream(folder / "services.json") << services.dump();
    made = GameHost::Create({.dataFolder = folder, .headless = true});
    if (made) driver.emplace(*made.Value());
  }
  ~BidfloorGame() {
    if (driver) driver->EndOfInput();
  }
  json Run(const std::string& command) { return json::parse(testing_support::DriverOf(driver).Execute(command)); }
  std::vector<json> Log() const {
    std::vector<json> lines;
    std::ifstream in(folder / "logs" / "ads.jsonl");
    for (std::string line; std::getline(in, line);)
      if (json entry = json::parse(line, nullptr, false); entry.is_object()) lines.push_back(entry);
    return lines;
  }
  // The unit ids of the log's calls named `call`, with their times, for the units whose id starts with `prefix`.
  std::vector<std::pair<std::string, double>> Calls(const std::string& call, const std::string& prefix) const {
    std::vector<std::pair<std::string, double>> found;
    for (const json& entry : Log())
      if (entry["call"] == call && entry.value("ad_unit_id", "").starts_with(prefix))
        found.emplace_back(entry["ad_unit_id"], entry["t"]);
    return found;
  }

  std::filesystem::path folder;
  platform::Result<std::unique_ptr<GameHost>> made = platform::Error{"not made"};
  std::optional<drive::GameDriver> driver;
};

#define START_OR_SKIP(game)                                                                               \
  if (!(game).made && (game).made.Message().find("OpenGL") != std::string::npos) GTEST_SKIP() << "no GL"; \
  ASSERT_TRUE((game).made) << (game).made.Message();                                                      \
  ASSERT_TRUE((game).Run("until ready 60")["ok"].get<bool>())

std::vector<std::string> Units(const std::vector<std::pair<std::string, double>>& calls) {
  std::vector<std::string> ids;
  ids.reserve(calls.size());
  for (const auto& call : calls) ids.push_back(call.first);
  return ids;
}

TEST(BidfloorDrive, EachDefaultLoadAndEachCloseStartsARoundOfFloors) {
  BidfloorGame game("vantorel-bidfloor-rounds", json::parse(R"({"ads": {"outcome": "watch", "ad_seconds": 1}})"));
  START_OR_SKIP(game);
  game.Run("wait 20");

  // Before the start: the mode's own units, and the segments of a first run (default type 1).
  std::vector<json> log = game.Log();
  auto indexOf = [&](const std::string& call) {
    for (size_t i = 0; i < log.size(); ++i)
      if (log[i]["call"] == call) return i;
    return log.size();
  };
  ASSERT_LT(indexOf("set_extra_parameter"), indexOf("initialize"));
  ASSERT_LT(indexOf("set_segments"), indexOf("initialize"));
  EXPECT_EQ(log[indexOf("set_extra_parameter")]["value"],
            "bf-inter-default,bf-inter-f12,bf-inter-f5,bf-inter-f8,bf-inter-f3,bf-inter-f6,"
            "bf-reward-default,bf-reward-f6,bf-reward-f10,bf-reward-f15,bf-reward-f25");
  EXPECT_EQ(log[indexOf("set_segments")]["segments"].dump(),
            json::parse(R"([{"key": 8601, "values": [1]}, {"key": 8301, "values": [1]}])").dump())
      << log[indexOf("set_segments")].dump();

  // Interstitial floors 3, 5, 6, 8, 12 over a default ad of 4.2: the window of three tries 8 (no fill), then 6.
  // Rewarded floors 6, 10, 15, 25 over 9: the window of two tries 15 (no fill), then 10.
  struct Format {
    std::string prefix;
    std::vector<std::string> loads;
  };
  for (const Format& format : {Format{"bf-inter", {"bf-inter-default", "bf-inter-f8", "bf-inter-f6"}},
                               Format{"bf-reward", {"bf-reward-default", "bf-reward-f15", "bf-reward-f10"}}}) {
    SCOPED_TRACE(format.prefix);
    auto loads = game.Calls("load", format.prefix);
    EXPECT_EQ(Units(loads), format.loads);
    auto loaded = game.Calls("loaded", format.prefix + "-default");
    ASSERT_EQ(loaded.size(), 1u);
    ASSERT_GE(loads.size(), 2u);
    EXPECT_NEAR(loads[1].second - loaded[0].second, 2.0, 0.05);
  }

  // The best-paying interstitial (the floor 6 one) shows and closes; with the default ad still held, the next
  // round starts at once from the top of the window.
  auto* ads = core::GlobalService<monetisation::IAdService>::Global();
  ASSERT_TRUE(ads && ads->IsInterstitialReady());
  bool closed = false;
  EXPECT_TRUE(ads->ShowInterstitial("bidfloor_drive", [&] { closed = true; }));
  game.Run("wait 3");
  EXPECT_TRUE(closed);
  auto shown = game.Calls("displayed", "bf-inter");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, "bf-inter-f6");
  auto hidden = game.Calls("hidden", "bf-inter");
  auto loads = game.Calls("load", "bf-inter");
  ASSERT_EQ(hidden.size(), 1u);
  ASSERT_GE(loads.size(), 4u) << json(Units(loads)).dump();
  EXPECT_EQ(loads[3].first, "bf-inter-f8");
  EXPECT_NEAR(loads[3].second, hidden[0].second, 0.05);
}

TEST(BidfloorDrive, ANewRunTakesItsWaterfallsAndFloorsFromTheLastRunsRevenues) {
  {
    BidfloorGame first("vantorel-bidfloor-runs", json::object());
    START_OR_SKIP(first);
    first.Run("wait 10");  // the last loads: interstitial 6.4 and rewarded 10.5 per thousand
  }
  BidfloorGame second("vantorel-bidfloor-runs", json::object(), false);
  START_OR_SKIP(second);
  second.Run("wait 10");
  std::vector<json> log = second.Log();
  auto segments = std::find_if(log.begin(), log.end(), [](const json& line) { return line["call"] == "set_segments"; });
  ASSERT_NE(segments, log.end());
  // 6.4 lies nearest the interstitial marker's Wf3 (6), 10.5 the rewarded marker's Wf2 (10).
  EXPECT_EQ((*segments)["segments"].dump(),
            json::parse(R"([{"key": 8602, "values": [3]}, {"key": 8302, "values": [2]}])").dump());
  // Rewarded floors of the Wf2 column, 6, 8, 12, 20, over a default ad of 9: the window is now 20, then 12.
  EXPECT_EQ(Units(second.Calls("load", "bf-reward")),
            (std::vector<std::string>{"bf-reward-default", "bf-reward-f25", "bf-reward-f15"}));
}

// An hour of frames: a drive for the optimised build.
#if !defined(VANTOREL_SANITIZE)
TEST(BidfloorDrive, AnHourOfflineKeepsTheRequestRateFlat) {
  BidfloorGame game("vantorel-bidfloor-offline",
                    json::parse(R"({"app": {"online": false}, "ads": {"load_delay": 0}})"));
  START_OR_SKIP(game);
  game.Run("wait 3600");
  // No default ad ever loads, so no floor is ever tried; each default unit backs off to one request a 64 s.
  EXPECT_TRUE(game.Calls("load", "bf-inter-f").empty());
  EXPECT_TRUE(game.Calls("load", "bf-reward-f").empty());
  for (const char* unit : {"bf-inter-default", "bf-reward-default"}) {
    SCOPED_TRACE(unit);
    auto loads = game.Calls("load", unit);
    ASSERT_FALSE(loads.empty());
    const double start = loads.front().second;
    std::vector<int> perTenMinutes(6, 0);
    for (const auto& [id, t] : loads)
      if (size_t block = size_t((t - start) / 600); block < perTenMinutes.size()) ++perTenMinutes[block];
    for (size_t block = 1; block + 1 < perTenMinutes.size(); ++block) {
      EXPECT_GE(perTenMinutes[block], 9) << block;
      EXPECT_LE(perTenMinutes[block], 10) << block;
    }
  }
}
#endif

}  // namespace
}  // namespace app

#undef START_OR_SKIP
