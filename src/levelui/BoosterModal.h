#pragma once
// The two booster shops. BoosterModal sells an in-level booster when the player taps a booster button with none
// left: a bundle for coins, bought and one used at once, or one for a rewarded video; the level is paused while it
// is open. PreBoosterModal sells a pre-level booster (extra time, rocket) over the pre-level modal, for coins or a
// video, and only adds it to what the player owns.
//
// Each opening sells at most once: a second tap on a buy button, or a late reward of a second video, pays and
// grants nothing. Too few coins opens the shop when there is one (else says so); its close refreshes the modal.
#include <string>

#include "data/definitions/Definitions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "monetisation/shop/FreeCoinWatchAdsElement.h"
#include "monetisation/shop/PackElements.h"
#include "ui/navigation/Modal.h"

namespace levelui {

using engine::Weak;

// What one sale hands over: `count` of `resource` for `price` coins, or `adCount` for a video of `placement`.
struct BoosterGoods {
  data::ResourceType resource = data::ResourceType::Coin;
  int price = 0;
  int count = 1;
  int adCount = 1;
  std::string placement;
};

// The in-level boosters' bundles, from the player's segment row: price = cost x count.
BoosterGoods InLevelBoosterGoods(data::BoosterType type);
// The pre-level boosters' fixed bundles: extra time 1,350 for 3, rocket 1,400 for 2.
BoosterGoods PreLevelBoosterGoods(data::PreBoosterType type);

class BoosterSaleModal : public ui::Modal<ui::ModalData> {
 public:
  // ---- Set by the template ----
  Weak<engine::Button> _useBoosterByCoinButton;
  Weak<engine::GameObject> _useBoosterByCoinButtonObject;          // shown when the coins suffice
  Weak<engine::GameObject> _useBoosterByCoinButtonDisabledObject;  // shown when they do not
  Weak<engine::Text> _requiredToUseBoosterCoinsText, _requiredToUseBoosterCoinsDisabledText;
  Weak<engine::Button> _useBoosterByWatchAdsButton;
  Weak<engine::Text> _currentCoinsText, _boosterCountText;
  Weak<engine::GameObject> _coinResourceObject;  // the coin counter, shown a moment after the modal
  Weak<engine::Button> _buyCoinButton;
  float _showCoinResourceObjectDelay = 0.3f;  // seconds of real time
  Weak<monetisation::FreeCoinWatchAdsElement> _freeCoinWatchAdsElement;
  Weak<engine::Button> _closeButton;

  int RequiredCoins() const { return _goods.price; }
  int Count() const { return _goods.count; }
  // True once this opening has sold its bundle.
  bool HasSold() const { return _sold; }

  void OnClickUseBoosterByCoinButton();
  void OnClickUseBoosterByWatchAdsButton();
  void OnClickBuyCoinButton();
  void OnClickCloseButton();
  // The coins, the buy button's two faces and the video button, read anew.
  void OnUpdateResources();
  void ShowCoinResourceObject();

 protected:
  engine::Task<> Initialize(std::shared_ptr<ui::ModalData> data) override;
  engine::Task<> Cleanup() override;
  virtual BoosterGoods Goods() const = 0;
  // After a sale has been granted: the in-level modal uses one at once.
  virtual void OnSold() {}
  void SetUpScenario();

 private:
  void Sell(int count, data::ResourceEarnSourceType source, int price, bool animate);
  BoosterGoods _goods;
  bool _sold = false;
  int _opening = 0;
  engine::SubscriptionBag _clicks;
};

class BoosterModal final : public BoosterSaleModal {
 public:
  data::BoosterType _boosterType = data::BoosterType::Freezer;
  Weak<monetisation::BoosterPackElement> _boosterPackElement;  // may be absent

 protected:
  engine::Task<> Initialize(std::shared_ptr<ui::ModalData> data) override;
  engine::Task<> Cleanup() override;
  BoosterGoods Goods() const override { return InLevelBoosterGoods(_boosterType); }
  void OnSold() override;
};

class PreBoosterModal final : public BoosterSaleModal {
 public:
  data::PreBoosterType _boosterType = data::PreBoosterType::Timer;

 protected:
  BoosterGoods Goods() const override { return PreLevelBoosterGoods(_boosterType); }
};

}  // namespace levelui
