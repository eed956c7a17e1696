/*
 * Lets a test check the order of calls across managers, screens and the board by having them
 * append short entries to one shared log, which the test compares whole or searches. The log
 * belongs to the test and is held by pointer, so it has to outlive the fakes. Boxes do not log;
 * they keep the state that boosters read in plain fields, and the board hands out pointers to them
 * and notes the operations run on them without changing them. The tasks await nothing, so they end
 * in the same step in which they run.
 */
#pragma once
// Stand-ins for what the level flow talks to: a manager and screens that write what they are asked into one log,
// and boxes and a board whose answers a test sets.
#include <functional>
#include <string>
#include <vector>

#include "flow/BaseManager.h"
#include "flow/BoardControl.h"
#include "flow/LevelScreens.h"

namespace flow::testing {

using Log = std::vector<std::string>;

class RecordingManager final : public BaseManager {
 public:
  // Empty at first because the manager is added to a game object without arguments; the test sets
  // it afterwards, and entries made before that are dropped.
  Log* log = nullptr;
  void Note(std::string entry) {
    if (log) log->push_back(std::move(entry));
  }
  void HandleOnLevelDestroyed() override { Note("destroyed"); }
  void HandleOnLevelLost() override { Note("lost"); }
  void HandleLevelCountDownStarted() override { Note("countdown"); }
  void HandleOnLevelRevivedBombExploded() override { Note("revived bomb"); }
  void HandleOnLevelRevivedFailedGate() override { Note("revived gate"); }
  void HandleOnLevelRevivedFailedBoxClose() override { Note("revived lid"); }
  void HandleOnLevelRevivedFailedWrongBoxOrder() override { Note("revived order"); }
  void HandleOnHammerBoosterStarted() override { Note("hammer started"); }
  void HandleOnBombBoosterStarted() override { Note("bomb started"); }
  void HandleOnHammerBoosterStopped() override { Note("hammer stopped"); }
  // Logged as the bomb's stop: the director's test raises StoppedBombBooster and looks for this
  // entry.
  void HandleOnMagnetBoosterStopped() override { Note("bomb stopped"); }
  void HandleOnLevelAppeared() override { Note("appeared"); }
};

class RecordingScreen final : public LevelScreen {
 public:
  explicit RecordingScreen(Log& log) : _log(&log) {}
  // The flag tells a level entered after a win from any other entry, so the two leave different
  // entries.
  void ShowPanel(bool isWin) override { _log->push_back(isWin ? "level shown after win" : "level shown"); }
  void HidePanel(bool) override { _log->push_back("level hidden"); }
  void TriggerStartUsingBombBooster(bool tutorial) override {
    _log->push_back(tutorial ? "bomb view tutorial" : "bomb view");
  }
  void TriggerStartUsingHammerBooster(bool) override { _log->push_back("hammer view"); }
  void TriggerStartUsingFreezerBooster() override { _log->push_back("freezer view"); }
  void TriggerStopUsingFreezerBooster() override { _log->push_back("freezer view off"); }
  void TriggerNoTimerLevel() override { _log->push_back("no timer"); }
  void SetUpReviveLevel() override { _log->push_back("revive time"); }
  // The seconds go into the entry, so 50 gives "clock +50" and a test can see that several bonuses
  // came as one sum.
  engine::Task<> PlayPreBoosterTimerAnimation(int seconds, engine::CancellationToken) override {
    _log->push_back("clock +" + std::to_string(seconds));
    co_return;
  }
  float LevelPlayTimeLeft() const override { return timeLeft; }
  // Stays as the test sets it; nothing here counts it down.
  float timeLeft = 60;

 private:
  Log* _log;
};

// Writes to the same log as the level screen, so a test can tell which of the two came up.
class MenuPanel final : public ContextPanel {
 public:
  explicit MenuPanel(Log& log) : _log(&log) {}
  void ShowPanel(bool) override { _log->push_back("menu shown"); }
  void HidePanel(bool) override { _log->push_back("menu hidden"); }

 private:
  Log* _log;
};

// Can be copied, which lets tables of cases hold boxes by value and hand out fresh ones for each
// run.
class FakeBox final : public BoosterBox {
 public:
  FakeBox(std::string name, int emptySlots = 1) : name(std::move(name)), emptySlots(emptySlots) {}
  BlockGetHammeredData GetHammered() override { return hit; }
  bool IsKey() const override { return key; }
  // The cover starts as true but means nothing until `key` is set, so a plain box reports no key.
  bool StillHasKeyCovered() const override { return key && keyCovered; }
  void ClearCoveredKey() override { keyCovered = false; }
  // A negative id means no screwdriver, so 0 is a valid id.
  bool IsScrewdriver() const override { return screwdriverId >= 0; }
  bool StillHasScrewdriverCovered() const override { return screwdriverId >= 0 && screwdriverCovered; }
  int ScrewdriverId() const override { return screwdriverId; }
  void ClearCoveredScrewdriver() override { screwdriverCovered = false; }
  bool IsFull() const override { return emptySlots <= 0; }
  int CurrentMatchedGateId() const override { return color; }
  // Only the first call counts: later ones return before the counter and the callback. The box is
  // marked as leaving before the callback runs, so code called from there already sees it so.
  void RemoveBlock(bool, std::function<void()> onRemoval) override {
    if (leaving) return;
    leaving = true;
    ++removals;
    if (onRemoval) onRemoval();
  }
  bool IsMovementBlocked() const override { return blocked; }
  bool IsLeaving() const override { return leaving; }
  bool StillHasIceCovered() const override { return ice > 0; }
  int CurrentIceCount() const override { return ice; }
  int EmptySlot() const override { return emptySlots; }
  engine::Vec3 Position() const override { return engine::Vec3(0); }

  std::string name;
  int emptySlots;
  int ice = 0;
  int color = 0;
  bool blocked = false, leaving = false, key = false, keyCovered = true, screwdriverCovered = true;
  int screwdriverId = -1;
  int removals = 0;
  BlockGetHammeredData hit;
};

// The director's view of a board: it records the operations fired at it, which end at once.
class FakeBoardControl final : public BoardControl {
 public:
  explicit FakeBoardControl(Log& log) : _log(&log) {}
  void ResetSelectedBlockEntity() override { _log->push_back("set down"); }
  // Kept in a field rather than logged, so a test reads the last mode and not each change.
  void SetUpGridHandlingType(GridHandlingType type) override { mode = type; }
  std::vector<BoosterBox*> LiveBoxes() override { return boxes; }
  BoosterBox* WrongOrderBox() override { return wrongOrder; }
  engine::Task<> RunOperationOnBombedBlockEntityAsync(BoosterBox& box, engine::Vec3) override {
    // The cast holds only while the boxes given to this board are FakeBox objects.
    _log->push_back("bomb on " + static_cast<FakeBox&>(box).name);
    co_return;
  }
  engine::Task<> RunOperationOnRocketedBlockEntityAsync(BoosterBox& box, engine::Vec3) override {
    _log->push_back("rocket on " + static_cast<FakeBox&>(box).name);
    co_return;
  }
  BoardPieces ShowPieces() override { return pieces; }
  int StartedBlockCount() const override { return started; }
  int ClearedBlockCount() const override { return cleared; }

  std::vector<BoosterBox*> boxes;
  BoosterBox* wrongOrder = nullptr;
  GridHandlingType mode = GridHandlingType::Normal;
  BoardPieces pieces;
  int started = 0, cleared = 0;

 private:
  Log* _log;
};

}  // namespace flow::testing
