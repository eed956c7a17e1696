// The real start-up through the driver, on an empty data folder, as the outside services behave.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "data/records/JsonService.h"

namespace app {
namespace {

// Wipes whatever an earlier run left, so the game meets a new player each time. With empty
// services no file is written at all, which is how the "online" case runs on the defaults.
std::filesystem::path Folder(const std::string& name, const std::string& services) {
  auto folder = std::filesystem::path(::testing::TempDir()) / ("vantorel-startup-" + name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  if (!services.empty()) std::ofstream(folder / "services.json") << services;
  return folder;
}

// A file that can't be opened reads as an empty string, so callers check the text and not the
// stream.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Parsing without exceptions turns malformed text into a discarded value, which is no object and
// gives an empty set. Only top-level names are collected.
std::set<std::string> Keys(const std::string& text) {
  std::set<std::string> keys;
  auto object = nlohmann::json::parse(text, nullptr, false);
  if (object.is_object())
    for (const auto& [key, value] : object.items()) keys.insert(key);
  return keys;
}

// Compares the field names on disk with those of a default-constructed Record. Values are left out
// because the start-up may already have changed them. A missing or extra field fails, and so does
// text that isn't JSON, as its key set is empty.
template <class Record>
void ExpectRecordKeys(const std::filesystem::path& folder, const char* name) {
  std::string text = Read(folder / "Save" / (std::string(name) + ".qzx"));
  ASSERT_FALSE(text.empty()) << name;
  EXPECT_EQ(Keys(text), Keys(data::JsonService::Serialize(Record{}))) << name << ": " << text;
}

// Starts the game on the folder, waits for the start-up panel to go and returns the state after it.
nlohmann::json StartUp(const std::filesystem::path& folder, bool& skipped) {
  auto host = GameHost::Create({.dataFolder = folder, .headless = true});
  if (!host && host.Message().find("OpenGL") != std::string::npos) {
    // GTEST_SKIP would only leave the function it stands in and can't return a value, so the skip
    // is passed to the calling test through this flag.
    skipped = true;
    return {};
  }
  EXPECT_TRUE(host) << host.Message();
  // The EXPECT above records the failure but doesn't stop, so this return keeps the missing host
  // from being dereferenced.
  if (!host) return {};
  drive::GameDriver driver(*host.Value());
  auto ready = nlohmann::json::parse(driver.Execute("until ready"));
  EXPECT_TRUE(ready["ok"].get<bool>()) << ready.dump();
  // Taken before the long wait, so the caller sees the screen as start-up left it, while the log
  // files also cover the ad layer's later start. Driver and host are destroyed on return, before
  // the caller reads the folder.
  auto state = nlohmann::json::parse(driver.Execute("state"));
  driver.Execute("wait 21");  // the ad layer waits at most 20 s for the remote values, then starts
  driver.EndOfInput();
  return state;
}

TEST(StartUpDrive, AnEmptyFolderStartsOnlineOfflineAndWithAFetchThatNeverAnswers) {
  for (const auto& [name, services] : {
           std::pair{"online", ""},
           std::pair{"offline", R"({"app": {"online": false}, "backend": {"available": false}})"},
           std::pair{"never", R"({"backend": {"fetch": "never"}})"},
       }) {
    SCOPED_TRACE(name);
    auto folder = Folder(name, services);
    bool skipped = false;
    nlohmann::json state = StartUp(folder, skipped);
    if (skipped) GTEST_SKIP() << "no headless OpenGL ES here";
    // A new player starts straight into the first level.
    EXPECT_EQ(state["context"], "level") << state.dump();
    EXPECT_EQ(state["faults"], nlohmann::json::array()) << state.dump();
    // Counts the record files by extension. Nine matches the nine checks below, so a newly added
    // record fails here until it gets its own check.
    size_t records = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "Save"))
      records += entry.path().extension() == ".qzx";
    EXPECT_EQ(records, 9u);
    ExpectRecordKeys<data::PlayerAuthenticationData>(folder, "PlayerAuthenticationData");
    ExpectRecordKeys<data::PlayerBasicInfoData>(folder, "PlayerBasicInfoData");
    ExpectRecordKeys<data::PlayerConsumeInfoData>(folder, "PlayerConsumeInfoData");
    ExpectRecordKeys<data::PlayerMonetData>(folder, "PlayerMonetData");
    ExpectRecordKeys<data::PlayerSeasonalSaleData>(folder, "PlayerSeasonalSaleData");
    ExpectRecordKeys<data::PlayerSettingData>(folder, "PlayerSettingData");
    ExpectRecordKeys<data::PlayerBattlePassData>(folder, "PlayerBattlePassData");
    ExpectRecordKeys<data::PlayerMirrowRaceInfoData>(folder, "PlayerMirrowRaceInfoData");
    ExpectRecordKeys<data::PlayerBalloonStreakInfoData>(folder, "PlayerBalloonStreakInfoData");
    std::string ads = Read(folder / "logs" / "ads.jsonl");
    // Expected in all three cases: the ad layer has to start even when the remote values never
    // arrive.
    EXPECT_NE(ads.find(R"("call":"initialize")"), std::string::npos) << ads;
    // The first run's banner switch is off until a fetch turns it on.
    EXPECT_EQ(ads.find(R"("call":"show_banner")") != std::string::npos, std::string_view(name) == "online") << ads;
  }
}

TEST(StartUpDrive, TheRemoteVersionsChooseTheUpdatePrompt) {
  // prompt says whether the update dialog shows, closable whether it also has a close button. The
  // game runs as 1.0.0: a newest of 1.1.0 with a lowest of 1.0.0 prompts but can be closed, while
  // a lowest of 1.1.0 puts the game below the minimum and removes the close button. Empty versions
  // give no prompt.
  struct Case {
    const char* name;
    const char* newest;
    const char* lowest;
    bool prompt;
    bool closable;
  };
  for (const Case& c : {
           Case{"newest", "1.0.0", "1.0.0", false, false},
           Case{"soft", "1.1.0", "1.0.0", true, true},
           Case{"forced", "1.2.0", "1.1.0", true, false},
           Case{"malformed", "", "", false, false},
       }) {
    SCOPED_TRACE(c.name);
    auto folder = Folder(
        std::string("version-") + c.name,
        nlohmann::json{
            {"app", {{"version", "1.0.0"}}},
            {"backend", {{"remote_config", {{"game_newest_version", c.newest}, {"game_lowest_version", c.lowest}}}}}}
            .dump());
    bool skipped = false;
    nlohmann::json state = StartUp(folder, skipped);
    if (skipped) GTEST_SKIP() << "no headless OpenGL ES here";
    // Both flags gather over all buttons, since the two can come in any order in the state. The
    // action button is matched by its full id, the close button by the dialog's prefix and its own
    // ending, wherever it sits inside.
    bool upgrade = false, close = false;
    for (const auto& button : state["buttons"]) {
      std::string id = button["id"];
      upgrade |= id == "UpdatePrompt/Dialog/Panel/Button";
      close |= id.starts_with("UpdatePrompt/") && id.ends_with("/close");
    }
    // Equality checks absence too: where no prompt is due, neither button may appear.
    EXPECT_EQ(upgrade, c.prompt) << state.dump();
    EXPECT_EQ(close, c.closable) << state.dump();
  }
}

}  // namespace
}  // namespace app
