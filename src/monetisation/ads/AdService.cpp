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

}  // namespace monetisation
