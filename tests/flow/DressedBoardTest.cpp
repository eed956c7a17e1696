// The tenth shipped level with its five boxes dressed up: the grid manager's magnet, the star marker and the
// clear burst on real boxes.
#include <algorithm>
#include <functional>

#include "board/box/BlockBoard.h"
#include "board/box/BlockEntity.h"
#include "board/grid/GridEntity.h"
#include "board/mechanics/BoosterVisuals.h"
#include "board/mechanics/MechanicFeedback.h"
#include "content/board/BoxTemplates.h"
#include "content/board/GateArt.h"
#include "content/board/GridArt.h"
#include "content/board/MechanicArt.h"
#include "core/pool/PoolManager.h"
#include "data/config/ConfigDataManager.h"
#include "data/definitions/BuildSettings.h"
#include "data/level/LevelLibrary.h"
#include "engine/async/Scheduler.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"
#include "flow/EntitiesManager.h"
#include "flow/FlowFakes.h"
#include "flow/GameDirector.h"
#include "flow/GridManager.h"
#include "flow/GridManagerInput.h"
#include "flow/ShippedLevelFixture.h"
#include "util/Utilities.h"

namespace flow {
namespace {

class DressedBoardTest : public testing::ShippedLevelTest {
 protected:
  DressedBoardTest() {
    subscriptions += EventDispatcher()->GameActionProceeded.Subscribe([this](data::GameActionType action) {
      if (action == data::GameActionType::StoppedBombBooster) ++stops;
    });
  }

  // The tenth level's board, its five boxes given covers by `dress` first.
  void Dress(const std::function<void(std::vector<data::LevelBlockData>&)>& dress) {
    Build("Level_10", 10, [&](std::vector<data::LevelBlockData>& blocks) {
      ASSERT_EQ(blocks.size(), 5u);
      dress(blocks);
    });
    boxes = LiveBlockEntities();
    ASSERT_EQ(boxes.size(), 5u);
  }

  // Runs the magnet over `targets` to its end; true when its model was on screen meanwhile.
  bool Magnetize(std::vector<board::BlockEntity*> targets) {
    core::Of<board::MechanicSoundLog>().played.clear();
    grid->RunOperationOnMagnetizedBlockEntities(std::move(targets));
    bool shown = false;
    for (int i = 0; i < 60 * 3; ++i) {
      if (visuals->magnetObject->ActiveSelf()) shown = true;
      Frames(1);
    }
    return shown;
  }
  // The clear bursts alive in the world, and the most chips any of them showed over the frames run meanwhile.
  struct Bursts {
    size_t objects = 0;
    int chips = 0;
    engine::Color chipColor;
    engine::Vec3 at{0};
  };
  Bursts RunWatchingBursts(int frames) {
    Bursts seen;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      std::vector<content::ClearBurst*> bursts;
      runtime.world().FindObjectsOfType(bursts, true);
      seen.objects = std::max(seen.objects, bursts.size());
      for (content::ClearBurst* burst : bursts)
        if (engine::ParticleSystem* chips = burst->chips.Get(); chips && chips->AliveCount() > seen.chips) {
          seen.chips = chips->AliveCount();
          seen.chipColor = chips->settings.colorA;
          seen.at = burst->transform().Position();
        }
    }
    return seen;
  }
  int MagnetSounds() const {
    const auto& played = core::Of<board::MechanicSoundLog>().played;
    return int(std::count(played.begin(), played.end(), "sfx_booster_magnet_trigger"));
  }

  std::vector<board::BlockEntity*> boxes;
  int stops = 0;
};

// Box 0 locked by box 1's key (box 1 also carries a timed bomb), box 2 iced over a move-count bomb, box 3 screw-locked
// by box 4's screwdriver.
void DressWithEveryCover(std::vector<data::LevelBlockData>& blocks) {
  blocks[0].isLock = true;
  blocks[1].isKey = true;
  blocks[1].hasBomb = true;
  blocks[1].bombDuration = 20;
  blocks[2].hasIce = true;
  blocks[2].iceCount = 3;
  blocks[2].hasMoveBasedBomb = true;
  blocks[2].moveBasedBombCount = 4;
  blocks[3].isScrewLock = true;
  blocks[3].screwsMatchedData = {{0, 7}, {1, 7}};
  blocks[4].isScrewdriver = true;
  blocks[4].screwdriverId = 7;
}

TEST_F(DressedBoardTest, TheMagnetTakesOneProtectionOffEachBoxAndBrokenLocksTakeTheirKeyAndScrewdriver) {
  Dress(DressWithEveryCover);
  board::BlockEntity &locked = *boxes[0], &key = *boxes[1], &iced = *boxes[2], &screwed = *boxes[3],
                     &driver = *boxes[4];
  ASSERT_TRUE(key.IsTriggeringBomb());
  // Given in an order that puts the locks last: they are still hit first, so their key and screwdriver go.
  EXPECT_TRUE(Magnetize({&iced, &driver, &key, &locked, &screwed}));
  EXPECT_FALSE(visuals->magnetObject->ActiveSelf());
  EXPECT_EQ(MagnetSounds(), 1);
  EXPECT_EQ(stops, 1);

  EXPECT_FALSE(locked.StillHasLockedCovered());  // a whole lock at once, though it needed a key
  EXPECT_EQ(locked.CurrentLockedCount(), 0);
  EXPECT_FALSE(key.StillHasKeyCovered());
  EXPECT_FALSE(key.IsTriggeringBomb());                // its own hit defused its bomb
  EXPECT_FALSE(screwed.StillHasScrewLockedCovered());  // both screw sets at once
  EXPECT_FALSE(driver.StillHasScrewdriverCovered());
  EXPECT_FALSE(iced.OwnerModel().HasMoveBasedBomb());  // the bomb comes first; the ice stays for the next hit
  EXPECT_TRUE(iced.StillHasIceCovered());
  EXPECT_EQ(iced.CurrentIceCount(), 3);
  for (board::BlockEntity* box : boxes) EXPECT_FALSE(box->IsLeaving());  // a magnet never clears a box

  Frames(30);
  EXPECT_EQ(grid->CurrentGridHandleType(), GridHandlingType::Normal);  // the stop gave the board back

  EXPECT_TRUE(Magnetize({&iced}));
  EXPECT_FALSE(iced.StillHasIceCovered());  // all of it, not one layer
  EXPECT_EQ(iced.CurrentIceCount(), 0);
  EXPECT_EQ(stops, 2);
}

TEST_F(DressedBoardTest, TheMagnetOpensAScrewLockWithNoScrewdriverLeftAndTakesNothingElse) {
  Dress([](std::vector<data::LevelBlockData>& blocks) {
    blocks[0].isScrewLock = true;
    blocks[0].screwsMatchedData = {{0, 3}};
    blocks[1].isKey = true;  // a key box is no screwdriver
  });
  EXPECT_TRUE(Magnetize({boxes[0]}));
  EXPECT_FALSE(boxes[0]->StillHasScrewLockedCovered());
  EXPECT_TRUE(boxes[1]->StillHasKeyCovered());
  EXPECT_EQ(stops, 1);
}

TEST_F(DressedBoardTest, ANewLevelCutsTheMagnetShortWithoutAStopAndHidesIt) {
  Dress([](std::vector<data::LevelBlockData>& blocks) { blocks[0].hasIce = true, blocks[0].iceCount = 2; });
  grid->RunOperationOnMagnetizedBlockEntities({boxes[0]});
  Frames(10);
  EXPECT_TRUE(visuals->magnetObject->ActiveSelf());
  director->ReinitializeManagersByLevelLoad();
  Frames(60 * 2);
  EXPECT_FALSE(visuals->magnetObject->ActiveSelf());
  EXPECT_EQ(stops, 0);
}

TEST_F(DressedBoardTest, OnlyABoxWithAStarShowsItsStar) {
  Dress([](std::vector<data::LevelBlockData>& blocks) { blocks[1].hasStar = true; });
  for (size_t i = 0; i < boxes.size(); ++i) {
    auto* look = dynamic_cast<content::BoxLook*>(boxes[i]->parts.look);
    ASSERT_NE(look, nullptr);
    ASSERT_NE(look->star, nullptr);
    EXPECT_EQ(look->star->ActiveInHierarchy(), i == 1) << i;
  }
}

TEST_F(DressedBoardTest, AClearedBoxBurstsInItsColourFromThePooledEffect) {
  Dress([](std::vector<data::LevelBlockData>&) {});
  // The one-cell box below the top gate, dragged up to it: it fills with the gate's one cup and flies off.
  board::BlockEntity& single = *boxes[4];
  engine::Vec3 from = single.transform().Position();
  engine::Vec3 to = grid->GetGridSlotPosition({1, 8});
  Drag(engine::Vec2(from), engine::Vec2(to));
  Bursts flown = RunWatchingBursts(60 * 3);
  EXPECT_TRUE(single.IsLeaving() || !single.IsOnBoard());
  EXPECT_GT(flown.chips, 10);
  EXPECT_EQ(flown.chipColor, content::BoxColor(single.OwnerModel().MatchedGateId()));
  EXPECT_LT(glm::length(engine::Vec2(flown.at) - engine::Vec2(to)), 3.0f);  // over the box as it lifted off

  // A box the bomb takes away goes at once; it bursts where it stood, from the same pool.
  board::BlockEntity& bombed = *boxes[0];
  engine::Vec3 stood = bombed.transform().Position();
  engine::Spawn(grid->Input()->RunOperationOnBombedBlockEntityAsync(*grid->Input()->LiveBoxes().front(), stood),
                director->FlowToken());
  Bursts removed = RunWatchingBursts(60 * 3);
  EXPECT_GT(removed.chips, 10);
  EXPECT_LT(glm::length(engine::Vec2(removed.at) - engine::Vec2(stood)), 1.0f);
  EXPECT_EQ(removed.objects, flown.objects);  // no new effect was made for the second clear
  EXPECT_EQ(removed.objects, size_t(core::PoolManager::DefaultPoolSize));
}

}  // namespace
}  // namespace flow
