/*
 * Forwards what the screens ask for to a replaceable function when one is set, and otherwise to
 * the live object that does the job: the audio controller, the device, the director or a manager
 * reached through it. A set function takes over completely, so the fallback and its checks are
 * skipped. Nothing is cached here: the live object is looked up again at each call, so it may come
 * and go between calls.
 */
#include "ui/UiServices.h"

#include "board/box/BlockEntity.h"
#include "core/GameInitializer.h"
#include "engine/core/Log.h"
#include "flow/CameraManager.h"
#include "flow/EntitiesManager.h"
#include "flow/GameDirector.h"
#include "flow/LevelScreens.h"
#include "platform/Device.h"
#include "presentation/audio/AudioController.h"

namespace ui {

void UiServices::PlaySound(std::string_view key) const {
  if (playSound) {
    playSound(key);
  } else if (presentation::AudioController::Exists()) {
    presentation::AudioController::Instance().PlaySoundEffect(key);
  } else {
    flow::PlaySoundEffect(key);
  }
}

void UiServices::Haptic() const {
  if (haptic) return haptic();
  // The setting is read only on this fallback path, so a function placed in haptic must honour it
  // itself.
  if (!core::Of<core::Haptics>().enabled) return;
  if (platform::Device* device = core::State().device()) device->Haptic(platform::HapticKind::Medium);
}

void UiServices::LoadLevelAndSwitchContext() const {
  if (loadLevelAndSwitchContext) return loadLevelAndSwitchContext();
  if (flow::GameDirector::Exists()) return flow::GameDirector::Instance().LoadLevelAndSwitchContext();
  engine::LogWarning("no director to start the level");
}

void UiServices::GoHomeAndSwitchContext() const {
  if (goHomeAndSwitchContext) return goHomeAndSwitchContext();
  if (flow::GameDirector::Exists()) return flow::GameDirector::Instance().GoHomeAndSwitchContext();
  engine::LogWarning("no director to go home");
}

engine::Task<> UiServices::RunShowEntityAnimation() const {
  if (runShowEntityAnimation) return runShowEntityAnimation();
  if (flow::GameDirector::Exists()) return flow::GameDirector::Instance().RunShowEntityAnimation();
  // A finished task, not an empty one, so a caller can await the result even without a director.
  return engine::CompletedTask();
}

void UiServices::PauseRender() const {
  if (pauseRender) return pauseRender();
  if (flow::CameraManager* camera = flow::GameDirector::GetCameraManager()) engine::Spawn(camera->PauseRender());
}

void UiServices::ContinueRender() const {
  if (continueRender) return continueRender();
  if (flow::CameraManager* camera = flow::GameDirector::GetCameraManager()) camera->ContinueRender();
}

bool UiServices::AnyBoxMovingOut() const {
  if (anyBoxMovingOut) return anyBoxMovingOut();
  flow::EntitiesManager* entities = flow::GameDirector::GetEntitiesManager();
  if (!entities) return false;
  // Null entries are skipped, and the first moving box settles the answer.
  for (const board::BlockEntity* box : entities->BlockEntities())
    if (box && box->IsMoving()) return true;
  return false;
}

}  // namespace ui
