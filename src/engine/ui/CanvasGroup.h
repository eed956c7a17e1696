#pragma once
// Fades and switches input for a whole subtree. Groups multiply down the hierarchy: a child group's alpha times
// its ancestors', and interactable or blocking only when every group above is, unless it ignores its parents.
#include "engine/scene/Component.h"

namespace engine {

class GameObject;

class CanvasGroup final : public Component {
 public:
  float alpha = 1;
  bool interactable = true;    // buttons and toggles below respond
  bool blocksRaycasts = true;  // graphics below can be hit
  bool ignoreParentGroups = false;
};

struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// The combined state of the enabled groups on object and its ancestors.
GroupState EffectiveGroupState(const GameObject& object);

}  // namespace engine
