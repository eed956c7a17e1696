/*
 * Drives the balloon win-streak screens: the ladder with its rungs, tooltip and balloon, then the
 * announcement, end and guide popups. They share one streak record, reached through Streak(), and
 * the claims and grants go through it. The ladder builds its rungs in InitPanel, draws them at the
 * streak last shown, and after the push one tween carries balloon, bar and rungs to the real
 * streak. Input stays blocked for that flight, and FinishFlight is the one place that lifts the
 * block. Handlers and tween callbacks hold weak references, because a view may be gone when they
 * run.
 */
#include "liveops/balloon/WinStreakModals.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "core/Live.h"
#include "core/time/TimeManager.h"
#include "core/ui/InputBlocker.h"
#include "data/analytics/AnalyticsTracker.h"
#include "data/config/GameConfigData.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "engine/Runtime.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenTransform.h"
#include "monetisation/ads/AdsManager.h"
#include "presentation/fly/FlyEffectSystem.h"
#include "ui/UiServices.h"
#include "ui/navigation/ScreenNavigator.h"

namespace liveops {

using engine::Vec2;
using engine::Vec3;

namespace {

data::LocalDataManager::BalloonStreakData& Streak() { return data::LocalDataManager::Instance().BalloonStreak(); }

void SetStreakText(const Weak<engine::Text>& text, std::string value) {
  if (engine::Text* t = core::LiveOrNull(text)) t->text = std::move(value);
}

void SetActive(const Weak<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = core::LiveOrNull(object)) o->SetActive(active);
}

// The subscription lives as long as the bag holds it. Callers clear the bag before binding again,
// or one tap would run the handler twice. A missing button is skipped.
template <class Owner, class Handler>
void Bind(engine::SubscriptionBag& bag, const Weak<engine::Button>& button, Owner& owner, Handler handler) {
  engine::Button* b = core::LiveOrNull(button);
  if (!b) return;
  Weak<Owner> self(owner);
  bag += b->onClick.Subscribe([self, handler] {
    if (Owner* o = self.Get()) (o->*handler)();
  });
}

void ClickSound() { ui::UiServices::Current().PlaySound("sfx_click_button"); }

void Open(std::string_view key) {
  if (!ui::ScreenNavigator::Exists()) return;
  ui::ScreenNavigator& navigator = ui::ScreenNavigator::Instance();
  navigator.Run(navigator.LoadModal({.key = std::string(key)}));
}

// Squared differences below 1e-10 mean each channel is within 0.00001 of 1. Alpha counts as well:
// an unlit rung is white with alpha 0, so alpha is what tells it from a lit one.
bool IsWhite(engine::Color color) {
  auto near = [](float channel) { return (channel - 1) * (channel - 1) < 1e-10f; };
  return near(color.r) && near(color.g) && near(color.b) && near(color.a);
}

constexpr float Tau = 2 * std::numbers::pi_v<float>;

// Shows or hides a reward view with the slot that holds its place in a row, so the shown ones stay centred.
void ShowView(presentation::ItemRewardUI& view, bool shown) {
  view.gameObject().SetActive(shown);
  // The parent is switched only when it is a slot by name; a view placed straight in the row must
  // not hide the whole row.
  if (engine::GameObject* slot = view.gameObject().Parent(); slot && slot->Name() == "Slot") slot->SetActive(shown);
}

// Called before a new tween on the same target, so that an older one does not go on writing the
// same value.
void KillTweens(const engine::Object& target) {
  if (auto* tweens = engine::Runtime::Current().FindSystem<engine::TweenSystem>()) tweens->KillTarget(target);
}

}  // namespace

// ---- The balloon ------------------------------------------------------------------------------------------------

float BalloonAnimator::Length(std::string_view name) {
  // These lengths serve twice: AddAnimation uses them to place the next entry in time, and Update
  // to wrap or hold the pose. A changed length moves both.
  if (name == "Fly_Up_01") return FlyUpSeconds;
  if (name == "Fly_Down_01") return FlyDownSeconds;
  if (name == "Fly_Up_Loop") return 0.6f;
  if (name == "Fly_Down_Loop") return 0.8f;
  if (name == "Idle_02") return 3.0f;
  return 2.0f;  // Idle_01 and anything unknown: a gentle bob
}

// Drops whatever was queued and restarts the clock, then poses at once so the new look does not
// wait for the next Update.
void BalloonAnimator::SetAnimation(std::string_view name, bool loop) {
  _track.clear();
  _time = 0;
  _track.push_back({std::string(name), loop, 0, 0});
  Pose(_track.front(), 0);
}

void BalloonAnimator::AddAnimation(std::string_view name, bool loop, float delay) {
  if (_track.empty()) {
    SetAnimation(name, loop);
    return;
  }
  const Entry& previous = _track.back();
  // Starts are kept on the track's one clock. A loop has no end of its own, so the delay alone
  // decides when it gives way: a loop that starts at 2 s, followed by an entry with delay 1.5, is
  // replaced at 3.5 s. After a one-shot the delay is added to its length.
  float start = previous.start + (previous.loop ? 0 : Length(previous.name)) + std::max(0.0f, delay);
  _track.push_back({std::string(name), loop, delay, start});
}

std::vector<std::string> BalloonAnimator::Queued() const {
  std::vector<std::string> names;
  // Entry 0 is the one playing, so the queue begins at 1.
  for (size_t i = 1; i < _track.size(); ++i) names.push_back(_track[i].name);
  return names;
}

float BalloonAnimator::StartsIn(std::string_view name) const {
  for (size_t i = 1; i < _track.size(); ++i)
    if (_track[i].name == name) return std::max(0.0f, _track[i].start - _time);
  // Not queued, which includes the entry that is playing now.
  return -1;
}

void BalloonAnimator::Update() {
  if (_track.empty()) return;
  // The clock runs on from SetAnimation across entries, which is why the entry's start is
  // subtracted below. After a long frame the loop drops every entry whose successor has already
  // started, so a short one may never be seen.
  _time += engine::Time().deltaTime;
  while (_track.size() > 1 && _time >= _track[1].start) _track.erase(_track.begin());
  const Entry& entry = _track.front();
  float t = _time - entry.start;
  float length = Length(entry.name);
  if (entry.loop) {
    // A loop wraps: 7 s into the 3 s Idle_02 it is posed at 1 s. A one-shot holds its last pose
    // until the next entry starts.
    t = std::fmod(t, length);
  } else {
    t = std::min(t, length);
  }
  Pose(entry, t);
}

// The body has to be another rect than the balloon's own. This writes the body's anchored position
// outright, while UpdateSliderAndBalloonValue places the balloon's rect on the ladder. Names
// without a branch get the gentle bob at the end, matching the default in Length.
void BalloonAnimator::Pose(const Entry& entry, float t) {
  engine::RectTransform* target = core::LiveOrNull(body);
  if (!target) return;
  float length = Length(entry.name);
  float phase = t / length;
  float rise = 0, angle = 0;
  Vec2 scale{1, 1};
  bool puff = false;
  const std::string& name = entry.name;
  if (name == "Fly_Up_01") {
    // A crouch, a spring upwards, then a steady stretch into the climb.
    float crouch = std::clamp(t / 0.25f, 0.0f, 1.0f), spring = std::clamp((t - 0.25f) / 0.35f, 0.0f, 1.0f);
    // With crouch and spring both full, from 0.6 s on, this gives scale 0.94 by 1.08 and a rise of
    // 12, the very values of Fly_Up_Loop. The tilt also dies out at phase 1, so the loop can take
    // over without a jump. Keep the two branches in step.
    scale = {1 + 0.1f * crouch - 0.16f * spring, 1 - 0.1f * crouch + 0.18f * spring};
    rise = -12 * crouch + 24 * spring;
    angle = 6 * std::sin(Tau * phase * 2) * (1 - phase);
  } else if (name == "Fly_Up_Loop") {
    scale = {0.94f, 1.08f};
    rise = 12;
    angle = 4 * std::sin(Tau * phase);
  } else if (name == "Fly_Down_01") {
    // The pop: a swell and a puff, then the balloon sags and swings as it sinks.
    float swell = std::clamp(t / 0.2f, 0.0f, 1.0f), sag = std::clamp((t - 0.2f) / 0.4f, 0.0f, 1.0f);
    // The size peaks at 1.18 after 0.2 s and ends at 0.92 after 0.6 s, close to the 0.92 by 0.9 of
    // Fly_Down_Loop that follows in a long fall.
    float size = 1 + 0.18f * swell - 0.26f * sag;
    scale = {size, size};
    puff = t < 0.5f;
    angle = 12 * std::sin(Tau * phase * 1.5f) * (1 - phase * 0.6f);
  } else if (name == "Fly_Down_Loop") {
    scale = {0.92f, 0.9f};
    angle = 9 * std::sin(Tau * phase);
  } else if (name == "Idle_02") {
    // Resting after a fall: a little limp, leaning.
    scale = {0.94f, 0.92f};
    rise = 4 * std::sin(Tau * phase);
    angle = -5 + 2 * std::sin(Tau * phase);
  } else {
    rise = 9 * std::sin(Tau * phase);
    // The offset of 1.1 radians keeps the tilt from peaking together with the rise.
    angle = 3 * std::sin(Tau * phase + 1.1f);
  }
  target->anchoredPosition = {0, rise};
  target->transform().SetLocalEulerAngles({0, 0, angle});
  target->transform().SetLocalScale(Vec3(scale.x, scale.y, 1));
  SetActive(burst, puff);
}

// ---- A rung -----------------------------------------------------------------------------------------------------

bool WinstreakMilestoneUI::IsUnlocked() const { return Streak().MaxStreakAchieved() >= _level; }
bool WinstreakMilestoneUI::IsClaimed() const { return Streak().IsRewardClaimed(_level); }

// A negative id means no chest. An id past the list takes the last chest: with three chests, id 5
// gives chest 2.
RewardChestAnimator* WinstreakMilestoneUI::Chest() const {
  if (_chestId < 0 || chestRewards.empty()) return nullptr;
  return core::LiveOrNull(chestRewards[size_t(std::min<int>(_chestId, int(chestRewards.size()) - 1))]);
}

engine::RectTransform* WinstreakMilestoneUI::ChestIcon() const {
  engine::Button* button = core::LiveOrNull(chestHoverButton);
  return button ? button->gameObject().Get<engine::RectTransform>() : nullptr;
}

// The button parks one full width to the left and rests at 0. At width 200 it parks at -200 and
// counts as in once x is above -100.
bool WinstreakMilestoneUI::IsClaimButtonIn() const {
  engine::RectTransform* rect = core::LiveOrNull(btnClaimRect);
  return rect && rect->anchoredPosition.x > -rect->sizeDelta.x * 0.5f;
}

void WinstreakMilestoneUI::SlideClaim(bool in, bool animate) {
  engine::RectTransform* rect = core::LiveOrNull(btnClaimRect);
  if (!rect) return;
  float x = in ? 0 : -rect->sizeDelta.x;
  // Needed for the direct placement too: a slide still running would overwrite x on its next step.
  KillTweens(*rect);
  if (!animate) {
    rect->anchoredPosition.x = x;
    return;
  }
  Weak<engine::RectTransform> held(*rect);
  engine::TweenFloat(rect->anchoredPosition.x, x, SlideSeconds,
                     [held](float value) {
                       if (engine::RectTransform* r = held.Get()) r->anchoredPosition.x = value;
                     })
      .SetEase(in ? engine::Ease::OutBack : engine::Ease::InBack)
      .SetTarget(*rect);
}

void WinstreakMilestoneUI::Setup(int level, int chestId, std::vector<data::ResourceData> rewards) {
  _rewards = std::move(rewards);
  _level = level;
  _chestId = chestId;
  // Rows are kept and set up again by each InitPanel, so the old handlers have to go first.
  _clicks.Clear();
  bool start = level == 0;
  SetActive(startMilestoneLogoObject, start);
  if (engine::Text* text = core::LiveOrNull(txtMilestone)) {
    text->gameObject().SetActive(!start);
    text->text = std::to_string(level);
  }
  // Rung 0 is the start: it shows the logo in place of a number, is lit from the beginning and has
  // no chest, whatever the table says.
  bool chest = !start && chestId >= 0;
  SetActive(boxArea, chest);
  if (engine::Image* image = core::LiveOrNull(unlockObj))
    image->color = start ? engine::Color::White() : engine::Color::White().WithAlpha(0);
  if (chest) {
    // A row carries every chest variant; just the one that Chest() picks stays visible.
    for (size_t i = 0; i < chestRewards.size(); ++i)
      if (RewardChestAnimator* animator = core::LiveOrNull(chestRewards[i]))
        animator->gameObject().SetActive(animator == Chest());
    // Parked without motion. Refresh brings the button in when the rung is reached and its chest
    // unclaimed.
    SlideClaim(false, false);
    if (engine::Button* claim = core::LiveOrNull(btnClaim)) claim->gameObject().SetActive(true);
    Bind(_clicks, btnClaim, *this, &WinstreakMilestoneUI::OnClickClaim);
  }
  if (!start) Bind(_clicks, chestHoverButton, *this, &WinstreakMilestoneUI::RequestShowTooltip);
}

// Two ways to draw a rung. Without animation it snaps the light and the claim button to the
// record, as on opening the ladder; with animation it lights a rung the flight passes and slides
// the button in. The chest's look follows the claim record in both.
void WinstreakMilestoneUI::Refresh(int levelMax, bool isHaveAnim) {
  RewardChestAnimator* chest = Chest();
  bool hasChest = chest && _level > 0;
  if (hasChest) IsClaimed() ? chest->SetChestOpen() : chest->SetChestClose();
  engine::Image* image = core::LiveOrNull(unlockObj);
  if (!isHaveAnim) {
    bool reached = levelMax >= _level;
    if (image) image->color = reached ? engine::Color::White() : engine::Color::White().WithAlpha(0);
    if (hasChest) SlideClaim(reached && !IsClaimed(), false);
    return;
  }
  // A rung that is already lit, such as one reached before and passed again, keeps its light and
  // its button as they are.
  if (!image || IsWhite(image->color)) return;
  Weak<engine::Image> held(*image);
  engine::Color from = image->color;
  engine::TweenFloat(0, 1, 1.0f, [held, from](float t) {
    if (engine::Image* i = held.Get()) i->color = engine::Color::Lerp(from, engine::Color::White(), t);
  }).SetTarget(*image);
  if (hasChest && levelMax >= _level && !IsClaimed()) SlideClaim(true, true);
}

void WinstreakMilestoneUI::OnClickClaim() {
  auto& streak = Streak();
  // The record is asked again on every tap, because the button can still be hit while it slides
  // out. By then the chest is marked as claimed and the tap ends here.
  if (_chestId < 0 || _level <= 0 || !IsUnlocked() || IsClaimed()) return;
  ClickSound();
  SlideClaim(false, true);
  // The opening is started but not awaited, so the grant below does not wait for the lid.
  if (RewardChestAnimator* chest = Chest()) Run(chest->OpenChest());
  // The grant and the claim go together, so no quit in between can lose or repeat a chest.
  streak.MarkRewardClaimed(_level);
  data::LocalDataManager::Instance().AddResources(_rewards, data::ResourceEarnSourceType::BalloonStreak, true, true);
  // This is show alone: the resources are already added, so a rung without the effect pays the
  // same.
  if (presentation::ItemTweenMoveFx* fx = core::LiveOrNull(itemTweenEffect)) {
    fx->SetRewards(_rewards);
    Run(fx->Play());
  }
}

void WinstreakMilestoneUI::RequestShowTooltip() {
  if (engine::RectTransform* area = core::LiveOrNull(chestArea)) {
    // With quick taps the earlier bounce is stopped first, and each tap starts again from 0.75.
    KillTweens(*area);
    area->transform().SetLocalScale(0.75f);
    engine::TweenScale(area->transform(), 1.0f, 0.25f).SetEase(engine::Ease::OutBack).SetTarget(*area);
  }
  if (onMilestoneChestClicked) onMilestoneChestClicked(*this);
}

// ---- The tooltip ------------------------------------------------------------------------------------------------

void WinStreakTooltip::ShowAt(engine::RectTransform& anchor, const std::vector<data::ResourceData>& rewards) {
  // Without a rect of its own or a parent rect there is nothing to place against, and the tooltip
  // stays as it was.
  auto* rect = Get<engine::RectTransform>();
  engine::RectTransform* parent = rect ? rect->ParentRect() : nullptr;
  if (!rect || !parent) return;
  gameObject().SetActive(true);
  // Beside the chest, towards the ladder's middle, in the parent's units.
  engine::Rect chest = anchor.CanvasRect();
  engine::Rect holder = parent->CanvasRect();
  Vec2 centre = chest.Center() - holder.Center();
  // Turns canvas units into the parent's local units. A parent 1000 wide locally that covers 500
  // on the canvas gives 2, so a chest 100 left of the centre is placed at -200. A parent of no
  // width falls back to 1.
  float scale = holder.width > 0 ? parent->LocalRect().width / holder.width : 1;
  centre *= scale;
  float side = centre.x > 0 ? -1.0f : 1.0f;
  rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
  // With the chest's centre at 200, a tooltip 300 wide and a chest 80 wide at scale 1, x becomes
  // 200 - (150 + 40) = 10: the tooltip's edge meets the chest's edge on the inner side.
  rect->anchoredPosition = {centre.x + side * (rect->sizeDelta.x * 0.5f + chest.width * scale * 0.5f), centre.y};
  // Views beyond the rewards are hidden, and rewards beyond the views are not shown.
  for (size_t i = 0; i < items.size(); ++i) {
    presentation::ItemRewardUI* item = core::LiveOrNull(items[i]);
    if (!item) continue;
    bool shown = i < rewards.size();
    ShowView(*item, shown);
    if (shown) item->SetReward(rewards[i]);
  }
  rect->transform().SetLocalScale(0.6f);
  engine::TweenScale(rect->transform(), 1.0f, 0.2f).SetEase(engine::Ease::OutBack).SetTarget(*rect);
}

void WinStreakTooltip::Close() { gameObject().SetActive(false); }
bool WinStreakTooltip::IsOpen() const { return gameObject().ActiveSelf(); }

// ---- The ladder -------------------------------------------------------------------------------------------------

engine::Task<> WinStreakModal::Initialize(std::shared_ptr<WinStreakModalData> data) {
  // Read before the next line moves data away.
  _preloaded = data && data->IsPreloaded;
  co_await AwaitableModal::Initialize(std::move(data));
  co_await InitPanel();
  // A preloaded ladder has its rungs built, but it draws no streak and leaves the banner alone.
  // Cleanup checks the same flag, so it does not bring back a banner this modal never hid.
  if (_preloaded) co_return;
  Refresh();
  if (monetisation::AdsManager::Exists()) monetisation::AdsManager::Instance().HideBanner();
}

engine::Task<> WinStreakModal::DidPush() {
  co_await AwaitableModal::DidPush();
  // Started after the push has ended and not awaited; the rungs already stand at the streak last
  // shown, where the flight begins.
  Run(UpdateSliderAndBalloon());
}

engine::Task<> WinStreakModal::Cleanup() {
  _clicks.Clear();
  _scroll.Reset();
  // A close in mid-flight has to lift the input block and give the scroll back.
  FinishFlight();
  if (!_preloaded && monetisation::AdsManager::Exists()) monetisation::AdsManager::Instance().ShowBanner();
  co_await AwaitableModal::Cleanup();
}

void WinStreakModal::OnDestroy() {
  // Covers a modal destroyed without Cleanup. After a Cleanup the call finds no flight and no
  // block, so running it twice does no harm.
  FinishFlight();
  AwaitableModal::OnDestroy();
}

// Rows are switched off, not destroyed. Rows() and Row() accept active ones only, so after a
// rebuild with a shorter table the surplus stays out of use.
void WinStreakModal::FreeRows() {
  for (const auto& row : milestoneUIs)
    if (WinstreakMilestoneUI* r = core::LiveOrNull(row)) r->gameObject().SetActive(false);
}

engine::Task<> WinStreakModal::InitPanel() {
  _clicks.Clear();
  Bind(_clicks, _btnClose, *this, &WinStreakModal::OnClickClose);
  Bind(_clicks, _btnInfo, *this, &WinStreakModal::OnClickInfo);
  FreeRows();
  _maxStreak = Streak().MaxStreak();
  const data::BalloonStreakData& table = Streak().Table();
  engine::RectTransform* holder = core::LiveOrNull(milestoneHolder);
  Weak<WinStreakModal> self(*this);
  // Both ends are included: a top streak of 10 needs 11 rows, and a row's index is its level.
  // Missing rows are made on demand; with no factory the ladder ends at the rows it has.
  for (int level = 0; level <= _maxStreak && holder; ++level) {
    if (size_t(level) >= milestoneUIs.size()) {
      if (!makeMilestone) break;
      milestoneUIs.emplace_back(makeMilestone(holder->gameObject()));
    }
    WinstreakMilestoneUI* row = core::LiveOrNull(milestoneUIs[size_t(level)]);
    if (!row) continue;
    row->gameObject().SetActive(true);
    row->onMilestoneChestClicked = [self](WinstreakMilestoneUI& clicked) {
      if (WinStreakModal* modal = self.Get()) modal->ShowTooltipAtMileStone(clicked);
    };
    if (const data::BalloonStreakStage* stage = table.TryGetStageData(level))
      row->Setup(level, stage->chestIndex, stage->rewards);
    else
      row->Setup(level, -1, {});
  }
  if (holder) {
    // Rung 0 at the bottom: the holder grows upwards with the ladder, and the balloon floats over every rung.
    holder->sizeDelta.y = MilestoneOffset() * float(_maxStreak + 1);
    // The order matters: the shadow goes last, then the balloon after it, so the balloon is drawn
    // over its shadow and both over rows just added.
    if (engine::RectTransform* shadow = core::LiveOrNull(balloonShadow)) shadow->gameObject().SetAsLastSibling();
    if (BalloonAnimator* animator = core::LiveOrNull(balloon)) animator->gameObject().SetAsLastSibling();
  }
  CloseTooltip();
  if (engine::ScrollRect* scroll = core::LiveOrNull(panel)) {
    // The tooltip is placed once, at the tap, and does not follow its chest, so a scroll closes
    // it.
    _scroll = scroll->valueChanged.Subscribe([self](Vec2) {
      if (WinStreakModal* modal = self.Get()) modal->CloseTooltip();
    });
    scroll->gameObject().SetActive(false);
    // Initialize waits here as well, so its Refresh runs with the panel back on. The panel is
    // looked up again after the wait because it may have died in that frame.
    co_await engine::NextFrame(engine::FramePhase::LateUpdate, DestroyToken());
    if (engine::ScrollRect* again = core::LiveOrNull(panel)) again->gameObject().SetActive(true);
  }
  // The number shows the real streak at once, while the balloon may still have to fly there.
  SetStreakText(txtStreak, std::to_string(Streak().CurrentStreakCached()));
}

// Takes the first live row's height for all, so rows must be equally high. Without rows it is 0
// and the whole ladder folds to the bottom.
float WinStreakModal::MilestoneOffset() const {
  for (const auto& row : milestoneUIs)
    if (WinstreakMilestoneUI* r = core::LiveOrNull(row))
      if (auto* rect = r->Get<engine::RectTransform>()) return rect->sizeDelta.y;
  return 0;
}

std::vector<WinstreakMilestoneUI*> WinStreakModal::Rows() const {
  std::vector<WinstreakMilestoneUI*> rows;
  for (const auto& row : milestoneUIs)
    if (WinstreakMilestoneUI* r = core::LiveOrNull(row); r && r->gameObject().ActiveSelf()) rows.push_back(r);
  return rows;
}

WinstreakMilestoneUI* WinStreakModal::Row(int level) const {
  // The list can be longer than the present ladder, when rows are left from an earlier build, or
  // shorter, when no row could be made. Both limits are therefore checked.
  if (level < 0 || level > _maxStreak || size_t(level) >= milestoneUIs.size()) return nullptr;
  WinstreakMilestoneUI* row = core::LiveOrNull(milestoneUIs[size_t(level)]);
  return row && row->gameObject().ActiveSelf() ? row : nullptr;
}

// Rungs go by MaxStreakAchieved and the balloon by CurrentStreak. With 7 and 3, rungs up to 7 are
// lit while the balloon hangs at 3.
void WinStreakModal::Refresh() {
  int reached = Streak().MaxStreakAchieved();
  for (WinstreakMilestoneUI* row : Rows()) row->Refresh(reached, false);
  UpdateSliderAndBalloonValue(float(Streak().CurrentStreak()));
}

engine::Vec2 WinStreakModal::BalloonPosition() const {
  BalloonAnimator* animator = core::LiveOrNull(balloon);
  auto* rect = animator ? animator->Get<engine::RectTransform>() : nullptr;
  return rect ? rect->anchoredPosition : Vec2(0);
}

float WinStreakModal::ContentY() const {
  engine::RectTransform* holder = core::LiveOrNull(milestoneHolder);
  return holder ? holder->anchoredPosition.y : 0;
}

void WinStreakModal::UpdateSliderAndBalloonValue(float current) {
  float offset = MilestoneOffset();
  // A streak past the table's last rung (or a table of no rungs) stays at the top: nothing is indexed beyond.
  current = std::clamp(current, 0.0f, float(std::max(0, _maxStreak)));
  if (engine::Image* bar = core::LiveOrNull(silder))
    bar->fillAmount = _maxStreak > 0 ? std::clamp(current / float(_maxStreak), 0.0f, 1.0f) : 0.0f;
  float y = std::max(0.0f, current * offset);
  if (BalloonAnimator* animator = core::LiveOrNull(balloon))
    if (auto* rect = animator->Get<engine::RectTransform>()) rect->anchoredPosition = {0, y + BalloonLift};
  if (engine::RectTransform* holder = core::LiveOrNull(milestoneHolder)) {
    // Never past the ladder's top: the lowest place is where its last rung meets the view's top.
    float view = float(4) * offset;
    if (engine::ScrollRect* scroll = core::LiveOrNull(panel))
      if (auto* rect = scroll->Get<engine::RectTransform>()) view = rect->LocalRect().height;
    // Rungs of 200, a view of 800 and a top streak of 10 give low = 800 - 2200 = -1400. At streak
    // 2 the wish is 600 - 400 = 200, held at 0; at 5 it is -400; at 10 it is -1400, just the
    // limit. A ladder shorter than the view gives low = 0 and does not move, and the clamp's
    // bounds stay in order.
    float low = std::min(0.0f, view - offset * float(_maxStreak + 1));
    holder->anchoredPosition.y = std::clamp(3 * offset - y, low, 0.0f);
  }
  // Full size on rung 0, two thirds at streak 1, gone from streak 3 up.
  if (engine::RectTransform* shadow = core::LiveOrNull(balloonShadow))
    shadow->transform().SetLocalScale(std::clamp(3 - current, 0.0f, 3.0f) / 3);
}

void WinStreakModal::SetBalloonAnim(std::string_view anim, bool isloop) {
  if (BalloonAnimator* animator = core::LiveOrNull(balloon)) animator->SetAnimation(anim, isloop);
}

void WinStreakModal::AddBalloonAnim(std::string_view anim, bool isloop, float delay) {
  if (BalloonAnimator* animator = core::LiveOrNull(balloon)) animator->AddAnimation(anim, isloop, delay);
}

// Queues take-off, loop and idle so that the idle begins as the flight lands. If the first part
// lasts 1 s and the flight 2.5 s, the loop starts at 1 s and the idle 1.5 s later, at 2.5 s. A
// flight no longer than the first part gets no loop, and the idle waits for that part to end.
void WinStreakModal::SetFlyAnim(bool isUp, float duration) {
  float first = isUp ? BalloonAnimator::FlyUpSeconds : BalloonAnimator::FlyDownSeconds;
  SetBalloonAnim(isUp ? "Fly_Up_01" : "Fly_Down_01", false);
  if (duration > first) {
    AddBalloonAnim(isUp ? "Fly_Up_Loop" : "Fly_Down_Loop", true, 0);
    duration -= first;
  } else {
    duration = 0;
  }
  AddBalloonAnim(isUp ? "Idle_01" : "Idle_02", true, duration);
}

engine::Task<> WinStreakModal::UpdateSliderAndBalloon() {
  if (_preloaded) co_return;
  auto& streak = Streak();
  int shown = streak.CurrentStreak(), real = streak.CurrentStreakCached();
  if (shown == real) {
    SetBalloonAnim("Idle_01", true);
    UpdateSliderAndBalloonValue(float(shown));
    co_return;
  }
  // Held until FinishFlight resets it, so every way out of the flight has to pass through there.
  _block.emplace();
  _isAnim = true;
  if (engine::ScrollRect* scroll = core::LiveOrNull(panel)) {
    // A fling still running would move the holder against the flight, which sets the holder's
    // place itself.
    scroll->SetVelocity({0, 0});
    scroll->SetEnabled(false);
  }
  // Half a second for each rung, up or down: from 2 to 8 takes 3 s, unless MinFlightSeconds is
  // longer.
  float duration = std::max(std::abs(float(shown - real)) / 2, MinFlightSeconds);
  SetFlyAnim(shown < real, duration);
  // Both streaks were copied to locals above, so the flight still starts from the old one whatever
  // this changes.
  streak.SyncStreakPoint();
  Weak<WinStreakModal> self(*this);
  _flight = engine::TweenFloat(float(shown), float(real), duration,
                               [self](float value) {
                                 WinStreakModal* modal = self.Get();
                                 if (!modal) return;
                                 modal->UpdateSliderAndBalloonValue(value);
                                 // A rung is lit when the balloon has reached it: at 3.7 this is
                                 // rung 3, and rung 4 waits for 4.0. Rung 0 is lit by Setup and
                                 // needs no call.
                                 int rung = int(std::floor(value));
                                 if (rung >= 1)
                                   if (WinstreakMilestoneUI* row = modal->Row(std::min(rung, modal->_maxStreak)))
                                     row->Refresh(rung, true);
                               })
                .SetEase(engine::Ease::InOutCubic)
                .SetTarget(*this)
                .OnKill([self] {
                  if (WinStreakModal* modal = self.Get()) modal->FinishFlight();
                });
  co_return;
}

void WinStreakModal::FinishFlight() {
  // Also the flight's own end: the kill below comes back here with nothing left to do.
  bool flying = _isAnim;
  // Flag and handle are cleared before the kill. Kill runs the OnKill callback, which calls this
  // method again, and that inner call must find no flight to end.
  _isAnim = false;
  engine::Tween flight = std::exchange(_flight, engine::Tween{});
  _block.reset();
  if (engine::ScrollRect* scroll = core::LiveOrNull(panel)) scroll->SetEnabled(true);
  if (flying) flight.Kill();
}

// Tapping a rung without rewards just closes the tooltip that is open.
void WinStreakModal::ShowTooltipAtMileStone(WinstreakMilestoneUI& row) {
  CloseTooltip();
  WinStreakTooltip* tip = core::LiveOrNull(tooltip);
  engine::RectTransform* icon = row.ChestIcon();
  if (tip && icon && !row.Rewards().empty()) tip->ShowAt(*icon, row.Rewards());
}

void WinStreakModal::CloseTooltip() {
  if (WinStreakTooltip* tip = core::LiveOrNull(tooltip)) tip->Close();
}

void WinStreakModal::OnClickClose() {
  // During the flight the ladder cannot be closed or covered by the guide.
  if (_isAnim) return;
  ClickSound();
  Close(true);
}

void WinStreakModal::OnClickInfo() {
  if (_isAnim) return;
  ClickSound();
  Open(data::Constant::MODAL_WIN_STREAK_TUTORIAL);
}

std::string WinStreakModal::TimeText(int64_t secondsLeft, std::string_view finished) {
  // Zero and negative remainders both give the finished word, so a late tick shows no negative
  // time.
  if (secondsLeft <= 0) return std::string(finished);
  return core::DayHourMinute(platform::Seconds(double(secondsLeft)));
}

void WinStreakModal::Update() {
  float now = engine::Time().time;
  // Limits the text to about one refresh a second.
  if (now - _lastUpdateTime <= 1) return;
  _lastUpdateTime = now;
  // The ladder counts to the next Monday, while the announcement reads EventDuration() from the
  // streak record. A change to when the event ends has to cover both.
  int64_t left =
      std::chrono::duration_cast<std::chrono::seconds>(core::TimeManager::NextMonday() - core::TimeManager::Now())
          .count();
  SetStreakText(txtTime, TimeText(left, "Finish"));
}

// ---- The announcement -------------------------------------------------------------------------------------------

engine::Task<> StartWinStreakModal::Initialize(std::shared_ptr<ui::ModalData> data) {
  co_await AwaitableModal::Initialize(std::move(data));
  _clicks.Clear();
  Bind(_clicks, _btnClose, *this, &StartWinStreakModal::OnClickClose);
  Bind(_clicks, _btnStart, *this, &StartWinStreakModal::OnClickStart);
  // Makes the gap larger than a second even when the game clock is near 0, so the direct Update
  // call fills the timer and card before the popup is seen.
  _lastUpdateTime = -10;
  Update();
}

void StartWinStreakModal::Update() {
  float now = engine::Time().time;
  if (now - _lastUpdateTime <= 1) return;
  _lastUpdateTime = now;
  // Turned off remotely, the event has nothing to announce: its card hides and the close button stays.
  SetActive(content, data::FirebaseManager::Instance().BalloonStreakConfig().IsUnlocked());
  int64_t left = std::chrono::duration_cast<std::chrono::seconds>(Streak().EventDuration()).count();
  SetStreakText(timer, WinStreakModal::TimeText(left, "Finish"));
}

void StartWinStreakModal::OnClickClose() {
  ClickSound();
  Close(true);
}

void StartWinStreakModal::OnClickStart() {
  ClickSound();
  Close(true);
  Open(data::Constant::MODAL_WIN_STREAK);
  // Tracked even when no navigator exists and Open has returned without a screen.
  data::AppEventTracker::Feature_Track_ViewPopUp(data::AppEventTracker::Feature::_balloon_streak, true);
}

// ---- The end --------------------------------------------------------------------------------------------------

engine::Task<> EndWinStreakModal::Initialize(std::shared_ptr<EndWinStreakModalData> data) {
  co_await AwaitableModal::Initialize(std::move(data));
  // Undoes what ClosePanel left behind, the flag as well as the hidden and deaf group, so a popup
  // that is initialized again can be seen and tapped.
  _claiming = false;
  if (engine::CanvasGroup* group = core::LiveOrNull(canvasGroup)) {
    group->alpha = 1;
    group->interactable = group->blocksRaycasts = true;
  }
  // Without modal data the pointer is null and every reward view is hidden.
  const std::vector<data::ResourceData>* rewards = ownerModalData ? &ownerModalData->rewards : nullptr;
  for (size_t i = 0; i < rewardViews.size(); ++i) {
    presentation::ItemRewardUI* view = core::LiveOrNull(rewardViews[i]);
    if (!view) continue;
    bool shown = rewards && i < rewards->size();
    ShowView(*view, shown);
    if (shown) view->SetReward((*rewards)[i]);
  }
  _clicks.Clear();
  Bind(_clicks, closeBtn, *this, &EndWinStreakModal::ClosePanel);
  Bind(_clicks, continueBtn, *this, &EndWinStreakModal::ClosePanel);
}

void EndWinStreakModal::ClosePanel() {
  // Both buttons lead here, and the flag stays set until the next Initialize, so one showing
  // starts one payout.
  if (_claiming) return;
  _claiming = true;
  ClickSound();
  // Hidden, and deaf: its buttons cannot ask for the rewards a second time.
  if (engine::CanvasGroup* group = core::LiveOrNull(canvasGroup)) {
    group->alpha = 0;
    group->interactable = group->blocksRaycasts = false;
  }
  // A copy, because the effect gets a list of its own while the modal's list stays until Finish
  // empties it.
  std::vector<data::ResourceData> rewards =
      ownerModalData ? ownerModalData->rewards : std::vector<data::ResourceData>{};
  presentation::VorlaxSystem* module = presentation::VorlaxSystem::Instance();
  presentation::VorlaxUIFxSystem* fx = module ? module->UIFXSystem() : nullptr;
  // With nothing to fly, or nothing to fly it with, the grant is made straight away instead of
  // waiting for a callback.
  if (rewards.empty() || !fx) {
    Finish();
    return;
  }
  Weak<EndWinStreakModal> self(*this);
  // Runs when the effect reports back. Exactly one branch makes the grant: through Finish when the
  // popup still lives, or directly on the record.
  fx->TweenRewards(std::move(rewards), 0, true, true, [self] {
    if (EndWinStreakModal* modal = self.Get()) {
      modal->Finish();
    } else {
      // The popup went away under the chest: the debt is still paid, once.
      Streak().GrantLastEventReward();
    }
  });
}

void EndWinStreakModal::Finish() {
  // The grant is asked of the streak record and takes no list; the modal's rewards served the
  // views and the effect, and are emptied afterwards.
  Streak().GrantLastEventReward();
  if (ownerModalData) ownerModalData->rewards.clear();
  Close(false);
}

// ---- The guide --------------------------------------------------------------------------------------------------

engine::Task<> WinStreakTutorialModal::Initialize(std::shared_ptr<ui::ModalData> data) {
  co_await AwaitableModal::Initialize(std::move(data));
  _clicks.Clear();
  Weak<WinStreakTutorialModal> self(*this);
  // Both buttons close the modal itself and do not go through the panel's Hide, so they work
  // before its last item has popped.
  for (const auto& button : {_btnClose, _btnOk})
    if (engine::Button* b = core::LiveOrNull(button))
      _clicks += b->onClick.Subscribe([self] {
        if (WinStreakTutorialModal* modal = self.Get()) {
          ClickSound();
          modal->Close(true);
        }
      });
  if (PanelLiveOpsGuide* panel = core::LiveOrNull(guide)) panel->Show();
}

}  // namespace liveops
