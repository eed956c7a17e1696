#pragma once
// The introduction of an in-level booster, shown once per booster per save when its level is first reached (the
// level-start popups queue it). The booster is shown with a word on what it does; Get It plays its reveal, and the
// booster then flies onto its button on the HUD, which opens, and the modal closes.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/navigation/Modal.h"

namespace levelui {

using engine::Weak;

struct BoosterTutorialModalData : ui::ModalData {
  BoosterTutorialModalData() = default;
  BoosterTutorialModalData(Weak<engine::GameObject> target, std::function<void()> completed,
                           std::function<void()> closed = nullptr)
      : ui::ModalData(std::move(closed)),
        boosterButtonTransform(target),
        onCompletedReceiveBoosterCallbackAction(std::move(completed)) {}
  // The HUD's booster button, where the booster flies; none: it only fades away.
  Weak<engine::GameObject> boosterButtonTransform;
  // Runs when the booster has landed.
  std::function<void()> onCompletedReceiveBoosterCallbackAction;
};

// Plays the booster's reveal (a pop and a wiggle while the sparkles turn), then calls back once.
class BoosterTutorialAnimatorContainer final : public engine::Component {
 public:
  Weak<engine::GameObject> _revealed;               // what pops
  std::vector<Weak<engine::GameObject>> _spinning;  // what turns meanwhile
  float _revealDuration = 0.55f;                    // seconds of real time

  void TriggerPlayAnimation();
  void SetCompletedAnimationCallbackAction(std::function<void()> callback) {
    CompletedAnimationCallbackAction = std::move(callback);
  }
  // The end of the reveal: runs the callback when one is set.
  void CallOnCompletedPlayAnimation();
  std::function<void()> CompletedAnimationCallbackAction;

 protected:
  void OnDestroy() override;

 private:
  std::vector<engine::Tween> _tweens;
};

class BoosterTutorialModal final : public ui::AwaitableModal<BoosterTutorialModalData> {
 public:
  // ---- Set by the template ----
  Weak<engine::Button> _getItButton;
  Weak<BoosterTutorialAnimatorContainer> _boosterTutorialAnimatorContainer;
  Weak<engine::GameObject> _transitionedObject;  // the booster picture that flies
  Weak<engine::CanvasGroup> _disabledOnTransitionedTwinkleCanvasGroup;
  Weak<engine::CanvasGroup> _fadedOnTransitionedCanvasGroup;  // the panel, which fades as the booster leaves it
  std::vector<Weak<engine::GameObject>> _resetRotationOnTransitionedObjects;
  engine::Vec3 _boosterPlayAnimationScale{0.8f, 0.8f, 1};  // of the button's size
  float _twinkleDisableFadeDuration = 0.2f;
  float _moveTransitioningDuration = 0.6f;
  float _scaleTransitioningDuration = 0.6f;
  engine::Vec3 _transitionedTargetOffset{0, 0, 0};
  engine::Ease _moveTransitionAnimationCurve = engine::Ease::InOutCubic;
  engine::Ease _scaleTransitionAnimationCurve = engine::Ease::OutQuad;

  void OnClickGetItButton();
  void StartTransitioningEffect();
  bool HasTriggeredAnimation() const { return _hasTriggeredAnimation; }

 protected:
  engine::Task<> Initialize(std::shared_ptr<BoosterTutorialModalData> data) override;
  engine::Task<> Cleanup() override;

 private:
  engine::Task<> StartDisplayTransitioningEffectAsync();
  bool _hasTriggeredAnimation = false;
  engine::Vec2 _restPosition{0, 0};
  engine::Vec3 _restScale{1, 1, 1};
  bool _restKept = false;
  engine::SubscriptionBag _clicks;
};

}  // namespace levelui
