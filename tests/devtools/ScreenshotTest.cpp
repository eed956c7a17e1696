// Screenshots sorted by the screen's shape, and the desktop's Shift+S, with a picture read from a fake screen.
#include "devtools/ScreenshotCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/CoreFixture.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "platform/FileSystem.h"
#include "support/ScopedTimeZone.h"

namespace devtools {
namespace {

namespace fs = std::filesystem;

// Captures pictures from a fake screen and checks which folder and file name each one gets. The
// fixture hands the capture code a callback that builds a plain frame from its size member, so a
// test changes the screen's shape by assigning size before the next capture. The settings reached
// through Screenshots() are shared and refer back to the fixture, so they are usable only while it
// lives.
engine::Bitmap Frame(int width, int height) {
  // Widening before the multiplication keeps the byte count out of int arithmetic. At four bytes a
  // pixel, 540x960 needs 2073600 bytes, and 0x0 gives an empty buffer.
  engine::Bitmap frame{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 4, 200)};
  return frame;
}

class ScreenshotTest : public core::testing::CoreTest {
 protected:
  ScreenshotTest() {
    folder = fs::path(::testing::TempDir()) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Files left by an earlier run would satisfy the existence checks or push the numbered names
    // further on.
    fs::remove_all(folder);
    fs::create_directories(folder);
    Screenshots() = {
        .files = &files, .dataFolder = folder / "data", .userFolder = folder / "home", .readFrame = [this] {
          return Frame(size.x, size.y);
        }};
  }
  platform::RealFileSystem files;
  fs::path folder;
  engine::IVec2 size{540, 960};
};

TEST(ScreenshotFolder, SortsByTheNearerReferenceShape) {
  const struct {
    int width, height;
    std::string_view folder;
  } cases[] = {
      {1290, 2796, "Iphone"}, {2048, 2732, "Ipad"}, {1000, 1000, "Ipad"},    // a square is nearer the tablet
      {540, 960, "Iphone"},   {768, 1024, "Ipad"},  {2796, 1290, "Iphone"},  // the side the screen is turned to
      {1536, 2732, "Iphone"},                                                // 0.5622: nearer the phone
      {1680, 2732, "Ipad"},  // 0.6149: just past the middle, nearer the tablet
  };
  for (const auto& c : cases)
    EXPECT_EQ(ScreenshotCapture::FolderFor(c.width, c.height), c.folder) << c.width << "x" << c.height;
}

TEST_F(ScreenshotTest, CapturesTheDrawnFrameAndSortsItByItsShape) {
  testing_support::ScopedTimeZone zone("UTC");
  // The file name carries this time, and the zone is pinned to UTC so that 8:05:03 appears as
  // 08-05-03 on any machine.
  clock.Set(platform::DateTime::Utc(2026, 7, 9, 8, 5, 3));
  auto phone = ScreenshotCapture::CaptureScreenshot();
  ASSERT_TRUE(phone) << phone.Message();
  EXPECT_EQ(phone.Value(), folder / "data" / "Screenshots" / "Iphone" / "Screenshot_2026-07-09_08-05-03.jpg");
  EXPECT_TRUE(fs::exists(phone.Value()));
  EXPECT_FALSE(fs::exists(folder / "data" / "Screenshots" / "Screenshot_2026-07-09_08-05-03.jpg"));

  size = {768, 1024};
  clock.Advance(platform::Seconds(1));
  auto tablet = ScreenshotCapture::CaptureScreenshot();
  ASSERT_TRUE(tablet) << tablet.Message();
  EXPECT_EQ(tablet.Value(), folder / "data" / "Screenshots" / "Ipad" / "Screenshot_2026-07-09_08-05-04.jpg");

  // A screen that draws nothing saves nothing.
  size = {0, 0};
  EXPECT_FALSE(ScreenshotCapture::CaptureScreenshot());
}

TEST_F(ScreenshotTest, ShiftSSavesBesideEarlierShotsInTheDownloads) {
  engine::Input& input = runtime.AddSystem<engine::Input>();
  auto& tools = engine::GameObject::Create("Tools").Add<MyTools>();
  tools.customFolderName = "Shots";
  Frames(1);
  constexpr int32_t leftShift = 0x400000E1;
  // Both keys go down and up before the frame runs, so the shortcut has to be noticed even though
  // neither key is still held. The three presses give the plain name, then (1), then (2).
  for (int press = 0; press < 3; ++press) {
    input.PushKey(leftShift, true);
    input.PushKey('s', true);
    input.PushKey('s', false);
    input.PushKey(leftShift, false);
    Frames(1);
  }
  // S alone takes nothing.
  input.PushKey('s', true);
  Frames(1);
  fs::path downloads = folder / "home" / "Downloads" / "Shots";
  EXPECT_TRUE(fs::exists(downloads / "gameplay_screenshot.png"));
  EXPECT_TRUE(fs::exists(downloads / "gameplay_screenshot(1).png"));
  EXPECT_TRUE(fs::exists(downloads / "gameplay_screenshot(2).png"));
  // A fourth file would mean that S alone took a shot, or that one press counted twice.
  EXPECT_FALSE(fs::exists(downloads / "gameplay_screenshot(3).png"));
}

}  // namespace
}  // namespace devtools
