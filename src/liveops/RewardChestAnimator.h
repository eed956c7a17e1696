#pragma once
// A reward chest's motion and its two looks. It idles with a slow sway and, when opened, squashes, pops its lid
// (the open look replaces the closed one) and springs up. An authored animator, when the chest has one, gets
// the triggers "Idle" and "Open" as well.
#include <functional>
#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/async/Task.h"
#include "engine/scene/Component.h"

namespace liveops {

class RewardChestAnimator final : public engine::Component {
 public:
  static constexpr float OpenDelay = 0.2f;  // seconds from the open trigger to the lid coming off

  engine::Weak<engine::Animator> animator;  // optional
  engine::Weak<engine::GameObject> closeObject, openObject;
  // Runs once, OpenDelay after the next OpenChest; cleared when it has run.
  std::function<void()> onOpen;

  // Back to idle, closed.
  void Rebind();
  // Plays the opening; ends after onOpen has run. A chest destroyed meanwhile ends the wait.
  engine::Task<> OpenChest();
  void SetChestOpen();
  void SetChestClose();
  std::string_view State() const { return _open ? "Open" : "Idle"; }

 protected:
  void Update() override;

 private:
  void Trigger(std::string_view name);
  bool _open = false;
  float _time = 0;
};

}  // namespace liveops
