#pragma once
// The popups that each sell one offer: the Halloween sale, the limited-time pack, the starter pack, the piggy
// bank, the pinata pack, the no-timer offer and remove-ads. The menu's popup queue and its offer buttons open them
// by key; the purchase and its grant run through the store's controller, and each modal closes itself once what
// it sold has been granted. A refused purchase leaves the modal as it was; a failed one keeps it open with the
// failure toast.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/definitions/Definitions.h"
#include "data/definitions/ResourceData.h"
#include "engine/async/Cancellation.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetisation/shop/PackElements.h"
#include "monetisation/shop/ResourceElement.h"
#include "platform/Clock.h"
#include "ui/navigation/Modal.h"

namespace monetisation {

using engine::Weak;

// A pack with contents: its coins and booster rows, its price and buy button. The timed packs add a countdown to
// their end and the purchases left.
class PackOfferModal : public ui::AwaitableModal<ui::ModalData> {
 public:
  // Set by the scene.
  Weak<engine::Text> _coinResourceText;
  std::vector<Weak<ResourceElement>> _boosterResourceElements;
  Weak<engine::Text> _priceText;
  Weak<engine::Button> _buyButton, _closeButton;
  Weak<engine::Text> _timeDurationText, _boughtTimeCountText;

  void OnClickBuyButton();
  using ui::ModalBase::Close;
  void Close() { Close(true); }

  // The countdown's end (timed packs only).
  platform::DateTime EndTime() const { return _endTime; }

 protected:
  struct Offer {
    data::SellPackType pack;
    std::span<const data::ResourceData> contents{};
    // Timed packs only: the end of the offer and the purchases it allows and has had.
    std::optional<platform::DateTime> endTime = std::nullopt;
    int32_t maxBuys = 0, bought = 0;
  };
  // The offer as it stands now; std::nullopt when it is not on sale (the modal then closes at once).
  virtual std::optional<Offer> CurrentOffer() const = 0;
  // Marks the offer as seen.
  virtual void MarkShown() const = 0;

  engine::Task<> Initialize(std::shared_ptr<ui::ModalData> data) override;
  engine::Task<> Cleanup() override;
  void Update() override;

 private:
  void RefreshCountdown();
  engine::SubscriptionBag _clicks;
  data::SellPackType _pack = data::SellPackType::StarterPack;
  bool _timed = false;
  float _lastUpdateTime = 0;
  platform::DateTime _endTime;
  std::string _countdown;  // reused each second
};

class HalloweenPackModal final : public PackOfferModal {
 protected:
  std::optional<Offer> CurrentOffer() const override;
  void MarkShown() const override;
};

class LimitedPackModal final : public PackOfferModal {
 protected:
  std::optional<Offer> CurrentOffer() const override;
  void MarkShown() const override;
};

class StarterPackModal final : public PackOfferModal {
 protected:
  std::optional<Offer> CurrentOffer() const override;
  void MarkShown() const override;
};

// The bank of coins saved from wins, broken open for a price once it is at least half full. Paid out, it rests
// until the next UTC midnight, when the day's reset empties it.
class PiggyBankModal final : public ui::AwaitableModal<ui::ModalData> {
 public:
  // Set by the scene.
  Weak<engine::Button> _closeButton, _buyButton;
  Weak<engine::Text> _pricesText, _coolDownText, _notEnoughBankText;
  Weak<engine::GameObject> _canBreakObject, _cannotBreakObject, _buyObject, _coolDownObject;
  Weak<engine::Text> _progressText;
  Weak<engine::Image> _progressionFill;

  static constexpr std::string_view CannotBreakToast = "You cannot break the pig now!";

  void OnBuyButtonClick();
  // Closes with animation and stops the cooldown.
  void Close(bool playAnimation) override;
  void Close() { Close(true); }
  // The bank's fill, 0 to 1; an empty bar when the bank holds nothing or can hold nothing.
  static float Fill(int64_t coins, int64_t maximum);

 protected:
  engine::Task<> Initialize(std::shared_ptr<ui::ModalData> data) override;
  engine::Task<> Cleanup() override;
  void OnDestroy() override;

 private:
  static engine::Task<> CheckCoolDownProcess(Weak<PiggyBankModal> self, engine::CancellationToken token);
  void ShowBuyState();
  engine::SubscriptionBag _clicks;
  std::optional<engine::CancellationSource> _coolDownUpdateSource;
};

// The weekend's pinata pack, shown through the shop's pinata element; it closes once the last allowed pinata is
// bought.
class PinatasModal final : public ui::AwaitableModal<ui::ModalData> {
 public:
  // Set by the scene.
  Weak<engine::Button> _closeButton;
  Weak<PinataPackElement> _pinataPackElement;

  void OnGameActionProceeded(data::GameActionType type);
  void Close(bool playAnimation) override;

 protected:
  engine::Task<> Initialize(std::shared_ptr<ui::ModalData> data) override;
  engine::Task<> Cleanup() override;

 private:
  engine::SubscriptionBag _handlers;
};

// Levels without a timer for 48 hours.
class NoTimerIAPModal final : public ui::AwaitableModal<ui::ModalData> {
 public:
  // Set by the scene.
  Weak<engine::Text> _pricesText;
  Weak<engine::Button> _buyButton, _closeButton;

  static constexpr std::string_view BoughtToast = "Enjoy your 48Hours";

  void RequestBuyProdutct();
  using ui::ModalBase::Close;

 protected:
  engine::Task<> Initialize(std::shared_ptr<ui::ModalData> data) override;
  engine::Task<> Cleanup() override;

 private:
  engine::SubscriptionBag _clicks;
};

// The game without ads, sold through the shop's remove-ads element; it closes once ad removal is granted.
class RemoveAdsModal final : public ui::AwaitableModal<ui::ModalData> {
 public:
  // Set by the scene.
  Weak<RemoveAdsPackElement> _removeAdsBundlePackElement;
  Weak<engine::Button> _noThanksButton;

  void OnClickNoThanksButton() { Close(true); }
  void OnGameActionProceeded(data::GameActionType type);

 protected:
  engine::Task<> Initialize(std::shared_ptr<ui::ModalData> data) override;
  engine::Task<> Cleanup() override;

 private:
  engine::SubscriptionBag _handlers;
};

}  // namespace monetisation
