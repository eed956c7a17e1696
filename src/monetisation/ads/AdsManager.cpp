#include "monetisation/ads/AdsManager.h"

#include "core/sdk/ServiceLocator.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "monetisation/ads/AdService.h"

namespace monetisation {

void AdsManager::ShowBanner() {
  if (data::LocalDataManager::Instance().HasBoughtRemoveAds()) return;
  if (!data::FirebaseManager::Instance().IsBannerEnabled()) return;
  if (IAdService* ads = core::GlobalService<IAdService>::Global()) ads->ShowBanner();
}

void AdsManager::HideBanner() {
  if (IAdService* ads = core::GlobalService<IAdService>::Global()) ads->HideBanner();
}

}  // namespace monetisation
