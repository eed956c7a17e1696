/*
 * Starts headless games on folders under the test temp directory, drives them with text commands,
 * and checks what they answer, draw and leave on disk. A test begins by emptying its own folder,
 * since a host reads back what an earlier run saved there and refuses a folder that another host
 * holds. Tests that call Create directly skip when the first error mentions OpenGL and fail on any
 * other.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "content/samples/SamplesScene.h"
#include "core/CoreState.h"
#include "core/PreferenceStore.h"
#include "engine/Runtime.h"
#include "engine/render/RenderSystem.h"

namespace app {
namespace {

// Only deletes: the folder doesn't exist on return, so a test that plants files must create the
// directories first. Two calls with the same name share one path, and the later call wipes what
// the earlier run left.
std::filesystem::path FreshFolder(const std::string& name) {
  auto folder = std::filesystem::path(::testing::TempDir()) / ("vantorel-host-" + name);
  std::filesystem::remove_all(folder);
  return folder;
}

// The same commands on the same seed give the same answers and the same picture.
struct Played {
  // One answer per command, in order, so the last is the reply to "state".
  std::vector<std::string> answers;
  std::vector<uint8_t> pixels;
};

// Host and driver end with the call, so two plays never overlap. Callers pass a different name per
// play to keep the second from reading the first one's saves.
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
  // No command comes between the last answer and this render, so the pixels show the state which
  // that answer describes.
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
  // Equal answers alone would also come from two runs in which the tap missed, so the last state
  // must also list the opened modal and no faults.
  EXPECT_NE(first.answers.back().find("prefab_modal_sample"), std::string::npos) << first.answers.back();
  EXPECT_NE(first.answers.back().find(R"("faults":[])"), std::string::npos) << first.answers.back();
}

// The first host stays alive in its variable while the second is created; that is what keeps the
// folder busy.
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

// Maps file name, extension included, to content. The directory iterator throws when Save doesn't
// exist, so call this after a run has saved.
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
    // The host is scoped to the loop body, so it gives up the folder before the second run claims
    // it.
    auto host = GameHost::Create({.dataFolder = folder, .headless = true});
    if (!host && host.Message().find("OpenGL") != std::string::npos) GTEST_SKIP() << host.Message();
    ASSERT_TRUE(host) << host.Message();
    drive::GameDriver driver(*host.Value());
    // The comma operator runs the three commands in order and keeps only the last answer.
    std::string state = (driver.Execute("until ready"), driver.Execute("wait 1"), driver.Execute("state"));
    EXPECT_NE(state.find(R"("faults":[])"), std::string::npos) << state;
    driver.EndOfInput();
  }
  auto files = SaveFiles(folder);
  // With the nine names below, this count pins the exact set: a stray tenth file, such as a record
  // set aside as .bad, fails here.
  EXPECT_EQ(files.size(), 9u);
  for (const char* name : {"PlayerAuthenticationData", "PlayerBasicInfoData", "PlayerConsumeInfoData",
                           "PlayerMirrowRaceInfoData", "PlayerMonetData", "PlayerSettingData", "PlayerBattlePassData",
                           "PlayerBalloonStreakInfoData", "PlayerSeasonalSaleData"})
    EXPECT_TRUE(files.contains(std::string(name) + ".qzx")) << name;
  for (const auto& [name, text] : files) EXPECT_TRUE(text.starts_with("{\"0\":")) << name << ": " << text;
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// A file that can't be opened reads as empty text, so a missing file shows up as a failed search
// in the caller.
std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A phone ends a game without a quit step whenever it likes: the preferences reach the disk while the game runs,
// within a second of a change and at once when the app goes to the background, so a killed run keeps them.
TEST(GameHost, ThePreferencesReachTheDiskWithNoQuit) {
  auto folder = FreshFolder("prefs");
  auto host = GameHost::Create({.dataFolder = folder, .headless = true});
  if (!host && host.Message().find("OpenGL") != std::string::npos) GTEST_SKIP() << host.Message();
  ASSERT_TRUE(host) << host.Message();
  drive::GameDriver driver(*host.Value());
  driver.Execute("until ready");
  driver.Execute("wait 1");
  // What the start settles once for the installation: a start without it would settle it anew.
  std::string started = FileText(folder / "prefs.json");
  EXPECT_NE(started.find(R"("device_id")"), std::string::npos) << started;
  EXPECT_NE(started.find(R"("prev_layout_loop_offset":0)"), std::string::npos) << started;
  EXPECT_NE(started.find(R"("skip_this_level_first":1)"), std::string::npos) << started;

  core::State().preferences().SetInt("probe", 7);
  driver.Execute("wait 1");
  EXPECT_NE(FileText(folder / "prefs.json").find(R"("probe":7)"), std::string::npos);
  // A new value, so the 7 already on disk can't satisfy the next check; with no wait before the
  // pause, the write is tied to the pause itself.
  core::State().preferences().SetInt("probe", 8);
  driver.Execute("pause");
  EXPECT_NE(FileText(folder / "prefs.json").find(R"("probe":8)"), std::string::npos);
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// The driver's records answer is what the kill soak's checks rest on: a record the load had to set aside, one
// damaged since, and the level the disk holds.
TEST(GameHost, TheRecordsAnswerTellsWhatARestartWouldRead) {
  auto folder = FreshFolder("saved");
  std::filesystem::create_directories(folder / "Save");
  // Valid JSON with text where the load expects a number. The load renames the file to .bad and
  // the player starts again at level 1. The temporary stream closes at the end of the statement,
  // so the content is on disk before the host starts.
  std::ofstream(folder / "Save" / "PlayerBasicInfoData.qzx") << R"({"1":"seven"})";
  auto host = GameHost::Create({.dataFolder = folder, .headless = true});
  if (!host && host.Message().find("OpenGL") != std::string::npos) GTEST_SKIP() << host.Message();
  ASSERT_TRUE(host) << host.Message();
  drive::GameDriver driver(*host.Value());
  driver.Execute("until ready");
  driver.Execute("wait 1");
  EXPECT_EQ(driver.Execute("records"),
            R"({"ok":true,"level":1,"unreadable":[],"set_aside":["Save/PlayerBasicInfoData.qzx.bad"]})");
  // Cuts the record short under the running game and asks at once, before another save can replace
  // it. The check stops after the record's name and colon, leaving the error's wording free.
  std::ofstream(folder / "Save" / "PlayerMonetData.qzx") << "{";
  std::string damaged = driver.Execute("records");
  EXPECT_NE(damaged.find(R"("unreadable":["PlayerMonetData: )"), std::string::npos) << damaged;
  // The running game still has its level in memory, so null shows that the answer comes from the
  // disk.
  std::filesystem::remove(folder / "Save" / "PlayerBasicInfoData.qzx");
  EXPECT_NE(driver.Execute("records").find(R"("level":null)"), std::string::npos);
}

}  // namespace
}  // namespace app
