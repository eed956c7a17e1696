#pragma once
// An event's explanation panel: it fades in, pops its items in one after another, and fades out on close. A close
// tap is ignored until the last item has appeared, so the player sees the whole explanation once.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace liveops {

class PanelLiveOpsGuide final : public engine::Component {
 public:
  static constexpr float FadeSeconds = 0.25f;
  static constexpr float PopSeconds = 0.25f;
  static constexpr float ItemGap = 0.15f;  // seconds between items

  std::vector<engine::Weak<engine::GameObject>> itemsList;  // pop in this order
  engine::Weak<engine::Button> buttonClose;

  void Show();
  void Hide();
  // Every item back to scale 0.
  void ResetUI();
  bool IsShowDone() const { return _isShowDone; }

 protected:
  void OnCreate() override;
  void Start() override;
  void Update() override;

 private:
  engine::CanvasGroup* Group() const;
  enum class Stage { Hidden, FadingIn, Popping, Shown, FadingOut };
  Stage _stage = Stage::Hidden;
  float _time = 0;
  bool _isShowDone = false;
  engine::Subscription _close;
};

}  // namespace liveops
