#pragma once
// Runs this machine's test-ad service for the game: one per run, registered as the game's ad-mediation service
// (core::GlobalService<platform::Mediation>), pumped at the start of every frame, and with its screens shown
// while the service has them up: the test ad, the test banner and the debugger. A runtime system:
//
//   monetisation::AddLocalMediation(runtime, services.Section("ads"), clock, dataFolder, online);
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Runtime.h"
#include "engine/scene/GameObject.h"
#include "platform/Clock.h"
#include "platform/Result.h"
#include "platform/local/LocalMediation.h"

namespace monetisation {

class LocalMediationHost final : public engine::System {
 public:
  // The template keys of its screens.
  static constexpr std::string_view TestAdKey = "test_ad";
  static constexpr std::string_view TestBannerKey = "test_banner";
  static constexpr std::string_view DebuggerKey = "mediation_debugger";

  // Owns `mediation` and registers it as the game's mediation service.
  explicit LocalMediationHost(std::unique_ptr<platform::local::LocalMediation> mediation);
  ~LocalMediationHost() override;

  platform::local::LocalMediation& Mediation() { return *_mediation; }
  // The keys of the fullscreen screens up now, bottom to top, for the driver's list of modals.
  std::vector<std::string_view> OpenScreens() const;
  void OnPhase(engine::FramePhase phase) override;

  // The height in canvas units of a banner across a canvas `canvasWidth` units wide: the design canvas's 1080
  // units are a phone's 360 points.
  float BannerHeightUnits(float canvasWidth) const;

 private:
  // Keeps the screen of `key` up while `wanted`, instantiating it when it appears; true when it was just made.
  bool Keep(engine::Weak<engine::GameObject>& screen, std::string_view key, bool wanted);
  std::unique_ptr<platform::local::LocalMediation> _mediation;
  engine::Weak<engine::GameObject> _testAd, _banner, _debugger;
  platform::Duration _testAdStarted{};
  bool _missingReported = false;
};

// Adds the host over a test-ad service configured by `adsSection` (services.json's "ads", JSON text), logging
// to `dataFolder`/logs/ads.jsonl; with `online` false every load fails as with no network. `clock` must outlive
// the runtime. A wrong section is an error.
platform::Status AddLocalMediation(engine::Runtime& runtime, std::string_view adsSection, const platform::Clock& clock,
                                   const std::filesystem::path& dataFolder, bool online);

}  // namespace monetisation
