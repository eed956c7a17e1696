#pragma once
// The modals that close a level: the win modal with its reward, the stage-complete interlude, and the lose modal
// with its ways to play on. They hand control back through the hub's game actions and the director's context
// switches; they never load levels themselves.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/definitions/ResourceData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/GameEventDispatcher.h"
#include "flow/LivesResourceManager.h"
#include "monetisation/shop/ResourceElement.h"
#include "ui/navigation/Modal.h"

namespace liveops {
class MirrowRaceDriverWinScreenElement;
}

namespace engine {
class CanvasGroup;
}

namespace levelui {

using engine::Weak;

// The won level's reward: 60 coins with Next, or 60 x max(2, the level's multiplier) after a rewarded ad with
// Claim. The level counter is already advanced when it opens, so the won level is RealCurrentLevel - 1.
class ResultWinModal final : public ui::Modal<ui::ModalData> {
 public:
  static constexpr int BaseReward = 60;
  static int AdMultiplier(int levelMultiplier) { return std::max(2, levelMultiplier); }

  Weak<engine::Text> _levelText, _rewardedCoinsText, _adRewardedCoinsText, _adRewardedDescriptionText;
  Weak<engine::Button> _nextButton, _nextClaimX2Button;
  // What goes with the Claim button (its reward tile): shown and hidden with it.
  Weak<engine::GameObject> _claimGroup;
  Weak<engine::GameObject> _winRewardContainer;
  Weak<engine::Text> _winRewardedCoinsText, _coinsText;
  Weak<engine::GameObject> _coinIcon;                  // where the granted coins fly to
  std::vector<Weak<engine::GameObject>> _flyingCoins;  // coins that fly from the reward to the counter
  Weak<engine::GameObject> _piggyObject;
  Weak<engine::Text> _piggyBankText;
  std::function<void(float)> setPiggyFill;  // the piggy bank's fill, 0..1
  // The race standings: shown while a race stage runs; the first row is the player's.
  Weak<engine::GameObject> _mirrowRaceObject;
  std::vector<Weak<liveops::MirrowRaceDriverWinScreenElement>> _mirrowRaceDrivers;
  float _showWinRewardCoinFlyEffectDelay = 0.45f;
  float _showAnimationDuration = 2.4f;

  int winRewardCoins = BaseReward;
  // True once this opening has granted its reward: every later press of Next or Claim is ignored.
  bool HasGranted() const { return _granted; }

  void OnClickNextButton();
  void OnClickNextClaimX2Button();
  // What the exit decision chose, for tests: 0 none yet, 1 home, 2 next level.
  int ExitTaken() const { return _exit; }
  // The reward display's end: hides the panel and leaves for the next level or the menu.
  void InvokeCompleteShowingWinRewardEffect();

 protected:
  engine::Task<> Initialize(std::shared_ptr<ui::ModalData> data) override;

 private:
  void Grant(int coins, data::ResourceEarnSourceType source);
  void DisplayWinRewardEffect();
  void InvokeShowWinRewardCoinFlyEffect();
  void FlyCoins();
  void OnFinishEndGameAction();
  void GoHome();
  void SetButtonsLive(bool live);
  static engine::Task<> UpdateMirrowRaceEvent(Weak<ResultWinModal> self);
  static engine::Task<> PlayPiggyBankEffect(Weak<ResultWinModal> self, int previous, int now, int max);
  bool _granted = false;
  bool _claimPending = false;
  int _exit = 0;
  engine::SubscriptionBag _clicks;
  engine::CancellationSource _opening;
};

class StageCompleteModal final : public ui::Modal<ui::ModalData> {};

// What the lose modals ask of the store, one copy per runtime. Unset, no store is ready: the offer's button says
// so in a toast.
struct LoseModalServices {
  // Starts the purchase of a store product; onBought runs once the store has granted it, and never on a refusal
  // or a failure (the store shows its own message then).
  std::function<void(std::string_view productId, std::function<void()> onBought)> purchase;
  // The store's price text of a product; empty while it is not known.
  std::function<std::string(std::string_view productId)> priceOf;

  static LoseModalServices& Current();
};

// The keep-playing offer on the lose modals: its coins, its boosters and its price, bought through the store.
class LoseOfferPackElement final : public engine::Component {
 public:
  static constexpr std::string_view ProductId = "lose_offer_1";
  // The price shown while the store has given none.
  static constexpr std::string_view DefaultPrice = "$1.99";
  // The toast of a press while no store is ready.
  static constexpr std::string_view StoreUnavailableText = "The store is not available right now";

  Weak<engine::Text> _priceText, _coinResourceText;
  Weak<engine::Button> _buyButton;
  std::vector<Weak<monetisation::ResourceElement>> _boosterResourceElements;  // one per booster of the pack

  // Fills the element from the pack's contents and binds its button; packBoughtAction runs after a purchase.
  void SetUp(bool isInShopMenu, std::function<void(std::vector<data::ResourceData>)> packBoughtAction);
  void UpdatePriceVisual();
  void OnClickBuyButton();

 private:
  bool _isInShopMenu = false;
  std::function<void(std::vector<data::ResourceData>)> _packBoughtAction;
  engine::SubscriptionBag _clicks;
};

// What every lose modal shares: a revive for coins, a revive for a rewarded ad, the keep-playing offer, hold to see
// the board, buy coins, and a close that gives the level up.
class LoseModalBase : public ui::Modal<ui::ModalData> {
 public:
  Weak<engine::Button> _playOnByCoinButton, _playOnByWatchAdsButton, _holdToSeeBoardButton, _buyCoinButton,
      _closeButton;
  Weak<engine::GameObject> _playOnByCoinButtonObject, _playOnByCoinButtonDisabledObject,
      _playOnByWatchAdsButtonDisabledObject;
  Weak<engine::Text> _requiredToPlayOnCoinsText, _requiredToPlayOnCoinsDisabledText, _playOnByWatchAdsText,
      _playOnByWatchAdsDisableText, _currentCoinsText;
  Weak<LoseOfferPackElement> _loseOfferPackElement;
  Weak<engine::CanvasGroup> _holdToSeeBoardCanvasGroup;
  float _holdToSeeBoardAppearDuration = 0.2f;
  float _holdToSeeBoardDisappearDuration = 0.2f;
  // The player's lives, set up without end actions; its refill button opens the refill-lives modal.
  Weak<flow::LivesResourceElement> _livesResourceElement;
  // The free-coin ad offer of the shared header, which these modals keep hidden.
  Weak<engine::GameObject> _freeCoinWatchAdsElement;

  int ReviveCost() const;

  virtual void SetUpScenario();
  void OnClickPlayOnByCoinButton();
  void OnClickPlayOnByWatchAdsButton();
  // The offer was bought and granted: the level goes on.
  void OnLoseOfferPackBought(const std::vector<data::ResourceData>& resources);
  void OnPressStartHoldToSeeBoardButton();
  void OnPressStopHoldToSeeBoardButton();
  void OnClickBuyCoinButton();
  void OnUpdateResources();
  virtual void OnClickCloseButton() = 0;
  // True once this opening has revived or given up: a later press does nothing.
  bool HasRevived() const { return _revived; }

 protected:
  engine::Task<> Initialize(std::shared_ptr<ui::ModalData> data) override;
  engine::Task<> Cleanup() override;
  void Update() override;
  // The ad button's state for today's revives.
  void SetUpAdButton();
  // Gives the level up for good: the end record, the retry warning, the loss counted.
  void GiveUp();
  void Revive(data::GameActionType action);
  bool _revived = false;

 private:
  void RefreshCoins();
  void FadeContent(float alpha, float duration, float backdropDuration);
  bool _holding = false;
  engine::SubscriptionBag _clicks;
  engine::Subscription _adClick;  // replaced each time the ad button is set up again
};

// The lose modal of the six end types, which share it and differ in picture and reason. Its close shows the
// streak variant first while a weekend balloon streak is at stake (LocalDataManager::BalloonStreakData).
class ResultLoseModal final : public LoseModalBase {
 public:
  std::vector<Weak<engine::GameObject>> _bombReviveObjects;
  Weak<engine::Text> _descText;

  // The reason text of an end type (clearBlockOnRevive: the out-of-time revive also clears a box).
  static std::string ReasonText(data::LevelEndType endType, bool clearBlockOnRevive);

  void SetUpScenario() override;
  void OnClickCloseButton() override;
};

// The lose modal of a player whose balloon streak would be lost: the same ways to play on, its own picture and
// words, and a close that gives the level up at once.
class ResultLoseWinStreakModal final : public LoseModalBase {
 public:
  void OnClickCloseButton() override { GiveUp(); }
};

}  // namespace levelui
