/*
 * Checks version numbers, device facts, diagnostic reports and text asset loading, mostly against
 * tables of expected values and the exact lines that reach the log. The version tests call plain
 * functions and need no fixture. The diagnostics tests take a runtime and a captured log from
 * theirs, so they can tell what was logged from what was merely returned. The asset test reads the
 * real asset directory of the source tree and so depends on the files shipped there.
 */
#include "util/MiscUtilDevice.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "UtilFixture.h"
#include "engine/ui/UiSystem.h"
#include "platform/Assets.h"
#include "platform/FileSystem.h"

using namespace util;

namespace {

// Each piece is added to 100 times the number so far: "1.2.3" gives (1 * 100 + 2) * 100 + 3 =
// 10203. The count of pieces therefore matters: 1.0 gives 100 but 1.0.0 gives 10000. A letter
// after the last digits is dropped, while an empty piece is refused.
TEST(VersionTest, NumbersOrderVersions) {
  struct Case {
    const char* version;
    int32_t number;
  };
  for (const Case& c : std::vector<Case>{{"1.2.3", 10203},
                                         {"1.2.3b", 10203},
                                         {"2.10", 210},
                                         {"0.9.12", 912},
                                         {"1", 1},
                                         {"1.0", 100},
                                         {"1.0.0", 10000},
                                         {"1.150", 250}})  // a piece of 100 or more spills over
    EXPECT_EQ(GetVersionInt(c.version), c.number) << c.version;
  for (const char* bad : {"", "1..2", "1.x.2", ".1", "b"})
    EXPECT_THROW(GetVersionInt(bad), std::invalid_argument) << bad;
  // Six pieces would need 1 * 100^5 = 10^10, more than an int32_t holds.
  EXPECT_THROW(GetVersionInt("1.0.0.0.0.0"), std::out_of_range);
}

TEST(VersionTest, ComparesPieceByPiece) {
  struct Case {
    const char *current, *next;
    int32_t sign;
  };
  for (const Case& c : std::vector<Case>{{"2.0.0", "1.0.0", 1},  // earlier pieces count too
                                         {"1.0.0", "2.0.0", -1},
                                         {"1.2.3", "1.2.3", 0},
                                         {"1.2.3b", "1.2.3", 0},
                                         {"1.10.0", "1.9.9", 1},
                                         {"1.2", "1.2.0", 0},
                                         {"1.2", "1.2.1", -1},
                                         {"3", "2.99.99", 1}}) {
    // The last argument limits the digits of a piece: 100 is refused with 2 and accepted with 3. A
    // missing piece counts as 0. Just the sign of the result is checked, not its size.
    int32_t result = CompareVersion(c.current, c.next, 2);
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.current << " vs " << c.next;
  }
  EXPECT_THROW(CompareVersion("1.100", "1.2", 2), std::invalid_argument);
  EXPECT_THROW(CompareVersion("1.a", "1.2", 2), std::invalid_argument);
  EXPECT_EQ(CompareVersion("1.100", "1.99", 3), 1);
}

TEST(DeviceFactsTest, ReadWhatThisMachineHas) {
  EXPECT_EQ(GetVersionCode(), 0);  // no package information on a desktop
  if (std::optional<std::string> address = GetMacAddress())
    EXPECT_TRUE(std::regex_match(*address, std::regex("([0-9a-f]{2}:)*[0-9a-f]{2}"))) << *address;
}

class DiagnosticsTest : public util::testing::UtilTest {};

TEST_F(DiagnosticsTest, MemoryReportHasALineForEachCounter) {
  CollectGC();
  std::string report = LogMemoryUsages(false);
  EXPECT_TRUE(log.lines.empty());
  // Five counters in whole megabytes, each line led by its line break, which is why the logged
  // text has one right after "info: ".
  EXPECT_TRUE(std::regex_match(report, std::regex("(\n[A-Za-z ,]+: [0-9]+mb){5}"))) << report;
  LogMemoryUsages(true);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].rfind("info: \nHeap reserved: ", 0), 0u) << log.lines[0];
}

TEST_F(DiagnosticsTest, SafeAreaInsetsAreHalvedPerSide) {
  LogScreenSafeArea();
  EXPECT_TRUE(log.lines.empty()) << "no screen without a UI system";
  auto& ui = runtime.AddSystem<engine::UiSystem>();
  ui.SetScreenSize({1080, 2340});
  // Insets: left 10, right 10, top 140, bottom 100.
  ui.SetSafeArea(engine::Rect{10, 140, 1060, 2100});
  LogScreenSafeArea();
  ASSERT_EQ(log.lines.size(), 1u);
  // Top is the near corner halved, (10 / 2, 140 / 2). Bottom is the far corner less the screen
  // size, halved: (10 + 1060 - 1080) / 2 = -5 and (140 + 2100 - 2340) / 2 = -50.
  EXPECT_EQ(log.lines[0],
            "info: Screen size: (width:1080, height:2340)\nSafe area: (x:10, y:140, width:1060, height:2100)\n"
            "Offset Top: (width:5, height:70)\nOffset Bottom: (width:-5, height:-50)");
  ui.SetSafeArea(std::nullopt);
  LogScreenSafeArea();
  EXPECT_NE(log.lines.back().find("Offset Top: (width:0, height:0)\nOffset Bottom: (width:0, height:0)"),
            std::string::npos)
      << log.lines.back();
}

TEST_F(DiagnosticsTest, ShippedTextAssetsLoadByPath) {
  platform::RealFileSystem files;
  platform::Assets assets(std::filesystem::path(VANTOREL_SOURCE_DIR) / "assets", files);
  EXPECT_EQ(LoadResourceTextAsset(assets, "ASSETS"), "");
  EXPECT_TRUE(log.lines.empty());
  EXPECT_NE(LoadResourceTextAsset(assets, "config/services.json").find("\"ads\""), std::string::npos);
  // A missing file gives an empty text as well, so the log line is what sets it apart from the
  // empty result above.
  EXPECT_EQ(LoadResourceTextAsset(assets, "config/missing.json"), "");
  EXPECT_EQ(log.lines, std::vector<std::string>{"error: File config/missing.json not found"});
}

}  // namespace
