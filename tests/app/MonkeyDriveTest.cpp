// The driver's monkey through the real game: random play drawn from the seed, with the game's invariants checked
// after every action (no fault, resources and lives in range, boxes at rest where the occupancy table has them,
// input never held for half a minute, every saved record readable). The same seed twice in the same data folder
// gives the same saves byte for byte; and, in the optimised build, saves at several levels and dates, under different
// answers of the local services, survive kills and restarts in the middle of play.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/Clock.h"
#include "support/DrivenGame.h"
#include "support/OptimisedOnly.h"
#include "support/ScopedTimeZone.h"

namespace app {
namespace {

using nlohmann::json;
using testing_support::DrivenGame;
using testing_support::FreshDataFolder;

#define SKIP_WITHOUT_GL(game) \
  if ((game).NoGl()) GTEST_SKIP() << "no headless OpenGL ES here"

// Every file of the data folder's saves, by name, with its bytes.
std::map<std::string, std::string> Saves(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::string name = std::filesystem::relative(entry.path(), folder).string();
    if (name.starts_with("logs") || name == "lock") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[name] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

// Plays the same seed twice in one data folder and compares the saves byte for byte.
void SameSavesTwice(const char* services) {
  std::map<std::string, std::string> first;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    // The same folder: the device's id comes from it.
    auto folder = FreshDataFolder("vantorel-monkey-same", services);
    {
      DrivenGame game({.dataFolder = folder, .headless = true, .seed = 11});
      SKIP_WITHOUT_GL(game);
      ASSERT_TRUE(game.made) << game.made.Message();
      json answer = game.Run("monkey 150");
      ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    }
    std::map<std::string, std::string> saves = Saves(folder);
    ASSERT_FALSE(saves.empty());
    if (run == 0) {
      first = std::move(saves);
      continue;
    }
    ASSERT_EQ(saves.size(), first.size());
    for (const auto& [name, bytes] : first) EXPECT_EQ(saves[name], bytes) << name << " differs between the runs";
  }
}

// Also on a failing disk: which writes fail is drawn from the seed too.
TEST(MonkeyDrive, TheSameSeedPlaysTheSameAndWritesTheSameSaves) {
  for (const char* services : {"", R"({"disk": {"fail_writes": 0.3}})"}) {
    SCOPED_TRACE(services);
    SameSavesTwice(services);
  }
}

using MonkeyDriveLong = testing_support::OptimisedOnly;

struct StartMonkey {
  const char* name;
  int level;
  const char* clock;     // the virtual clock's start
  const char* services;  // the local services' answers
  uint64_t seed;
};

constexpr StartMonkey starts[] = {
    {"new", 1, "2026-03-04T12:00:00Z", "", 21},
    {"halloween", 30, "2026-10-20T12:00:00Z",
     R"({"store": {"outcome": "approve"}, "ads": {"outcome": "watch", "ad_seconds": 1}})", 22},
    {"new-year", 120, "2026-12-31T23:50:00Z",
     R"({"store": {"outcome": "cancel"}, "ads": {"outcome": "skip", "ad_seconds": 1}})", 23},
    {"offline", 300, "2027-03-01T08:00:00Z",
     R"({"backend": {"fetch": "never"}, "store": {"available": false}, "ads": {"fill": false}})", 24},
    {"failing", 60, "2027-02-28T23:30:00Z", R"({"backend": {"fetch": "fail"}, "ads": {"outcome": "display_failure"}})",
     25},
    {"full-disk", 200, "2026-03-07T18:00:00Z",
     R"({"disk": {"fail_writes": 0.5}, "store": {"outcome": "approve"}, "ads": {"outcome": "watch", "ad_seconds": 1}})",
     26},
};

// Each start played in rounds of random actions, the game killed with no quit step after each round and started
// again on its save: every round keeps the invariants, and the level saved is never lost to a kill, even on a
// disk whose writes fail half the time. One test a start, so that the starts run side by side.
class MonkeyDriveStarts : public testing_support::OptimisedOnly, public ::testing::WithParamInterface<StartMonkey> {};

TEST_P(MonkeyDriveStarts, SavesAtManyLevelsAndDatesKeepTheirInvariantsAcrossKills) {
  constexpr int Rounds = 3, Actions = 200;
  const StartMonkey& start = GetParam();
  auto folder = FreshDataFolder(std::string("vantorel-monkey-") + start.name, start.services);
  auto clock = platform::DateTime::ParseIso8601(start.clock);
  ASSERT_TRUE(clock);
  int reached = 0;
  for (int round = 0; round < Rounds; ++round) {
    SCOPED_TRACE(round);
    DrivenGame game({.dataFolder = folder,
                     .headless = true,
                     .clock = clock.Value() + platform::Seconds(3600.0 * round),
                     .seed = start.seed + uint64_t(round),
                     .startLevel = start.level});
    SKIP_WITHOUT_GL(game);
    ASSERT_TRUE(game.made) << game.made.Message();
    ASSERT_TRUE(game.Run("until ready 60")["ok"].get<bool>());
    int level = game.Run("state")["level"].get<int>();
    EXPECT_GE(level, reached) << "a level reached was lost to the kill";
    json answer = game.Run(fmt::format("monkey {}", Actions));
    ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    game.Run("wait 3");  // the save loop writes what the last actions changed
    json saved = game.Run("records");
    ASSERT_TRUE(saved["level"].is_number()) << saved.dump();
    EXPECT_TRUE(saved["unreadable"].empty()) << saved.dump();
    reached = saved["level"].get<int>();
    game.Run("kill");
    game.driver.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(MonkeyDriveLong, MonkeyDriveStarts, ::testing::ValuesIn(starts),
                         [](const ::testing::TestParamInfo<StartMonkey>& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// Runs the monkey found breaking an invariant, kept as cases: each start and seed, played as far as the action that
// broke, now keeps every invariant.
struct Finding {
  const char* what;
  int level;
  const char* clock;
  const char* zone;
  uint64_t seed;
  int actions;
  const char* services = "";  // the local services' answers
  // A data folder under tests/fixtures/saves that the run starts from, as a later round of a soak starts from
  // the save the one before it left; null for a new player.
  const char* save = nullptr;
};

constexpr Finding findings[] = {
    // A deluxe month's eight lives outlived the month, above the everyday maximum of five; and the 0 coins of its
    // empty bonus chest, owed at the month's end, made the saved pass unreadable.
    {"deluxe-lives", 14, "2026-10-20T12:00:00Z", "UTC0", 6, 1760},
    // A bomb's end set the held box down mid-drag, a frame after a drag step: the box drifted on to the cell its
    // body had reached, while the table kept the one it was set down on.
    {"booster-ends-mid-drag", 0, "2026-03-09T00:41:03.0333334Z", "CET-1CEST,M3.5.0,M10.5.0/3", 72103, 160, "",
     "booster-ends-mid-drag"},
};

// A fresh copy of a kept data folder.
std::filesystem::path SavedDataFolder(std::string_view name) {
  auto folder = FreshDataFolder(std::string("vantorel-monkey-") + std::string(name));
  std::filesystem::copy(std::filesystem::path(VANTOREL_SOURCE_DIR) / "tests/fixtures/saves" / name, folder,
                        std::filesystem::copy_options::recursive);
  return folder;
}

TEST_F(MonkeyDriveLong, TheSeedsThatOnceBrokeAnInvariantKeepThemAll) {
  for (const Finding& finding : findings) {
    SCOPED_TRACE(finding.what);
    testing_support::ScopedTimeZone zone(finding.zone);
    auto clock = platform::DateTime::ParseIso8601(finding.clock);
    ASSERT_TRUE(clock);
    DrivenGame game(
        {.dataFolder = finding.save ? SavedDataFolder(finding.save)
                                    : FreshDataFolder(std::string("vantorel-monkey-") + finding.what, finding.services),
         .headless = true,
         .clock = clock.Value(),
         .seed = finding.seed,
         .startLevel = finding.save ? std::nullopt : std::optional<int32_t>(finding.level)});
    SKIP_WITHOUT_GL(game);
    ASSERT_TRUE(game.made) << game.made.Message();
    ASSERT_TRUE(game.Run("until ready 60")["ok"].get<bool>());
    json answer = game.Run(fmt::format("monkey {}", finding.actions));
    EXPECT_TRUE(answer["ok"].get<bool>()) << answer.dump();
  }
}

}  // namespace
}  // namespace app

#undef SKIP_WITHOUT_GL
