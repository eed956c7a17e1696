/*
 * Builds the sandbox store from its settings, gives it to a new purchase controller, and fills in
 * the two callbacks through which the lose modals buy and ask for prices. The settings are parsed
 * first, so a wrong section returns its error before a system is added or a callback replaced.
 */
#include "monetisation/iap/StoreSetup.h"

#include "core/ui/Toast.h"
#include "levelui/ResultModals.h"
#include "monetisation/iap/IapControl.h"
#include "platform/local/LocalStore.h"

namespace monetisation {

platform::Status AddSandboxStore(engine::Runtime& runtime, std::string_view storeSection, platform::FileSystem& files,
                                 const platform::Clock& clock, const std::filesystem::path& dataFolder) {
  auto options = platform::local::StoreOptionsOf(storeSection);
  if (!options) return platform::Error{options.Message()};
  auto store = std::make_unique<platform::local::LocalStore>(
      options.Value(), files, clock, dataFolder / SandboxStoreFile, dataFolder / "logs" / "store.jsonl");
  // Taken before the move, which leaves `store` null. The controller owns the store from then on,
  // and this pointer only views it.
  platform::local::LocalStore* sandbox = store.get();
  runtime.AddSystem<IapControl>(std::move(store), sandbox);

  levelui::LoseModalServices& lose = levelui::LoseModalServices::Current();
  lose.purchase = [](std::string_view productId, std::function<void()> onBought) {
    // Looked up at each press, so the callback holds no pointer to a controller that may be gone.
    IapControl* control = engine::Runtime::Current().FindSystem<IapControl>();
    if (!control || !control->IsInitialized()) {
      core::ToastManager::Instance().Show(std::string(levelui::LoseOfferPackElement::StoreUnavailableText));
      return;
    }
    control->PurchaseButtonClick(productId, std::move(onBought),
                                 [](const std::string&, platform::PurchaseFailureReason reason) {
                                   // A cancel is the player's own choice and shows no toast.
                                   if (reason != platform::PurchaseFailureReason::UserCancelled)
                                     core::ToastManager::Instance().Show("Failed to buy the purchase!");
                                 });
  };
  lose.priceOf = [](std::string_view productId) -> std::string {
    IapControl* control = engine::Runtime::Current().FindSystem<IapControl>();
    return control ? control->PriceText(productId) : std::string();
  };
  return {};
}

}  // namespace monetisation
