/*
 * Runs the battle pass track from opening to claiming. Initialize makes or reuses the rows once,
 * Refresh writes points, locks and claims into them, and background tasks then build widgets near
 * the viewport, tick the countdown and play newly earned points. Rows keep their look as plain
 * data and copy it to widgets when these exist, so state may be set before a row is built. Taps on
 * a row go to Claim or, through the manager's registered modal, to the one shared tooltip. Tasks
 * hold weak handles and look them up again after a wait, since a modal or row can be destroyed
 * meanwhile.
 */
#include "liveops/pass/BattlePassModal.h"

#include <algorithm>
#include <cmath>

#include "core/ui/InputBlocker.h"
#include "data/analytics/AnalyticsTracker.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "engine/async/Scheduler.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "liveops/BattlePassManager.h"
#include "liveops/PanelLiveOpsGuide.h"
#include "liveops/pass/BattlePassButton.h"
#include "presentation/fly/FlyEffectSystem.h"
#include "presentation/fly/RewardChest.h"
#include "ui/UiServices.h"
#include "ui/navigation/ScreenNavigator.h"
#include "util/LiveHandles.h"
#include "util/ScrollFocus.h"

namespace liveops {

using engine::Weak;

namespace {

using util::live::SetText;
void SetAll(const std::vector<Weak<engine::GameObject>>& objects, bool active) {
  for (const auto& object : objects) util::live::SetActive(object, active);
}

// Clamps here so callers can pass a raw ratio: 1.3 shows as a full image. An empty handle is
// skipped, which lets rows without widgets call this freely.
void SetFill(const Weak<engine::Image>& image, float value) {
  if (engine::Image* i = image.Get()) i->fillAmount = std::clamp(value, 0.0f, 1.0f);
}

// The popup's template depends on the pass type. Nothing opens when there is no manager, no
// navigator or no template registered under that key.
void OpenDeluxePopup() {
  BattlePassManager* manager = PassManager();
  if (!manager || !ui::ScreenNavigator::Exists()) return;
  std::string_view key = data::Constant::GetBattlePassDeluxeModal(int32_t(manager->BattlePassType()));
  if (!engine::Runtime::Current().world().HasTemplate(key)) return;
  ui::ScreenNavigator& navigator = ui::ScreenNavigator::Instance();
  navigator.Run(navigator.LoadModal({.key = std::string(key)}));
}

bool IsHalloween() {
  BattlePassManager* manager = PassManager();
  return manager && manager->BattlePassType() == data::BattlePassType::Halloween;
}

}  // namespace

// Only the Normal_Lock text changes with the theme; the other states read the same for both values
// of halloween.
std::string BattlePassTooltipText(BattlePassItemState state, bool halloween) {
  switch (state) {
    case BattlePassItemState::Normal_Lock:
      return halloween ? "Collect more pumpkin to unlock this\nstage and get this reward!"
                       : "Collect more mirrow to unlock this\nstage and get this reward!";
    case BattlePassItemState::Deluxe_Lock:
      return "Unlock this stage and activate the\nMirrow Pass to get this reward!";
    case BattlePassItemState::Deluxe_Lock_Pass:
      return "Activate the Mirrow Pass to\nget this reward!";
    case BattlePassItemState::Claimed:
      return "This reward has already\nbeen collected!";
    // Leaves the switch for the claim text below, which is also the answer for a value outside the
    // enum.
    case BattlePassItemState::Other:
      break;
  }
  return "You can claim this reward!";
}

// ---- Tooltip --------------------------------------------------------------------------------------------------------

void BattlePassTooltip::ShowTooltipAtItem(engine::RectTransform* target, BattlePassItemState state,
                                          const std::vector<data::ResourceData>* rewards) {
  // Closing first drops the previous press subscription and hides reward views left from another
  // icon. It also means a call with null rewards or a null target ends with the tooltip closed.
  CloseTooltip();
  if (!rewards || !target) return;
  gameObject().SetActive(true);
  // IsOpen reads this handle, so the tooltip counts as open from here until CloseTooltip resets it
  // or the target is destroyed.
  _target = *target;
  if (auto* input = engine::Runtime::Current().FindSystem<engine::Input>()) {
    Weak<BattlePassTooltip> self(*this);
    // The click that opened it ended with a release; the next press anywhere closes it.
    _press = input->pointer.Subscribe([self](const engine::PointerInput& press) {
      if (press.phase != engine::PointerPhase::Down) return;
      if (BattlePassTooltip* tip = self.Get()) tip->CloseTooltip();
    });
  }
  if (engine::RectTransform* root = mainRoot.Get()) {
    root->transform().SetPosition(target->transform().Position());
    // The bubble hangs inward from the icon, so it stays on screen at either edge of the track.
    engine::Vec2 local = root->anchoredPosition;
    // The anchored position is read before the pivot changes and written back after it, so the
    // bubble swings around the icon's point. At local.x = 120 the pivot is 0.78, putting 78% of
    // the width to the left of the icon; at -120 it is 0.22 and most of the width lies to the
    // right. The zero pivot height plus 90 lifts the whole bubble above that point.
    root->pivot = {local.x > 0 ? 0.78f : 0.22f, 0};
    root->anchoredPosition = local + engine::Vec2(0, 90);
  }
  // An empty list counts as single too, so it shows the text and no reward views.
  bool single = rewards->size() < 2;
  if (engine::Text* text = tooltipText.Get()) {
    text->gameObject().SetActive(single);
    if (single) text->text = BattlePassTooltipText(state, IsHalloween());
  }
  for (size_t i = 0; i < tooltipRewardItems.size(); ++i) {
    presentation::ItemRewardUI* view = tooltipRewardItems[i].Get();
    if (!view) continue;
    // Views past the end of the list are hidden. With 3 rewards and 5 views, views 0 to 2 are
    // filled and 3 and 4 are switched off.
    bool shown = !single && i < rewards->size();
    view->gameObject().SetActive(shown);
    if (shown) view->SetReward((*rewards)[i]);
  }
}

// May be called when the tooltip is already closed: the resets then change nothing and the object
// is not switched off a second time.
void BattlePassTooltip::CloseTooltip() {
  _target.Reset();
  _press.Reset();
  for (const auto& item : tooltipRewardItems)
    if (presentation::ItemRewardUI* view = item.Get()) view->gameObject().SetActive(false);
  if (gameObject().ActiveSelf()) gameObject().SetActive(false);
}

// ---- Claim fly effect -----------------------------------------------------------------------------------------------

void BattlePassItemTweenMoveFx::SetRewards(const std::vector<data::ResourceData>& rewards) {
  _count = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    presentation::ItemRewardUI* view = items[i].Get();
    if (!view) continue;
    bool shown = i < rewards.size();
    view->gameObject().SetActive(false);
    if (shown) {
      view->SetReward(rewards[i]);
      ++_count;
    }
  }
  gameObject().SetActive(false);
}

// Shows the filled views in a staggered rise while the whole group fades. The fade waits 0.5 s and
// lasts 1 s, so the group is transparent at about 1.5 s, before the 2 s rises end.
engine::Task<> BattlePassItemTweenMoveFx::Play() {
  Weak<BattlePassItemTweenMoveFx> self(*this);
  gameObject().SetActive(true);
  if (engine::CanvasGroup* group = canvasGroup.Get()) {
    group->alpha = 1;
    Weak<engine::CanvasGroup> held(*group);
    engine::TweenFloat(1, 0, 1, [held](float a) {
      if (engine::CanvasGroup* g = held.Get()) g->alpha = a;
    }).SetDelay(0.5f);
  }
  for (int i = 0; i < _count && size_t(i) < items.size(); ++i) {
    // Looked up on each turn because the delay at the end of the previous turn may have outlived
    // the effect.
    BattlePassItemTweenMoveFx* me = self.Get();
    if (!me) co_return;
    if (presentation::ItemRewardUI* view = me->items[size_t(i)].Get()) {
      view->gameObject().SetActive(true);
      if (auto* rect = view->gameObject().Get<engine::RectTransform>()) {
        // Put back to the start height, since an earlier Play leaves the view at 50.
        rect->anchoredPosition.y = 0;
        Weak<engine::RectTransform> moved(*rect);
        engine::TweenFloat(0, 50, 2, [moved](float y) {
          if (engine::RectTransform* r = moved.Get()) r->anchoredPosition.y = y;
        });
      }
    }
    co_await engine::Delay(0.1f, engine::TimeKind::Scaled, me->DestroyToken());
  }
  BattlePassItemTweenMoveFx* me = self.Get();
  if (!me) co_return;
  // Outlasts the last rise. With 3 items the rises start at 0, 0.1 and 0.2 s and the loop ends at
  // 0.3 s; the object is then hidden at about 2.4 s, after the last rise ends at 2.2 s.
  co_await engine::Delay(2.1f, engine::TimeKind::Scaled, me->DestroyToken());
  me = self.Get();
  if (me) me->gameObject().SetActive(false);
}

// ---- Row ------------------------------------------------------------------------------------------------------------

void BattlePassItemUI::BindClicks() {
  if (_bound) return;
  _bound = true;
  Weak<BattlePassItemUI> self(*this);
  auto bind = [&](const Weak<engine::Button>& button, void (BattlePassItemUI::*action)()) {
    if (engine::Button* b = button.Get())
      _clicks += (b->onClick.Subscribe([self, action] {
        if (BattlePassItemUI* row = self.Get()) (row->*action)();
      }));
  };
  bind(normalClaimBtn, &BattlePassItemUI::OnClaim);
  bind(deluxeClaimBtn, &BattlePassItemUI::OnClaimDeluxe);
  bind(normalPress, &BattlePassItemUI::ShowNormalTooltip);
  bind(deluxePress, &BattlePassItemUI::ShowDeluxeTooltip);
}

// Goes through the manager because a row holds no link to its modal. Gives null when there is no
// manager or it has no modal registered, and callers check for that.
BattlePassModal* BattlePassItemUI::Modal() const {
  BattlePassManager* manager = PassManager();
  return manager ? manager->BattlePassModalView() : nullptr;
}

void BattlePassItemUI::EnsureBuilt() {
  if (_built || !buildParts) return;
  // Set before the parts are shown because ShowStage does nothing while the row is unbuilt. The
  // stage and look recorded so far are then applied in one go.
  _built = true;
  buildParts(*this);
  ShowStage();
  ShowLook();
}

// Keeps its own copy of the stage, so rewards stay available for a later build, for claims and for
// tooltips. On an unbuilt row this only stores the data.
void BattlePassItemUI::InitData(int32_t id, const data::BattlePassStage& stage) {
  _stage = stage;
  currentItemId = id;
  ShowStage();
}

void BattlePassItemUI::ShowStage() {
  if (!_built) return;
  BindClicks();
  if (presentation::ItemRewardUI* view = normalRewardUI.Get())
    view->SetRewards(_stage.rewards, _stage.normalChestIndex);
  if (presentation::ItemRewardUI* view = deluxeRewardUI.Get())
    view->SetRewards(_stage.deluxeRewards, _stage.deluxeChestIndex);
  if (BattlePassItemTweenMoveFx* fx = normalMoveFx.Get()) fx->SetRewards(_stage.rewards);
  if (BattlePassItemTweenMoveFx* fx = deluxeMoveFx.Get()) fx->SetRewards(_stage.deluxeRewards);
  // Stage 0 shows the icon in place of a number; the rows after it show their index.
  util::live::SetActive(icon, currentItemId == 0);
  if (engine::Text* text = stageText.Get()) {
    text->gameObject().SetActive(currentItemId != 0);
    text->text = std::to_string(currentItemId);
  }
}

// Copies the whole recorded look to the widgets, so each setter can change one field and call
// this. EnsureBuilt calls it again for changes made before the widgets existed.
void BattlePassItemUI::ShowLook() {
  SetAll(passGos, !_look.locked);
  SetAll(lockGos, _look.locked);
  // Not the opposite of the next line: a locked row with the deluxe pass owned shows neither the
  // deluxe pass objects nor the deluxe lock objects.
  SetAll(deluxePassGos, !_look.locked && _look.deluxe);
  SetAll(deluxeLockGos, !_look.deluxe);
  SetFill(progressionFill, _look.fill);
  SetAll(currentStageGos, _look.current);
  util::live::SetActive(normalClaimBtn, _look.claimable);
  util::live::SetActive(deluxeClaimBtn, _look.deluxeClaimable);
  SetAll(claimGos, _look.claimed);
  SetAll(deluxeClaimGos, _look.deluxeClaimed);
}

// Resets the fill and both tooltip states, so it has to come before the claim setters, which
// refine those states. For an unlocked row without the deluxe pass, the normal side becomes Other
// and the deluxe side Deluxe_Lock_Pass; for a locked row with the pass, both sides become
// Normal_Lock.
void BattlePassItemUI::SetLock(bool locked) {
  BattlePassManager* manager = PassManager();
  bool deluxe = manager && manager->HasDeluxePass();
  _look.locked = locked;
  _look.deluxe = deluxe;
  _look.fill = locked ? 0.0f : 1.0f;
  if (locked) {
    normalItemState = BattlePassItemState::Normal_Lock;
    deluxeItemState = deluxe ? BattlePassItemState::Normal_Lock : BattlePassItemState::Deluxe_Lock;
  } else {
    normalItemState = BattlePassItemState::Other;
    deluxeItemState = deluxe ? BattlePassItemState::Other : BattlePassItemState::Deluxe_Lock_Pass;
  }
  ShowLook();
}

// Passing false only hides the button and leaves the tooltip state as it was, so the lock or
// claimed wording survives. The three setters after this one treat their state the same way.
void BattlePassItemUI::SetClaimAvailable(bool can) {
  _look.claimable = can;
  ShowLook();
  if (can) normalItemState = BattlePassItemState::Other;
}

void BattlePassItemUI::SetDeluxeClaimAvailable(bool can) {
  _look.deluxeClaimable = can;
  ShowLook();
  if (can) deluxeItemState = BattlePassItemState::Other;
}

void BattlePassItemUI::SetClaim(bool claimed) {
  _look.claimed = claimed;
  ShowLook();
  if (claimed) normalItemState = BattlePassItemState::Claimed;
}

void BattlePassItemUI::SetDeluxeClaim(bool claimed) {
  _look.deluxeClaimed = claimed;
  ShowLook();
  if (claimed) deluxeItemState = BattlePassItemState::Claimed;
}

void BattlePassItemUI::IsCurrentStage(bool current) {
  _look.current = current;
  ShowLook();
}

// Overrides the full or empty fill chosen by SetLock. A later SetLock or ShowState replaces it
// again, so a running fill has to finish first.
void BattlePassItemUI::SetProgressFill(float value) {
  _look.fill = std::clamp(value, 0.0f, 1.0f);
  ShowLook();
}

void BattlePassItemUI::ShowState(bool locked, bool current) {
  BattlePassManager* manager = PassManager();
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  bool deluxe = manager && manager->HasDeluxePass();
  int32_t i = currentItemId;
  // First, because it resets the states that the calls below refine. On an unlocked row whose free
  // reward is taken, the state goes from Other to Claimed; on a locked row the claim flags are all
  // false and the lock states stand.
  SetLock(locked);
  IsCurrentStage(current);
  SetClaimAvailable(!locked && !local.IsBattlePassRewardClaimed(i));
  SetDeluxeClaimAvailable(deluxe && !locked && !local.IsBattlePassDeluxeClaimed(i));
  SetClaim(!locked && local.IsBattlePassRewardClaimed(i));
  SetDeluxeClaim(deluxe && !locked && local.IsBattlePassDeluxeClaimed(i));
}

engine::Task<> BattlePassItemUI::PlayCurrentStageFrameAnimation() {
  // The row may still be off screen and unbuilt. Building comes before the frame handles are
  // copied below, or the tween would hold empty ones.
  EnsureBuilt();
  SetFill(leftCurrentStageFrame, 0);
  SetFill(rightCurrentStageFrame, 0);
  Weak<engine::Image> left = leftCurrentStageFrame, right = rightCurrentStageFrame;
  engine::Tween tween = engine::TweenFloat(0, 1, 0.2f, [left, right](float v) {
    SetFill(left, v);
    SetFill(right, v);
  });
  co_await tween.Completion(DestroyToken());
}

// Shared by both claim buttons. It checks the record, the points and the pass again rather than
// relying on the button being visible, so a second tap after a claim grants nothing.
void BattlePassItemUI::Claim(bool deluxe) {
  BattlePassManager* manager = PassManager();
  if (!manager) return;
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  int32_t id = currentItemId;
  bool claimed = deluxe ? local.IsBattlePassDeluxeClaimed(id) : local.IsBattlePassRewardClaimed(id);
  bool reached = manager->BattlePassPoint() >= manager->GetRequirePointAtStage(id);
  if (claimed || !reached || (deluxe && !manager->HasDeluxePass())) return;
  const std::vector<data::ResourceData>& rewards = deluxe ? _stage.deluxeRewards : _stage.rewards;
  // The claim and its grant are saved together; the chest only shows what the player already owns. The row's own
  // effect lifts the rewards off it, so the counters under the modal just take the new amounts.
  if (deluxe) {
    local.SetBattlePassDeluxeClaimed(id, true);
  } else {
    local.SetBattlePassRewardClaimed(id, true);
  }
  local.AddResources(rewards, data::ResourceEarnSourceType::BattlePass, true, false);
  presentation::VorlaxSystem* system = presentation::VorlaxSystem::Instance();
  presentation::VorlaxUIFxSystem* fx = system ? system->UIFXSystem() : nullptr;
  // Two or more rewards open a chest when the effect system exists. A single reward, or a missing
  // effect system, gets just the sound; the grant above has already happened in either case.
  if (rewards.size() >= 2 && fx) {
    fx->TweenRewards(rewards, deluxe ? _stage.deluxeChestIndex : _stage.normalChestIndex, false, false, nullptr);
  } else {
    ui::UiServices::Current().PlaySound("sfx_booster_appear");
  }
  // Started without waiting, so the rest of the claim goes on while the rewards rise.
  if (BattlePassItemTweenMoveFx* move = (deluxe ? deluxeMoveFx : normalMoveFx).Get()) Run(move->Play());
  if (fx) fx->RefreshProcessData();
  manager->Refresh();
  data::AppEventTracker::Feature_Track_Claim(data::AppEventTracker::Feature::_battle_pass,
                                             data::AppEventTracker::Placement::NONE, id, 0);
}

void BattlePassItemUI::OnClaim() { Claim(false); }
void BattlePassItemUI::OnClaimDeluxe() { Claim(true); }

void BattlePassItemUI::ShowNormalTooltip() {
  presentation::ItemRewardUI* view = normalRewardUI.Get();
  if (BattlePassModal* modal = Modal(); modal && view)
    modal->ShowTooltipAtItem(
        view->IconTransform() ? view->IconTransform() : view->gameObject().Get<engine::RectTransform>(),
        normalItemState, &_stage.rewards);
}

// On stage 0 without the deluxe pass, a tap opens the purchase popup instead of a tooltip. Later
// stages explain the lock in the bubble.
void BattlePassItemUI::ShowDeluxeTooltip() {
  BattlePassManager* manager = PassManager();
  if (currentItemId == 0 && manager && !manager->HasDeluxePass()) {
    ShowBuyBattlePassPanel();
    return;
  }
  presentation::ItemRewardUI* view = deluxeRewardUI.Get();
  if (BattlePassModal* modal = Modal(); modal && view)
    modal->ShowTooltipAtItem(
        view->IconTransform() ? view->IconTransform() : view->gameObject().Get<engine::RectTransform>(),
        deluxeItemState, &_stage.deluxeRewards);
}

// Sets the manager's flag before opening the popup; the modal's own deluxe button opens the same
// popup without touching it.
void BattlePassItemUI::ShowBuyBattlePassPanel() {
  if (BattlePassManager* manager = PassManager()) manager->SetBuyBPFromLosePanel(true);
  OpenDeluxePopup();
}

// ---- Modal ----------------------------------------------------------------------------------------------------------

void BattlePassModal::BindClicks() {
  if (_bound) return;
  _bound = true;
  Weak<BattlePassModal> self(*this);
  // The bubble is placed once at the icon's position and does not follow it, so any scrolling
  // closes it.
  if (engine::ScrollRect* scroll = itemScrollView.Get())
    _clicks += (scroll->valueChanged.Subscribe([self](engine::Vec2) {
      if (BattlePassModal* modal = self.Get()) modal->CloseTooltip();
    }));
  auto bind = [&](const Weak<engine::Button>& button, void (BattlePassModal::*action)()) {
    if (engine::Button* b = button.Get())
      _clicks += (b->onClick.Subscribe([self, action] {
        if (BattlePassModal* modal = self.Get()) (modal->*action)();
      }));
  };
  bind(deluxePassButton, &BattlePassModal::OnClickActiveDeluxe);
  bind(closeButton, &BattlePassModal::OnClickClose);
  bind(infoButton, &BattlePassModal::ShowGuideInfo);
}

void BattlePassModal::OnDestroy() {
  // Clears the registration only if it still points here, so destroying one modal does not
  // unregister another that has taken its place.
  if (BattlePassManager* manager = PassManager(); manager && manager->BattlePassModalView() == this)
    manager->SetMainPanel(nullptr);
  AwaitableModal::OnDestroy();
}

engine::Task<> BattlePassModal::Initialize(std::shared_ptr<ui::ModalData> data) {
  BindClicks();
  BattlePassManager* manager = PassManager();
  // The rows are created on the first opening only; later openings reuse them and rely on Refresh
  // below for current points and claims.
  if (!_isInited) {
    InitPanel();
    _isInited = true;
    if (manager) manager->SetMainPanel(this);
  }
  // Comes before any row is built, so the first build already shows the right locks and claims. It
  // draws the points as they stand before the show adds the newly earned ones.
  Refresh();
  // The rows in view have their widgets in the first frame, the others as they near the viewport.
  if (engine::ScrollRect* scroll = itemScrollView.Get(); scroll && scroll->content)
    if (engine::Canvas* canvas = scroll->content->RootCanvas())
      engine::LayoutTree(scroll->content->gameObject(), canvas->Scale());
  // Needs the layout pass above, because nearness to the viewport is judged from the rows'
  // positions and sizes.
  BuildRowsInView();
  // Ends the loop of an earlier opening, so at most one is building rows.
  if (_rowBuilding) _rowBuilding->Cancel();
  _rowBuilding.emplace();
  Run(KeepRowsInViewBuilt(Weak<BattlePassModal>(*this), _rowBuilding->Token()));
  // The start-up preload only builds the rows: the points it would play stay for the player's first look.
  if (!manager || !manager->IsPreloading()) {
    _checkBattlePassStatusTokenSource.emplace();
    Run(RunCheckBattlePassStatusProcess(Weak<BattlePassModal>(*this), _checkBattlePassStatusTokenSource->Token()));
    if (_showAnimation) _showAnimation->Cancel();
    _showAnimation.emplace();
    Run(PlayAnimationOnShow(Weak<BattlePassModal>(*this), _showAnimation->Token()));
  }
  co_await AwaitableModal::Initialize(std::move(data));
}

engine::Task<> BattlePassModal::Cleanup() {
  if (_checkBattlePassStatusTokenSource) _checkBattlePassStatusTokenSource->Cancel();
  _checkBattlePassStatusTokenSource.reset();
  // A show cut short by the close lets input go at once.
  if (_showAnimation) _showAnimation->Cancel();
  _showAnimation.reset();
  if (_rowBuilding) _rowBuilding->Cancel();
  _rowBuilding.reset();
  CloseTooltip();
  co_await AwaitableModal::Cleanup();
}

// Clamps instead of failing: with 10 rows, Row(-1) gives row 0 and Row(12) gives row 9. Null means
// there are no rows or the row is gone, so it can't be used to detect the end of the track.
BattlePassItemUI* BattlePassModal::Row(int32_t stage) const {
  if (_items.empty()) return nullptr;
  return _items[size_t(std::clamp(stage, 0, int32_t(_items.size()) - 1))].Get();
}

void BattlePassModal::InitPanel() {
  _items.clear();
  // Pooled rows are all hidden first, so those beyond the number of stages stay out of the track.
  for (const auto& row : itemsPool)
    if (BattlePassItemUI* item = row.Get()) item->gameObject().SetActive(false);
  BattlePassManager* manager = PassManager();
  engine::ScrollRect* scroll = itemScrollView.Get();
  engine::GameObject* content = scroll && scroll->content ? &scroll->content.Get()->gameObject() : nullptr;
  if (!manager || !content) return;
  const auto& stages = manager->Data().stages;
  for (size_t i = 0; i < stages.size(); ++i) {
    // Covers both a pool that is too short and a slot whose row is gone; the new row fills the
    // empty slot or is appended. Without makeRow the track ends at the rows found so far.
    if (i >= itemsPool.size() || !itemsPool[i]) {
      if (!makeRow) break;
      BattlePassItemUI& made = makeRow(*content);
      if (i < itemsPool.size()) {
        itemsPool[i] = made;
      } else {
        itemsPool.emplace_back(made);
      }
    }
    BattlePassItemUI& row = *itemsPool[i].Get();
    row.gameObject().SetActive(true);
    row.InitData(int32_t(i), stages[i]);
    // Each row goes in front of the previous one, which reverses the order: stages 0, 1, 2 end up
    // as children 2, 1, 0.
    row.gameObject().SetSiblingIndex(0);
    _items.emplace_back(row);
  }
  // Top to bottom: the bonus chest, the last stage, ..., stage 0, the title row.
  if (engine::GameObject* title = itemRewardTitleContent.Get()) title->SetSiblingIndex(content->ChildCount() - 1);
  if (BattlePassBonusChestUIFrame* chest = bonusChest.Get()) {
    chest->gameObject().SetSiblingIndex(0);
    chest->UIInitiation();
  }
}

bool BattlePassModal::BuildRowsInView() {
  engine::ScrollRect* scroll = itemScrollView.Get();
  bool all = true;
  for (const auto& item : _items) {
    BattlePassItemUI* row = item.Get();
    // A destroyed row counts as done; otherwise it would keep the per-frame loop running for good.
    if (!row || row->IsBuilt()) continue;
    auto* rect = row->gameObject().Get<engine::RectTransform>();
    // Without a scroll view or a rect nearness can't be judged, so the row is built at once. The
    // margin is the row's own height, which gets widgets ready shortly before they scroll in.
    if (!scroll || !rect || util::IsNearView(*scroll, *rect, rect->Size().y)) {
      row->EnsureBuilt();
    } else {
      all = false;
    }
  }
  return all;
}

// Each frame once the scroll has moved and before the layout, which then places what was built.
engine::Task<> BattlePassModal::KeepRowsInViewBuilt(Weak<BattlePassModal> self, engine::CancellationToken token) {
  while (true) {
    co_await engine::NextFrame(engine::FramePhase::LateUpdate, token);
    BattlePassModal* modal = self.Get();
    if (!modal || modal->BuildRowsInView()) co_return;
  }
}

void BattlePassModal::SetStageBar(float value, int32_t size) {
  // A stage that needs no points shows a full bar, which also avoids dividing by zero. The text
  // rounds the animated value, so 14.6 of 30 reads "15/30" while the bar stands at about 0.49.
  SetFill(currentStageProgressFill, size > 0 ? value / float(size) : 1.0f);
  SetText(currentStageProgressText,
          std::to_string(int32_t(std::nearbyint(value))) + "/" + std::to_string(std::max(size, 0)));
}

void BattlePassModal::Refresh() {
  BattlePassManager* manager = PassManager();
  if (!manager) return;
  int32_t p = manager->BattlePassPoint();
  bool deluxe = manager->HasDeluxePass();
  util::live::SetActive(deluxePassButtonGO, !deluxe);
  util::live::SetActive(deluxePassActivatedGO, deluxe);
  int32_t n = 0;
  for (size_t i = 0; i < _items.size(); ++i) {
    BattlePassItemUI* row = _items[i].Get();
    if (!row) continue;
    bool locked = p < manager->GetRequirePointAtStage(int32_t(i));
    // Passing false clears the old current mark from every row before one row is marked again
    // further down.
    row->ShowState(locked, false);
    // Ends as the index after the last unlocked row, which is the stage in progress. With totals
    // of 10, 30 and 60 and 45 points, rows 0 and 1 are unlocked and n is 2.
    if (!locked) n = int32_t(i) + 1;
  }
  manager->CurrentStageIndex = n;
  int32_t count = manager->StageCount();
  if (n < count) {
    SetText(currentStageText, std::to_string(n));
    // Points gained within the stage. In the same example that is 45 - 30 = 15, shown against the
    // stage's own size of 30. Stage 0 has no earlier total to subtract.
    int32_t in = n == 0 ? p : p - manager->GetRequirePointAtStage(n - 1);
    SetStageBar(float(in), manager->GetPointAtStage(n));
    if (BattlePassItemUI* row = Row(n)) row->IsCurrentStage(true);
  } else if (count > 0) {
    // Every stage is unlocked here, so n equals the count and is no longer a valid index. The last
    // stage's number stays up with a full bar.
    SetText(currentStageText, std::to_string(count - 1));
    int32_t last = manager->GetPointAtStage(count - 1);
    SetStageBar(float(last), last);
    if (manager->IsCompletedBattlePass())
      if (BattlePassItemUI* row = Row(n - 1)) row->IsCurrentStage(true);
  }
  if (BattlePassBonusChestUIFrame* chest = bonusChest.Get()) chest->Refresh();
}

void BattlePassModal::ScrollToItem(engine::RectTransform* item, bool animated) {
  engine::ScrollRect* scroll = itemScrollView.Get();
  if (!scroll || !item) return;
  if (animated) {
    // Turns the duration into a rate: 0.75 s gives about 1.33. The lower bound of 0.01 prevents a
    // division by zero if the scene sets the time to 0.
    Run(util::FocusOnItemAnimated(*scroll, *item, 1.0f / std::max(animTimeRunLong, 0.01f)));
  } else {
    util::FocusOnItem(*scroll, *item);
  }
}

void BattlePassModal::PunchHolder() {
  engine::RectTransform* holder = progressionHolder.Get();
  if (!holder) return;
  // Back to normal size first, so a punch that starts during another one does not build on a
  // stretched scale.
  holder->transform().SetLocalScale(1.0f);
  engine::TweenPunch(holder->transform(), engine::TransformChannel::Scale, {0.12f, 0.12f, 0}, 0.3f, 6, 1).SetUnscaled();
}

// Looks up the modal and manager on every tick, as either may go during the delay. While the pass
// is level-locked the text is written once and the loop ends, so the countdown starts only at a
// later opening.
engine::Task<> BattlePassModal::RunCheckBattlePassStatusProcess(Weak<BattlePassModal> self,
                                                                engine::CancellationToken token) {
  while (true) {
    BattlePassModal* modal = self.Get();
    BattlePassManager* manager = PassManager();
    if (!modal || !manager) co_return;
    if (manager->IsLevelLocked()) {
      SetText(modal->durationText,
              "Unlock at level " + std::to_string(data::FirebaseManager::Instance().BattlePassConfig().LevelUnlock()));
      co_return;
    }
    SetText(modal->durationText, PassCountdownText(*manager));
    co_await engine::Delay(1, engine::TimeKind::Scaled, token);
  }
}

// Plays the gain in two passes: first the bar fills through the stages, then the track scrolls and
// unlocks the crossed rows. When no stage was crossed, it only marks the current row and jumps to
// it.
engine::Task<> BattlePassModal::PlayAnimationOnShow(Weak<BattlePassModal> self, engine::CancellationToken token) {
  // Input stays blocked only while this runs: the guard lets go on every way out, a closed modal included.
  core::BlockScope block;
  BattlePassModal* modal = self.Get();
  if (!modal) co_return;
  modal->_animating = true;
  // Clears the animating flag on every exit, including the early returns below, and does so
  // through the weak handle because the modal may be gone by then.
  struct Done {
    Weak<BattlePassModal> self;
    ~Done() {
      if (BattlePassModal* m = self.Get()) m->_animating = false;
    }
  } done{self};
  co_await engine::Delay(0.1f, engine::TimeKind::Scaled, token);
  BattlePassManager* manager = PassManager();
  modal = self.Get();
  if (!modal || !manager || manager->StageCount() == 0) co_return;
  int32_t shown = manager->BattlePassPoint();
  int32_t cache = manager->BattlePassCachePoint();
  int32_t lastTotal = manager->GetRequirePointAtStage(manager->StageCount() - 1);
  // Stays true when there are no new points to play, so the ending still marks and shows the
  // current row.
  bool follow = true;
  if (shown < cache && shown < lastTotal) {
    // Called before the first tween, so closing midway cuts short only the show. The two locals
    // keep the totals read earlier, and the replay runs between them.
    manager->AddCacheKeyToBattlePass();
    int32_t fromStage = manager->GetCurrentStageFromPoint(shown);
    int32_t toStage = manager->GetCurrentStageFromPoint(cache);
    follow = fromStage >= toStage;
    // The current mark moves only if a stage was crossed; it returns when the second pass reaches
    // the target row.
    if (!follow)
      for (const auto& item : modal->_items)
        if (BattlePassItemUI* row = item.Get()) row->IsCurrentStage(false);
    SetText(modal->currentStageText, std::to_string(fromStage));
    if (BattlePassItemUI* row = modal->Row(fromStage))
      modal->ScrollToItem(row->gameObject().Get<engine::RectTransform>(), false);
    for (int32_t i = fromStage; i <= toStage; ++i) {
      int32_t size = manager->GetPointAtStage(i);
      int32_t req = manager->GetRequirePointAtStage(i);
      // req - size is the total at which the stage begins. With req 30, size 20 and 15 shown
      // points, the bar starts at 15 - 10 = 5. Later stages start empty.
      float start = i == fromStage ? float(shown - (req - size)) : 0.0f;
      float end = float(size);
      // The same sum from the other side: a cache of 25 gives 20 - (30 - 25) = 15. The minimum
      // holds the bar at full when the cache goes past the stage's end.
      if (i == toStage) end = float(std::min(size - (req - cache), size));
      engine::Tween tween = engine::TweenFloat(start, end, modal->animTimeRun, [self, size](float v) {
        if (BattlePassModal* m = self.Get()) m->SetStageBar(v, size);
      });
      co_await tween.Completion(token);
      modal = self.Get();
      if (!modal) co_return;
      // Only a filled stage punches the bar and moves the number on. The number is capped at the
      // last index: with 10 stages, filling stage 9 leaves it at 9.
      if (end >= float(size)) {
        modal->PunchHolder();
        co_await engine::Delay(0.3f, engine::TimeKind::Scaled, token);
        modal = self.Get();
        if (!modal) co_return;
        SetText(modal->currentStageText, std::to_string(std::min(i + 1, manager->StageCount() - 1)));
      }
    }
    if (!follow) {
      bool completed = manager->IsCompletedBattlePass();
      for (int32_t i = fromStage; i <= toStage; ++i) {
        modal = self.Get();
        if (!modal) co_return;
        BattlePassItemUI* row = modal->Row(i);
        if (!row) break;
        // Scrolls to the row before the one being filled. For stage 0, Row clamps -1 back to 0, so
        // the track scrolls to that row itself.
        if (BattlePassItemUI* before = modal->Row(i - 1))
          modal->ScrollToItem(before->gameObject().Get<engine::RectTransform>(), true);
        Weak<BattlePassItemUI> held(*row);
        // The target stage is still in progress unless the pass is complete, so its row gets no
        // fill. The other branch waits equally long to let the scroll play out.
        if (i < toStage || completed) {
          engine::Tween fill = engine::TweenFloat(0, 1, modal->animTimeRunLong, [held](float v) {
            if (BattlePassItemUI* r = held.Get()) r->SetProgressFill(v);
          });
          co_await fill.Completion(token);
        } else {
          co_await engine::Delay(modal->animTimeRunLong, engine::TimeKind::Scaled, token);
        }
        row = held.Get();
        if (!row) co_return;
        // Crossed rows unlock, while the target row stays locked until the whole pass is complete.
        // ShowState then sets the final fill, claim buttons and tooltip states in place of the
        // animated fill.
        bool locked = i < toStage ? false : !completed;
        row->ShowState(locked, i == toStage);
        if (i == toStage) co_await row->PlayCurrentStageFrameAnimation();
      }
    }
  }
  modal = self.Get();
  if (!modal) co_return;
  if (follow) {
    // Reads the points again, since they may have changed since the totals were taken at the
    // start.
    if (BattlePassItemUI* row = modal->Row(manager->GetCurrentStageFromPoint(manager->BattlePassPoint()))) {
      row->IsCurrentStage(true);
      modal->ScrollToItem(row->gameObject().Get<engine::RectTransform>(), false);
    }
  }
  // Last, so the home button's progress is updated after the show, including when there was
  // nothing to play.
  if (BattlePassButton* button = manager->HomeButton()) button->RefreshProgression();
}

void BattlePassModal::ShowGuideInfo() {
  if (PanelLiveOpsGuide* guide = panelInfoGuide.Get()) guide->Show();
}

void BattlePassModal::OnClickActiveDeluxe() { OpenDeluxePopup(); }

void BattlePassModal::OnClickClose() {
  data::AppEventTracker::Feature_Track_ClosePopUp(data::AppEventTracker::Feature::_battle_pass);
  Close(true);
}

void BattlePassModal::ShowTooltipAtItem(engine::RectTransform* target, BattlePassItemState state,
                                        const std::vector<data::ResourceData>* rewards) {
  if (BattlePassTooltip* tip = tooltip.Get()) tip->ShowTooltipAtItem(target, state, rewards);
}

void BattlePassModal::CloseTooltip() {
  if (BattlePassTooltip* tip = tooltip.Get()) tip->CloseTooltip();
}

}  // namespace liveops
