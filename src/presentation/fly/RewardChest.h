#pragma once
// A reward of several items is handed over as a chest: the popup shows it closed, opens it on a tap (or by
// itself after a countdown), bursts the rewards out into a fan laid out by the circle arranger, and on close hands
// the rewards to its caller and lets booster rewards fly to their button.
//
// Each chest grants exactly once: a second tap on Close while the popup fades does nothing, a chest opened over
// one still showing first hands over the one showing, and a popup destroyed before it closes hands its chest over
// as it goes.
#include <functional>
#include <string>
#include <vector>

#include "data/definitions/ResourceData.h"
#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Curve.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace liveops {
class RewardChestAnimator;
}

namespace presentation {

// The view of one reward (its picture and amount), or of a chest of rewards (the chest's picture alone).
class ItemRewardUI final : public engine::Component {
 public:
  static constexpr float IconSide = 150;  // the longer side of a single reward's picture

  engine::Weak<engine::Image> icon;
  engine::Weak<engine::Text> rewardDesc;

  void SetReward(const data::ResourceData& reward);
  void SetRewards(const std::vector<data::ResourceData>& rewards, int chestIndex);
  void Refresh();
  // Hands the rewards to the fly module (one at once, several through a chest).
  void ClaimReward();
  engine::RectTransform* IconTransform() const;
  const std::vector<data::ResourceData>& Rewards() const { return _rewards; }
  // The first reward; a coin reward of 0 when there is none.
  data::ResourceData Reward() const { return _rewards.empty() ? data::ResourceData{} : _rewards.front(); }
  int ChestIndex() const { return _chestIndex; }

 private:
  std::vector<data::ResourceData> _rewards;
  int _chestIndex = 0;
};

// Lays its active children out on up to two arcs and tweens them out from the centre. Angles are degrees, 90 on
// top; radii canvas units.
class UICircleArranger final : public engine::Component {
 public:
  float radius = 500, radiusStep = 200;
  bool enableRotation = false;
  float tweenDuration = 0.4f;
  float maxDegreeBetween = 30, startDegree = 45, maxDegree = 90;
  bool centerOnTop = true;
  float emitInterval = 0.03f;
  engine::Curve scaleOverLifeTime, positionXOverMoveTime, positionYOverMoveTime;  // over progress 0..1
  std::vector<engine::Weak<engine::RectTransform>> exceptions;

  // The slots of the last layout, in target order.
  const std::vector<engine::Vec2>& Positions() const { return _positions; }
  const std::vector<float>& Rotations() const { return _rotations; }  // degrees; 0: none
  const std::vector<engine::Weak<engine::RectTransform>>& Targets() const { return _targets; }

  void CalculatePositions();
  void ArrangeTargetsOnCircle(int startIdx, int count, float radius);
  // Every target on its slot at once.
  void Arrange();
  // From the centre, scaled from 0, each emitInterval after the one before; onDone when the last arrives.
  void ArrangeFromCenterWithTween(std::function<void()> onDone);
  // From where each target is now to its slot.
  void RefreshTargetPositionsWithTween();
  bool Tweening() const { return _mode != Mode::None; }

 protected:
  void Start() override { Arrange(); }
  void Update() override;

 private:
  enum class Mode { None, FromCenter, Refresh };
  void Place(size_t index, float progress);
  std::vector<engine::Weak<engine::RectTransform>> _targets;
  std::vector<engine::Vec2> _positions;
  std::vector<float> _rotations;
  std::vector<engine::Vec2> _from;
  Mode _mode = Mode::None;
  float _time = 0;
  std::function<void()> _onDone;
};

// Calls code from an authored animation's events.
class AnimEventListener final : public engine::Component {
 public:
  std::function<void()> noParamEvent;
  std::function<void(std::string_view)> stringParamEvent;
  void Callback() {
    if (noParamEvent) noParamEvent();
  }
  void EventCallback(std::string_view value) {
    if (stringParamEvent) stringParamEvent(value);
  }
};

class PopupRewardChest final : public engine::Component {
 public:
  static constexpr const char* PromptText = "TAP TO CONTINUE";
  static constexpr float FadeInSeconds = 0.15f, FadeOutSeconds = 0.25f, RevealPause = 1.0f;

  float autoOpenAfter = 0;                                             // seconds; 0 or less: only a tap opens the chest
  std::vector<engine::Weak<liveops::RewardChestAnimator>> animChests;  // by chest index; the last is the best
  std::vector<engine::Weak<ItemRewardUI>> rewardViews;
  std::function<ItemRewardUI&(engine::GameObject& parent)> makeRewardView;  // more views when a chest needs them
  engine::Weak<UICircleArranger> rwViewsAlignment;
  engine::Weak<engine::Text> txtTapToOpen;
  engine::Weak<engine::GameObject> rewardOpenFx;
  engine::Weak<engine::Button> closeBtn, openBtn;
  engine::Weak<engine::CanvasGroup> canvasGroup;

  // Sets the popup up for one chest; the caller has activated it. A chest still showing is handed over first.
  void Init(std::vector<data::ResourceData> rewards, int chestIndex, bool bestChest, bool showFx,
            std::function<void()> onClose);
  // Opens the chest (the open button, and the countdown).
  void Back();
  // Hands the rewards over and fades out; only the first call of an opening does anything.
  void Close();
  const std::vector<engine::Weak<ItemRewardUI>>& RewardViews() const { return rewardViews; }
  bool Opened() const { return _opened; }
  bool Opening() const { return _opening; }
  bool Closing() const { return _closing; }
  liveops::RewardChestAnimator* Chest() const;
  // Reward views shown now.
  int ShownViews() const;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  engine::Task<> Open(engine::Weak<liveops::RewardChestAnimator> chest);
  engine::Task<> Reveal();
  ItemRewardUI* ViewFor(size_t index);
  void SetCloseAllowed(bool allowed);
  // Calls the caller's grant once; `fly` lets the rewards fly from their views as well.
  void HandOver(bool fly = true);

  bool _opened = false, _opening = false, _closing = false;
  float _autoOpenCountdown = 0;
  std::vector<data::ResourceData> _rewards;
  engine::Weak<liveops::RewardChestAnimator> _animChest;
  bool _showFxGet = false;
  std::function<void()> _onPanelClose;
  float _fade = -1;  // seconds into a fade, -1 none
  bool _fadingIn = false;
  uint32_t _openingId = 0;
  engine::SubscriptionBag _clicks;
};

}  // namespace presentation
