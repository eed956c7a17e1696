#pragma once
// The start-up loading panel. Its progress is not measured: the bar runs to a random mark between 88 and 94 per
// cent over a random time, creeps on while set-up is still busy, shows "100%" once set-up is done, and then fades
// the panel out and calls back.
#include <functional>

#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace core {

class InitializerLoadingPanel final : public engine::Component {
 public:
  float fakeProgressMinDuration = 1.2f;  // seconds, scaled
  float fakeProgressMaxDuration = 2.0f;
  float disappearFadeOutDuration = 0.4f;  // seconds, unscaled
  engine::Weak<engine::CanvasGroup> rootCanvasGroup;
  engine::Weak<engine::Text> progressText;
  engine::Weak<engine::Image> progressBar;  // filled from 0 to 1

  // Shows the panel, keeps the callback and starts the progress run; the panel finishes once setUpDone holds.
  void InitLoading(std::function<void()> disappearActionCallback, std::function<bool()> setUpDone);
  // Fades the panel out, then hides it and runs the callback once. Returns at once.
  void PlayDisappearAsync();
  bool IsShowing() const { return _showing; }

 private:
  static engine::Task<> RunFakeProgressAsync(engine::Weak<InitializerLoadingPanel> self,
                                             engine::CancellationToken token);
  static engine::Task<> FadeOut(engine::Weak<InitializerLoadingPanel> self, engine::CancellationToken token);
  void Show(float fill, int percent);

  std::function<void()> _disappearActionCallback;
  std::function<bool()> _setUpDone;
  bool _showing = false;
};

}  // namespace core
