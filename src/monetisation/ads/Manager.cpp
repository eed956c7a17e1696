/*
 * Looks the native toast up at each call instead of keeping it, so one registered later in the run
 * is used from then on.
 */
#include "monetisation/ads/Manager.h"

#include <string>

#include "core/sdk/ServiceLocator.h"
#include "core/ui/Toast.h"
#include "platform/NativeToast.h"

namespace monetisation {

void Manager::ShowMessage(std::string_view msg) {
  if (platform::NativeToast* toast = core::GlobalService<platform::NativeToast>::Global()) {
    toast->ShowShort(msg);
    return;
  }
  core::ToastManager::Instance().Show(std::string(msg));
}

}  // namespace monetisation
