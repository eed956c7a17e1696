/*
 * Shows reward tiles, spreads them over arcs, and drives a popup that goes from closed chest to
 * revealed rewards to handover. Init resets the popup for one chest; Back, from a tap or the
 * countdown, starts the Open task, which awaits the chest animation and then Reveal. Reveal fills
 * the tiles, lets the arranger burst them out and only then permits Close, which hands over and
 * starts the fade that Update finishes. The tasks outlive single frames, so they compare their own
 * copy of _openingId after waiting and stop once another Init has run. The grant itself is the
 * caller's callback, held in _onPanelClose and emptied by HandOver.
 */
#include "presentation/fly/RewardChest.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/CoreState.h"
#include "core/Live.h"
#include "data/config/GameConfigData.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "liveops/RewardChestAnimator.h"
#include "presentation/fly/FlyEffectSystem.h"
#include "presentation/fly/FlySprites.h"
#include "ui/UiServices.h"

namespace presentation {

using engine::Vec2;

namespace {

const data::GameConfigData* Config() { return core::Of<data::GameConfig>().Instance(); }

std::string ChestIcon(int chestIndex) {
  const data::GameConfigData* config = Config();
  return config ? config->GetChestRewardIcon(chestIndex) : "chest";
}

// The config decides when there is one. The table is indexed by the resource type's number, so its
// order has to follow the enum; a type outside it gets the chest picture.
std::string RewardIcon(const data::ResourceData& reward) {
  if (const data::GameConfigData* config = Config()) return config->GetRewardIcon(reward);
  static constexpr const char* icons[] = {"coin",     "heart", "freezer",    "hammer", "bomb",
                                          "infinity", "chest", "time_extra", "rocket"};
  int type = int(reward.resourceType);
  return type >= 0 && type < int(std::size(icons)) ? icons[type] : "chest";
}

// An empty curve means plain linear progress, so an unset curve leaves the motion as it was eased.
float Curved(const engine::Curve& curve, float p) { return curve.Empty() ? p : curve.Evaluate(p); }

}  // namespace

// ---- Reward view ------------------------------------------------------------------------------------------------

void ItemRewardUI::SetReward(const data::ResourceData& reward) {
  if (_rewards.size() == 1)
    _rewards.front() = reward;
  else
    _rewards.assign(1, reward);
  Refresh();
}

// Storage of the same size is copied into rather than replaced. The chest index is stored before
// Refresh, which reads it to pick the picture.
void ItemRewardUI::SetRewards(const std::vector<data::ResourceData>& rewards, int chestIndex) {
  if (_rewards.size() == rewards.size())
    std::copy(rewards.begin(), rewards.end(), _rewards.begin());
  else
    _rewards = rewards;
  _chestIndex = chestIndex;
  Refresh();
}

engine::RectTransform* ItemRewardUI::IconTransform() const {
  engine::Image* image = core::LiveOrNull(icon);
  return image ? &image->rectTransform() : nullptr;
}

void ItemRewardUI::Refresh() {
  // An empty list leaves the picture and text of the previous reward standing.
  if (_rewards.empty()) return;
  engine::Image* image = core::LiveOrNull(icon);
  engine::Text* desc = core::LiveOrNull(rewardDesc);
  // Several rewards share one chest picture at the sprite's own size, with no text, since a single
  // description could not cover them.
  if (_rewards.size() > 1) {
    if (image) {
      image->sprite = FlySprites::Current().Get(ChestIcon(_chestIndex));
      image->rectTransform().anchoredPosition = {0, 0};
      if (image->sprite.IsValid()) image->rectTransform().sizeDelta = image->sprite.size;
    }
    if (desc) desc->gameObject().SetActive(false);
    return;
  }
  const data::ResourceData& reward = _rewards.front();
  if (image) {
    image->sprite = FlySprites::Current().Get(RewardIcon(reward));
    image->preserveAspect = true;
    image->rectTransform().anchoredPosition = {0, 25};
    Vec2 size = image->sprite.IsValid() ? image->sprite.size : Vec2(IconSide);
    // Scales the longer side to IconSide and the other in proportion: a 300x200 sprite becomes
    // 150x100, a 100x200 one 75x150. A missing sprite counts as square, which also keeps the
    // division away from zero.
    image->rectTransform().sizeDelta =
        size.x > size.y ? Vec2(IconSide, size.y * IconSide / size.x) : Vec2(size.x * IconSide / size.y, IconSide);
  }
  if (desc) {
    desc->gameObject().SetActive(true);
    desc->text = reward.GetDescription();
  }
}

void ItemRewardUI::ClaimReward() {
  if (VorlaxSystem* module = VorlaxSystem::Instance()) module->ClaimRewards(_rewards, _chestIndex);
}

// ---- Circle layout ----------------------------------------------------------------------------------------------

void UICircleArranger::CalculatePositions() {
  // Collects the active children that are not exceptions, then splits them over the rings: 7
  // targets give 5 outer and 2 inner, 10 give 6 and 4, 12 give 8 and 4. Children must be active
  // before this runs, or they get no slot.
  _targets.clear();
  for (engine::GameObject* child : gameObject().Children()) {
    auto* rect = child->Get<engine::RectTransform>();
    if (!rect || !child->ActiveSelf()) continue;
    if (std::any_of(exceptions.begin(), exceptions.end(), [&](const auto& e) { return e.Get() == rect; })) continue;
    _targets.emplace_back(*rect);
  }
  int n = int(_targets.size());
  // Positions and rotations share the index of _targets, and Place relies on all three having the
  // same length.
  _positions.assign(size_t(n), Vec2(0));
  _rotations.assign(size_t(n), 0.0f);
  int outer, inner;
  if (n < 9) {
    outer = std::min(n, 5);
    inner = std::min(n - outer, 3);
  } else if (n <= 10) {
    outer = 6;
    inner = n - 6;
  } else {
    outer = 2 * n / 3;
    inner = n - outer;
  }
  ArrangeTargetsOnCircle(0, outer, radius);
  ArrangeTargetsOnCircle(outer, inner, radius - radiusStep);
}

void UICircleArranger::ArrangeTargetsOnCircle(int startIdx, int count, float ringRadius) {
  if (count <= 0) return;
  // A fan has one gap fewer than it has targets, while a full circle, chosen when maxDegree is
  // outside 0 to 360, has as many gaps as targets because the last neighbours the first.
  float base = maxDegree > 0 && maxDegree <= 360 ? (count > 1 ? maxDegree / float(count - 1) : maxDegree)
                                                 : 360.0f / float(count);
  // The gap is capped by maxDegreeBetween. With the defaults, 3 targets would be 45 degrees apart
  // but are held to 30 and sit at 60, 90 and 120; 5 targets are 22.5 apart and span 45 to 135.
  float step = maxDegreeBetween > 0 && maxDegreeBetween < base ? maxDegreeBetween : base;
  float angle = centerOnTop ? 90 - step * float(count - 1) / 2 : startDegree;
  for (int i = 0; i < count && size_t(startIdx) + size_t(i) < _positions.size(); ++i) {
    size_t slot = size_t(startIdx) + size_t(i);
    float radians = glm::radians(angle);
    _positions[slot] = {std::cos(radians) * ringRadius, std::sin(radians) * ringRadius};
    _rotations[slot] = enableRotation ? angle : 0.0f;
    angle += step;
  }
}

void UICircleArranger::Arrange() {
  CalculatePositions();
  // The mode is cleared before placing, since Place reads it: outside Refresh it sets position and
  // scale from the centre, here at full progress.
  _mode = Mode::None;
  for (size_t i = 0; i < _targets.size(); ++i) Place(i, 1);
}

void UICircleArranger::Place(size_t index, float progress) {
  engine::RectTransform* target = core::LiveOrNull(_targets[index]);
  if (!target) return;
  // Progress may come in above 1 from Update, so it is clamped before easing.
  float p = engine::Evaluate(engine::DefaultEase, std::clamp(progress, 0.0f, 1.0f));
  Vec2 slot = _positions[index];
  if (_mode == Mode::Refresh) {
    target->anchoredPosition = _from[index] + (slot - _from[index]) * p;
  } else {
    // The curves multiply the slot's coordinates, so a position curve that ends at 1 lands the
    // target on its slot and one that ends at 0.5 leaves it halfway. Refresh mode ignores the
    // curves and leaves the scale alone.
    target->anchoredPosition = {slot.x * Curved(positionXOverMoveTime, p), slot.y * Curved(positionYOverMoveTime, p)};
    target->transform().SetLocalScale(scaleOverLifeTime.Empty() ? p : scaleOverLifeTime.Evaluate(p));
  }
  target->transform().SetLocalEulerAngles({0, 0, _rotations[index] * p});
}

void UICircleArranger::ArrangeFromCenterWithTween(std::function<void()> onDone) {
  CalculatePositions();
  _onDone = std::move(onDone);
  for (const auto& weak : _targets)
    if (engine::RectTransform* target = core::LiveOrNull(weak)) {
      // Targets are collapsed here rather than in the first Update, so they are not seen at their
      // old places in between.
      target->anchoredPosition = {0, 0};
      target->transform().SetLocalScale(0.0f);
    }
  _mode = Mode::FromCenter;
  _time = 0;
  if (_targets.empty()) {
    _mode = Mode::None;
    // With nothing to move, the callback runs before this method returns; callers must be ready
    // for that.
    if (auto done = std::exchange(_onDone, nullptr)) done();
  }
}

void UICircleArranger::RefreshTargetPositionsWithTween() {
  CalculatePositions();
  _from.clear();
  for (const auto& weak : _targets) {
    engine::RectTransform* target = core::LiveOrNull(weak);
    // A dead target still adds an entry, so _from keeps the same indices as _targets.
    _from.push_back(target ? target->anchoredPosition : Vec2(0));
  }
  // A refresh reports no end, and a callback still waiting from an interrupted burst is dropped
  // uncalled.
  _onDone = nullptr;
  _mode = Mode::Refresh;
  _time = 0;
}

void UICircleArranger::Update() {
  if (_mode == Mode::None) return;
  // Unscaled time keeps the layout moving when the game's time scale is zero.
  _time += engine::Time().unscaledDeltaTime;
  float duration = std::max(0.001f, tweenDuration);
  bool done = true;
  for (size_t i = 0; i < _targets.size(); ++i) {
    // With the defaults the fifth target starts at 0.12 s and arrives at 0.52 s. A refresh moves
    // all targets together.
    float start = _mode == Mode::FromCenter ? emitInterval * float(i) : 0;
    if (_time < start) {
      done = false;
      continue;
    }
    float progress = (_time - start) / duration;
    Place(i, progress);
    done = done && progress >= 1;
  }
  if (!done) return;
  // The mode and the stored callback are both cleared before the call, so the callback can start
  // another tween without it being wiped here.
  _mode = Mode::None;
  if (auto callback = std::exchange(_onDone, nullptr)) callback();
}

// ---- Popup ------------------------------------------------------------------------------------------------------

liveops::RewardChestAnimator* PopupRewardChest::Chest() const { return core::LiveOrNull(_animChest); }

int PopupRewardChest::ShownViews() const {
  int shown = 0;
  for (const auto& view : rewardViews)
    if (ItemRewardUI* live = core::LiveOrNull(view); live && live->gameObject().ActiveSelf()) ++shown;
  return shown;
}

void PopupRewardChest::Start() {
  // The handlers capture this, so the subscriptions are kept in _clicks and dropped in OnDestroy.
  if (engine::Button* button = core::LiveOrNull(closeBtn)) _clicks += button->onClick.Subscribe([this] { Close(); });
  if (engine::Button* button = core::LiveOrNull(openBtn)) _clicks += button->onClick.Subscribe([this] { Back(); });
}

void PopupRewardChest::OnEnable() {
  _fade = 0;
  _fadingIn = true;
  if (engine::CanvasGroup* group = core::LiveOrNull(canvasGroup)) group->alpha = 0;
}

void PopupRewardChest::OnDisable() {
  if (engine::GameObject* fx = core::LiveOrNull(rewardOpenFx)) fx->SetActive(false);
  if (engine::Button* button = core::LiveOrNull(openBtn)) button->interactable = true;
}

void PopupRewardChest::SetCloseAllowed(bool allowed) {
  engine::Button* button = core::LiveOrNull(closeBtn);
  if (!button) return;
  button->interactable = allowed;
  // The close button may cover the whole popup: while it is not allowed it lets taps through to the chest.
  if (&button->gameObject() != &gameObject()) button->gameObject().SetActive(allowed);
}

void PopupRewardChest::Init(std::vector<data::ResourceData> rewards, int chestIndex, bool bestChest, bool showFx,
                            std::function<void()> onClose) {
  // A chest still showing is handed over before this one takes its place, so neither grant is lost.
  HandOver();
  // Tasks still waiting on the previous chest see the changed id and end without touching this
  // one.
  ++_openingId;
  _rewards = std::move(rewards);
  _showFxGet = showFx;
  _onPanelClose = std::move(onClose);
  _opened = _opening = _closing = false;
  _autoOpenCountdown = autoOpenAfter;
  // Called by hand because the popup may already be active, in which case no enable event would
  // restart the fade.
  OnEnable();

  // Views are reused between chests: all are hidden here, and Reveal shows as many as the new
  // rewards need.
  for (const auto& view : rewardViews)
    if (ItemRewardUI* live = core::LiveOrNull(view)) live->gameObject().SetActive(false);
  if (engine::Text* prompt = core::LiveOrNull(txtTapToOpen)) {
    prompt->gameObject().SetActive(true);
    prompt->text = PromptText;
  }
  SetCloseAllowed(false);
  if (engine::Button* button = core::LiveOrNull(openBtn)) button->interactable = true;
  if (engine::GameObject* fx = core::LiveOrNull(rewardOpenFx)) fx->SetActive(false);

  for (const auto& chest : animChests)
    if (liveops::RewardChestAnimator* live = core::LiveOrNull(chest)) live->gameObject().SetActive(false);
  _animChest = {};
  if (!animChests.empty()) {
    // An index outside the list is clamped: with three chests, 5 picks the last and -1 the first.
    size_t index = bestChest ? animChests.size() - 1 : size_t(std::clamp(chestIndex, 0, int(animChests.size()) - 1));
    _animChest = animChests[index];
  }
  if (liveops::RewardChestAnimator* chest = Chest()) {
    chest->gameObject().SetActive(true);
    chest->Rebind();
  }
}

void PopupRewardChest::Back() {
  if (engine::Button* button = core::LiveOrNull(openBtn)) button->interactable = false;
  // The tap and the countdown both end here, so these flags keep one chest from being opened
  // twice.
  if (_opened || _opening || _closing) return;
  if (engine::Text* prompt = core::LiveOrNull(txtTapToOpen)) prompt->gameObject().SetActive(false);
  _opening = true;
  Run(Open(_animChest));
}

engine::Task<> PopupRewardChest::Open(engine::Weak<liveops::RewardChestAnimator> chest) {
  uint32_t id = _openingId;
  if (liveops::RewardChestAnimator* live = core::LiveOrNull(chest)) {
    // The chest's callback marks the moment the lid comes off; the reveal runs from here, in this task.
    live->onOpen = [] {};
    co_await live->OpenChest();
  }
  // Init may have run during the animation; the flags then belong to the newer chest.
  if (id != _openingId) co_return;
  // Opened is set before the reveal, while Opening stays true until the reveal ends, so both hold
  // in between.
  _opened = true;
  co_await Reveal();
  if (id == _openingId) _opening = false;
}

ItemRewardUI* PopupRewardChest::ViewFor(size_t index) {
  UICircleArranger* arranger = core::LiveOrNull(rwViewsAlignment);
  // Grows the list until the index exists. New views start hidden and are parented to the
  // arranger, which lays out its own children. Returns null if no view can be made or the stored
  // one is gone.
  while (rewardViews.size() <= index) {
    if (!makeRewardView || !arranger) return nullptr;
    ItemRewardUI& made = makeRewardView(arranger->gameObject());
    made.gameObject().SetActive(false);
    rewardViews.emplace_back(made);
  }
  return core::LiveOrNull(rewardViews[index]);
}

engine::Task<> PopupRewardChest::Reveal() {
  uint32_t id = _openingId;
  if (engine::GameObject* fx = core::LiveOrNull(rewardOpenFx)) {
    fx->SetActive(true);
    fx->SetAsFirstSibling();
  }
  ui::UiServices::Current().PlaySound("sfx_collect_booster");
  UICircleArranger* arranger = core::LiveOrNull(rwViewsAlignment);
  if (!_rewards.empty() && arranger) {
    for (size_t i = 0; i < _rewards.size(); ++i) {
      ItemRewardUI* view = ViewFor(i);
      // A reward without a view is merely not shown; the grant goes through the callback and does
      // not depend on the views.
      if (!view) continue;
      view->SetReward(_rewards[i]);
      view->gameObject().SetActive(true);
      view->gameObject().GetOrAdd<engine::RectTransform>().anchoredPosition = {0, 0};
    }
    // The flag is shared because the arranger keeps the callback and may hold it longer than this
    // task lives.
    auto arrived = std::make_shared<bool>(false);
    arranger->ArrangeFromCenterWithTween([arrived] { *arrived = true; });
    // A new opening also ends the wait, as the burst of the old one may then never report its
    // arrival.
    co_await engine::WaitUntil([this, id, arrived] { return *arrived || id != _openingId; }, DestroyToken());
  }
  co_await engine::Delay(RevealPause, engine::TimeKind::Scaled, DestroyToken());
  if (id != _openingId) co_return;
  if (engine::Text* prompt = core::LiveOrNull(txtTapToOpen)) {
    prompt->gameObject().SetActive(true);
    prompt->text = PromptText;
  }
  SetCloseAllowed(true);
}

void PopupRewardChest::HandOver(bool fly) {
  // Emptying the member before the call is what makes the grant single: a repeated or nested call
  // finds no callback and returns.
  auto callback = std::exchange(_onPanelClose, nullptr);
  if (!callback) return;
  if (!fly) {
    callback();
    return;
  }
  VorlaxSystem* module = VorlaxSystem::Instance();
  VorlaxUIFxSystem* fx = module ? module->UIFXSystem() : nullptr;
  // What the grant makes fly (the menu's coins) sets off from the chest's coin tile, else its first.
  engine::RectTransform* launch = nullptr;
  for (const auto& view : rewardViews) {
    ItemRewardUI* live = core::LiveOrNull(view);
    if (!live || !live->gameObject().ActiveInHierarchy() || !live->IconTransform()) continue;
    // The first visible tile is taken, then replaced by a coin tile if one follows: for hammer,
    // coin, bomb the launch point is the coin.
    if (!launch || live->Reward().resourceType == data::ResourceType::Coin) launch = live->IconTransform();
    if (live->Reward().resourceType == data::ResourceType::Coin) break;
  }
  // The launch point has to be set before the callback, because the grant starts the flights.
  if (fx && launch) fx->LaunchThisFrameFrom(*launch);
  callback();
  if (!_showFxGet || !fx) return;
  for (const auto& view : rewardViews)
    if (ItemRewardUI* live = core::LiveOrNull(view); live && live->gameObject().ActiveInHierarchy())
      fx->TweenReward(live->Reward(), false, live->IconTransform());
}

void PopupRewardChest::Close() {
  if (_closing) return;
  _closing = true;
  SetCloseAllowed(false);
  _fade = 0;
  _fadingIn = false;
  // Comes last so that a callback which calls Init for a next chest keeps the fresh state; nothing
  // is written after it.
  HandOver();
}

void PopupRewardChest::OnApplicationQuit() {
  // The game quits with the chest still showing: its rewards are granted now, before the last save.
  HandOver(false);
}

void PopupRewardChest::OnDestroy() {
  // The scene may go with the popup still showing: the chest is the player's all the same. Nothing flies, as the
  // views go too.
  _clicks.Clear();
  HandOver(false);
}

void PopupRewardChest::Update() {
  // The countdown stands still without a live chest and once opening has begun; a start value of 0
  // or less never fires.
  if (Chest() && _autoOpenCountdown > 0 && !_opened && !_opening && !_closing) {
    _autoOpenCountdown -= engine::Time().deltaTime;
    if (_autoOpenCountdown <= 0) Back();
  }
  if (_fade < 0) return;
  _fade += engine::Time().deltaTime;
  engine::CanvasGroup* group = core::LiveOrNull(canvasGroup);
  if (_fadingIn) {
    if (group) group->alpha = std::min(1.0f, _fade / FadeInSeconds);
    if (_fade >= FadeInSeconds) _fade = -1;
    return;
  }
  // After 0.1 s of the 0.25 s fade the alpha is 0.6. The popup object is switched off only when
  // the fade is through.
  if (group) group->alpha = std::max(0.0f, 1 - _fade / FadeOutSeconds);
  if (_fade >= FadeOutSeconds) {
    _fade = -1;
    gameObject().SetActive(false);
  }
}

}  // namespace presentation
