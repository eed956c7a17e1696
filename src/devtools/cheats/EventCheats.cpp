// The pages of the live events: the monthly pass, the weekly race and the weekend balloon streak.
#include <fmt/format.h>

#include "core/time/TimeManager.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "devtools/cheats/CheatPages.h"
#include "liveops/BattlePassManager.h"
#include "liveops/LiveOpsManager.h"

namespace devtools {

// Each button's lambda holds `this`, so this object must live as long as the page that carries the
// commands.
engine::DebugPage DebugCheatBattlePass::DescribePage() {
  return {.title = "Battle Pass",
          .fields = {engine::IntField("_BattlePass", _numPoint), engine::TextField("_EndTime", _endTime),
                     engine::TextField("_Now", _now)},
          .commands = {{"Add", [this] { Add(); }}, {"EndEvent", [this] { EndEvent(); }}, {"ResetClaim", [this] {
                                                                                            ResetClaim();
                                                                                          }}}};
}

namespace {

// A moment to the second, in UTC.
std::string UtcText(platform::DateTime moment) {
  platform::DateTime utc = moment.ToUtc();
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} UTC", utc.Year(), utc.Month(), utc.Day(), utc.Hour(),
                     utc.Minute(), utc.Second());
}

}  // namespace

// Rebuilds both texts on each call. With no running pass the end time becomes empty, while the
// clock is still shown.
void DebugCheatBattlePass::Update() {
  liveops::BattlePassManager* pass = liveops::PassManager();
  _endTime = pass ? UtcText(pass->EndTime()) : std::string();
  _now = UtcText(core::TimeManager::Now());
}

// The pass is looked up again at each press and not kept, so pressing the button while there is
// none does nothing. The same holds for the two commands below.
void DebugCheatBattlePass::Add() {
  if (liveops::BattlePassManager* pass = liveops::PassManager()) pass->AddBattlePassPoint(_numPoint);
}

void DebugCheatBattlePass::EndEvent() {
  if (liveops::BattlePassManager* pass = liveops::PassManager()) pass->EndEvent();
}

void DebugCheatBattlePass::ResetClaim() {
  if (liveops::BattlePassManager* pass = liveops::PassManager()) pass->ResetClaim();
}

engine::DebugPage DebugMirrowRace::DescribePage() {
  return {.title = "Cheat Mirrow Race",
          .fields = {engine::IntField("_Level", _level)},
          .commands = {{"Pass Level", [this] { PassLeve(); }}, {"Pass Stage", [this] { PassStage(); }}}};
}

void DebugMirrowRace::PassLeve() {
  liveops::LiveOpsManager* race = liveops::LiveOpsManager::Current();
  if (!race) return;
  // Each round reports one win, so a level of 3 reports three wins; zero or a negative number
  // reports none.
  for (int32_t i = 0; i < _level; ++i) race->UpdateMirrowRaceEventOnWin();
}

void DebugMirrowRace::PassStage() {
  liveops::LiveOpsManager* race = liveops::LiveOpsManager::Current();
  if (!race) return;
  const auto& targets = data::Constant::MIRROW_RACE_LEVEL_COUNT;
  for (int32_t counted = 0;; ++counted) {
    // The stage is read again before each win because a win may change it, while `counted` runs on
    // over the whole command.
    int32_t stage = race->CurrentMirrowRaceStage();
    // The negative test must come before the cast, which would turn -1 into a huge index, and both
    // range tests must come before the table is read. If the stage stays put and its target is 3,
    // wins are reported at counts 0, 1 and 2, and the check at 3 ends the loop.
    if (stage < 0 || size_t(stage) >= targets.size() || counted >= targets[size_t(stage)]) break;
    race->UpdateMirrowRaceEventOnWin();
  }
}

engine::DebugPage DebugCheatBalloonStreak::DescribePage() {
  return {.title = "Cheat Balloon Streak",
          .fields = {engine::IntField("_streak", _streak)},
          .commands = {{"Add Streak", [this] { PassLeve(); }}, {"Reset Streak", [this] { ResetStreak(); }}}};
}

void DebugCheatBalloonStreak::PassLeve() {
  // The streak grows by one per call, so the typed number is the count of calls; zero or less
  // leaves it alone.
  for (int32_t i = 0; i < _streak; ++i) data::LocalDataManager::Instance().BalloonStreak().AddStreak();
}

void DebugCheatBalloonStreak::ResetStreak() { data::LocalDataManager::Instance().BalloonStreak().ResetStreak(); }

}  // namespace devtools
