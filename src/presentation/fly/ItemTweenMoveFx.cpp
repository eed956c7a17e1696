/*
 * Shows rewards as a row of pooled views, then raises and fades the row. SetReward or SetRewards
 * fills the row and must come before Play, which moves root and hides the views at the end. Play
 * also starts the fade by zeroing _fade, and Update then runs it separately, frame by frame.
 */
#include "presentation/fly/ItemTweenMoveFx.h"

#include <algorithm>

#include "core/Live.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"

namespace presentation {

void ItemTweenMoveFx::FreeAll() {
  for (const auto& item : items)
    if (ItemRewardUI* live = core::LiveOrNull(item)) live->gameObject().SetActive(false);
}

ItemRewardUI* ItemTweenMoveFx::Obtain() {
  // An inactive view counts as free, which is why the setters call FreeAll before obtaining any. A
  // new one is made only when none is free; without a factory or root the result is null and that
  // reward is skipped.
  for (const auto& item : items)
    if (ItemRewardUI* live = core::LiveOrNull(item); live && !live->gameObject().ActiveSelf()) {
      live->gameObject().SetActive(true);
      return live;
    }
  engine::RectTransform* parent = core::LiveOrNull(root);
  if (!makeItem || !parent) return nullptr;
  ItemRewardUI& made = makeItem(parent->gameObject());
  items.emplace_back(made);
  made.gameObject().SetActive(true);
  return &made;
}

int ItemTweenMoveFx::ShownItems() const {
  return int(std::count_if(items.begin(), items.end(), [](const engine::Weak<ItemRewardUI>& item) {
    ItemRewardUI* live = core::LiveOrNull(item);
    return live && live->gameObject().ActiveSelf();
  }));
}

void ItemTweenMoveFx::SetReward(const data::ResourceData& reward) {
  FreeAll();
  if (ItemRewardUI* view = Obtain()) view->SetReward(reward);
}

void ItemTweenMoveFx::SetRewards(const std::vector<data::ResourceData>& rewards) {
  FreeAll();
  for (const data::ResourceData& reward : rewards)
    if (ItemRewardUI* view = Obtain()) view->SetReward(reward);
}

engine::Task<> ItemTweenMoveFx::Play() {
  gameObject().SetActive(true);
  if (engine::CanvasGroup* group = core::LiveOrNull(canvasGroup)) group->alpha = 1;
  _fade = 0;
  engine::RectTransform* rect = core::LiveOrNull(root);
  float from = rect ? rect->anchoredPosition.y : 0;
  engine::CancellationToken token = DestroyToken();
  for (float t = 0; t < RiseSeconds;) {
    co_await engine::NextFrame(engine::FramePhase::Update, token);
    t += engine::Time().deltaTime;
    // Root is looked up again after every wait, as it may have gone meanwhile. The min keeps a
    // long last frame from overshooting the rise.
    if (engine::RectTransform* live = core::LiveOrNull(root))
      live->anchoredPosition.y = from + Rise * engine::Evaluate(engine::DefaultEase, std::min(1.0f, t / RiseSeconds));
  }
  FreeAll();
}

void ItemTweenMoveFx::Update() {
  if (_fade < 0) return;
  _fade += engine::Time().deltaTime;
  // Negative during the delay, so clamped to 0; at _fade = 1.0 it is (1.0 - 0.5) / 1.0 = 0.5.
  float t = std::clamp((_fade - FadeDelay) / FadeSeconds, 0.0f, 1.0f);
  if (engine::CanvasGroup* group = core::LiveOrNull(canvasGroup))
    group->alpha = 1 - engine::Evaluate(engine::DefaultEase, t);
  if (t >= 1) _fade = -1;
}

}  // namespace presentation
