// The driver's buy button: a purchase started as a pack view starts it; the outcome shows in the game.
#include "app/GameHost.h"
#include "engine/Runtime.h"
#include "monetisation/iap/IapControl.h"

namespace app {

std::variant<bool, std::string> GameHost::Buy(const std::string& productId) {
  auto* store = runtime().FindSystem<monetisation::IapControl>();
  if (!store) return std::string("the store is not set up");
  bool running = store->IsPurchaseInProgress();
  store->PurchaseButtonClick(productId, nullptr, nullptr);
  return !running && store->IsPurchaseInProgress();
}

}  // namespace app
