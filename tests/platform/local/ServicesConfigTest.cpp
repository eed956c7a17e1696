/*
 * Checks how a JSON services configuration is put together from shipped text and an optional
 * patch, and how bad input is reported. ServicesConfig::Load merges two texts in memory, while
 * LoadFiles does the same from disk with the patch taken from a data folder. ParseBackendConfig
 * and BackendConfigOf then turn the backend section into typed values. Results are tested as
 * values, so failures show up as a false result whose message names the source and either a
 * position or a member path.
 */
#include "platform/local/ServicesConfig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/TestFolder.h"
#include "platform/local/LocalBackend.h"

namespace platform::local {
namespace {

using Json = nlohmann::json;

constexpr std::string_view Shipped = R"({
  "backend": {"available": true, "fetch": "ok", "remote_config": {"win_streak_unlock_lv": 20, "dtp_ml": 0}},
  "app": {"version": "1.0.0", "memory_mb": 512}
})";

TEST(ServicesConfigTest, PatchKeepsLeftOutMembersReplacesGivenOnesAndNullRemoves) {
  // The merge goes down into nested objects. remote_config starts as win_streak_unlock_lv 20 and
  // dtp_ml 0; the patch drops dtp_ml through null, adds piggy_config and does not mention
  // win_streak_unlock_lv, which therefore stays at 20.
  auto config = ServicesConfig::Load(Shipped, "assets/config/services.json",
                                     R"({"backend": {"fetch": "never", "remote_config": {"dtp_ml": null,
                                         "piggy_config": "{}"}}, "app": {"memory_mb": null}, "ads": [1]})");
  ASSERT_TRUE(config) << config.Message();
  Json merged = Json::parse(config.Value().Text());
  EXPECT_EQ(merged["backend"]["available"], true);
  EXPECT_EQ(merged["backend"]["fetch"], "never");
  EXPECT_EQ(merged["backend"]["remote_config"], Json::parse(R"({"win_streak_unlock_lv": 20, "piggy_config": "{}"})"));
  EXPECT_EQ(merged["app"], Json::parse(R"({"version": "1.0.0"})"));
  EXPECT_EQ(merged["ads"], Json::parse("[1]"));
  // An absent section reads as the text of an empty object, so a caller can parse it without
  // asking first whether it exists.
  EXPECT_EQ(Json::parse(config.Value().Section("missing")), Json::object());
}

TEST(ServicesConfigTest, DamagedTextNamesTheFileLineAndColumn) {
  struct Case {
    std::string shipped, patch, expected;
  };
  // Columns count from 1 and point at the first character that cannot be accepted. In the first
  // case four spaces, the quoted name, the colon and a space fill columns 1 to 13, so the bare
  // word begins at 14. The unclosed object has 14 characters and is reported at 15, one past its
  // end.
  const Case cases[] = {
      {std::string(Shipped), "{\n  \"backend\": {\n    \"fetch\": ok\n  }\n}",
       "services.json: damaged JSON at line 3, column 14"},
      {std::string(Shipped), "{\"backend\": {}", "services.json: damaged JSON at line 1, column 15"},
      {std::string(Shipped), "[]", "services.json: the top level must be a JSON object"},
      {"{\n\"backend\" {}}", "{}", "assets/config/services.json: damaged JSON at line 2, column 11"},
  };
  for (const Case& c : cases) {
    auto config = ServicesConfig::Load(c.shipped, "assets/config/services.json", c.patch, "services.json");
    ASSERT_FALSE(config) << c.patch;
    EXPECT_NE(config.Message().find(c.expected), std::string::npos) << config.Message();
  }
}

TEST(ServicesConfigTest, TheDataFolderPatchIsOptionalAndNamedByItsPath) {
  test::TestFolder folder;
  RealFileSystem files;
  ASSERT_TRUE(files.WriteFile(folder / "shipped.json", Shipped));
  // The data folder does not exist yet, and a missing patch is no error: the shipped values come
  // through unchanged.
  auto alone = ServicesConfig::LoadFiles(files, folder / "shipped.json", folder / "data");
  ASSERT_TRUE(alone) << alone.Message();
  // Both sides are parsed before comparing, so spacing and member order in the merged text do not
  // matter.
  EXPECT_EQ(Json::parse(alone.Value().Text()), Json::parse(Shipped));

  ASSERT_TRUE(files.CreateDirectories(folder / "data"));
  ASSERT_TRUE(files.WriteFile(folder / "data/services.json", "{\"backend\": {\"fetch\": \"fail\"}}"));
  auto patched = ServicesConfig::LoadFiles(files, folder / "shipped.json", folder / "data");
  ASSERT_TRUE(patched) << patched.Message();
  EXPECT_EQ(Json::parse(patched.Value().Section("backend"))["fetch"], "fail");

  ASSERT_TRUE(files.WriteFile(folder / "data/services.json", "{\"backend\": }"));
  auto damaged = ServicesConfig::LoadFiles(files, folder / "shipped.json", folder / "data");
  ASSERT_FALSE(damaged);
  EXPECT_NE(damaged.Message().find((folder / "data/services.json").string() + ": damaged JSON at line 1, column 13"),
            std::string::npos)
      << damaged.Message();
}

TEST(ServicesConfigTest, MistypedBackendMembersNameTheirPath) {
  struct Case {
    std::string section, path;
  };
  // The two fetch cases differ: one is a string outside the accepted words, the other is not a
  // string at all. The documents case shows that the path also includes the keys of nested maps,
  // down to the entry at fault.
  const Case cases[] = {
      {R"({"available": "yes"})", "backend.available"},
      {R"({"fetch": "sometimes"})", "backend.fetch"},
      {R"({"fetch": 1})", "backend.fetch"},
      {R"({"remote_config": []})", "backend.remote_config"},
      {R"({"documents": {"cdp_segments": {"abc": 3}}})", "backend.documents.cdp_segments.abc"},
      {R"({"installation_id": 7})", "backend.installation_id"},
  };
  for (const Case& c : cases) {
    // The text passed in is the inside of the section, without its name, yet the expected path
    // begins with backend, which the parser has to add itself.
    auto config = ParseBackendConfig(c.section, "services.json");
    ASSERT_FALSE(config) << c.section;
    EXPECT_NE(config.Message().find("services.json: " + c.path), std::string::npos) << config.Message();
  }
}

TEST(ServicesConfigTest, RemoteValuesBecomeTextsAndTheShippedFileReads) {
  // A string value is taken as it is, without quotes, and other values are written as compact
  // JSON. That is why b, a string holding JSON, and c, a real object, end up as the same text.
  auto config = ParseBackendConfig(
      R"({"remote_config": {"a": 20, "b": "{\"0\":5}", "c": {"0": 5}, "d": [1, 2], "e": true}})", "x");
  ASSERT_TRUE(config) << config.Message();
  const auto& values = config.Value().remoteConfig;
  EXPECT_EQ(values.at("a"), "20");
  EXPECT_EQ(values.at("b"), R"({"0":5})");
  EXPECT_EQ(values.at("c"), R"({"0":5})");
  EXPECT_EQ(values.at("d"), "[1,2]");
  EXPECT_EQ(values.at("e"), "true");

  std::ifstream file(std::string(VANTOREL_SOURCE_DIR) + "/assets/config/services.json");
  std::stringstream text;
  text << file.rdbuf();
  auto shipped = ServicesConfig::Load(text.str(), "assets/config/services.json");
  ASSERT_TRUE(shipped) << shipped.Message();
  auto backend = BackendConfigOf(shipped.Value());
  ASSERT_TRUE(backend) << backend.Message();
  EXPECT_TRUE(backend.Value().available);
  EXPECT_EQ(backend.Value().fetch, FetchOutcome::Ok);
  // This count is tied to the shipped asset: adding or removing a remote_config member there means
  // changing the number here.
  EXPECT_EQ(backend.Value().remoteConfig.size(), 28u);
  EXPECT_FALSE(backend.Value().installationId.empty());
}

}  // namespace
}  // namespace platform::local
