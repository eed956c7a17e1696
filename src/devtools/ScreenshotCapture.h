#pragma once
// Screenshots for store images and bug reports. ScreenshotCapture saves the drawn frame into the app's data
// folder and sorts it into "Ipad" or "Iphone" by the picture's shape; MyTools saves one into the desktop user's
// downloads when Shift+S is pressed. Neither is reached from the game's own flow: the developer panel and the
// desktop keyboard reach them.
//
// What they write to, and how a frame is read, come from the app (ScreenshotSources in the core state). Main
// thread only; a capture draws the frame itself and reads it back, so nothing waits for it.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/render/Bitmap.h"
#include "engine/scene/Component.h"
#include "platform/Result.h"

namespace platform {
class FileSystem;
}

namespace devtools {

struct ScreenshotSources {
  platform::FileSystem* files = nullptr;  // must outlive the runtime
  std::filesystem::path dataFolder;       // the app's persistent folder
  std::filesystem::path userFolder;       // the desktop user's profile folder; empty: none
  // Draws the current frame and reads it back; an empty picture when nothing can be drawn.
  std::function<engine::Bitmap()> readFrame;
};

// The core state's sources, which the app fills at start.
ScreenshotSources& Screenshots();

class ScreenshotCapture {
 public:
  // Short side over long side of the two reference screens.
  static constexpr float TabletAspect = 2048.0f / 2732.0f;  // 0.74963397
  static constexpr float PhoneAspect = 1290.0f / 2796.0f;   // 0.4613734

  // Saves the frame as "<data>/Screenshots/Screenshot_<local yyyy-MM-dd_HH-mm-ss>.jpg", then sorts it; the sorted
  // path, or why there is none.
  static platform::Result<std::filesystem::path> CaptureScreenshot();
  // Moves the picture at tempPath into basePath/"Ipad" or basePath/"Iphone" (made when missing) by its shape,
  // keeping fileName; the new path.
  static platform::Result<std::filesystem::path> ProcessScreenshot(const std::filesystem::path& tempPath,
                                                                   const std::filesystem::path& basePath,
                                                                   std::string_view fileName);
  // "Ipad" when the shape is nearer the tablet's than the phone's, else "Iphone" (a tie too).
  static std::string_view FolderFor(int width, int height);
};

// Shift+S saves a screenshot into "<user>/Downloads/<customFolderName>", never over an earlier one.
class MyTools final : public engine::Component {
 public:
  std::string screenshotFileName = "gameplay_screenshot.png";
  std::string customFolderName = "Vantorel Screenshots";

  // The saved path, or why there is none.
  platform::Result<std::filesystem::path> CaptureScreenshot();
  // folderPath/fileName, or the first of "name(1).ext", "name(2).ext", ... that does not exist yet.
  static std::filesystem::path GetUniqueFilePath(platform::FileSystem& files, const std::filesystem::path& folderPath,
                                                 std::string_view fileName);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscription _keys;
  bool _leftShift = false;
};

}  // namespace devtools
