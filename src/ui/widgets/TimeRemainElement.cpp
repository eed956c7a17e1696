/*
 * Writes the seconds left until an end time to a text and calls back once that time has come.
 * SetTimeRemain shows the first value itself, then spawns one of two coroutines that carry the
 * token made by Initialize, so it does nothing before Initialize or after Dispose. The coroutines
 * are static, and the counting one reaches the element through a weak handle.
 */
#include "ui/widgets/TimeRemainElement.h"

#include <algorithm>

#include "core/time/TimeManager.h"
#include "engine/async/Scheduler.h"
#include "util/TimeText.h"

namespace ui {

void TimeRemainElement::Initialize() {
  if (_hasInitialized) return;
  _hasInitialized = true;
  _timeRemainCancellationTokenSource.emplace();
}

void TimeRemainElement::Dispose() {
  _hasInitialized = false;
  _timeRemainCancellationTokenSource.reset();
}

void TimeRemainElement::Show(int64_t secondsLeft) {
  if (engine::Text* text = _timeRemainText.Get())
    text->text = util::GetFormatTimeDuration(double(std::max<int64_t>(0, secondsLeft)));
}

void TimeRemainElement::SetTimeRemain(int64_t end, std::function<void()> onFinish) {
  if (!_timeRemainCancellationTokenSource) return;  // not initialised
  int64_t left = end - core::TimeManager::NowInSeconds();
  Show(left);
  engine::CancellationToken token = _timeRemainCancellationTokenSource->Token();
  if (left >= 1) {
    engine::Spawn(CountDown(engine::Weak<TimeRemainElement>(*this), end, std::move(onFinish), token), token);
  } else {
    engine::Spawn(Finish(std::move(onFinish), token), token);
  }
}

engine::Task<> TimeRemainElement::CountDown(engine::Weak<TimeRemainElement> self, int64_t end,
                                            std::function<void()> onFinish, engine::CancellationToken token) {
  // Reads the clock anew each round, so late wake-ups don't add up: with end 100 and the clock at
  // 97, punctual rounds show 2, 1 and 0.
  while (core::TimeManager::NowInSeconds() < end) {
    co_await engine::Delay(1, engine::TimeKind::Unscaled, token);
    if (TimeRemainElement* element = self.Get()) element->Show(end - core::TimeManager::NowInSeconds());
  }
  if (TimeRemainElement* element = self.Get()) element->Show(0);
  co_await engine::Delay(1, engine::TimeKind::Unscaled, token);
  if (onFinish) onFinish();
}

engine::Task<> TimeRemainElement::Finish(std::function<void()> onFinish, engine::CancellationToken token) {
  co_await engine::Delay(0.1f, engine::TimeKind::Unscaled, token);
  if (onFinish) onFinish();
}

}  // namespace ui
