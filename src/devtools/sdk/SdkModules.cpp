// Every class the SDK debugger shows, by the SDK area it belongs to. A new validator or category is found once it
// is listed here.
#include "devtools/sdk/SdkModules.h"

#include "devtools/reflection/InterfaceInheritorFinder.h"
#include "devtools/sdk/SdkCategories.h"
#include "devtools/sdk/SdkValidators.h"

namespace devtools {

namespace {

CodeModule CoreModule() {
  return {"Vantorel.Sdk.Core", [] {
            return std::vector<TypeEntry>{
                TypeEntry::Interface<IValidator>(),
                TypeEntry::Interface<IDebuggerCategory>(),
                TypeEntry::Of<KelmSettingValidator, IValidator>(),
            };
          }};
}

CodeModule AdsModule() {
  return {"Vantorel.Sdk.Ads", [] {
            return std::vector<TypeEntry>{
                TypeEntry::Of<AdServiceValidator, IValidator>(),
                TypeEntry::Of<AdInterstitialLoadPermissionValidator, IValidator>(),
                TypeEntry::Of<AdRewardedLoadPermissionValidator, IValidator>(),
                TypeEntry::Of<RemoveAdsStatusValidator, IValidator>(),
                TypeEntry::Of<AdmobBiddingIdsProviderValidator, IValidator>(),
                TypeEntry::Of<AdConfigMaxValidator, IValidator>(),
                TypeEntry::Of<AdServiceDebugger, IDebuggerCategory>(),
                TypeEntry::Of<DebuggerCategoryT<AdMaxDebugger>, IDebuggerCategory>(),
                TypeEntry::Of<AdMaxDebugger, IDebuggerCategory>(),
            };
          }};
}

CodeModule AnalyticsModule() {
  return {"Vantorel.Sdk.Analytics", [] {
            return std::vector<TypeEntry>{
                TypeEntry::Of<FirebaseTrackingValidator, IValidator>(),
                TypeEntry::Of<RemoteConfigValidator, IValidator>(),
                TypeEntry::Of<DebuggerCategoryT<AdjustDebugger>, IDebuggerCategory>(),
                TypeEntry::Of<AdjustDebugger, IDebuggerCategory>(),
            };
          }};
}

}  // namespace

void LoadSdkDebuggerModules() {
  // The ad area first: its checks are the ones a developer opens the debugger for.
  for (CodeModule module : {AdsModule(), AnalyticsModule(), CoreModule()})
    InterfaceInheritorFinder::LoadModule(std::move(module));
}

}  // namespace devtools
