#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "content/samples/SamplesScene.h"
#include "engine/Runtime.h"
#include "engine/render/RenderSystem.h"

namespace app {
namespace {

std::filesystem::path FreshFolder(const std::string& name) {
  auto folder = std::filesystem::path(::testing::TempDir()) / ("vantorel-host-" + name);
  std::filesystem::remove_all(folder);
  return folder;
}

// The same commands on the same seed give the same answers and the same picture.
struct Played {
  std::vector<std::string> answers;
  std::vector<uint8_t> pixels;
};

Played Play(const std::string& name, uint64_t seed) {
  auto host = GameHost::Create(
      {.dataFolder = FreshFolder(name), .headless = true, .seed = seed, .startScene = content::SamplesSceneKey});
  if (!host) {
    ADD_FAILURE() << host.Message();
    return {};
  }
  drive::GameDriver driver(*host.Value());
  Played run;
  for (const char* command :
       {"until ready", "drag 250 520 250 460 330 430", "wait 0.7", "tap Actions/Button", "wait 0.3", "state"})
    run.answers.push_back(driver.Execute(command));
  host.Value()->runtime().Get<engine::RenderSystem>().Render(true);
  run.pixels = host.Value()->runtime().Get<engine::RenderSystem>().ReadPixels();
  driver.EndOfInput();
  return run;
}

TEST(GameHost, TheSameSeedGivesTheSameFrames) {
  Played first = Play("first", 5);
  if (first.pixels.empty()) GTEST_SKIP() << "no headless OpenGL ES here";
  Played second = Play("second", 5);
  EXPECT_EQ(first.answers, second.answers);
  EXPECT_TRUE(first.pixels == second.pixels) << "the pictures differ";
  EXPECT_NE(first.answers.back().find("prefab_modal_sample"), std::string::npos) << first.answers.back();
  EXPECT_NE(first.answers.back().find(R"("faults":[])"), std::string::npos) << first.answers.back();
}

TEST(GameHost, ASecondCopyOnTheSameFolderIsRefused) {
  auto folder = FreshFolder("busy");
  auto first = GameHost::Create({.dataFolder = folder, .headless = true});
  if (!first && first.Message().find("OpenGL") != std::string::npos) GTEST_SKIP() << first.Message();
  ASSERT_TRUE(first) << first.Message();
  auto second = GameHost::Create({.dataFolder = folder, .headless = true});
  ASSERT_FALSE(second);
  EXPECT_NE(second.Message().find("in use by another copy"), std::string::npos) << second.Message();
}

}  // namespace
}  // namespace app

namespace app {
namespace {

std::map<std::string, std::string> SaveFiles(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "Save")) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
  }
  return files;
}

TEST(GameHost, AnEmptyFolderGetsTheNineRecordsOverTwoRuns) {
  auto folder = FreshFolder("records");
  for (int run = 0; run < 2; ++run) {
    auto host = GameHost::Create({.dataFolder = folder, .headless = true});
    if (!host && host.Message().find("OpenGL") != std::string::npos) GTEST_SKIP() << host.Message();
    ASSERT_TRUE(host) << host.Message();
    drive::GameDriver driver(*host.Value());
    std::string state = (driver.Execute("until ready"), driver.Execute("wait 1"), driver.Execute("state"));
    EXPECT_NE(state.find(R"("faults":[])"), std::string::npos) << state;
    driver.EndOfInput();
  }
  auto files = SaveFiles(folder);
  EXPECT_EQ(files.size(), 9u);
  for (const char* name : {"PlayerAuthenticationData", "PlayerBasicInfoData", "PlayerConsumeInfoData",
                           "PlayerMirrowRaceInfoData", "PlayerMonetData", "PlayerSettingData", "PlayerBattlePassData",
                           "PlayerBalloonStreakInfoData", "PlayerSeasonalSaleData"})
    EXPECT_TRUE(files.contains(std::string(name) + ".qzx")) << name;
  for (const auto& [name, text] : files) EXPECT_TRUE(text.starts_with("{\"0\":")) << name << ": " << text;
}

}  // namespace
}  // namespace app
