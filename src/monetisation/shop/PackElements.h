#pragma once
// The packs on sale: each element shows one store product's contents and price, and buys it through the purchase
// controller when its button is pressed. The same elements sit in the menu's shop page (isInShopMenu true), the
// shop modal and the single-pack offers (false); where they sit only changes the purchase records they write.
//
// An element never grants anything itself: the controller grants a bought pack and then runs the element's
// success step. A refused press (the store not ready, another purchase running) shows nothing; a failed purchase
// shows "Failed to buy the purchase!" and leaves the element as it was.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/analytics/AnalyticsRecords.h"
#include "data/definitions/Definitions.h"
#include "data/definitions/ResourceData.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "monetisation/shop/ResourceElement.h"
#include "platform/Clock.h"

namespace monetisation {

// Published on the message bus once the store has its products.
struct IAPInitializedMessage {};

// The last press on any card of one list. A purchase can change the list under the finger (a free-coins card
// appears once the player has paid), so a double tap's second touch may land on another card.
struct PackPressGuard {
  float pressedAt = -1;  // real seconds
};

class PackElement : public engine::Component {
 public:
  // Set by the scene; any of them may be absent.
  engine::Weak<engine::Text> _priceText;
  engine::Weak<engine::Button> _buyButton;
  engine::Weak<engine::Text> _coinResourceText;
  engine::Weak<engine::Text> _unlimitedPlayTimeResourceText;
  // One row per booster entry of the pack, in the pack's order.
  std::vector<engine::Weak<ResourceElement>> _boosterResourceElements;
  // Holds the element in its list; hidden with it where the element hides itself.
  engine::Weak<engine::GameObject> _parentHolderObject;
  // Shared by the cards of one list; a card without one guards only itself.
  std::shared_ptr<PackPressGuard> _pressGuard;

  // Shows the pack's contents and price and binds the buy button (once, however often it is set up again).
  virtual void SetUp(bool isInShopMenu);
  // Writes the store's price of the pack, or its base price while the store has none.
  virtual void UpdatePriceVisual();
  // Logs the press and starts the purchase. A second press on the list within RepeatGuardSeconds of real time is
  // the same press: a quick store may have finished the first purchase before a double tap's second touch lands.
  void OnClickBuyButton();
  static constexpr float RepeatGuardSeconds = 0.5f;

  // The store product sold here and the pack type that prices it.
  virtual std::string_view ProductId() const = 0;
  virtual data::SellPackType SellPack() const = 0;
  bool IsInShopMenu() const { return _isInShopMenu; }
  // How many times SetUp has run (the shop's refreshes are counted by tests).
  int SetUpCount() const { return _setUps; }

  // "3h" for 180 minutes; a bundle counts whole hours.
  static std::string HoursText(int32_t minutes);
  // 60 minutes or more as whole hours ("1h"), fewer as minutes ("30m").
  static std::string HoursOrMinutesText(int32_t minutes);

 protected:
  // What the pack holds, as the catalogue lists it.
  virtual std::vector<data::ResourceData> Contents() const = 0;
  // The element's own step once the purchase is granted.
  virtual void OnPurchaseSucceeded() {}
  virtual std::string UnlimitedTimeText(int32_t minutes) const { return HoursText(minutes); }
  virtual void WriteCoins(engine::Text& text, int32_t coins) const;
  // Counts a set-up that stopped early (an ad-removal pack already owned).
  void NoteSetUp() { ++_setUps; }

  bool _isInShopMenu = false;

 private:
  void LogTrack(data::IapTrackRecord::ACTION_NAME action, std::string_view error = {}) const;

  engine::Subscription _click;
  int _setUps = 0;
};

// Coins only; packs 1 to 6 hold piles of growing size.
class CoinPackElement final : public PackElement {
 public:
  int32_t _coinPackId = 1;  // 1 to 6; any other number sells pack 1

  std::string_view ProductId() const override;
  data::SellPackType SellPack() const override;

 protected:
  std::vector<data::ResourceData> Contents() const override;
};

// Coins, boosters and unlimited play time.
class BundlePackElement final : public PackElement {
 public:
  int32_t _bundleId = 1;  // 1 beginner, 2 great, 3 epic; any other number sells the beginner bundle

  std::string_view ProductId() const override;
  data::SellPackType SellPack() const override;

 protected:
  std::vector<data::ResourceData> Contents() const override;
};

// Boosters only, sold beside the booster shops. The holder's callback gets the pack's contents once bought.
class BoosterPackElement final : public PackElement {
 public:
  using PackBought = std::function<void(std::vector<data::ResourceData>)>;

  void SetUp(bool isInShopMenu) override { SetUp(isInShopMenu, nullptr); }
  void SetUp(bool isInShopMenu, PackBought packBoughtAction);
  std::string_view ProductId() const override;
  data::SellPackType SellPack() const override { return data::SellPackType::BoosterPack; }

  PackBought PackBoughtAction;

 protected:
  std::vector<data::ResourceData> Contents() const override;
  void OnPurchaseSucceeded() override;
};

// Ad removal alone. While ad removal is owned the element and its holder are hidden and set-up stops there.
class RemoveAdsPackElement final : public PackElement {
 public:
  void SetUp(bool isInShopMenu) override;
  std::string_view ProductId() const override;
  data::SellPackType SellPack() const override { return data::SellPackType::RemoveAdsPack; }

 protected:
  std::vector<data::ResourceData> Contents() const override { return {}; }
};

// Ad removal with coins and boosters; hides as the plain pack does.
class RemoveAdsBundlePackElement final : public PackElement {
 public:
  void SetUp(bool isInShopMenu) override;
  std::string_view ProductId() const override;
  data::SellPackType SellPack() const override { return data::SellPackType::RemoveAdsBundle; }

 protected:
  std::vector<data::ResourceData> Contents() const override;
};

// The week's pinata: the tier the player has reached, its discount, the buys left this week and the time until
// Monday 00:00 UTC, refreshed once a second. Its holder decides whether it shows.
class PinataPackElement final : public PackElement {
 public:
  engine::Weak<engine::Text> _timeRemainText;
  engine::Weak<engine::Text> _availableText;
  engine::Weak<engine::Text> _percentValueText;  // may be absent

  void SetUp(bool isInShopMenu) override;
  void UpdatePriceVisual() override;
  // Buys left of the week's maximum: "2/3".
  void UpdateAvailableVisual();
  // Restarts the countdown to next Monday; it runs until the element is disabled or set up again.
  void CheckCoolDownProcess();
  std::string_view ProductId() const override;
  data::SellPackType SellPack() const override;
  // The discount label of a tier: "80%" for the first, "40%" for the others.
  static std::string_view PercentText(data::SellPackType tier);

 protected:
  std::vector<data::ResourceData> Contents() const override;
  void OnPurchaseSucceeded() override { UpdateAvailableVisual(); }
  std::string UnlimitedTimeText(int32_t minutes) const override { return HoursOrMinutesText(minutes); }
  void OnDisable() override { _timeRemainUpdateSource.reset(); }

 private:
  static engine::Task<> CountDown(engine::Weak<PinataPackElement> self, platform::DateTime end,
                                  engine::CancellationToken token);

  std::optional<engine::CancellationSource> _timeRemainUpdateSource;
  platform::DateTime _endTime{};
  std::string _timeText;  // reused by the countdown
};

// An entry for the deluxe pass of one pass type: it opens the deluxe-pass modal, where the pass is bought. Hidden
// while the deluxe pass is owned, the pass is locked by level, or another pass type runs. Without a deluxe-pass
// modal in the game the entry buys the pass itself.
class BattlePassPackElement final : public engine::Component {
 public:
  engine::Weak<engine::Button> _buyButton;
  engine::Weak<engine::Text> _priceText;  // may be absent
  data::BattlePassType _battlePassType = data::BattlePassType::Normal;

  void Setup();
  void ShowBuyBattlePassPanel();
  // Whether the entry shows now.
  bool IsOffered() const;
  bool IsInShopMenu() const { return _isInShopMenu; }
  // Where the entry sits, for the records of a direct purchase.
  bool _isInShopMenu = false;

 private:
  engine::Subscription _click;
};

}  // namespace monetisation
