/*
 * Chooses, configures and starts the ad provider of each service. The master does so in a
 * coroutine: it waits for the remote configuration, settles the mode, parses the ad data, then
 * builds the provider and calls its Init. Each step reads what the one before it stored in the
 * members, so their order matters. The default-only service does it all directly in Init.
 */
#include "monetisation/ads/mediation/MaxMaster.h"

#include "core/CoreState.h"
#include "core/sdk/SdkLog.h"
#include "core/sdk/SdkPrefs.h"
#include "core/sdk/Settings.h"
#include "data/remote/RemoteConfig.h"
#include "monetisation/ads/defaultmode/AdMaxDefault.h"

namespace monetisation {

AdModes& AdModes::Current() { return core::Of<AdModes>(); }

void AdMaxMaster::Init() {
  // Read before the routine starts, because MakeProvider takes the built-in ids from it.
  _config = core::Setting<AdConfigMax>::Instance();
  Run(StartRoutine());
}

engine::Task<> AdMaxMaster::StartRoutine() {
  co_await data::RemoteConfigUtility::WaitForRemoteConfig();
  ChooseProviderType();
  if (AdModes::Current().initFloor) AdModes::Current().initFloor();

  // Without a remote configuration the text is empty, parsing fails, and MakeProvider goes on with
  // the built-in ids.
  const std::string raw = data::RemoteConfigUtility::Exist()
                              ? data::RemoteConfigUtility::GetRemoteConfigData(AdConst::AD_DATA_KEY, "")
                              : std::string();
  if (auto parsed = ParseAdData(raw))
    _adData = std::move(parsed).Value();
  else
    core::AdLogError(parsed.Message());

  _provider = MakeProvider();
  _started = true;
  if (_provider) _provider->Init();
}

void AdMaxMaster::ChooseProviderType() {
  core::SdkPrefs<std::string> stored(core::State().preferences(), std::string(AdConst::AD_PROVIDER_KEY), "Default");
  ParseAdProvider(stored.Value(), _providerType);
  if (!data::RemoteConfigUtility::Exist()) return;
  // Runs second on the same member, so a remote mode replaces the stored one.
  ParseAdProvider(data::RemoteConfigUtility::GetRemoteConfigData(AdConst::AD_PROVIDER_KEY, ""), _providerType);
}

std::unique_ptr<IAdProvider> AdMaxMaster::MakeProvider() {
  const AdUnitData fallback = _config ? _config->Fallback() : AdUnitData{};
  if (_adData) {
    // The bid-floor mode needs parsed remote data; without it even this provider type ends in the
    // default mode below.
    if (_providerType == EAdProvider::MaxBidfloorSuper) {
      if (AdModes::Current().makeBidfloor) return AdModes::Current().makeBidfloor(*this, _adData->raw, fallback);
      core::AdLogError("The bid-floor mode is not available; running the default mode");
    }
    // Remote ids win; a missing record or an empty id takes the built-in one.
    auto provider = std::make_unique<AdMaxDefault>(*this);
    provider->Configure(WithFallback(_adData->DefaultAdUnitData.value_or(AdUnitData{}), fallback));
    return provider;
  }
  // Neither remote data nor settings leave any ids to run on, so there is no provider and the
  // routine skips its Init.
  if (!_config) {
    core::AdLogError("Failed to init ad");
    return nullptr;
  }
  auto provider = std::make_unique<AdMaxDefault>(*this);
  provider->Configure(fallback);
  return provider;
}

void AdServiceMaxDefault::Init() {
  auto provider = std::make_unique<AdMaxDefault>(*this);
  if (const AdConfigMaxDefault* config = core::Setting<AdConfigMaxDefault>::Instance())
    provider->Configure(config->UnitData());
  // Stored before Init, so Provider() already returns it while Init runs.
  _provider = std::move(provider);
  _provider->Init();
}

}  // namespace monetisation
