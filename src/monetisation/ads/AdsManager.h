#pragma once
// The game's ad placements, over the SDK ad service.
#include "core/Singleton.h"

namespace monetisation {

class AdsManager final : public core::PersistentSingleton<AdsManager> {
 public:
  // Shows the banner unless the player owns ad removal or the remote configuration turns banners off.
  void ShowBanner();
  void HideBanner();
};

}  // namespace monetisation
