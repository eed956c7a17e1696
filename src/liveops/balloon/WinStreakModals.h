#pragma once
// The screens of the weekend balloon streak: the ladder of milestones up which the balloon flies as the streak
// grows, with a chest to claim on some rungs; the popup that announces the event; the popup that hands out what
// an ended event still owes. The rules live in LocalDataManager::BalloonStreakData.
//
// The ladder has one rung per streak from 0 to the stage table's last milestone. The balloon rests at the streak it
// last showed; after the modal's entry it flies to the real streak (input blocked meanwhile) and the shown streak
// is saved. A preloaded opening does neither, so it spends no climb the player has not seen.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/InputBlocker.h"
#include "data/definitions/ResourceData.h"
#include "engine/async/Cancellation.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "liveops/PanelLiveOpsGuide.h"
#include "liveops/RewardChestAnimator.h"
#include "presentation/fly/ItemTweenMoveFx.h"
#include "presentation/fly/RewardChest.h"
#include "ui/navigation/Modal.h"

namespace liveops {

using engine::Weak;

struct WinStreakModalData : ui::ModalData {
  // The start-up preload: no refresh, no banner change, no balloon flight.
  bool IsPreloaded = false;
};

struct EndWinStreakModalData : ui::ModalData {
  std::vector<data::ResourceData> rewards;
};

// The balloon's named animations, played on one track: Set replaces what plays, Add queues after what is queued.
// A queued entry starts `delay` seconds after the start of a looping entry before it, or after the end of a
// non-looping one. The poses (bob, sway, squash, stretch, the pop of a lost streak) move the body, not the
// balloon's place on the ladder, which the modal sets.
class BalloonAnimator final : public engine::Component {
 public:
  static constexpr float FlyUpSeconds = 2.067f, FlyDownSeconds = 1.433f;

  Weak<engine::RectTransform> body;  // the balloon picture
  Weak<engine::GameObject> burst;    // the puff of a pop, shown during the fall's start
  void SetAnimation(std::string_view name, bool loop);
  void AddAnimation(std::string_view name, bool loop, float delay);
  // The animation playing now, and the names still queued.
  std::string_view Current() const { return _track.empty() ? std::string_view() : _track.front().name; }
  std::vector<std::string> Queued() const;
  // Seconds until the queued entry of that name starts, or -1.
  float StartsIn(std::string_view name) const;
  // The length of a named animation's single play (loops repeat it).
  static float Length(std::string_view name);

 protected:
  void Update() override;

 private:
  struct Entry {
    std::string name;
    bool loop = false;
    float delay = 0;
    float start = 0;  // seconds on the track's clock
  };
  void Pose(const Entry& entry, float t);
  std::vector<Entry> _track;  // front: playing
  float _time = 0;
};

class WinStreakModal;

// One rung of the ladder: its number, and on a milestone its chest and claim button.
class WinstreakMilestoneUI final : public engine::Component {
 public:
  static constexpr float SlideSeconds = 1.0f;

  Weak<presentation::ItemTweenMoveFx> itemTweenEffect;
  Weak<engine::GameObject> boxArea;
  std::vector<Weak<RewardChestAnimator>> chestRewards;  // one per chest look
  Weak<engine::Image> unlockObj;                        // the reached colour
  Weak<engine::Text> txtMilestone;
  Weak<engine::GameObject> startMilestoneLogoObject;
  Weak<engine::RectTransform> btnClaimRect;
  Weak<engine::Button> btnClaim;
  Weak<engine::Button> chestHoverButton;
  Weak<engine::RectTransform> chestArea;
  std::function<void(WinstreakMilestoneUI&)> onMilestoneChestClicked;

  void Setup(int level, int chestId, std::vector<data::ResourceData> rewards);
  void Refresh(int levelMax, bool isHaveAnim);
  void OnClickClaim();
  void RequestShowTooltip();

  int Level() const { return _level; }
  int ChestId() const { return _chestId; }
  bool IsUnlocked() const;
  bool IsClaimed() const;
  bool IsClaimButtonIn() const;
  const std::vector<data::ResourceData>& Rewards() const { return _rewards; }
  engine::RectTransform* ChestIcon() const;

 private:
  RewardChestAnimator* Chest() const;
  void SlideClaim(bool in, bool animate);
  int _level = 0;
  int _chestId = -1;
  std::vector<data::ResourceData> _rewards;
  engine::SubscriptionBag _clicks;
};

// A card that lists a chest's rewards beside it.
class WinStreakTooltip final : public engine::Component {
 public:
  std::vector<Weak<presentation::ItemRewardUI>> items;
  void ShowAt(engine::RectTransform& anchor, const std::vector<data::ResourceData>& rewards);
  void Close();
  bool IsOpen() const;
};

class WinStreakModal final : public ui::AwaitableModal<WinStreakModalData> {
 public:
  // Above each rung the balloon floats this high; the view keeps it about three rungs from the bottom.
  static constexpr float BalloonLift = 170, MinFlightSeconds = 2;

  Weak<engine::Button> _btnClose, _btnInfo;
  Weak<engine::ScrollRect> panel;
  std::vector<Weak<WinstreakMilestoneUI>> milestoneUIs;  // [0] is the rung template
  std::function<WinstreakMilestoneUI&(engine::GameObject& parent)> makeMilestone;
  Weak<engine::Image> silder;  // the ladder's progress bar (a vertical fill)
  Weak<BalloonAnimator> balloon;
  Weak<engine::RectTransform> balloonShadow;
  Weak<engine::Text> txtTime, txtStreak;
  Weak<engine::RectTransform> milestoneHolder;
  Weak<WinStreakTooltip> tooltip;
  Weak<PanelLiveOpsGuide> guide;

  void Refresh();
  void UpdateSliderAndBalloonValue(float current);
  void SetFlyAnim(bool isUp, float duration);
  void SetBalloonAnim(std::string_view anim, bool isloop);
  void AddBalloonAnim(std::string_view anim, bool isloop, float delay);
  void ShowTooltipAtMileStone(WinstreakMilestoneUI& row);
  void CloseTooltip();
  void OnClickClose();
  void OnClickInfo();

  int MaxStreak() const { return _maxStreak; }
  bool IsAnimating() const { return _isAnim; }
  float MilestoneOffset() const;
  // The rungs shown, by streak.
  std::vector<WinstreakMilestoneUI*> Rows() const;
  WinstreakMilestoneUI* Row(int level) const;
  // The balloon's anchored place and the scroll content's anchored height.
  engine::Vec2 BalloonPosition() const;
  float ContentY() const;
  // The countdown's text for that many seconds left.
  static std::string TimeText(int64_t secondsLeft, std::string_view finished);

 protected:
  engine::Task<> Initialize(std::shared_ptr<WinStreakModalData> data) override;
  engine::Task<> DidPush() override;
  engine::Task<> Cleanup() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Task<> InitPanel();
  engine::Task<> UpdateSliderAndBalloon();
  void FinishFlight();
  void FreeRows();
  int _maxStreak = 0;
  bool _isAnim = false;
  bool _preloaded = false;
  float _lastUpdateTime = -10;
  engine::Tween _flight;
  std::optional<core::BlockScope> _block;
  engine::SubscriptionBag _clicks;
  engine::Subscription _scroll;
};

// Announces the weekend's event with its time left; Start opens the ladder.
class StartWinStreakModal final : public ui::AwaitableModal<ui::ModalData> {
 public:
  Weak<engine::Text> timer;
  Weak<engine::Button> _btnClose, _btnStart;
  Weak<engine::GameObject> content;  // hidden while the event is off remotely

  void OnClickClose();
  void OnClickStart();

 protected:
  engine::Task<> Initialize(std::shared_ptr<ui::ModalData> data) override;
  void Update() override;

 private:
  float _lastUpdateTime = -10;
  engine::SubscriptionBag _clicks;
};

// Hands out what an ended event still owes: the chest opens, the rewards fly, and the debt is granted once when
// the chest closes; the popup then closes itself, so the menu's queue goes on.
class EndWinStreakModal final : public ui::AwaitableModal<EndWinStreakModalData> {
 public:
  Weak<engine::Button> closeBtn, continueBtn;
  Weak<engine::CanvasGroup> canvasGroup;
  std::vector<Weak<presentation::ItemRewardUI>> rewardViews;

  void ClosePanel();
  bool IsClaiming() const { return _claiming; }

 protected:
  engine::Task<> Initialize(std::shared_ptr<EndWinStreakModalData> data) override;

 private:
  void Finish();
  bool _claiming = false;
  engine::SubscriptionBag _clicks;
};

// The event's guide: what the balloon is and how it climbs.
class WinStreakTutorialModal final : public ui::AwaitableModal<ui::ModalData> {
 public:
  Weak<engine::Button> _btnClose, _btnOk;
  Weak<PanelLiveOpsGuide> guide;

 protected:
  engine::Task<> Initialize(std::shared_ptr<ui::ModalData> data) override;

 private:
  engine::SubscriptionBag _clicks;
};

}  // namespace liveops
