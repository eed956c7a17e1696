/*
 * Steps the panel through its stages from Update: Show starts the fade-in, the pops follow by
 * themselves, and Hide starts the fade-out that ends with the object switched off. One clock,
 * _time, drives the fades and the pops and restarts from 0 on entry to each of them.
 */
#include "liveops/PanelLiveOpsGuide.h"

#include <algorithm>

#include "core/Live.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"

namespace liveops {

engine::CanvasGroup* PanelLiveOpsGuide::Group() const { return Get<engine::CanvasGroup>(); }

void PanelLiveOpsGuide::OnCreate() { gameObject().GetOrAdd<engine::CanvasGroup>(); }

void PanelLiveOpsGuide::Start() {
  if (engine::Button* button = core::LiveOrNull(buttonClose)) _close = button->onClick.Subscribe([this] { Hide(); });
  // Show may have run before this first Start. Resetting then would shrink items that are already
  // popping, so it is done for a hidden panel alone.
  if (_stage == Stage::Hidden) ResetUI();
}

void PanelLiveOpsGuide::ResetUI() {
  for (const auto& item : itemsList)
    if (engine::GameObject* live = core::LiveOrNull(item)) live->transform().SetLocalScale(0.0f);
}

void PanelLiveOpsGuide::Show() {
  _isShowDone = false;
  ResetUI();
  gameObject().SetActive(true);
  if (engine::CanvasGroup* group = Group()) group->alpha = 0;
  _stage = Stage::FadingIn;
  _time = 0;
}

void PanelLiveOpsGuide::Hide() {
  // A second tap during the fade-out is dropped too; it would restart the fade from full alpha.
  if (!_isShowDone || _stage == Stage::FadingOut || _stage == Stage::Hidden) return;
  _stage = Stage::FadingOut;
  _time = 0;
}

void PanelLiveOpsGuide::Update() {
  engine::CanvasGroup* group = Group();
  _time += engine::Time().deltaTime;
  switch (_stage) {
    case Stage::FadingIn:
      if (group) group->alpha = std::min(1.0f, _time / FadeSeconds);
      if (_time >= FadeSeconds) {
        _stage = Stage::Popping;
        _time = 0;
      }
      break;
    case Stage::Popping: {
      // Item i starts at i * ItemGap and takes PopSeconds; the show is done after the last item's gap.
      for (size_t i = 0; i < itemsList.size(); ++i) {
        engine::GameObject* item = core::LiveOrNull(itemsList[i]);
        float local = _time - float(i) * ItemGap;
        if (!item || local < 0) continue;
        item->transform().SetLocalScale(engine::Evaluate(engine::Ease::OutBack, std::min(1.0f, local / PopSeconds)));
      }
      float end = float(itemsList.size()) * ItemGap;
      // Three items: end is 0.45 s, but the last pop runs from 0.30 to 0.55 s. Closing is allowed
      // from 0.45 s, and the stage lasts until 0.55 s so that the last pop can finish.
      if (_time >= std::max(end, float(itemsList.size() ? itemsList.size() - 1 : 0) * ItemGap + PopSeconds)) {
        for (const auto& item : itemsList)
          if (engine::GameObject* live = core::LiveOrNull(item)) live->transform().SetLocalScale(1.0f);
        _stage = Stage::Shown;
      }
      if (_time >= end) _isShowDone = true;
      break;
    }
    case Stage::FadingOut:
      if (group) group->alpha = std::max(0.0f, 1 - _time / FadeSeconds);
      if (_time >= FadeSeconds) {
        _stage = Stage::Hidden;
        gameObject().SetActive(false);
        ResetUI();
      }
      break;
    default:
      break;
  }
}

}  // namespace liveops
