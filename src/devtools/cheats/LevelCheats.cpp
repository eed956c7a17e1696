// The level and resource pages.
#include "core/time/TimeManager.h"
#include "data/local/LocalDataManager.h"
#include "devtools/cheats/CheatPages.h"
#include "engine/core/Log.h"
#include "flow/GameDirector.h"
#include "flow/GameEventDispatcher.h"

namespace devtools {

namespace {

// The running director, without making one where the game scene has none.
flow::GameDirector* Director() {
  // Exists() is asked first because Instance() is only wanted once a director is there. Callers
  // need only test the pointer, since the warning is logged here.
  if (flow::GameDirector::Exists()) return &flow::GameDirector::Instance();
  engine::LogWarning("developer panel: there is no game director");
  return nullptr;
}

// Takes no level number: the commands that change level store it in the local data first and then
// call this. With no director the stored level stays changed and nothing is loaded.
void LoadCurrentLevel() {
  if (flow::GameDirector* director = Director()) director->LoadLevelAndSwitchContext();
}

// The event is chosen by a pointer to a member of the dispatcher, so one helper serves events of
// different argument types. Args is deduced from both the event and the values passed, and the two
// must agree exactly: LevelEnded has to be given a LevelEndType. With no dispatcher the call does
// nothing and logs nothing.
template <class... Args>
void Raise(engine::Event<Args...> flow::GameEventDispatcher::* event, Args... args) {
  if (flow::GameEventDispatcher* hub = flow::EventDispatcher()) (hub->*event).Raise(args...);
}

}  // namespace

engine::DebugPage DebugCheatLevel::DescribePage() {
  return {.title = "Cheat Level",
          .fields = {engine::IntField("_Level", _level)},
          .commands = {{"GoToLevel", [this] { GoToLevel(); }},
                       {"Next Stage", [this] { NextStage(); }},
                       {"Next Level", [this] { NextLevel(); }},
                       {"Previous Level", [this] { PreviousLevel(); }},
                       {"Time Skip", [this] { TimeSkip(); }},
                       {"Win Level", [this] { WinLevel(); }},
                       {"Lose Level", [this] { LoseLevel(); }}}};
}

void DebugCheatLevel::GoToLevel() {
  // The level is stored before the load is asked for; the other order would start the load with
  // the old number still in the local data.
  data::LocalDataManager::Instance().SetCurrentLevel(_level);
  LoadCurrentLevel();
}

void DebugCheatLevel::NextStage() {
  Raise(&flow::GameEventDispatcher::GameActionProceeded, data::GameActionType::StageCompleted);
}

void DebugCheatLevel::NextLevel() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  // Counts from RealCurrentLevel(), not from the page's `_level` field, so a real level of 12
  // stores 13 whatever is typed there.
  local.SetCurrentLevel(local.RealCurrentLevel() + 1);
  LoadCurrentLevel();
}

void DebugCheatLevel::PreviousLevel() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  local.SetCurrentLevel(local.RealCurrentLevel() - 1);
  LoadCurrentLevel();
}

void DebugCheatLevel::TimeSkip() {
  // Goes straight to the director, unlike the stage, win and lose commands, which raise an event
  // and leave the rest to its listeners.
  if (flow::GameDirector* director = Director()) director->TimeSkip();
}

void DebugCheatLevel::WinLevel() { Raise(&flow::GameEventDispatcher::LevelEnded, data::LevelEndType::Won); }

void DebugCheatLevel::LoseLevel() {
  // An end type carries its reason, so this button stands for one kind of loss only, running out
  // of time.
  Raise(&flow::GameEventDispatcher::LevelEnded, data::LevelEndType::FailedOutOfTime);
}

engine::DebugPage DebugResource::DescribePage() {
  std::vector<std::pair<std::string, data::ResourceType>> types;
  types.reserve(data::ResourceTypeCount);
  // Casts each number from 0 up to ResourceTypeCount to the enumeration, which relies on its
  // values being contiguous from zero. A new type inside that range appears in the choice without
  // a change here.
  for (int32_t i = 0; i < data::ResourceTypeCount; ++i)
    types.emplace_back(std::string(data::ResourceTypeName(data::ResourceType(i))), data::ResourceType(i));
  return {.title = "Resource",
          .fields = {engine::ChoiceField("_Type", _resourceType, types), engine::IntField("_Number", _value)},
          .commands = {{"AddResource", [this] { AddResource(); }},
                       {"RemoveResource", [this] { RemoveResource(); }},
                       {"ResetDay", [this] { ResetDay(); }},
                       {"ResetWeek", [this] { ResetWeek(); }}}};
}

void DebugResource::AddResource() {
  // The Cheat source marks the amount as coming from this page; removal below uses the matching
  // spend source.
  data::LocalDataManager::Instance().AddResource(_resourceType, _value, data::ResourceEarnSourceType::Cheat, true,
                                                 true);
}

void DebugResource::RemoveResource() {
  data::LocalDataManager::Instance().RemoveResource(_resourceType, _value, data::ResourceSpendSourceType::Cheat, true,
                                                    true);
}

void DebugResource::ResetDay() {
  // Hands over the day before today, 24 * 3600 = 86400 seconds back, whereas the week's reset
  // below hands over today itself.
  data::LocalDataManager::Instance().ResetNewDay(core::TimeManager::Today() - platform::Seconds(24 * 3600));
}

void DebugResource::ResetWeek() { data::LocalDataManager::Instance().ResetNewWeek(core::TimeManager::Today()); }

}  // namespace devtools
