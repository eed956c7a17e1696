#include "ui/UiServices.h"

#include "engine/core/Log.h"
#include "flow/GameDirector.h"
#include "flow/LevelScreens.h"

namespace ui {

void UiServices::PlaySound(std::string_view key) const {
  if (playSound) {
    playSound(key);
  } else {
    flow::PlaySoundEffect(key);
  }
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
  return engine::CompletedTask();
}

}  // namespace ui
