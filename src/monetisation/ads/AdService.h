#pragma once
// The SDK's ad service as the game calls it, resolved through the global service locator
// (core::GlobalService<IAdService>): start-up, the banner and rewarded videos.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Runtime.h"

namespace platform {
class Clock;
}
namespace platform::local {
class CallLog;
}

namespace monetisation {

class IAdService {
 public:
  virtual ~IAdService() = default;
  // Starts the service and returns at once; it then waits for the remote configuration on its own.
  virtual void Init() = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  // Plays a rewarded video for placement; onReward runs once it has been watched to its end. False when no video
  // could be shown (none is loaded, or it failed to display): nothing runs then.
  virtual bool ShowRewardedVideo(std::string_view placement, std::function<void()> onReward) {
    (void)placement;
    (void)onReward;
    return false;
  }
};

// This machine's ad service: no network and no ads, only a JSON line per call in its log (the data folder's
// logs/ads.jsonl), stamped with the clock's seconds since start. It registers itself as IAdService when added:
//
//   runtime.AddSystem<monetisation::LocalAdService>(clock, dataFolder / "logs" / "ads.jsonl");
class LocalAdService final : public engine::System, public IAdService {
 public:
  // `clock` must outlive this. A log that cannot be opened is dropped; the service still answers.
  LocalAdService(const platform::Clock& clock, const std::filesystem::path& logFile);
  ~LocalAdService() override;

  void Init() override;
  void ShowBanner() override;
  void HideBanner() override;
  // Logs "show_rewarded" with its placement; as configured, the video is watched (the reward at once), skipped
  // (nothing), or missing or failing (false).
  bool ShowRewardedVideo(std::string_view placement, std::function<void()> onReward) override;
  // The services' "ads" section (JSON): "fill" (a video is ready) and "outcome" (watch, skip, display_failure; ask
  // would be the test-ad screen, which this machine has not: the video is watched). A damaged section keeps the
  // defaults, a filled video that is watched.
  void Configure(std::string_view adsSection);

  bool IsInitialized() const { return _initialized; }
  bool IsBannerShowing() const { return _bannerShowing; }

 private:
  void Log(std::string_view call);
  const platform::Clock& _clock;
  std::unique_ptr<platform::local::CallLog> _log;
  bool _initialized = false;
  bool _bannerShowing = false;
  bool _fill = true;
  std::string _outcome = "watch";
};

}  // namespace monetisation
