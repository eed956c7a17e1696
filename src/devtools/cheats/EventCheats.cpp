// The pages of the live events: the monthly pass, the weekly race and the weekend balloon streak.
#include "data/local/LocalDataManager.h"
#include "devtools/cheats/CheatPages.h"

namespace devtools {

engine::DebugPage DebugCheatBalloonStreak::DescribePage() {
  return {.title = "Cheat Balloon Streak",
          .fields = {engine::IntField("_streak", _streak)},
          .commands = {{"Add Streak", [this] { PassLeve(); }}, {"Reset Streak", [this] { ResetStreak(); }}}};
}

void DebugCheatBalloonStreak::PassLeve() {
  for (int32_t i = 0; i < _streak; ++i) data::LocalDataManager::Instance().BalloonStreak().AddStreak();
}

void DebugCheatBalloonStreak::ResetStreak() { data::LocalDataManager::Instance().BalloonStreak().ResetStreak(); }

}  // namespace devtools
