#pragma once
// The HUD's booster offer: a button that pops up when the level calls for help (the clock runs low, nothing has
// been cleared for a while, or the player keeps losing) and gives one booster for a rewarded video, used at once.
// The HUD's offer timer shows and hides it; a granted offer hides itself. One grant per showing.
#include <array>

#include "data/definitions/Definitions.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"

namespace levelui {

using engine::Weak;

class GameScreenBoosterOfferButton final : public engine::Component {
 public:
  // ---- Set by the template ----
  // One picture per booster, in type order (index = type - 1).
  std::array<Weak<engine::GameObject>, 3> _boosterObjects;
  Weak<engine::Button> _offerButton;
  // The part that pops in and out (the button's own object when unset).
  Weak<engine::GameObject> _showObject;

  bool IsShowed() const { return _isShowed; }
  data::BoosterType OfferedType() const { return _boosterType; }
  // Binds the button; once, when the HUD is set up.
  void Setup();
  // Pops in offering `type`.
  void ShowOffer(data::BoosterType type);
  // Pops out and takes no more taps.
  void HideOffer();
  // At once, with no animation (a new level).
  void HideAtOnce();
  void OnWatchAdsOffer();
  // The reward: one booster, used at once; then the offer hides.
  void RequestBooster();

 protected:
  void OnDestroy() override;

 private:
  engine::GameObject* ShowObject();
  data::BoosterType _boosterType = data::BoosterType::Freezer;
  bool _isShowed = false;
  int _showing = 0;  // counts showings, so that a late reward of an earlier one grants nothing
  engine::Tween _showTween;
  engine::Subscription _click;
};

}  // namespace levelui
