/*
 * Tests the preferences store by changing values and saving, then reading the JSON file itself or
 * opening a second store on the same path. The store works through a file system that can be made
 * to fail, while the checks read through the real one, so an injected fault does not disturb the
 * check. The log is kept in memory because the messages, and their absence, are part of what is
 * tested.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/Preferences.h"
#include "platform/TestFolder.h"

using namespace platform;

namespace {

class MemoryLog final : public LogOutput {
 public:
  void Write(std::string_view level, std::string_view message) override {
    // The lock allows calls from several threads. `lines` is public and is read without it, so
    // read it only while no one is writing.
    const std::lock_guard lock(_mutex);
    lines.push_back(std::string(level) + " " + std::string(message));
  }
  std::vector<std::string> lines;

 private:
  std::mutex _mutex;
};

struct PreferencesTest : ::testing::Test {
  test::TestFolder folder;
  RealFileSystem real;
  FaultyFileSystem files{real};
  MemoryLog log;
  std::filesystem::path file = folder / "prefs.json";
};

}  // namespace

TEST_F(PreferencesTest, TypedValuesSurviveASave) {
  {
    Preferences prefs(files, file, log);
    EXPECT_FALSE(prefs.Has("level"));
    EXPECT_EQ(prefs.GetInt("level", 7), 7);
    prefs.SetInt("level", 21);
    // 0.1f has no exact binary form. The file must show the short 0.1 that reads back as the same
    // float, not the longer digits of its value as a double.
    prefs.SetFloat("volume", 0.1f);
    prefs.SetString("PlayerData", R"({"coins":5})");
    prefs.SetBool("kelm_adjust_force_sandbox_mode", true);
    // Close to the lower end of a 32-bit int, -2,147,483,648, to show that large values survive
    // the file.
    prefs.SetInt("big", -2'000'000'000);
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.HasUnsavedChanges());
  }
  // The pairs stand in the order they were set. JSON inside a string value stays a string, with
  // its quotes escaped.
  EXPECT_EQ(real.ReadFile(file).Value(),
            R"({"level":21,"volume":0.1,"PlayerData":"{\"coins\":5}","kelm_adjust_force_sandbox_mode":true,)"
            R"("big":-2000000000})");
  Preferences prefs(files, file, log);
  EXPECT_EQ(prefs.GetInt("level"), 21);
  EXPECT_EQ(prefs.GetFloat("volume"), 0.1f);
  // An int can be read as a float, but not the other way round: `volume` asked for as an int gives
  // the fallback further down.
  EXPECT_EQ(prefs.GetFloat("level"), 21.0f);
  EXPECT_EQ(prefs.GetString("PlayerData"), R"({"coins":5})");
  EXPECT_TRUE(prefs.GetBool("kelm_adjust_force_sandbox_mode"));
  EXPECT_EQ(prefs.GetInt("big"), -2'000'000'000);
  // A value of another type reads as the fallback.
  EXPECT_EQ(prefs.GetInt("volume", -1), -1);
  EXPECT_EQ(prefs.GetString("level", "none"), "none");
  EXPECT_FALSE(prefs.GetBool("level"));
  // Neither the missing file at the start nor a read with the wrong type produces a log line.
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(PreferencesTest, KeysKeepTheirFirstPlace) {
  Preferences prefs(files, file, log);
  prefs.SetInt("b", 1);
  prefs.SetInt("a", 2);
  prefs.SetInt("c", 3);
  // Setting an existing key replaces its value, and here its type as well, without moving it, so b
  // stays ahead of c.
  prefs.SetString("b", "replaced");
  prefs.Delete("a");
  prefs.Delete("missing");
  EXPECT_EQ(prefs.Keys(), (std::vector<std::string>{"b", "c"}));
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(real.ReadFile(file).Value(), R"({"b":"replaced","c":3})");
  prefs.DeleteAll();
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(real.ReadFile(file).Value(), "{}");
}

TEST_F(PreferencesTest, DamagedFileIsSetAside) {
  // Cut-off text is damaged, but so is valid JSON whose top level is not an object or which holds
  // an object as a value: the store takes flat values only.
  const char* damaged[] = {"{\"level\": 3", "[1, 2]", "null", "{\"a\": {\"nested\": 1}}", ""};
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(real.WriteFile(file, text));
    log.lines.clear();
    Preferences prefs(files, file, log);
    EXPECT_TRUE(prefs.Keys().empty());
    EXPECT_FALSE(real.Exists(file));
    EXPECT_EQ(real.ReadFile(folder / "prefs.json.damaged").Value(), text);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("warning preferences: " + file.string() + " is damaged", 0), 0u) << log.lines[0];
    // This save puts a good file back, so the next round damages an existing file and has to
    // replace the copy set aside in this one.
    prefs.SetInt("level", 1);
    ASSERT_TRUE(prefs.Save());
  }
}

TEST_F(PreferencesTest, FailedSaveKeepsOldFileAndRetries) {
  Preferences prefs(files, file, log);
  prefs.SetInt("level", 1);
  ASSERT_TRUE(prefs.Save());
  prefs.SetInt("level", 2);
  // The rename puts the new content in place, so failing it leaves the earlier file as it was.
  files.Fail(FileOperation::Rename);
  EXPECT_FALSE(prefs.Save().Ok());
  // The changes must still count as unsaved, or the next Save would find nothing to do and the
  // value 2 would be lost.
  EXPECT_TRUE(prefs.HasUnsavedChanges());
  EXPECT_EQ(real.ReadFile(file).Value(), R"({"level":1})");
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(real.ReadFile(file).Value(), R"({"level":2})");
  // Nothing changed: nothing is written.
  const int writes = files.Calls(FileOperation::Write);
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(files.Calls(FileOperation::Write), writes);

  // A file that cannot be read is left in place, not set aside.
  files.Fail(FileOperation::Read);
  Preferences unread(files, file, log);
  EXPECT_FALSE(unread.Has("level"));
  EXPECT_TRUE(real.Exists(file));
  ASSERT_EQ(log.lines.size(), 1u);
  // A failed read is logged as an error, a damaged file only as a warning. The content may be
  // whole here, so moving the file away could lose good data.
  EXPECT_EQ(log.lines[0].rfind("error preferences:", 0), 0u) << log.lines[0];
}
