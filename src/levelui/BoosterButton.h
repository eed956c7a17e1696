#pragma once
// One button of the HUD's booster bar (freezer, hammer or bomb). It is locked until its unlock level is reached
// and its unlock tutorial has been shown; unlocked, it shows the owned count, or a plus when none is left. A tap
// uses one owned booster, opens the booster's sale modal when none is left, or says at which level a locked one
// opens. The first time the unlock level is reached the player is given two of the booster, once per save.
#include <string>

#include "data/definitions/Definitions.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace levelui {

using engine::Weak;

// How many of a booster its unlock gives.
inline constexpr int BoosterUnlockGift = 2;

// The level at which a booster unlocks: the player's segment row's unlock text, or the booster's built-in level
// when that text does not name it (a remote text that lacks a booster leaves the bar as shipped).
int BoosterUnlockLevel(data::BoosterType type);
// A save that starts at `level` as a player who got there by playing: the boosters that unlock below it have been
// introduced and their unlock gift given (and spent).
void MeetBoostersUnlockedBefore(int level);
// The sale modal's key and the unlock tutorial's key of a booster.
std::string_view BoosterSaleModalKey(data::BoosterType type);
std::string_view BoosterTutorialModalKey(data::BoosterType type);
// "Freezer", "Hammer", "Bomb": also the placement of its rewarded ad.
std::string_view BoosterName(data::BoosterType type);

class GameScreenBoosterButton final : public engine::Component {
 public:
  // ---- Set by the template ----
  data::BoosterType _boosterType = data::BoosterType::Freezer;
  Weak<engine::CanvasGroup> _visualHolder;  // the picture; scaled away during the hammer and bomb views
  Weak<engine::GameObject> _unlockedHolder, _lockedHolder;
  Weak<engine::Text> _unlockedLevelText, _amountText;
  Weak<engine::GameObject> _amountPanelObject, _buyPanelObject;
  Weak<engine::Button> _useBoosterButton;
  Weak<engine::CanvasGroup> _holderCanvasGroup;
  float _uninteractableCanvasGroupAlphaValue = 0.5f;

  // Stores the unlock level, binds the button, then refreshes the counts and the lock.
  void Init(int unlockedLevel);
  // The owned count or the plus, and the unlock level's text.
  void SetUpUI();
  // Unlocked exactly when the tutorial has been shown and the level reached; shows the matching holder.
  void UpdateUnlockStatus();
  // At level start: false below the unlock level. At or above it the unlock gift is given once per save and the
  // button opens when its tutorial has been shown; true exactly when the tutorial is still to show.
  bool CheckUpdateUnlockedStatus();
  void OnClickBoosterButton();
  // A disabled button is faded and takes no taps.
  void SetInteractability(bool interactable);
  // The picture shrinks away and hides, or shows and grows back, over `duration` seconds.
  void DoScaleDownAnimation(float duration);
  void DoScaleUpAnimation(float duration);

  data::BoosterType BoosterType() const { return _boosterType; }
  int UnlockedLevel() const { return _unlockedLevel; }
  bool IsUnlocked() const { return _isUnlocked; }
  bool IsInteractable() const { return _interactable; }

 protected:
  void OnDestroy() override;

 private:
  // Real seconds after a use in which the button takes no further use.
  static constexpr float UseGuardSeconds = 0.6f;
  float _lastUse = -1;
  int _unlockedLevel = 0;
  bool _isUnlocked = false;
  bool _interactable = true;
  engine::Tween _scaleTween;
  engine::Subscription _click;
};

}  // namespace levelui
