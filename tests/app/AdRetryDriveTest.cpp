// The ad layer in the real game with no ad to be had: the services' call log shows each unit's retries backing
// off to one a minute, and an hour of it keeps the request rate flat.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "support/DrivenGame.h"

namespace app {
namespace {

using nlohmann::json;

constexpr const char* Interstitial = "vantorel_interstitial_main";
constexpr const char* Rewarded = "vantorel_rewarded_main";

struct AdRetryGame {
  explicit AdRetryGame(const std::string& name) {
    folder = std::filesystem::path(::testing::TempDir()) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Loads answer at once, and never with an ad.
    std::ofstream(folder / "services.json") << R"({"ads": {"fill": false, "load_delay": 0}})";
    made = GameHost::Create({.dataFolder = folder, .headless = true});
    if (made) driver.emplace(*made.Value());
  }
  ~AdRetryGame() {
    if (driver) driver->EndOfInput();
  }
  json Run(const std::string& command) { return json::parse(testing_support::DriverOf(driver).Execute(command)); }
  // The log's times of the load requests of each unit.
  std::map<std::string, std::vector<double>> Loads() const {
    std::map<std::string, std::vector<double>> loads;
    std::ifstream in(folder / "logs" / "ads.jsonl");
    for (std::string line; std::getline(in, line);) {
      json entry = json::parse(line, nullptr, false);
      if (entry.is_object() && entry["call"] == "load") loads[entry.value("ad_unit_id", "")].push_back(entry["t"]);
    }
    return loads;
  }

  std::filesystem::path folder;
  platform::Result<std::unique_ptr<GameHost>> made = platform::Error{"not made"};
  std::optional<drive::GameDriver> driver;
};

#define START_OR_SKIP(game)                                                                               \
  if (!(game).made && (game).made.Message().find("OpenGL") != std::string::npos) GTEST_SKIP() << "no GL"; \
  ASSERT_TRUE((game).made) << (game).made.Message();                                                      \
  ASSERT_TRUE((game).Run("until ready 60")["ok"].get<bool>())

// The waits between consecutive requests, in whole seconds.
std::vector<int> Gaps(const std::vector<double>& times) {
  std::vector<int> gaps;
  for (size_t i = 1; i < times.size(); ++i) gaps.push_back(int(std::lround(times[i] - times[i - 1])));
  return gaps;
}

TEST(AdRetryDrive, FailedLoadsRetryAfterTwoFourEightSixteenThirtyTwoThenSixtyFourSeconds) {
  AdRetryGame game("vantorel-ad-retry");
  START_OR_SKIP(game);
  game.Run("wait 300");
  auto loads = game.Loads();
  for (const char* unit : {Interstitial, Rewarded}) {
    SCOPED_TRACE(unit);
    std::vector<int> gaps = Gaps(loads[unit]);
    ASSERT_GE(gaps.size(), 8u) << json(loads[unit]).dump();
    EXPECT_EQ(std::vector<int>(gaps.begin(), gaps.begin() + 8), (std::vector<int>{2, 4, 8, 16, 32, 64, 64, 64}))
        << json(loads[unit]).dump();
  }
}

TEST(AdRetryDrive, AnHourOfflineKeepsTheRequestRateFlat) {
  AdRetryGame game("vantorel-ad-retry-hour");
  START_OR_SKIP(game);
  game.Run("wait 3600");
  auto loads = game.Loads();
  for (const char* unit : {Interstitial, Rewarded}) {
    SCOPED_TRACE(unit);
    const std::vector<double>& times = loads[unit];
    ASSERT_FALSE(times.empty());
    const double start = times.front();
    // Requests in each ten minutes after the first: one every 64 s, never growing.
    std::vector<int> perTenMinutes(6, 0);
    for (double t : times)
      if (size_t block = size_t((t - start) / 600); block < perTenMinutes.size()) ++perTenMinutes[block];
    for (size_t block = 1; block + 1 < perTenMinutes.size(); ++block) {
      EXPECT_GE(perTenMinutes[block], 9) << block;
      EXPECT_LE(perTenMinutes[block], 10) << block;
    }
  }
}
}  // namespace
}  // namespace app

#undef START_OR_SKIP
