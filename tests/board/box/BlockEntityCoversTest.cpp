// The cover mechanics on a real box: ice, locks and keys, screw locks and screwdrivers, timed and move-count bombs,
// the booster hits, and how a reused box and an ended level leave them.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/box/CoveredBoxFixture.h"
#include "board/mechanics/BoosterTargets.h"

namespace board {
namespace {

using data::BlockElementType;
using data::LevelEndType;
using Hit = BlockGetHammeredData;

// Gives the cover tests a sound counter and a way to announce a box as gone.
class Covers : public testing::CoveredBoxTest {
 protected:
  // Counts exact name matches over all sounds recorded so far, so later expectations in a test are
  // running totals.
  size_t SoundCount(std::string_view name) const { return size_t(std::count(Sounds().begin(), Sounds().end(), name)); }
  // Raises the event without moving or removing the box, which lets one box stand for several
  // departures.
  void RaiseBlockOut(BlockEntity& box) { flow::EventDispatcher()->BlockOut.Raise(box); }
};

TEST_F(Covers, IceMeltsOneLayerPerClear) {
  auto& box = MakeBox();
  BlockModelData record = Record(BlockElementType::Ice);
  record.elementData.iceCount = 2;
  Place(box, record);
  // The cast is unchecked and relies on the fixture giving its boxes a NoteLook.
  auto* look = static_cast<testing::NoteLook*>(box.parts.look);
  EXPECT_TRUE(look->ice);
  EXPECT_EQ(CounterText(box.parts.iceCounterHolder), "2");
  // Ice holds the box in place until the last layer is gone, not just until the first clear.
  EXPECT_FALSE(box.CanBeDragged());

  box.CheckDeductCoveredIce();
  EXPECT_EQ(box.CurrentIceCount(), 1);
  EXPECT_EQ(CounterText(box.parts.iceCounterHolder), "1");
  EXPECT_TRUE(box.StillHasIceCovered());
  EXPECT_EQ(SoundCount("sfx_block_ice_break"), 1u) << "the light break";

  box.CheckDeductCoveredIce();
  EXPECT_FALSE(box.StillHasIceCovered());
  EXPECT_FALSE(look->ice);
  EXPECT_EQ(CounterText(box.parts.iceCounterHolder), "") << "the counter went back to the pool";
  EXPECT_TRUE(box.CanBeDragged());
  // A further clear at zero must leave the count at 0 and not take it to -1.
  box.CheckDeductCoveredIce();
  EXPECT_EQ(box.CurrentIceCount(), 0) << "a cover comes off once";
}

// One hit takes off one protection, in a fixed order; only a box with none answers nothing.
TEST_F(Covers, AHitTakesOffOneProtectionInOrder) {
  auto& box = MakeBox();
  // Four hits empty this box: one for the bomb, one for each of the two lock counts, and one for
  // all three layers of ice. The fifth finds nothing.
  BlockModelData record = Record(BlockElementType::Ice | BlockElementType::Lock | BlockElementType::TimerBomb);
  record.elementData.iceCount = 3;
  record.elementData.lockedCount = 2;
  record.elementData.bombTriggerDuration = 30;
  Place(box, record);
  // Each call deals a real hit, so the expectations below depend on their order and none can be
  // repeated or dropped alone.
  auto answer = [&] {
    Hit hit = box.GetHammered();
    return std::array{hit.hasHammeredOnBombBlock, hit.hasHammeredOnLockedBlock, hit.hasHammeredOnIceBlock};
  };
  using Flags = std::array<bool, 3>;
  EXPECT_EQ(answer(), (Flags{true, false, false}));
  EXPECT_FALSE(box.parts.bombLayer->ActiveSelf());
  EXPECT_EQ(answer(), (Flags{false, true, false}));
  EXPECT_EQ(box.CurrentLockedCount(), 1);
  EXPECT_EQ(box.CurrentIceCount(), 3) << "the lock goes first; the ice stays whole";
  EXPECT_EQ(answer(), (Flags{false, true, false}));
  EXPECT_FALSE(box.StillHasLockedCovered());
  EXPECT_EQ(SoundCount("sfx_block_lock_open"), 1u);
  EXPECT_EQ(answer(), (Flags{false, false, true}));
  EXPECT_FALSE(box.StillHasIceCovered()) << "all the ice at once";
  EXPECT_TRUE(box.GetHammered().HitNothing());
}

TEST_F(Covers, AKeyFlightOpensOneCountOfEveryLock) {
  std::vector<testing::StagedBox*> locked;
  // One key takes one count off each lock, so 2, 1, 1 becomes 1, 0, 0. That is why the opening
  // sound is expected twice and not three times.
  for (int count : {2, 1, 1}) {
    auto& box = MakeBox();
    BlockModelData record = Record(BlockElementType::Lock);
    record.elementData.lockedCount = count;
    Place(box, record);
    locked.push_back(&box);
  }
  auto& keyBox = MakeBox();
  Place(keyBox, Record(BlockElementType::Key));
  testing::FlightTargetsBoard targets;
  targets.lockVisualPosition = [&] { return locked[0]->LockVisualPosition(); };
  int completions = 0;
  // The key box only reports its arrival; taking the counts off the locks is left to this
  // callback.
  keyBox.ClearCoveredKeyWithUnlockAnimation([&] {
    ++completions;
    for (auto* box : locked) box->CheckDeductCoveredLocked();
  });
  // The key's cover and layer go when the flight starts, while the callback waits for it to end.
  EXPECT_FALSE(keyBox.StillHasKeyCovered());
  EXPECT_FALSE(keyBox.parts.keyLayer->ActiveSelf());
  EXPECT_EQ(completions, 0) << "the locks open when the key arrives";
  Seconds(1.5f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(locked[0]->CurrentLockedCount(), 1);
  EXPECT_FALSE(locked[1]->StillHasLockedCovered());
  EXPECT_FALSE(locked[2]->StillHasLockedCovered());
  EXPECT_EQ(SoundCount("sfx_block_lock_open"), 2u);
  // A lock stops counting as a cover when its count reaches 0, but its layer stays active until
  // the animation is over.
  Seconds(0.6f);
  EXPECT_FALSE(locked[1]->parts.lockLayer->ActiveSelf()) << "the lock layer goes after its unlock animation";
}

TEST_F(Covers, ScrewSetsOpenOnlyForTheirScrewdrivers) {
  auto& screwed = MakeBox();
  BlockModelData record = Record(BlockElementType::Ropes);
  // Each entry is one screw set, given as a number of its own and the screwdriver id that opens
  // it. Two entries make a count of 2 even though both share id 4.
  record.elementData.screwsMatchedData = {{0, 4}, {1, 4}};
  Place(screwed, record);
  EXPECT_EQ(screwed.CurrentLockedCount(), 2);
  EXPECT_TRUE(screwed.parts.screwLockLayer->ActiveSelf());

  testing::FlightTargetsBoard board;
  board.screwSetVisualPosition = [&](int id) { return screwed.GetBlockScrewSetVisualPosition(id); };
  // A screwdriver no set lists: done at once, nothing counted.
  auto& stranger = MakeBox();
  BlockModelData other = Record(BlockElementType::Scissors);
  other.elementData.screwdriverId = 6;
  Place(stranger, other);
  int done = 0;
  stranger.ClearCoveredScrewdriverWithRemoveScrewAnimation([&] { ++done; });
  // No time has been stepped here, so the callback must run inside the call itself. Otherwise a
  // screwdriver without a set would leave its caller waiting.
  EXPECT_EQ(done, 1);
  screwed.CheckDeductCoveredScrewLocked(6);
  EXPECT_EQ(screwed.CurrentLockedCount(), 2);

  // Two sets of id 4 need two screwdrivers of id 4, which fly to different sets.
  std::vector<BlockScrewSetVisual*> targets;
  for (int i = 0; i < 2; ++i) {
    auto& driver = MakeBox();
    BlockModelData data = Record(BlockElementType::Scissors);
    data.elementData.screwdriverId = 4;
    Place(driver, data);
    // Asked for just before each driver sets off. No frame runs between the rounds, so the count
    // is still 2 when the second answer has to name another set.
    targets.push_back(screwed.GetBlockScrewSetVisualPosition(4).first);
    driver.ClearCoveredScrewdriverWithRemoveScrewAnimation([&] { screwed.CheckDeductCoveredScrewLocked(4); });
  }
  EXPECT_NE(targets[0], targets[1]);
  Seconds(1.5f);
  EXPECT_EQ(screwed.CurrentLockedCount(), 0);
  // Unlike a plain lock, a screw lock still counts as a cover at count 0 and opens only once the
  // last set's disappearing has played out.
  EXPECT_TRUE(screwed.StillHasScrewLockedCovered()) << "the lock opens as the last set disappears";
  Seconds(2.1f);
  EXPECT_FALSE(screwed.StillHasScrewLockedCovered());
  EXPECT_FALSE(screwed.parts.screwLockLayer->ActiveSelf());
  EXPECT_EQ(SoundCount("sfx_block_lock_open"), 1u);
}

TEST_F(Covers, AHammeredScrewLockReportsTheIdCounted) {
  auto& box = MakeBox();
  BlockModelData record = Record(BlockElementType::Ropes);
  record.elementData.screwsMatchedData = {{0, 9}};
  Place(box, record);
  Hit hit = box.GetHammered();
  EXPECT_TRUE(hit.hasHammeredOnScrewLockedBlock);
  // The answer carries the screwdriver id 9, not the set's own number 0, so the caller knows which
  // id was counted.
  EXPECT_EQ(hit.hammeredScrewLockedBlockScrewdriverId, 9);
  Seconds(2.1f);
  EXPECT_FALSE(box.StillHasScrewLockedCovered());
  EXPECT_TRUE(box.GetHammered().HitNothing());
}

TEST_F(Covers, TimedBombRunsWithTheClockAndLosesTheLevel) {
  auto& box = MakeBox();
  BlockModelData record = Record(BlockElementType::TimerBomb);
  record.elementData.bombTriggerDuration = 5.5f;
  Place(box, record);
  EXPECT_EQ(CounterText(box.parts.bombLayer), "5") << "the fraction dropped";
  box.CheckStartBlockMechanicsOnCountDownStarted();
  Frames(1);
  // Once running, the text rounds up: a little under 5.5 reads 6, whereas before the countdown it
  // read 5.
  EXPECT_EQ(CounterText(box.parts.bombLayer), "6");
  flow::GameDirector::Flags().FreezingTimeLeft = 3;
  // Ten seconds would outlast the bomb's 5.5, so only the freeze can keep it going. The test ends
  // the freeze itself by writing 0.
  Seconds(10);
  EXPECT_TRUE(box.IsTriggeringBomb()) << "a frozen clock stops the bomb";
  flow::GameDirector::Flags().FreezingTimeLeft = 0;
  Seconds(5.6f);
  // The bomb stops counting as active when the explosion starts; the level end is reported only
  // after it, together with the release of input.
  EXPECT_FALSE(box.IsTriggeringBomb());
  EXPECT_EQ(Blocked(), 1) << "input waits while it explodes";
  EXPECT_FALSE(box.parts.bombLayer->ActiveSelf());
  Seconds(0.6f);
  EXPECT_EQ(Blocked(), 0);
  EXPECT_EQ(ends, std::vector{LevelEndType::FailedBombExplode});

  // A revive gives a bomb that ran out 20 s; it runs again.
  box.CheckReviveBlockMechanicsOnLevelRevived();
  EXPECT_TRUE(box.parts.bombLayer->ActiveSelf());
  Seconds(19);
  EXPECT_TRUE(box.IsTriggeringBomb());
  // 19 + 1.7 covers the 20 seconds and leaves 0.7 for the explosion, after which the second level
  // end is recorded.
  Seconds(1.7f);
  EXPECT_EQ(ends.size(), 2u);
}

TEST_F(Covers, IceHoldsBothBombs) {
  auto& timed = MakeBox();
  BlockModelData record = Record(BlockElementType::TimerBomb | BlockElementType::Ice);
  record.elementData.bombTriggerDuration = 2;
  record.elementData.iceCount = 1;
  Place(timed, record);
  auto& counting = MakeBox();
  BlockModelData moves = Record(BlockElementType::MoveBasedBomb | BlockElementType::Ice);
  moves.elementData.bombTriggerMoveCount = 3;
  moves.elementData.iceCount = 1;
  Place(counting, moves);
  auto& other = MakeBox();
  Place(other, Record(BlockElementType::None));

  timed.CheckStartBlockMechanicsOnCountDownStarted();
  // Twice the timed bomb's 2 seconds pass and a box leaves, yet under the ice neither counter may
  // move.
  Seconds(4);
  RaiseBlockOut(other);
  EXPECT_TRUE(timed.IsTriggeringBomb());
  EXPECT_EQ(counting.OwnerModel().BombMoveCount(), 3);
  timed.CheckDeductCoveredIce();
  counting.CheckDeductCoveredIce();
  // With the ice gone this departure takes the count from 3 to 2, and the bomb's own box must not
  // make it 1.
  RaiseBlockOut(other);
  RaiseBlockOut(counting);  // its own leaving does not count
  EXPECT_EQ(counting.OwnerModel().BombMoveCount(), 2);
  Seconds(2.1f);
  EXPECT_FALSE(timed.IsTriggeringBomb());
}

TEST_F(Covers, MoveCountBombExplodesAtZeroAndARevivesGivesFive) {
  auto& box = MakeBox();
  BlockModelData record = Record(BlockElementType::MoveBasedBomb);
  record.elementData.bombTriggerMoveCount = 2;
  Place(box, record);
  auto& other = MakeBox();
  Place(other, Record(BlockElementType::None));
  RaiseBlockOut(other);
  RaiseBlockOut(other);
  // Input is blocked as soon as the second departure brings the count from 2 to 0, before any
  // frame runs.
  EXPECT_EQ(Blocked(), 1);
  Seconds(1);
  EXPECT_EQ(ends, std::vector{LevelEndType::FailedMoveBombExplode});
  RaiseBlockOut(other);
  EXPECT_EQ(box.OwnerModel().BombMoveCount(), 0) << "never below zero";
  box.CheckReviveBlockMechanicsOnLevelRevived();
  // The revive sets a fixed 5, whatever the record asked for; here that was 2.
  EXPECT_EQ(box.OwnerModel().BombMoveCount(), 5);
  // Defused by a hit, then a box with no other protection answers nothing.
  EXPECT_TRUE(box.GetHammered().hasHammeredOnBombBlock);
  EXPECT_TRUE(box.GetHammered().HitNothing());
  RaiseBlockOut(other);
  Seconds(2);
  EXPECT_EQ(ends.size(), 1u);
}

// A pooled box was released (its bomb marked terminated) and is set up for a new level: its bomb is whole, a hit
// before the countdown defuses it, and the countdown start does not bring it back.
TEST_F(Covers, AReusedBoxsBombIsWholeAndADefusedBombStaysDefused) {
  auto& box = MakeBox();
  BlockModelData record = Record(BlockElementType::TimerBomb);
  record.elementData.bombTriggerDuration = 3;
  Place(box, record);
  box.Dispose();
  Frames(1);
  NextLevel();
  // Reactivates the very same object by hand, so Place meets whatever its first use left in it.
  box.gameObject().SetActive(true);
  Place(box, record);
  EXPECT_TRUE(box.IsTriggeringBomb());
  EXPECT_TRUE(box.GetHammered().hasHammeredOnBombBlock) << "the rocket at level start";
  box.CheckStartBlockMechanicsOnCountDownStarted();
  // Longer than the 3 second timer, so a bomb brought back by the countdown start would have
  // exploded by now.
  Seconds(5);
  EXPECT_TRUE(ends.empty());
  EXPECT_EQ(Blocked(), 0);
  EXPECT_FALSE(box.parts.bombLayer->ActiveSelf());
}

TEST_F(Covers, AnExplosionEndsWithItsLevel) {
  auto& box = MakeBox();
  BlockModelData record = Record(BlockElementType::TimerBomb);
  record.elementData.bombTriggerDuration = 1;
  Place(box, record);
  box.CheckStartBlockMechanicsOnCountDownStarted();
  // Just past the 1 second timer, which leaves the explosion in progress and input still blocked.
  Seconds(1.1f);
  EXPECT_EQ(Blocked(), 1);
  NextLevel();  // the player went to the menu mid-explosion
  Frames(1);
  // The new level has to lift the block itself, since the explosion that would have lifted it no
  // longer finishes.
  EXPECT_EQ(Blocked(), 0);
  Seconds(2);
  EXPECT_TRUE(ends.empty());
  EXPECT_EQ(std::count(actions.begin(), actions.end(), data::GameActionType::ContinueLevel), 0);
}

TEST_F(Covers, ALeavingBoxIsNeverABoosterTarget) {
  auto& leaving = MakeBox();
  BlockModelData record = Record(BlockElementType::Ice);
  record.elementData.iceCount = 2;
  Place(leaving, record);
  leaving.MarkMovingOut();
  EXPECT_FALSE(IsBoosterTarget(leaving));
  EXPECT_TRUE(leaving.GetHammered().HitNothing());
  EXPECT_EQ(leaving.CurrentIceCount(), 2) << "a hit on a leaving box changes nothing";

  auto& blocked = MakeBox();
  Place(blocked, Record(BlockElementType::MovementBlocked));
  std::vector<BlockEntity*> none{&leaving, &blocked};
  // The result is null both when no box in the list can be hit and when the list is empty, so a
  // caller has to test it before using up a booster.
  EXPECT_EQ(ChooseBombTarget(none, runtime.random()), nullptr) << "nothing to hit: spend nothing";
  EXPECT_EQ(ChooseBombTarget({}, runtime.random()), nullptr);

  auto& free = MakeBox();
  Place(free, Record(BlockElementType::None));
  std::vector<BlockEntity*> some{&leaving, &blocked, &free};
  // The choice is random, so one draw could land on the free box by luck. An even pick among all
  // three would do so eight times running only once in 6561.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(ChooseBombTarget(some, runtime.random()), &free);
}

}  // namespace
}  // namespace board
