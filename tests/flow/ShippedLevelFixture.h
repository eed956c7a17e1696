#pragma once
// A shipped level on real boxes, gates and cups: the director with its entities and grid managers on a game
// scene, the board's templates and physics, and the level built and opened for play; drags go through the grid
// manager's real drag input.
#include <filesystem>
#include <functional>
#include <vector>

#include "board/mechanics/BoosterVisuals.h"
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

namespace flow::testing {

class ShippedLevelTest : public data::testing::LocalDataTest {
 protected:
  ShippedLevelTest() {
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
    visuals = &content::BuildBoosterVisuals(engine::GameObject::Create("BoosterVisuals"));
    grid->boosterVisuals = *visuals;
    engine::Task<> init = director->InitializeAsync();
  }
  ~ShippedLevelTest() override {
    entities->HandleOnLevelDestroyed();
    director->_gameScreen = nullptr;
  }

  // Builds the board of the level asset `key`, as player level `level`, its boxes first changed by `dress`, and
  // opens it for play.
  void Build(const char* key, int level, const std::function<void(std::vector<data::LevelBlockData>&)>& dress = {}) {
    platform::Assets assets(std::filesystem::path(VANTOREL_SOURCE_DIR) / "assets", files);
    auto settings = data::ParseBuildSettings(assets.Read("config/build_settings.json").Value());
    ASSERT_TRUE(settings);
    data::LevelLibrary library(assets, data::IntegerEncryptor(settings.Value().levelCodec));
    // As the game loads it: the one-cell frame added to the decoded size.
    auto loaded = data::LoadLevelDataFromAssetName(library, key, false);
    ASSERT_TRUE(loaded);
    data::LevelData data = loaded.Value();
    if (dress) dress(data.blocksData);
    board::GridModelData record = GridManager::GetGridModelDataFromFile(data, {.realCurrentLevel = level});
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
  // A finger's drag from one world point to another over about a second, held still at the end before letting go.
  void Drag(engine::Vec2 from, engine::Vec2 to) {
    Step({.pressed = true, .held = true, .world = from});
    for (int i = 1; i <= 40; ++i) Step({.held = true, .world = from + (to - from) * (float(i) / 40.0f)});
    for (int i = 0; i < 10; ++i) Step({.held = true, .world = to});
    Step({.released = true, .world = to});
  }

  Log calls;
  RecordingScreen screen{calls};
  board::BoosterVisuals* visuals = nullptr;
  GameDirector* director = nullptr;
  EntitiesManager* entities = nullptr;
  GridManager* grid = nullptr;
};

}  // namespace flow::testing
