#pragma once
// The pass modal: the month's track of stage rows, each with its free reward and its deluxe reward, the bar and
// number of the stage in progress, the countdown, the deluxe button and the bonus chest. Opening it plays the points
// earned since it was last shown: the bar fills stage by stage, each crossed stage unlocks its row and the track
// scrolls along. A claim hands the row's rewards over at once and then shows them, so a quit in between loses
// nothing.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/config/GameConfigData.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/navigation/Modal.h"

namespace presentation {
class ItemRewardUI;
}

namespace liveops {

class BattlePassBonusChestUIFrame;
class PanelLiveOpsGuide;

// What a tap on a reward tells the player.
enum class BattlePassItemState : int32_t {
  Normal_Lock = 0,
  Deluxe_Lock = 1,
  Deluxe_Lock_Pass = 2,
  Claimed = 3,
  Other = 4
};

// The tooltip's words for a state; the pass's theme names the points.
std::string BattlePassTooltipText(BattlePassItemState state, bool halloween);

// A speech bubble over a reward icon: the state's words for one reward, the rewards themselves for a chest.
class BattlePassTooltip final : public engine::Component {
 public:
  // Set by the scene.
  engine::Weak<engine::RectTransform> mainRoot;
  engine::Weak<engine::Text> tooltipText;
  std::vector<engine::Weak<presentation::ItemRewardUI>> tooltipRewardItems;

  void ShowTooltipAtItem(engine::RectTransform* target, BattlePassItemState state,
                         const std::vector<data::ResourceData>* rewards);
  void CloseTooltip();
  bool IsOpen() const { return _target.Get() != nullptr; }

 private:
  engine::Weak<engine::RectTransform> _target;
  engine::Subscription _press;  // any new press closes the tooltip
};

// The rewards of a claimed row rising and fading over it.
class BattlePassItemTweenMoveFx final : public engine::Component {
 public:
  // Set by the scene.
  std::vector<engine::Weak<presentation::ItemRewardUI>> items;
  engine::Weak<engine::CanvasGroup> canvasGroup;

  void SetRewards(const std::vector<data::ResourceData>& rewards);
  engine::Task<> Play();

 private:
  int _count = 0;
};

class BattlePassModal;

// One stage of the track. A row is made empty at its full size, and gets its widgets from buildParts when it first
// comes near the viewport: what it was told before that is kept and shown once they are there.
class BattlePassItemUI final : public engine::Component {
 public:
  // Set by the scene: builds the row's widgets under its object and sets the handles below.
  std::function<void(BattlePassItemUI&)> buildParts;
  // Set by buildParts.
  std::vector<engine::Weak<engine::GameObject>> passGos, lockGos, currentStageGos, deluxePassGos, deluxeLockGos,
      claimGos, deluxeClaimGos;
  engine::Weak<presentation::ItemRewardUI> normalRewardUI, deluxeRewardUI;
  engine::Weak<engine::Button> normalClaimBtn, deluxeClaimBtn, normalPress, deluxePress;
  engine::Weak<engine::GameObject> icon;
  engine::Weak<engine::Text> stageText;
  engine::Weak<engine::Image> progressionFill;
  engine::Weak<engine::Image> leftCurrentStageFrame, rightCurrentStageFrame;
  engine::Weak<BattlePassItemTweenMoveFx> normalMoveFx, deluxeMoveFx;

  int32_t currentItemId = 0;
  BattlePassItemState normalItemState = BattlePassItemState::Normal_Lock;
  BattlePassItemState deluxeItemState = BattlePassItemState::Normal_Lock;

  bool IsBuilt() const { return _built; }
  // Builds the row's widgets, if it has none yet, and shows its stage and state on them.
  void EnsureBuilt();
  void InitData(int32_t id, const data::BattlePassStage& stage);
  void SetLock(bool locked);
  void SetClaimAvailable(bool can);
  void SetDeluxeClaimAvailable(bool can);
  void SetClaim(bool claimed);
  void SetDeluxeClaim(bool claimed);
  void IsCurrentStage(bool current);
  void SetProgressFill(float value);
  engine::Task<> PlayCurrentStageFrameAnimation();
  // Sets every look of the row from the record, for shown points p.
  void ShowState(bool locked, bool current);

  void OnClaim();
  void OnClaimDeluxe();
  void ShowNormalTooltip();
  void ShowDeluxeTooltip();
  void ShowBuyBattlePassPanel();

 private:
  // What the row shows, whether or not its widgets are built yet.
  struct Look {
    bool locked = true, deluxe = false, current = false;
    bool claimable = false, deluxeClaimable = false, claimed = false, deluxeClaimed = false;
    float fill = 0;
  };
  void BindClicks();
  void ShowStage();
  void ShowLook();
  void Claim(bool deluxe);
  BattlePassModal* Modal() const;
  engine::SubscriptionBag _clicks;
  bool _bound = false;
  bool _built = false;
  data::BattlePassStage _stage;
  Look _look;
};

class BattlePassModal final : public ui::AwaitableModal<ui::ModalData> {
 public:
  // Set by the scene.
  engine::Weak<engine::GameObject> deluxePassButtonGO, deluxePassActivatedGO;
  engine::Weak<engine::Button> deluxePassButton, closeButton, infoButton;
  engine::Weak<engine::ScrollRect> itemScrollView;
  engine::Weak<engine::GameObject> itemRewardTitleContent;  // the row under stage 0
  // Makes one more row under the scroll content (the pool grows as a table needs).
  std::function<BattlePassItemUI&(engine::GameObject& content)> makeRow;
  std::vector<engine::Weak<BattlePassItemUI>> itemsPool;
  engine::Weak<engine::Text> durationText, currentStageProgressText, currentStageText;
  engine::Weak<engine::Image> currentStageProgressFill;
  engine::Weak<engine::RectTransform> progressionHolder;  // punches when a stage fills
  engine::Weak<BattlePassBonusChestUIFrame> bonusChest;
  engine::Weak<BattlePassTooltip> tooltip;
  engine::Weak<PanelLiveOpsGuide> panelInfoGuide;
  float animTimeRun = 0.5f, animTimeRunLong = 0.75f;

  // The rows in stage order.
  const std::vector<engine::Weak<BattlePassItemUI>>& Items() const { return _items; }
  BattlePassItemUI* Row(int32_t stage) const;
  bool IsAnimating() const { return _animating; }

  void InitPanel();
  // Builds the rows that lie within a row's height of the viewport; true once every row is built.
  bool BuildRowsInView();
  void Refresh();
  void ScrollToItem(engine::RectTransform* item, bool animated);
  void ShowGuideInfo();
  void OnClickActiveDeluxe();
  void OnClickClose();
  void ShowTooltipAtItem(engine::RectTransform* target, BattlePassItemState state,
                         const std::vector<data::ResourceData>* rewards);
  void CloseTooltip();

 protected:
  engine::Task<> Initialize(std::shared_ptr<ui::ModalData> data) override;
  engine::Task<> Cleanup() override;
  void OnDestroy() override;

 private:
  static engine::Task<> RunCheckBattlePassStatusProcess(engine::Weak<BattlePassModal> self,
                                                        engine::CancellationToken token);
  static engine::Task<> PlayAnimationOnShow(engine::Weak<BattlePassModal> self, engine::CancellationToken token);
  static engine::Task<> KeepRowsInViewBuilt(engine::Weak<BattlePassModal> self, engine::CancellationToken token);
  void BindClicks();
  void SetStageBar(float value, int32_t size);
  void PunchHolder();

  std::vector<engine::Weak<BattlePassItemUI>> _items;
  bool _isInited = false;
  bool _animating = false;
  std::optional<engine::CancellationSource> _checkBattlePassStatusTokenSource, _showAnimation, _rowBuilding;
  engine::SubscriptionBag _clicks;
  bool _bound = false;
};

}  // namespace liveops
