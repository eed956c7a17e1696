/*
 * Drives the local test-ad service once a frame and makes the screens follow it: each early update
 * pumps the service, then compares what it reports as showing with the screens held here as weak
 * handles. Keep is the one place where screens are made and destroyed. The screens' close buttons
 * call back into the service rather than removing anything themselves, so a tap changes the
 * service's state and a later pass takes the screen down.
 */
#include "monetisation/ads/LocalMediationHost.h"

#include "core/sdk/ServiceLocator.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "monetisation/ads/TestAdScreens.h"

namespace monetisation {

using platform::local::LocalMediation;

LocalMediationHost::LocalMediationHost(std::unique_ptr<LocalMediation> mediation) : _mediation(std::move(mediation)) {
  core::GlobalService<platform::Mediation>::Register(*_mediation);
}

LocalMediationHost::~LocalMediationHost() = default;

float LocalMediationHost::BannerHeightUnits(float canvasWidth) const {
  // Three canvas units make a point, so a 1080-unit canvas asks for the height at 360 points, and
  // an answer of 50 points comes back as 150 units.
  constexpr float unitsPerPoint = 1080.0f / 360.0f;
  return _mediation->AdaptiveBannerHeight(canvasWidth / unitsPerPoint) * unitsPerPoint;
}

std::vector<std::string_view> LocalMediationHost::OpenScreens() const {
  std::vector<std::string_view> keys;
  // The banner is left out because it does not cover the screen.
  if (_testAd) keys.push_back(TestAdKey);
  if (_debugger) keys.push_back(DebuggerKey);
  return keys;
}

// False has three meanings: the screen is not wanted, it was already up, or its template could not
// be made. Callers tell the last one apart by testing the handle afterwards.
bool LocalMediationHost::Keep(engine::Weak<engine::GameObject>& screen, std::string_view key, bool wanted) {
  if (!wanted) {
    if (engine::GameObject* object = screen.Get()) engine::Destroy(*object);
    // Emptied at once, so a second Keep in the same frame makes a new screen.
    screen = {};
    return false;
  }
  if (screen) return false;
  engine::GameObject* object = engine::Runtime::Current().world().Instantiate(key);
  if (!object) return false;
  screen = *object;
  return true;
}

void LocalMediationHost::OnPhase(engine::FramePhase phase) {
  if (phase != engine::FramePhase::EarlyUpdate) return;
  _mediation->Pump();
  LocalMediation* mediation = _mediation.get();

  const auto& ad = mediation->ShowingTestAd();
  // A new ad in the same frame as the end of the last one gets a screen of its own.
  if (ad && _testAd && ad->started != _testAdStarted) Keep(_testAd, TestAdKey, false);
  if (Keep(_testAd, TestAdKey, ad.has_value())) {
    // Remembered only when a screen is made, so the comparison above is with the ad that screen
    // was made for.
    _testAdStarted = ad->started;
    if (auto* view = _testAd->Get<TestAdScreen>()) view->Show(*ad, [mediation] { mediation->CloseTestAd(); });
  } else if (ad && !_testAd) {
    // Without its screen nobody could close the ad: it ends at once rather than hang the game.
    if (!_missingReported) engine::LogError("The test ad's screen is missing");
    _missingReported = true;
    mediation->CloseTestAd();
  }
  if (_testAd && ad)
    if (auto* view = _testAd->Get<TestAdScreen>()) view->Refresh(mediation->TestAdSecondsLeft());

  const auto banner = mediation->VisibleBanner();
  Keep(_banner, TestBannerKey, banner.has_value());
  if (_banner && banner) {
    auto* canvas = _banner->Get<engine::Canvas>();
    // The height depends on the width of the banner's own canvas; the design width stands in when
    // it has none.
    float width = canvas ? canvas->Size().x : 1080.0f;
    if (auto* view = _banner->Get<TestBannerStrip>()) view->Refresh(*banner, BannerHeightUnits(width));
  }

  if (Keep(_debugger, DebuggerKey, mediation->DebuggerOpen())) {
    if (auto* view = _debugger->Get<MediationDebuggerScreen>()) view->Bind([mediation] { mediation->CloseDebugger(); });
  } else if (mediation->DebuggerOpen() && !_debugger) {
    // With no screen there is no close button either, so the debugger is closed again instead of
    // staying open unseen.
    mediation->CloseDebugger();
  }
  if (_debugger && mediation->DebuggerOpen())
    if (auto* view = _debugger->Get<MediationDebuggerScreen>()) view->Refresh(mediation->Units());
}

platform::Status AddLocalMediation(engine::Runtime& runtime, std::string_view adsSection, const platform::Clock& clock,
                                   const std::filesystem::path& dataFolder, bool online) {
  auto options = platform::local::MediationOptionsOf(adsSection);
  if (!options) return platform::Error{options.Message()};
  // Set after parsing, so the caller's choice wins over whatever the section produced.
  options.Value().online = online;
  runtime.AddSystem<LocalMediationHost>(
      std::make_unique<LocalMediation>(std::move(options).Value(), clock, dataFolder / "logs" / "ads.jsonl"));
  return {};
}

}  // namespace monetisation
