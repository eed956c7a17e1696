#pragma once
// A row of reward pictures over a claimed item that rises 50 units in half a second and fades out: the thanks of
// a ladder rung when its chest is claimed.
#include <functional>
#include <vector>

#include "data/definitions/ResourceData.h"
#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "presentation/fly/RewardChest.h"

namespace presentation {

class ItemTweenMoveFx final : public engine::Component {
 public:
  static constexpr float Rise = 50, RiseSeconds = 0.5f, FadeDelay = 0.5f, FadeSeconds = 1.0f;

  std::vector<engine::Weak<ItemRewardUI>> items;  // pooled views under root
  std::function<ItemRewardUI&(engine::GameObject& parent)> makeItem;
  engine::Weak<engine::CanvasGroup> canvasGroup;
  engine::Weak<engine::RectTransform> root;

  void SetReward(const data::ResourceData& reward);
  void SetRewards(const std::vector<data::ResourceData>& rewards);
  // Rises and hides the views; the fade goes on a second after the rise. root keeps its raised place.
  engine::Task<> Play();
  int ShownItems() const;

 protected:
  void Update() override;

 private:
  void FreeAll();
  ItemRewardUI* Obtain();
  float _fade = -1;  // seconds since the fade's start was set, -1 none
};

}  // namespace presentation
