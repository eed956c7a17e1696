#pragma once
// The ad services. AdMaxMaster is the game's: at Init it waits (at most 20 s) for the remote configuration,
// reads which mode to run ("ad_provider_key", a preference first, the remote value over it) and the ad-unit ids
// ("ad_max_data"), and starts that mode, falling back to the AdConfigMax ids when the remote data is missing or
// damaged. AdServiceMaxDefault runs the default mode at once on the AdConfigMaxDefault ids.
//
// The bid-floor mode plugs itself in through AdModes, so that this layer does not depend on it.
#include <functional>
#include <memory>
#include <string_view>

#include "monetisation/ads/AdService.h"
#include "monetisation/ads/mediation/AdConfig.h"

namespace monetisation {

// The mediation modes other than the default one, as the host registers them once per run.
struct AdModes {
  // Makes the bid-floor provider from the whole "ad_max_data" text, with `fallback` for the ids it lacks; the
  // master calls its Init. `owner` is the ad service component, whose end ends the provider's waits.
  std::function<std::unique_ptr<IAdProvider>(engine::Component& owner, std::string_view adMaxData,
                                             const AdUnitData& fallback)>
      makeBidfloor;
  // Loads the remote floor table, once, before the mode is chosen.
  std::function<void()> initFloor;
  // The registry of the current runtime.
  static AdModes& Current();
};

class AdMaxMaster final : public AdServiceBase {
 public:
  // Returns at once; the provider is chosen and started by a routine that ends with this component.
  void Init() override;
  IAdProvider* Provider() override { return _provider.get(); }

  const AdConfigMax* Config() const { return _config; }
  EAdProvider AdProviderType() const { return _providerType; }
  const std::optional<AdData>& Data() const { return _adData; }
  // Whether the start routine has ended (with or without a provider).
  bool Started() const { return _started; }

 private:
  engine::Task<> StartRoutine();
  void ChooseProviderType();
  std::unique_ptr<IAdProvider> MakeProvider();

  const AdConfigMax* _config = nullptr;
  EAdProvider _providerType = EAdProvider::Default;
  std::optional<AdData> _adData;
  std::unique_ptr<IAdProvider> _provider;
  bool _started = false;
};

class AdServiceMaxDefault final : public AdServiceBase {
 public:
  void Init() override;
  IAdProvider* Provider() override { return _provider.get(); }

 private:
  std::unique_ptr<IAdProvider> _provider;
};

}  // namespace monetisation
