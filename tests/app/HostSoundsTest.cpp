/*
 * Boots a headless host on an emptied data folder, then checks the loaded sounds directly and a
 * played effect through the driver's state text.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "engine/Runtime.h"
#include "presentation/audio/AudioConstants.h"
#include "presentation/audio/AudioController.h"
#include "presentation/audio/AudioLibrary.h"

namespace app {
namespace {

// The shipped sounds load into the host, and the driver's state lists a sound once, in the state after it started.
TEST(HostSoundsTest, ShippedSoundsPlayAndTheStateReportsThemOnce) {
  auto folder = std::filesystem::path(::testing::TempDir()) / "vantorel-host-sounds";
  // The folder's name is fixed, so files from an earlier run would otherwise carry over.
  std::filesystem::remove_all(folder);
  auto host = GameHost::Create({.dataFolder = folder, .headless = true});
  ASSERT_TRUE(host) << host.Message();
  drive::GameDriver driver(*host.Value());
  driver.Execute("until ready");
  // The result is dropped on purpose: reading the state uses up sounds already started, which
  // would break the exact one-item list expected below.
  driver.Execute("state");

  engine::World& world = host.Value()->runtime().world();
  for (std::string_view key : presentation::AudioConstants::SoundEffects) EXPECT_TRUE(world.HasTemplate(key)) << key;
  // Fatal on a mismatch, so the index below never reads an empty list.
  ASSERT_EQ(presentation::Library().Music().size(), 1u);
  EXPECT_GE(presentation::Library().Music()[0].clip->Length(), 45.0f);

  auto& audio = presentation::AudioController::Instance();
  audio.SetSoundEffectStatus(true);
  audio.PlaySoundEffect(presentation::AudioConstants::CUP_IN);
  driver.Execute("wait 0.1");
  // Each state call empties the list, so another one before this would take the sound.
  EXPECT_NE(driver.Execute("state").find(R"("sounds":["sfx_cup_in"])"), std::string::npos);
  EXPECT_NE(driver.Execute("state").find(R"("sounds":[])"), std::string::npos);
}

}  // namespace
}  // namespace app
