#pragma once
// What the game director asks of the board: the box standings it chooses a booster's target from, the booster
// operations it fires itself (the revive's help, the pre-level rocket), the input mode, and the board's objects
// that its show-in and hide-out scale. The grid manager answers it for the live board. Main thread only.
#include <functional>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "flow/GridHandlingType.h"

namespace engine {
class GameObject;
}

namespace flow {

// What one booster hit did: at most one protection came off (a lock count, the ice, a bomb, a screw lock).
struct BlockGetHammeredData {
  bool hasHammeredOnLockedBlock = false;
  bool hasHammeredOnIceBlock = false;
  bool hasHammeredOnBombBlock = false;
  bool hasHammeredOnScrewLockedBlock = false;
  int hammeredScrewLockedBlockScrewdriverId = -1;
};

// A box as the director and the boosters see it. The grid manager's boxes answer it; the pointer stays valid
// while the box is live on the board.
class BoosterBox {
 public:
  virtual ~BoosterBox() = default;
  // One hit of the hammer, the bomb or the rocket: takes off one protection, or none when there is none.
  virtual BlockGetHammeredData GetHammered() = 0;
  virtual bool IsKey() const { return false; }
  virtual bool StillHasKeyCovered() const { return false; }
  virtual void ClearCoveredKey() {}
  virtual bool IsScrewdriver() const { return false; }
  virtual bool StillHasScrewdriverCovered() const { return false; }
  virtual int ScrewdriverId() const { return -1; }
  virtual void ClearCoveredScrewdriver() {}
  virtual bool IsFull() const = 0;
  // The colour id the box takes now; -1 for a box of two colours, which takes its segments' colours.
  virtual int CurrentMatchedGateId() const = 0;
  virtual int GetSegmentColor(int segment) const { return segment == 0 ? CurrentMatchedGateId() : -1; }
  virtual bool IsSegmentFull(int segment) const { return segment != 0 || IsFull(); }
  // Takes the box off the board: `force` skips its own clearing checks; `onRemoval` runs when it goes.
  // Removing a box that is already leaving does nothing.
  virtual void RemoveBlock(bool force, std::function<void()> onRemoval) = 0;
  virtual void SetHighlightVisibilityOnBoosterUsage(bool isVisible) { (void)isVisible; }
  virtual bool IsMovementBlocked() const = 0;
  // The box is leaving the board (flying out or being removed): never a booster's target.
  virtual bool IsLeaving() const = 0;
  virtual bool StillHasIceCovered() const = 0;
  virtual int CurrentIceCount() const = 0;
  // Cup places not yet filled.
  virtual int EmptySlot() const = 0;
  // Where the box stands (its transform's world position).
  virtual engine::Vec3 Position() const = 0;
};

// The board's objects scaled by the show-in and the hide-out. Gates, border pieces, slots and box visuals are
// transforms that may die meanwhile; cups are listed per gate, in queue order.
struct BoardPieces {
  std::vector<engine::Weak<engine::GameObject>> gates, borders, slots, boxVisuals;
  std::vector<std::vector<engine::Weak<engine::GameObject>>> cupsOfGates;
  // Lays every gate's cup queue out anew.
  std::function<void()> rearrangeGates;
};

class BoardControl {
 public:
  virtual ~BoardControl() = default;
  // Sets down whatever the player holds as a release would (it stays where it fits, else goes back).
  virtual void ResetSelectedBlockEntity() = 0;
  virtual void SetUpGridHandlingType(GridHandlingType type) = 0;
  // The live boxes, in the entities manager's order.
  virtual std::vector<BoosterBox*> LiveBoxes() = 0;
  // The box that broke the wrong-order rule, or null.
  virtual BoosterBox* WrongOrderBox() = 0;
  // The bomb and the rocket on a box; each raises StoppedBombBooster when it ends and ends with the level.
  virtual engine::Task<> RunOperationOnBombedBlockEntityAsync(BoosterBox& box, engine::Vec3 position) = 0;
  virtual engine::Task<> RunOperationOnRocketedBlockEntityAsync(BoosterBox& box, engine::Vec3 position) = 0;
  virtual BoardPieces ShowPieces() = 0;
  // Boxes that started this level and boxes cleared so far.
  virtual int StartedBlockCount() const = 0;
  virtual int ClearedBlockCount() const = 0;
};

// The index of the weakest box among `boxes` (those whose movement is blocked or that are leaving are skipped),
// or -1 with none: an iced box before one without ice, then fewer ice layers, then fewer empty cup places; a tie
// keeps the earlier box.
int ChooseWeakestBox(const std::vector<BoosterBox*>& boxes);

}  // namespace flow
