#pragma once
// A countdown text to an end time, refreshed once a second of real time; used by the lives element and the
// refill-lives modal.
#include <functional>
#include <optional>

#include "engine/async/Cancellation.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace ui {

class TimeRemainElement final : public engine::Component {
 public:
  // The text it writes to; may be unset.
  engine::Weak<engine::Text> _timeRemainText;

  // Once until Dispose: makes the cancellation of the countdowns.
  void Initialize();
  // endTimeInSeconds in stored seconds (core::TimeManager). Shows the time left; with at least 1 s left it counts
  // down once a second, shows "00:00" at the end and calls onFinish 1 s later; otherwise it calls onFinish after
  // 0.1 s. A second call without Dispose starts a further countdown beside the first.
  void SetTimeRemain(int64_t endTimeInSeconds, std::function<void()> onFinishTimeRemain);
  // Stops every countdown; none of their finish callbacks runs.
  void Dispose();
  bool IsInitialized() const { return _hasInitialized; }

 protected:
  void OnDestroy() override { Dispose(); }

 private:
  static engine::Task<> CountDown(engine::Weak<TimeRemainElement> self, int64_t end, std::function<void()> onFinish,
                                  engine::CancellationToken token);
  static engine::Task<> Finish(std::function<void()> onFinish, engine::CancellationToken token);
  void Show(int64_t secondsLeft);
  bool _hasInitialized = false;
  std::optional<engine::CancellationSource> _timeRemainCancellationTokenSource;
};

}  // namespace ui
