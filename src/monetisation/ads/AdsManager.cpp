#include "monetisation/ads/AdsManager.h"

namespace monetisation {

void AdsManager::ShowBanner() {}
void AdsManager::HideBanner() {}

}  // namespace monetisation
