/*
 * Forwards each call to whichever IRemoteConfig the global locator holds at that moment, and keeps
 * no pointer between calls. Reads hand back the caller's default when nothing is registered. The
 * wait polls the service until its data is fetched or real time runs out.
 */
#include "data/remote/RemoteConfig.h"

#include "core/sdk/SdkLog.h"
#include "core/sdk/ServiceLocator.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Time.h"

namespace data {
namespace {

IRemoteConfig* Service() { return core::ServiceLocator::Global().TryGet<IRemoteConfig>(); }

}  // namespace

bool RemoteConfigUtility::Exist() { return Service() != nullptr; }

std::string RemoteConfigUtility::GetRemoteConfigData(std::string_view key, std::string_view defaultValue) {
  if (IRemoteConfig* service = Service()) return service->GetRemoteConfigData(key, defaultValue);
  core::SdkLog::Error(MissingServiceError);
  return std::string(defaultValue);
}

engine::Task<> RemoteConfigUtility::WaitForRemoteConfig() {
  if (!Service()) {
    core::SdkLog::Error(MissingServiceError);
    co_return;
  }
  const float deadline = engine::Time().realtimeSinceStartup + WaitLimitSeconds;
  while (true) {
    // Looked up again each time: the service may have gone or been replaced while we waited.
    IRemoteConfig* service = Service();
    if (service && service->IsDataFetched()) co_return;
    // Tested after the fetch check, so data that arrives during the last one-second delay still
    // ends the wait without an error.
    if (engine::Time().realtimeSinceStartup > deadline) {
      core::SdkLog::Error(TimeoutError);
      co_return;
    }
    co_await engine::Delay(1.0f, engine::TimeKind::Unscaled);
  }
}

}  // namespace data
