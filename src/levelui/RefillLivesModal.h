#pragma once
// The modal that sells lives: it shows the player's lives and the time to the next one, and offers a full refill
// for coins or one life for a rewarded video. Four templates share it and differ in what follows a grant: nothing
// (opened from a lives widget), the level starts (from a play button), or the level restarts (from a retry).
// It follows the lives for exactly its open time and closes itself once they are full.
#include <cstdint>
#include <string_view>

#include "engine/async/Cancellation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/LivesResourceManager.h"
#include "ui/navigation/Modal.h"

namespace levelui {

enum class RefillLivesBehaviorType { ToPlayGame = 0, ToReplayGame = 1, ToReplayGameAfterLost = 2, ToOpenStatus = 3 };

class RefillLivesModal final : public ui::Modal<ui::ModalData> {
 public:
  // The coins a full refill costs, whatever the player's segment; a refill grants the lives cap, an ad one life.
  static constexpr int64_t RefillCost = 1350;
  static constexpr int64_t AdLives = 1;
  static constexpr std::string_view AdPlacement = "restore_life";
  // After an ad life the ad button rests this long (real seconds), so that a double tap watches one video.
  static constexpr float AdButtonRest = 1.0f;
  static constexpr std::string_view FullLivesText = "Your lives are already full";

  RefillLivesBehaviorType _refillLivesBehaviorType = RefillLivesBehaviorType::ToOpenStatus;
  engine::Weak<engine::Button> _refillLivesButton;
  // The refill button's looks with enough and with too few coins.
  engine::Weak<engine::GameObject> _refillLivesButtonObject, _refillLivesButtonDisabledObject;
  engine::Weak<engine::Text> _requiredToRefillLivesCoinsText, _requiredToRefillLivesCoinsDisabledText;
  // The countdown to the next life (its text is hidden with it while the lives are full or unlimited).
  engine::Weak<flow::LivesCountdown> _restoreNextLivesTimeRemainElement;
  engine::Weak<engine::GameObject> _restoreNextLivesObject;
  engine::Weak<engine::Text> _currentLivesText;
  engine::Weak<engine::Button> _restoreOneLifeByWatchAdsButton, _closeButton;

  // With enough coins: spends them, fills the lives and carries on; with too few: the shop (or a word why not).
  // Ignored once this opening has carried on or spent, and while the lives are full or unlimited (a toast says so).
  void OnClickRefillLivesButton();
  void OnClickRestoreOneLifeByWatchAdsButton();
  void OnCloseShopModal();
  // In a level the player leaves it for the menu; in the menu the modal only closes.
  void OnClickCloseButton();
  void OnLivesResourceUpdated();

  // True once this opening has spent coins on a refill.
  bool HasPaid() const { return _paid; }
  // True once the grant's continuation (a level start or restart) has been taken.
  bool HasContinued() const { return _continued; }

 protected:
  engine::Task<> Initialize(std::shared_ptr<ui::ModalData> data) override;
  engine::Task<> Cleanup() override;

 private:
  bool NothingToBuy();
  void RefreshRefillLooks();
  void RefreshLives();
  void RestartCountdown();
  void ContinueByBehaviorType();
  void OnAdLifeEarned();
  bool _paid = false;
  bool _continued = false;
  bool _closing = false;
  engine::SubscriptionBag _clicks;
  engine::Subscription _livesUpdated;
  engine::CancellationSource _opening;
};

}  // namespace levelui
