#pragma once
// The modals that close a level: the win modal with its reward, the stage-complete interlude, and the lose modal
// with its ways to play on. They hand control back through the hub's game actions and the director's context
// switches; they never load levels themselves.
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/GameEventDispatcher.h"
#include "ui/navigation/Modal.h"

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
  static engine::Task<> PlayPiggyBankEffect(Weak<ResultWinModal> self, int previous, int now, int max);
  bool _granted = false;
  bool _claimPending = false;
  int _exit = 0;
  engine::SubscriptionBag _clicks;
  engine::CancellationSource _opening;
};

class StageCompleteModal final : public ui::Modal<ui::ModalData> {};

// Every lose modal: the reason, a revive for coins, a revive for a rewarded ad, hold to see the board, buy coins,
// and a close that gives the level up. The six end types share it and differ in picture and reason.
class ResultLoseModal final : public ui::Modal<ui::ModalData> {
 public:
  Weak<engine::Button> _playOnByCoinButton, _playOnByWatchAdsButton, _holdToSeeBoardButton, _buyCoinButton,
      _closeButton;
  Weak<engine::GameObject> _playOnByCoinButtonObject, _playOnByCoinButtonDisabledObject,
      _playOnByWatchAdsButtonDisabledObject;
  std::vector<Weak<engine::GameObject>> _bombReviveObjects;
  Weak<engine::Text> _requiredToPlayOnCoinsText, _requiredToPlayOnCoinsDisabledText, _descText, _playOnByWatchAdsText,
      _playOnByWatchAdsDisableText, _currentCoinsText;
  Weak<engine::CanvasGroup> _holdToSeeBoardCanvasGroup;
  float _holdToSeeBoardAppearDuration = 0.2f;
  float _holdToSeeBoardDisappearDuration = 0.2f;

  // The reason text of an end type (clearBlockOnRevive: the out-of-time revive also clears a box).
  static std::string ReasonText(data::LevelEndType endType, bool clearBlockOnRevive);
  int ReviveCost() const;

  void SetUpScenario();
  void OnClickPlayOnByCoinButton();
  void OnClickPlayOnByWatchAdsButton();
  void OnPressStartHoldToSeeBoardButton();
  void OnPressStopHoldToSeeBoardButton();
  void OnClickBuyCoinButton();
  void OnUpdateResources();
  void OnClickCloseButton();
  // True once this opening has revived: a later press revives nothing.
  bool HasRevived() const { return _revived; }

 protected:
  engine::Task<> Initialize(std::shared_ptr<ui::ModalData> data) override;
  engine::Task<> Cleanup() override;
  void Update() override;

 private:
  void Revive(data::GameActionType action);
  void RefreshCoins();
  void FadeContent(float alpha, float duration, float backdropDuration);
  bool _revived = false;
  bool _holding = false;
  engine::SubscriptionBag _clicks;
};

}  // namespace levelui
