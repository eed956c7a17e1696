#pragma once
// The SDK debugger's health checks: whether each service the SDK reaches through the global service locator is
// registered, and whether its two settings objects are provided. The load-permission and remove-ads hooks are
// optional and this game registers none, so those three only warn.
#include "core/sdk/SdkLog.h"
#include "data/analytics/TrackingScript.h"
#include "data/remote/RemoteConfig.h"
#include "devtools/sdk/DebuggerContracts.h"
#include "monetisation/ads/AdService.h"
#include "monetisation/ads/bidfloor/Segments.h"

namespace devtools {

// A check that the locator holds a T, named after T, of the given gravity.
template <class T, EValidatorLevel Gravity>
class ServiceValidator : public IValidatorService<T>, public IValidatorT<T> {
 public:
  EValidatorLevel Level() override { return Gravity; }
};

class AdServiceValidator final : public ServiceValidator<monetisation::IAdService, EValidatorLevel::Error> {};
class AdInterstitialLoadPermissionValidator final
    : public ServiceValidator<monetisation::IAdInterstitialLoadPermission, EValidatorLevel::Warning> {};
class AdRewardedLoadPermissionValidator final
    : public ServiceValidator<monetisation::IAdRewardedLoadPermission, EValidatorLevel::Warning> {};
class RemoveAdsStatusValidator final
    : public ServiceValidator<monetisation::IRemoveAdsStatus, EValidatorLevel::Warning> {};
// Registered by either mediation mode when it starts; absent before the ad layer has chosen one.
class AdmobBiddingIdsProviderValidator final
    : public ServiceValidator<monetisation::IAdmobBiddingIdsProvider, EValidatorLevel::Error> {};
class FirebaseTrackingValidator final : public ServiceValidator<data::IFirebaseTracking, EValidatorLevel::Error> {};
class RemoteConfigValidator final : public ServiceValidator<data::IRemoteConfig, EValidatorLevel::Error> {};

// The SDK core's settings object (its log level) is provided.
class KelmSettingValidator final : public IValidatorT<core::SdkSettings> {
 public:
  EValidatorLevel Level() override { return EValidatorLevel::Error; }
  bool IsValid() override;
};

// The ad layer's fallback ids (its settings object) are provided.
class AdConfigMaxValidator final : public IValidatorT<AdConfigMaxValidator> {
 public:
  EValidatorLevel Level() override { return EValidatorLevel::Error; }
  bool IsValid() override;
};

}  // namespace devtools
