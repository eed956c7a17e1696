#pragma once
// The bridge to the operating system's native toast (platform::NativeToast, found through the global service
// locator). It lives for the whole run, so the ad placements can always tell the player that no video is ready.
#include <string_view>

#include "core/Singleton.h"

namespace monetisation {

class Manager final : public core::PersistentSingleton<Manager> {
 public:
  // Shows `msg` as a short native toast; with no native toast registered, as one of the game's own toasts.
  void ShowMessage(std::string_view msg);
};

}  // namespace monetisation
