/*
 * Moves the start-up panel through two coroutines. The first advances bar and number by elapsed
 * scaled time, then tests each frame whether set-up is done; when it is, the second fades the root
 * group on unscaled time, hides it and passes control to the stored callback. Both wait on the
 * panel's destroy token.
 */
#include "core/scene/InitializerLoadingPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Runtime.h"
#include "engine/async/Scheduler.h"

namespace core {

using engine::Task;
using engine::Weak;

namespace {
// In per cent. The highest mark plus five points of creep gives 99, which leaves 100 for finished
// set-up.
constexpr float lowestMark = 88, highestMark = 94;
constexpr float creepSeconds = 5;
}  // namespace

void InitializerLoadingPanel::InitLoading(std::function<void()> disappearActionCallback,
                                          std::function<bool()> setUpDone) {
  // Stored before the run starts, because the run reads them. With an empty setUpDone the bar
  // creeps to its limit and stays there.
  _disappearActionCallback = std::move(disappearActionCallback);
  _setUpDone = std::move(setUpDone);
  _showing = true;
  if (auto* root = rootCanvasGroup.Get()) {
    root->gameObject().SetActive(true);
    root->alpha = 1;
    root->blocksRaycasts = root->interactable = true;
  }
  Show(0, 0);
  Run(RunFakeProgressAsync(*this, DestroyToken()));
}

void InitializerLoadingPanel::Show(float fill, int percent) {
  if (auto* bar = progressBar.Get()) bar->fillAmount = std::clamp(fill, 0.0f, 1.0f);
  if (auto* text = progressText.Get()) {
    text->text.clear();
    text->text += std::to_string(percent);
    text->text += '%';
  }
}

Task<> InitializerLoadingPanel::RunFakeProgressAsync(Weak<InitializerLoadingPanel> self,
                                                     engine::CancellationToken token) {
  engine::Random& random = engine::Runtime::Current().random();
  float length = random.Range(self->fakeProgressMinDuration, self->fakeProgressMaxDuration);
  float mark = random.Range(lowestMark, highestMark);
  for (float elapsed = 0; elapsed < length;) {
    elapsed += engine::Time().deltaTime;
    co_await engine::NextFrame(engine::FramePhase::Update, token);
    // With a mark of 91, half the time gives 45.5: the bar fills to 0.455 and the text, rounded
    // up, says 46%.
    float reached = mark * std::clamp(elapsed / std::max(length, 1e-6f), 0.0f, 1.0f);
    self->Show(reached / 100, int(std::ceil(reached)));
  }
  // The bar creeps with the text, so that it never runs ahead of the number beside it; the number never drops.
  for (float waited = 0;;) {
    if (self->_setUpDone && self->_setUpDone()) {
      if (auto* text = self->progressText.Get()) text->text = "100%";
      if (auto* bar = self->progressBar.Get()) bar->fillAmount = 1;
      self->PlayDisappearAsync();
      co_return;
    }
    co_await engine::NextFrame(engine::FramePhase::Update, token);
    // Creeps one point a second. A mark of 90.4 ends the first phase at 91; after 0.5 seconds the
    // floor is 90, so 91 stays, and after 1.7 it becomes 92.
    if (waited < creepSeconds) {
      waited = std::min(creepSeconds, waited + engine::Time().deltaTime);
      // Never below the first phase's last number, which was rounded up.
      self->Show((mark + waited) / 100, int(std::max(std::ceil(mark), std::floor(mark + waited))));
    }
  }
}

void InitializerLoadingPanel::PlayDisappearAsync() { Run(FadeOut(*this, DestroyToken())); }

Task<> InitializerLoadingPanel::FadeOut(Weak<InitializerLoadingPanel> self, engine::CancellationToken token) {
  float duration = self->disappearFadeOutDuration;
  // A duration of zero or less skips the loop and its division, and the panel is hidden at once.
  for (float elapsed = 0; elapsed < duration;) {
    co_await engine::NextFrame(engine::FramePhase::Update, token);
    elapsed += engine::Time().unscaledDeltaTime;
    float t = std::min(1.0f, elapsed / duration);
    if (auto* root = self->rootCanvasGroup.Get()) root->alpha = 1 - t * (2 - t);  // out-quad, the house ease
  }
  if (auto* root = self->rootCanvasGroup.Get()) {
    root->alpha = 0;
    root->blocksRaycasts = root->interactable = false;
    root->gameObject().SetActive(false);
  }
  self->_showing = false;
  // The member is emptied before the call, so the callback runs once and may itself store a new
  // one through InitLoading.
  if (auto callback = std::exchange(self->_disappearActionCallback, {})) callback();
}

}  // namespace core
