#include "levelui/LevelUiFixture.h"

#include <cmath>

#include "levelui/GameScreenWarningBar.h"

namespace {

using namespace levelui::testing;

class GameScreenWarningBarTest : public LevelUiTest {};

// The stripes come with the clock's warning and go with a revive; meanwhile each one's two copies scroll side by
// side a canvas width apart, so the stripe never shows a gap.
TEST_F(GameScreenWarningBarTest, ScrollsWithoutASeamWhileTheClockIsLow) {
  content::GameUi& screens = Build();
  levelui::GameScreen& hud = screens.hud;
  screens.menu.SetContextVisibility(false, false);
  hud.SetContextVisibility(true, false);
  flow::EventDispatcher()->LevelPreloaded.Raise();
  flow::EventDispatcher()->LevelStarted.Raise();
  auto& flags = flow::GameDirector::Flags();
  flags.IsGameplayStarted = flags.IsGamePlaying = flags.IsGameCountDownStarted = true;
  flags.IsGameEnded = false;
  ASSERT_EQ(hud._warningBarObjects.size(), 2u);
  Frames(10);
  for (const auto& stripe : hud._warningBarObjects) EXPECT_FALSE(stripe->ActiveSelf());

  hud.TimeSkip(hud.PlayDuration() - 9.5f);
  for (int second = 0; second < 8; ++second) {
    Frames(60);
    for (const auto& stripe : hud._warningBarObjects) {
      ASSERT_TRUE(stripe->ActiveSelf());
      auto* bar = stripe->Get<levelui::GameScreenWarningBar>();
      ASSERT_TRUE(bar && bar->ScreenWidth() > 0);
      float width = bar->ScreenWidth();
      float a = bar->_warningImage->anchoredPosition.x, b = bar->_sideWarningImage->anchoredPosition.x;
      EXPECT_NEAR(std::abs(a - b), width, 0.01f) << "second " << second;
      EXPECT_GT(std::min(a, b), -width);
      EXPECT_LE(std::min(a, b), 0);
    }
  }
  hud.SetUpReviveLevel();
  for (const auto& stripe : hud._warningBarObjects) EXPECT_FALSE(stripe->ActiveSelf());
}

}  // namespace
