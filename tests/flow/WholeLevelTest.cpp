// A shipped level played through the real director, managers, grid, boxes, gates and physics.
#include "board/box/BlockBoard.h"
#include "board/box/BlockEntity.h"
#include "board/grid/GridEntity.h"
#include "content/board/BoxTemplates.h"
#include "content/board/GateArt.h"
#include "content/board/GridArt.h"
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

class WholeLevelTest : public data::testing::LocalDataTest {
 protected:
  WholeLevelTest() {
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
    director->_gameScreen = &screen;  // its clock gives the play time the first press needs
    engine::Task<> init = director->InitializeAsync();
    subscriptions += EventDispatcher()->LevelResultCalculated.Subscribe(
        [this](data::LevelEndType type) { results.push_back(type); });
  }
  ~WholeLevelTest() override {
    entities->HandleOnLevelDestroyed();
    director->_gameScreen = nullptr;
  }

  // Builds the shipped level's board and starts play on it.
  void Build(const char* key, int level) {
    platform::Assets assets(std::filesystem::path(VANTOREL_SOURCE_DIR) / "assets", files);
    auto settings = data::ParseBuildSettings(assets.Read("config/build_settings.json").Value());
    ASSERT_TRUE(settings);
    data::LevelLibrary library(assets, data::IntegerEncryptor(settings.Value().levelCodec));
    // As the game loads it: the one-cell frame added to the decoded size.
    auto loaded = data::LoadLevelDataFromAssetName(library, key, false);
    ASSERT_TRUE(loaded);
    board::GridModelData record = GridManager::GetGridModelDataFromFile(loaded.Value(), {.realCurrentLevel = level});
    engine::Task<board::GridEntity*> build = entities->CreateGridEntityAsync(record, {0, 0, 0}, director->FlowToken());
    for (int i = 0; i < 120 && !build.IsDone(); ++i) Frames(1);
    ASSERT_TRUE(build.IsDone());
    Frames(30);
    grid->SetUpGridHandlingType(GridHandlingType::Normal);
    GameDirector::Flags().IsGameplayStarted = true;
  }
  void Step(PointerFrame frame) {
    grid->Input()->Drag().Step(grid->CurrentGridHandleType(), frame);
    Frames(1);
  }
  void Drag(engine::Vec2 from, engine::Vec2 to) {
    Step({.pressed = true, .held = true, .world = from});
    for (int i = 1; i <= 40; ++i) Step({.held = true, .world = from + (to - from) * (float(i) / 40.0f)});
    for (int i = 0; i < 10; ++i) Step({.held = true, .world = to});
    Step({.released = true, .world = to});
  }

  testing::Log calls;
  testing::RecordingScreen screen{calls};
  GameDirector* director = nullptr;
  EntitiesManager* entities = nullptr;
  GridManager* grid = nullptr;
  std::vector<data::LevelEndType> results;
};

TEST_F(WholeLevelTest, TheFirstLevelIsWonByDraggingItsBoxToItsGate) {
  Build("Level_1", 1);
  ASSERT_NE(grid->Input(), nullptr);
  std::vector<board::BlockEntity*> boxes = LiveBlockEntities();
  ASSERT_FALSE(boxes.empty());
  board::GridEntity* gridEntity = grid->GridEntity();
  ASSERT_NE(gridEntity, nullptr);
  ASSERT_FALSE(gridEntity->GridGateEntities().empty());
  engine::Vec3 box = boxes.front()->transform().Position();
  engine::Vec3 gate = gridEntity->GridGateEntities().front().object->transform().Position();
  // Toward the gate, stopping a cell short of the frame.
  engine::Vec2 toward(gate.x, gate.y);
  engine::Vec2 from(box.x, box.y);
  engine::Vec2 direction = toward - from;
  float length = glm::length(direction);
  engine::Vec2 target = length > 2 ? from + direction * ((length - 2) / length) : from;
  Drag(from, target);
  EXPECT_TRUE(boxes.front()->HasBeenTouchedByUser());
  EXPECT_TRUE(GameDirector::Flags().IsGameCountDownStarted);  // the first touch started the clock
  for (int i = 0; i < 60 * 15 && results.empty(); ++i) Frames(1);
  EXPECT_EQ(results, std::vector<data::LevelEndType>{data::LevelEndType::Won});
  EXPECT_TRUE(GameDirector::Flags().IsGameWin);
}

TEST_F(WholeLevelTest, TheHammerPullsTheCupsFromTheGateAndClearsTheBox) {
  Build("Level_1", 1);
  std::vector<board::BlockEntity*> boxes = LiveBlockEntities();
  ASSERT_EQ(boxes.size(), 1u);
  board::BlockEntity& box = *boxes.front();
  EventDispatcher()->BoosterTriggered.Raise(data::BoosterType::Hammer, false);
  EXPECT_EQ(grid->CurrentGridHandleType(), GridHandlingType::Hammer);
  engine::Vec3 at = box.transform().Position();
  Step({.pressed = true, .held = true, .world = engine::Vec2(at.x, at.y)});
  Step({.released = true, .world = engine::Vec2(at.x, at.y)});
  for (int i = 0; i < 60 * 15 && results.empty(); ++i) Frames(1);
  EXPECT_EQ(box.CurrentSlotIndex(), 3);  // every cup came from the gate
  EXPECT_EQ(results, std::vector<data::LevelEndType>{data::LevelEndType::Won});
  Frames(60 * 3);
  EXPECT_EQ(grid->CurrentGridHandleType(), GridHandlingType::Normal);
}

TEST_F(WholeLevelTest, ABoardClearedWhileTimeRanOutIsWonAfterAPaidRevive) {
  Build("Level_1", 1);
  grid->StartWinWatchdog();
  board::BlockEntity& box = *LiveBlockEntities().front();
  EventDispatcher()->BoosterTriggered.Raise(data::BoosterType::Hammer, false);
  engine::Vec3 at = box.transform().Position();
  Step({.pressed = true, .held = true, .world = engine::Vec2(at.x, at.y)});
  EventDispatcher()->LevelEnded.Raise(data::LevelEndType::FailedOutOfTime);  // the clock ran out mid-swing
  Seconds(12);  // the watchdog's first report comes while the loss stands, and is ignored
  EXPECT_TRUE(LiveBlockEntities().empty() || LiveBlockEntities().front()->IsLeaving());
  EXPECT_EQ(results, std::vector<data::LevelEndType>{data::LevelEndType::FailedOutOfTime});
  EventDispatcher()->GameActionProceeded.Raise(data::GameActionType::ReviveLevel);
  Seconds(1.5f);
  EXPECT_EQ(results, (std::vector<data::LevelEndType>{data::LevelEndType::FailedOutOfTime, data::LevelEndType::Won}));
}

}  // namespace
}  // namespace flow
