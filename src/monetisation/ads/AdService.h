#pragma once
// The SDK's ad service as the game calls it, resolved through the global service locator
// (core::GlobalService<IAdService>). This is its least form: start-up and the banner.
#include <filesystem>
#include <memory>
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

  bool IsInitialized() const { return _initialized; }
  bool IsBannerShowing() const { return _bannerShowing; }

 private:
  void Log(std::string_view call);
  const platform::Clock& _clock;
  std::unique_ptr<platform::local::CallLog> _log;
  bool _initialized = false;
  bool _bannerShowing = false;
};

}  // namespace monetisation
