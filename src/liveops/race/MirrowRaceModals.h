#pragma once
// The weekly race's screens. The player's path through a stage:
//
//   race modal (three stage cards) -> play -> start modal (the week's bonus once, a short search for rivals)
//   -> the stage starts -> progress modal (the player's and the bots' cars on their lanes) -> levels are played
//   -> once the stage is decided the menu shows the progress modal again -> claim (reward chest, next stage,
//   race modal) or continue (the same stage with new rivals, race modal).
//
// After the third stage of a day is claimed the race modal waits for the next UTC day. All of it runs on the main
// thread; the record's rules live in the local data facade and the race driver (liveops/LiveOpsManager.h).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/definitions/ResourceData.h"
#include "engine/async/Cancellation.h"
#include "engine/core/Event.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "liveops/PanelLiveOpsGuide.h"
#include "ui/navigation/Modal.h"

namespace liveops {

// The texts the race writes, as the player reads them.
struct MirrowRaceTexts {
  static constexpr std::string_view WaitDescription = "Return tomorrow to participate in the mirrow race!";
  static constexpr std::string_view StageDescription = "Be the first and win amazing rewards!";
  static constexpr std::string_view Completed = "<color=#54FF00>Completed</color>";
  static constexpr std::string_view Won = "Congratulations! You have won!";
  static constexpr std::string_view Lost = "Take the lead and win the reward\nnext time!";
  static constexpr std::string_view Player = "YOU";
};

// The reward chest's look for the reward of stage 0, 1 and 2.
inline constexpr std::array<int, 3> CHEST_INDEXES = {0, 2, 4};

// "3/7": a count against a target, without spaces.
std::string RaceProgressText(int level, int target);
// The stage's reward, an empty list for an index outside 0 to 2.
std::vector<data::ResourceData> MirrowRaceStageRewards(int stage);

// One of the race modal's three stage cards.
class MirrowRaceStageElement final : public engine::Component {
 public:
  engine::Weak<engine::CanvasGroup> canvasGroup;
  engine::Weak<engine::GameObject> _lockObject, _tickObject, _shinnyEffect;
  engine::Weak<engine::Text> _stageDesc;
  int level = 5;  // levels to win in this card's stage

  void SetComplete();
  void SetLock();
  void SetPlay();
};

class MirrowRaceModal final : public ui::Modal<ui::ModalData> {
 public:
  std::array<engine::Weak<MirrowRaceStageElement>, 3> _stageElements;
  engine::Weak<engine::Button> _playBtn, _closeBtn;
  engine::Weak<engine::Text> _countDownText, _description;
  // The countdown's pill, shown with the wait view.
  engine::Weak<engine::GameObject> _countDownObject;

  // Closes this modal and opens the start modal.
  void OpenModal();
  bool IsWaiting() const { return _waiting; }

 protected:
  engine::Task<> Initialize(std::shared_ptr<ui::ModalData> data) override;
  engine::Task<> Cleanup() override;

 private:
  void ShowWaitView();
  void ShowStageView();
  static engine::Task<> RunWaitCountDown(engine::Weak<MirrowRaceModal> self, engine::CancellationToken token);
  std::optional<engine::CancellationSource> _countDownProcessCancellationSource;
  engine::SubscriptionBag _clicks;
  bool _waiting = false;
};

class MirrowRaceStartedModal final : public ui::Modal<ui::ModalData> {
 public:
  // The shortest and longest search for rivals, in seconds.
  static constexpr float SearchMin = 2, SearchMax = 3;
  // The longest wait for the bonus icon to land before the search goes on without it.
  static constexpr float BonusFlightLimit = 4;

  engine::Weak<engine::RectTransform> _heartTransform;
  engine::Weak<engine::Button> _closeBtn;
  engine::Weak<engine::GameObject> _searchingPanel, _startedPanel;

  // Hides the bonus offer and starts the search.
  void CloseStartPanel();
  // Grants the week's bonus when it is due, searches for 2 to 3 seconds, starts the stage and closes. Input is
  // blocked throughout.
  void DoTheSearch();
  bool IsSearching() const { return _searching; }

 protected:
  engine::Task<> Initialize(std::shared_ptr<ui::ModalData> data) override;
  engine::Task<> Cleanup() override;

 private:
  static engine::Task<> RunSearch(engine::Weak<MirrowRaceStartedModal> self);
  engine::SubscriptionBag _clicks;
  bool _isSearchingStarted = false;
  bool _searching = false;
  bool _stageStarted = false;
};

// A lane of the progress modal: a car that drives from the start to the finish as its driver wins levels.
class MirrowRaceDriverElement final : public engine::Component {
 public:
  engine::Weak<engine::Text> _driverName, _driverProgress;
  engine::Weak<engine::RectTransform> _driverRect;  // the car, moved along the lane
  engine::Weak<engine::RectTransform> _driverView;  // the car's body, which idles
  engine::Weak<engine::RectTransform> _startPoint, _endPoint;
  engine::Weak<engine::GameObject> _finishObject;

  // The name and textLevel's progress; the car at level's share of the lane (a finished driver shows its flag).
  void UpdateProgress(const std::string& name, int textLevel, int level, int targetLevel);
  // Drives the car to level's share of the lane over its part of 3.5 s for the whole lane; a car that finishes
  // drives on off the line and its flag pops up. Ends when the move has.
  static engine::Task<> PlayDriverMovingAnimation(engine::Weak<MirrowRaceDriverElement> self, int level,
                                                  int targetLevel);
  void PlayIdleMoving();

 protected:
  void OnDestroy() override { StopIdle(); }

 private:
  void StopIdle();
  float CarX(int level, int targetLevel) const;
  engine::Tween _idleTween, _idleSquash;
};

class MirrowRaceStageProgressModal final : public ui::AwaitableModal<ui::ModalData> {
 public:
  // How long the cars take to settle after they start to move.
  static constexpr float MoveSettleSeconds = 2.3333333f;

  std::vector<engine::Weak<MirrowRaceDriverElement>> _drivers;  // 0: the player, then the bots
  engine::Weak<engine::Button> _playButton, _claimButton, _continueButton, _closeButton, _infoButton;
  engine::Weak<engine::Text> _stageDescription, _stageText;
  engine::Weak<engine::Image> _chestBannerImage;
  std::vector<engine::Sprite> _chestBannerSprites;  // one per stage
  // The stage's reward tiles: icon and amount of each slot; unused slots hide.
  std::vector<engine::Weak<engine::GameObject>> _rewardTiles;
  std::vector<engine::Weak<engine::Image>> _rewardIcons;
  std::vector<engine::Weak<engine::Text>> _rewardAmounts;
  std::vector<engine::Sprite> _resourceSprites;  // by ResourceType value
  engine::Weak<PanelLiveOpsGuide> _panelInfoGuide;

  // The Play of a stage under way: the pre-level modal, the level itself, or the refill of lives.
  void OnClickPlay();
  void OnClickClaim();
  void OnClickContinue();
  void ShowInfo();
  // The cars are still moving.
  bool IsAnimating() const { return _animating; }

 protected:
  engine::Task<> Initialize(std::shared_ptr<ui::ModalData> data) override;
  engine::Task<> Cleanup() override;

 private:
  void ShowRewards(int stage);
  static engine::Task<> RunDriversAnimation(engine::Weak<MirrowRaceStageProgressModal> self);
  engine::SubscriptionBag _clicks;
  bool _animating = false;
  bool _settled = false;  // claim or continue was pressed in this opening
};

// A row of the race standings on the level-win modal.
class MirrowRaceDriverWinScreenElement final : public engine::Component {
 public:
  engine::Weak<engine::Text> _driverName, _driverProgress;
  engine::Weak<engine::GameObject> _finishObject;
  engine::Weak<engine::Image> _highlight;  // the player's row is marked
  int level = 0;

  void UpdateProgress(const std::string& name, int level, int targetLevel, bool isTheCurrentWinner);
  // Higher counts first, so that sorting rows puts the leader on top.
  bool operator<(const MirrowRaceDriverWinScreenElement& other) const { return level > other.level; }
};

// A label counting down to the end of the week's event, refreshed once a second of real time.
class MirrowRaceDuration final : public engine::Component {
 public:
  engine::Weak<engine::Text> _durationText;

 protected:
  void Update() override;

 private:
  float _lastUpdateTime = -2;
  std::string _text;
};

}  // namespace liveops
