/*
 * Moves a chest by writing its scale and rotation every frame from a clock and an open flag, and
 * swaps its closed and open objects. OpenChest sets the flag and restarts the clock, so Update
 * squashes the chest during the same OpenDelay that the task waits before it swaps the look.
 * Rebind brings everything back.
 */
#include "liveops/RewardChestAnimator.h"

#include <cmath>
#include <utility>

#include "core/Live.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Time.h"

namespace liveops {

void RewardChestAnimator::Trigger(std::string_view name) {
  if (engine::Animator* live = core::LiveOrNull(animator)) {
    live->SetEnabled(true);
    if (live->HasState(name)) live->SetTrigger(name);
  }
}

void RewardChestAnimator::Rebind() {
  if (engine::Animator* live = core::LiveOrNull(animator)) {
    live->SetEnabled(true);
    live->Rebind();
  }
  Trigger("Idle");
  _open = false;
  _time = 0;
  SetChestClose();
  transform().SetLocalScale(1.0f);
  transform().SetLocalEulerAngles({0, 0, 0});
}

engine::Task<> RewardChestAnimator::OpenChest() {
  Trigger("Open");
  _open = true;
  _time = 0;
  co_await engine::Delay(OpenDelay, engine::TimeKind::Scaled, DestroyToken());
  SetChestOpen();
  // The callback is taken out before it runs, so one that sets a new onOpen for the next opening
  // keeps it.
  if (auto callback = std::exchange(onOpen, nullptr)) callback();
}

void RewardChestAnimator::SetChestOpen() {
  if (engine::GameObject* closed = core::LiveOrNull(closeObject)) closed->SetActive(false);
  if (engine::GameObject* open = core::LiveOrNull(openObject)) open->SetActive(true);
}

void RewardChestAnimator::SetChestClose() {
  if (engine::GameObject* closed = core::LiveOrNull(closeObject)) closed->SetActive(true);
  if (engine::GameObject* open = core::LiveOrNull(openObject)) open->SetActive(false);
}

void RewardChestAnimator::Update() {
  _time += engine::Time().deltaTime;
  engine::Transform& t = transform();
  if (!_open) {
    // Idle: a slow breath with a little shake every two seconds, as if something inside wants out.
    float breath = 1 + 0.03f * std::sin(_time * 3.0f);
    float cycle = std::fmod(_time, 2.0f);
    // The swing fades over the first 0.4 s of each cycle: at 0.1 s it is 6 * sin(4.7) * 0.75,
    // about -4.5 degrees.
    float shake = cycle < 0.4f ? 6 * std::sin(cycle * 47) * (0.4f - cycle) / 0.4f : 0;
    t.SetLocalScale({breath, 2 - breath, 1});
    t.SetLocalEulerAngles({0, 0, shake});
    return;
  }
  // Open: squash until the lid comes off, then spring up and settle.
  t.SetLocalEulerAngles({0, 0, 0});
  if (_time < OpenDelay) {
    float squash = _time / OpenDelay;
    t.SetLocalScale({1 + 0.15f * squash, 1 - 0.2f * squash, 1});
    return;
  }
  float after = _time - OpenDelay;
  // At 0.1 s after the lid the spring is about 0.86, which makes the chest 0.91 wide and 1.13
  // tall; from 0.8 s on it rests at 1.
  float spring = after < 0.8f ? std::sin(after * 14) * (0.8f - after) / 0.8f : 0;
  t.SetLocalScale({1 - 0.1f * spring, 1 + 0.15f * spring, 1});
}

}  // namespace liveops
