#pragma once
// The game's one gateway to the store: it starts the store at the first frame with one consumable product per
// pack type, runs one purchase at a time behind the navigator's wait screen, grants what a reported purchase
// bought, records it, and hands the outcome to the caller. A runtime system; add it after the data manager:
//
//   runtime.AddSystem<monetisation::IapControl>(std::move(store), sandbox);
//
// A reported purchase is granted and saved to disk before the store is told it is finished. Its transaction id
// is saved with the grant, so a purchase the store reports again (the game was killed before finishing it) is
// finished without a second grant. A purchase that cannot be granted yet (the pass while it is locked) is left
// unfinished, so the store reports it again at a later start.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/definitions/Definitions.h"
#include "engine/Runtime.h"
#include "engine/scene/GameObject.h"
#include "platform/Store.h"

namespace platform::local {
class LocalStore;
}

namespace monetisation {

class IapControl final : public engine::System {
 public:
  using Succeeded = std::function<void()>;
  using Failed = std::function<void(const std::string& productId, platform::PurchaseFailureReason)>;

  // The template key of the sandbox store's dialog.
  static constexpr std::string_view SandboxDialogKey = "sandbox_store_dialog";

  // Owns `store`. `sandbox`, when given, is that same store seen as the sandbox: its purchases that wait for an
  // answer are shown in the sandbox dialog.
  explicit IapControl(std::unique_ptr<platform::Store> store, platform::local::LocalStore* sandbox = nullptr);
  ~IapControl() override;

  // The controller of the current runtime; it must have been added.
  static IapControl& Current() { return engine::Runtime::Current().Get<IapControl>(); }

  // Starts a purchase of `productId`, or refuses it with a log line only (one is running, the store is not
  // ready, or it does not list the id). At most one of the callbacks runs, once, for this product only:
  // `succeeded` once the goods are granted, `failed` with the store's reason; neither for a purchase that cannot
  // be granted yet (it stays with the store). Either may be empty.
  void PurchaseButtonClick(std::string_view productId, Succeeded succeeded, Failed failed);
  bool IsInitialized() const { return _store.IsReady(); }
  bool IsPurchaseInProgress() const { return _inProgress; }
  // Starts the store again (as at the first frame); refused while a purchase runs.
  void Initialize();
  // The store's price text of a pack when it lists it, else the base price ("$0.99").
  std::string GetLocalizedPriceString(data::SellPackType type) const;
  // The store's price text of a product id; empty while the store does not list it.
  std::string PriceText(std::string_view productId) const;
  // The base price in US dollars of a pack type (0.99 for a type without one), of a product id (0 for an id
  // that is not in the catalogue), and as text.
  static float GetBasePrice(data::SellPackType type);
  float GetBasePrice(std::string_view productId) const;
  static std::string GetBasePriceString(data::SellPackType type);
  // The settings modal's restore: gives back remove-ads when the store holds a receipt of a remove-ads
  // product; with the store not ready and the device online, starts it again.
  void RestorePurchases();

  // Grants what `productId` bought: its resources and its extra effect. False when it cannot be granted yet
  // (the pass while it is locked): nothing is granted then. An unknown id grants nothing and is true.
  static bool CollectIapResource(std::string_view productId);

  void OnPhase(engine::FramePhase phase) override;

 private:
  void OnPurchased(const platform::StorePurchase& purchase);
  void OnPurchaseFailed(const std::string& productId, platform::PurchaseFailureReason reason);
  // Whether a reported purchase may be granted now: the game has set up and no granted one waits for its save.
  bool CanGrant() const;
  // Grants, records and finishes one reported purchase.
  void Process(const platform::StorePurchase& purchase);
  // Finishes the granted purchase at the store once every record is on disk.
  void FinishOnceSaved();
  // Ends the running purchase of `productId`, if that is the running one, and takes its callbacks.
  bool TakeRunning(std::string_view productId, Succeeded& succeeded, Failed& failed);
  void ShowSandboxDialog();

  std::unique_ptr<platform::Store> _owned;
  platform::Store& _store;
  platform::local::LocalStore* _sandbox;
  bool _started = false;
  bool _inProgress = false;
  std::string _runningProduct;
  Succeeded _succeeded;
  Failed _failed;
  std::vector<std::pair<std::string, float>> _productPrices;  // the catalogue's base prices by product id
  std::vector<platform::StorePurchase> _waiting;              // reported before they could be granted
  std::string _unsaved;  // the transaction granted and not yet finished: its records wait to reach the disk
  engine::Weak<engine::GameObject> _dialog;
};

}  // namespace monetisation
