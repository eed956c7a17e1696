#include "monetisation/ads/AdService.h"

#include <nlohmann/json.hpp>

#include "core/sdk/ServiceLocator.h"
#include "platform/Clock.h"
#include "platform/local/CallLog.h"

namespace monetisation {

LocalAdService::LocalAdService(const platform::Clock& clock, const std::filesystem::path& logFile) : _clock(clock) {
  if (auto opened = platform::local::CallLog::Open(logFile)) _log = std::move(opened).Value();
  core::GlobalService<IAdService>::Register(*this);
}

LocalAdService::~LocalAdService() = default;

void LocalAdService::Log(std::string_view call) {
  if (!_log) return;
  nlohmann::json line = {{"call", call}, {"t", platform::TotalSeconds(_clock.Elapsed())}};
  _log->Append(line.dump());
}

void LocalAdService::Init() {
  _initialized = true;
  Log("init");
}

void LocalAdService::ShowBanner() {
  _bannerShowing = true;
  Log("show_banner");
}

void LocalAdService::HideBanner() {
  _bannerShowing = false;
  Log("hide_banner");
}

void LocalAdService::Configure(std::string_view adsSection) {
  auto section = nlohmann::json::parse(adsSection, nullptr, false);
  if (!section.is_object()) return;
  if (auto fill = section.find("fill"); fill != section.end() && fill->is_boolean()) _fill = fill->get<bool>();
  if (auto outcome = section.find("outcome"); outcome != section.end() && outcome->is_string())
    _outcome = outcome->get<std::string>();
}

bool LocalAdService::ShowInterstitial(std::string_view placement, std::function<void()> onClose) {
  if (_log) {
    nlohmann::json line = {
        {"call", "show_interstitial"}, {"t", platform::TotalSeconds(_clock.Elapsed())}, {"placement", placement}};
    _log->Append(line.dump());
  }
  if (onClose) onClose();
  return _fill;
}

void LocalAdService::ShowRewardedVideo(std::string_view placement, std::function<void()> onReward) {
  if (_log) {
    nlohmann::json line = {
        {"call", "show_rewarded"}, {"t", platform::TotalSeconds(_clock.Elapsed())}, {"placement", placement}};
    _log->Append(line.dump());
  }
  if (!IsRewardedVideoReady()) return;
  if (_outcome != "skip" && onReward) onReward();
}

}  // namespace monetisation
