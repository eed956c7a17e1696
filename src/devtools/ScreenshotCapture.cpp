/*
 * Saves the drawn frame by two routes that share ReadFrame and report failure as an error Result.
 * ScreenshotCapture writes a JPEG into the data folder, then ProcessScreenshot reads that file
 * back for its pixel size and moves it to the folder for its shape. MyTools listens to the
 * keyboard while enabled and writes a PNG under a name not yet taken. Both routes need
 * Screenshots() to have been filled first.
 */
#include "devtools/ScreenshotCapture.h"

#include <cmath>

#include <fmt/format.h>

#include "core/CoreState.h"
#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"

namespace devtools {

namespace {

constexpr int32_t LeftShiftKey = 0x400000E1;
constexpr int32_t SKey = 's';

platform::Result<engine::Bitmap> ReadFrame(const ScreenshotSources& sources) {
  // Checked before the call because invoking an empty std::function throws; both callers may also
  // use sources.files unchecked once this has succeeded.
  if (!sources.files || !sources.readFrame) return platform::Error{"screenshots: the app gave no screen to read"};
  engine::Bitmap frame = sources.readFrame();
  if (frame.width <= 0 || frame.height <= 0) return platform::Error{"screenshots: nothing is drawn"};
  return frame;
}

}  // namespace

ScreenshotSources& Screenshots() { return core::Of<ScreenshotSources>(); }

std::string_view ScreenshotCapture::FolderFor(int width, int height) {
  // Sorting the sides makes portrait and landscape equal. 1080x1920 gives 0.5625, which is 0.187
  // from the tablet and 0.101 from the phone, so "Iphone"; 1536x2048 gives 0.75, so "Ipad".
  float shortSide = float(std::min(width, height)), longSide = float(std::max(width, height));
  // A zero size reads as ratio 0 instead of dividing by zero, and falls to "Iphone".
  float ratio = longSide > 0 ? shortSide / longSide : 0;
  return std::abs(ratio - TabletAspect) < std::abs(ratio - PhoneAspect) ? "Ipad" : "Iphone";
}

platform::Result<std::filesystem::path> ScreenshotCapture::CaptureScreenshot() {
  const ScreenshotSources& sources = Screenshots();
  auto frame = ReadFrame(sources);
  if (!frame) return platform::Error{frame.Message()};
  platform::DateTime now = core::State().clock().LocalNow();
  // Zero padding keeps the fields at fixed width, so names sort by time: 9:05:07 is written
  // 09-05-07.
  std::string fileName = fmt::format("Screenshot_{:04}-{:02}-{:02}_{:02}-{:02}-{:02}.jpg", now.Year(), now.Month(),
                                     now.Day(), now.Hour(), now.Minute(), now.Second());
  std::filesystem::path folder = sources.dataFolder / "Screenshots";
  // The folder must exist before the JPEG is written into it.
  if (auto made = sources.files->CreateDirectories(folder); !made) return platform::Error{made.Message()};
  std::filesystem::path path = folder / fileName;
  // The frame is drawn and read here, so the file is whole once written: there is nothing to wait for.
  if (auto written = engine::WriteJpeg(path.string(), frame.Value()); !written)
    return platform::Error{written.Message()};
  engine::LogInfo("Đang lưu ảnh tạm thời tại: {}", path.string());
  if (!sources.files->Exists(path)) return platform::Error{path.string() + ": the screenshot was not written"};
  engine::LogInfo("Ảnh đã lưu thành công, bắt đầu xử lý...");
  return ProcessScreenshot(path, folder, fileName);
}

platform::Result<std::filesystem::path> ScreenshotCapture::ProcessScreenshot(const std::filesystem::path& tempPath,
                                                                             const std::filesystem::path& basePath,
                                                                             std::string_view fileName) {
  platform::FileSystem* files = Screenshots().files;
  if (!files) return platform::Error{"screenshots: the app gave no file system"};
  auto bytes = files->ReadFile(tempPath);
  if (!bytes) return platform::Error{bytes.Message()};
  const std::string& data = bytes.Value();
  // The size comes from the encoded file, not from the captured frame, so this works for a picture
  // from elsewhere too.
  auto size = engine::ImagePixelSize({reinterpret_cast<const uint8_t*>(data.data()), data.size()}, tempPath.string());
  if (!size) return platform::Error{size.Message()};
  int width = size.Value().x, height = size.Value().y;
  float ratio = float(std::min(width, height)) / float(std::max(width, height));
  engine::LogInfo("Tỉ lệ khung hình: {}", ratio);
  std::filesystem::path folder = basePath / std::string(FolderFor(width, height));
  if (auto made = files->CreateDirectories(folder); !made) return platform::Error{made.Message()};
  std::filesystem::path sorted = folder / std::string(fileName);
  // An error before this move leaves the picture at tempPath, under its unsorted name.
  if (auto moved = files->Rename(tempPath, sorted); !moved) return platform::Error{moved.Message()};
  engine::LogInfo("Ảnh đã lưu tại: {}", sorted.string());
  return sorted;
}

std::filesystem::path MyTools::GetUniqueFilePath(platform::FileSystem& files, const std::filesystem::path& folderPath,
                                                 std::string_view fileName) {
  std::filesystem::path name(fileName);
  std::filesystem::path path = folderPath / name;
  // Only the last dot splits the name, so a taken "shot.v1.png" is followed by "shot.v1(1).png".
  std::string stem = name.stem().string(), extension = name.extension().string();
  // The counter is appended to the original stem each time, giving "a(2).png" and not
  // "a(1)(2).png".
  for (int counter = 1; files.Exists(path); ++counter)
    path = folderPath / fmt::format("{}({}){}", stem, counter, extension);
  return path;
}

platform::Result<std::filesystem::path> MyTools::CaptureScreenshot() {
  const ScreenshotSources& sources = Screenshots();
  // Tested before ReadFrame, so no frame is drawn when there is nowhere to save it.
  if (sources.userFolder.empty()) return platform::Error{"screenshots: there is no user folder"};
  auto frame = ReadFrame(sources);
  if (!frame) return platform::Error{frame.Message()};
  std::filesystem::path folder = sources.userFolder / "Downloads" / customFolderName;
  if (auto made = sources.files->CreateDirectories(folder); !made) return platform::Error{made.Message()};
  std::filesystem::path path = GetUniqueFilePath(*sources.files, folder, screenshotFileName);
  const engine::Bitmap& picture = frame.Value();
  std::string written = engine::RenderSystem::WritePng(path.string(), picture.rgba, picture.width, picture.height);
  // WritePng returns the error text; an empty one means the file was written.
  if (!written.empty()) return platform::Error{written};
  engine::LogInfo("Screenshot saved to: {}", path.string());
  return path;
}

void MyTools::OnEnable() {
  auto* input = engine::Runtime::Current().FindSystem<engine::Input>();
  if (!input) return;
  _keys = input->key.Subscribe([this](const engine::KeyInput& key) {
    if (key.key == LeftShiftKey) _leftShift = key.down;
    // Ignoring repeats makes one press of S save one picture however long it is held. The Shift
    // state comes from earlier key events, so Shift has to go down first.
    if (key.key == SKey && key.down && !key.repeat && _leftShift) {
      if (auto saved = CaptureScreenshot(); !saved) engine::LogError("{}", saved.Message());
    }
  });
}

void MyTools::OnDisable() {
  _keys.Reset();
  // A release of Shift while disabled is not heard; a state left true would let S alone save a
  // picture after the next enable.
  _leftShift = false;
}

}  // namespace devtools
