// The grid manager's magnet on a real board: the shipped tenth level with covers given to its five boxes.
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
#include "data/config/ConfigDataManager.h"
#include "data/definitions/BuildSettings.h"
#include "data/level/LevelLibrary.h"
#include "data/local/LocalDataFixture.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"
#include "flow/EntitiesManager.h"
#include "flow/FlowFakes.h"
#include "flow/GameDirector.h"
#include "flow/GridManager.h"
#include "flow/GridManagerInput.h"
#include "util/Utilities.h"

namespace flow {
namespace {

class MagnetTest : public data::testing::LocalDataTest {
 protected:
  MagnetTest() {
    runtime.AddSystem<util::Utilities>();
    runtime.AddSystem<engine::TweenSystem>();
    board::ConfigureBoardPhysicsLayers(runtime.AddSystem<engine::PhysicsWorld>());
    content::RegisterGridTemplates(runtime.world());
    content::RegisterBoxTemplates(runtime.world());
    content::RegisterGateTemplates(runtime.world());
    engine::GameObject& scene = engine::GameObject::Create("GameScene");
    director = &scene.Add<GameDirector>();
    entities = &scene.Add<EntitiesManager>();
    grid = &scene.Add<GridManager>();
    director->_entitiesManager = entities;
    director->_gridManager = grid;
    director->_gameScreen = &screen;
    visuals = &content::BuildBoosterVisuals(engine::GameObject::Create("BoosterVisuals"));
    grid->boosterVisuals = *visuals;
    engine::Task<> init = director->InitializeAsync();
    subscriptions += EventDispatcher()->GameActionProceeded.Subscribe([this](data::GameActionType action) {
      if (action == data::GameActionType::StoppedBombBooster) ++stops;
    });
  }
  ~MagnetTest() override {
    entities->HandleOnLevelDestroyed();
    director->_gameScreen = nullptr;
  }

  // The tenth level's board, its five boxes given covers by `dress` first.
  void Build(const std::function<void(std::vector<data::LevelBlockData>&)>& dress) {
    platform::Assets assets(std::filesystem::path(VANTOREL_SOURCE_DIR) / "assets", files);
    auto settings = data::ParseBuildSettings(assets.Read("config/build_settings.json").Value());
    ASSERT_TRUE(settings);
    data::LevelLibrary library(assets, data::IntegerEncryptor(settings.Value().levelCodec));
    auto loaded = data::LoadLevelDataFromAssetName(library, "Level_10", false);
    ASSERT_TRUE(loaded);
    data::LevelData level = loaded.Value();
    ASSERT_EQ(level.blocksData.size(), 5u);
    dress(level.blocksData);
    board::GridModelData record = GridManager::GetGridModelDataFromFile(level, {.realCurrentLevel = 10});
    engine::Task<board::GridEntity*> build = entities->CreateGridEntityAsync(record, {0, 0, 0}, director->FlowToken());
    for (int i = 0; i < 120 && !build.IsDone(); ++i) Frames(1);
    ASSERT_TRUE(build.IsDone());
    Frames(30);
    grid->SetUpGridHandlingType(GridHandlingType::Normal);
    GameDirector::Flags().IsGameplayStarted = true;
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
  int MagnetSounds() const {
    const auto& played = core::Of<board::MechanicSoundLog>().played;
    return int(std::count(played.begin(), played.end(), "sfx_booster_magnet_trigger"));
  }

  testing::Log calls;
  testing::RecordingScreen screen{calls};
  board::BoosterVisuals* visuals = nullptr;
  GameDirector* director = nullptr;
  EntitiesManager* entities = nullptr;
  GridManager* grid = nullptr;
  std::vector<board::BlockEntity*> boxes;
  int stops = 0;
};

// Box 0 locked by box 1's key, box 2 iced over a move-count bomb, box 3 screw-locked by box 4's screwdriver.
void DressWithEveryCover(std::vector<data::LevelBlockData>& blocks) {
  blocks[0].isLock = true;
  blocks[1].isKey = true;
  blocks[2].hasIce = true;
  blocks[2].iceCount = 3;
  blocks[2].hasMoveBasedBomb = true;
  blocks[2].moveBasedBombCount = 4;
  blocks[3].isScrewLock = true;
  blocks[3].screwsMatchedData = {{0, 7}, {1, 7}};
  blocks[4].isScrewdriver = true;
  blocks[4].screwdriverId = 7;
}

TEST_F(MagnetTest, EachBoxLosesOneProtectionAndBrokenLocksTakeTheirKeyAndScrewdriver) {
  Build(DressWithEveryCover);
  board::BlockEntity &locked = *boxes[0], &key = *boxes[1], &iced = *boxes[2], &screwed = *boxes[3],
                     &driver = *boxes[4];
  // Given in an order that puts the locks last: they are still hit first, so their key and screwdriver go.
  EXPECT_TRUE(Magnetize({&iced, &driver, &key, &locked, &screwed}));
  EXPECT_FALSE(visuals->magnetObject->ActiveSelf());
  EXPECT_EQ(MagnetSounds(), 1);
  EXPECT_EQ(stops, 1);

  EXPECT_FALSE(locked.StillHasLockedCovered());  // a whole lock at once, though it needed a key
  EXPECT_EQ(locked.CurrentLockedCount(), 0);
  EXPECT_FALSE(key.StillHasKeyCovered());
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

TEST_F(MagnetTest, AScrewLockWithNoScrewdriverLeftStillOpensAndTakesNothingElse) {
  Build([](std::vector<data::LevelBlockData>& blocks) {
    blocks[0].isScrewLock = true;
    blocks[0].screwsMatchedData = {{0, 3}};
    blocks[1].isKey = true;  // a key box is no screwdriver
  });
  EXPECT_TRUE(Magnetize({boxes[0]}));
  EXPECT_FALSE(boxes[0]->StillHasScrewLockedCovered());
  EXPECT_TRUE(boxes[1]->StillHasKeyCovered());
  EXPECT_EQ(stops, 1);
}

TEST_F(MagnetTest, ANewLevelCutsItShortWithoutAStopAndHidesTheMagnet) {
  Build([](std::vector<data::LevelBlockData>& blocks) { blocks[0].hasIce = true, blocks[0].iceCount = 2; });
  grid->RunOperationOnMagnetizedBlockEntities({boxes[0]});
  Frames(10);
  EXPECT_TRUE(visuals->magnetObject->ActiveSelf());
  director->ReinitializeManagersByLevelLoad();
  Frames(60 * 2);
  EXPECT_FALSE(visuals->magnetObject->ActiveSelf());
  EXPECT_EQ(stops, 0);
}

}  // namespace
}  // namespace flow
