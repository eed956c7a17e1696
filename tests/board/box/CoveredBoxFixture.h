#pragma once
// Boxes with every mechanic part, on a runtime with physics, tweens, the pool's counter and visual templates, and
// the game's flags and hub.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "board/box/BlockBoard.h"
#include "board/box/BlockEntity.h"
#include "board/box/BlockLook.h"
#include "board/box/BlockParts.h"
#include "board/mechanics/BlockBombVisual.h"
#include "board/mechanics/BlockKeyVisualObject.h"
#include "board/mechanics/BlockMoveBasedBombObject.h"
#include "board/mechanics/BlockScrewSetVisual.h"
#include "board/mechanics/BlockScrewdriverVisualObject.h"
#include "board/mechanics/MechanicsFixture.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace board::testing {

// A look that only remembers its ice.
class NoteLook final : public BlockLook {
 public:
  void SetColor(int) override {}
  void SetSegmentColor(int, int) override {}
  void SetOutline(bool) override {}
  void SetWarn(bool, bool) override {}
  void SetIce(bool on) override { ice = on; }
  void SetStar(bool) override {}
  void SetHighlight(bool on) override { highlight = on; }
  void SetFlyOut(bool) override {}
  engine::Task<> OnBoxClear(engine::CancellationToken) override { co_return; }
  bool ice = false;
  bool highlight = false;
};

// A board with no cells that answers the mechanics' flight targets as a test sets them. It registers itself while it
// lives.
class FlightTargetsBoard final : public BlockBoard {
 public:
  FlightTargetsBoard() { SetBlockBoard(this); }
  ~FlightTargetsBoard() override {
    if (CurrentBlockBoard() == this) SetBlockBoard(nullptr);
  }
  std::function<engine::Vec3()> lockVisualPosition;
  std::function<std::pair<BlockScrewSetVisual*, engine::Vec3>(int)> screwSetVisualPosition;

  engine::Vec3 LockVisualPosition() const override { return lockVisualPosition(); }
  std::pair<BlockScrewSetVisual*, engine::Vec3> ScrewSetVisualPosition(int screwdriverId) const override {
    return screwSetVisualPosition(screwdriverId);
  }
  engine::IVec2 GridSize() const override { return {0, 0}; }
  bool IsSlotPlacableInLikeEver(GridCoordinate) const override { return false; }
  void ClearBlockFromGrid(IBlockDragger&) override {}
  void OccupyBlockOnGrid(IBlockDragger&) override {}
  void ResetSelectedBlockEntityIfCurrentlySelectThisBlock(IBlockDragger&) override {}
  void TriggerCheckBlockEntitiesAfterClearingBlock(BlockEntity&) override {}
  // As off a board: nothing flies.
  engine::Task<> MoveBlockOutOfTheWay(engine::Transform&, BlockEntityDragVelocityHolder&,
                                      engine::CancellationToken) override {
    co_return;
  }
};

// A box whose leaving can be staged.
class StagedBox final : public BlockEntity {
 public:
  void MarkMovingOut() { _isMovingOut = true; }
};

class CoveredBoxTest : public MechanicsTest {
 protected:
  CoveredBoxTest() {
    runtime.AddSystem<engine::PhysicsWorld>();
    engine::World& world = runtime.world();
    for (const char* key : {"BlockIceCounterText", "BlockLockedCounterText", "BlockBombCounterText"})
      world.RegisterTemplate(key, [](engine::GameObject& root) { root.Add<engine::TextRenderer>(); });
    world.RegisterTemplate("BlockKeyObject", [](engine::GameObject& root) { root.Add<BlockKeyVisualObject>(); });
    world.RegisterTemplate("BlockScrewdriverObject",
                           [](engine::GameObject& root) { root.Add<BlockScrewdriverVisualObject>(); });
    world.RegisterTemplate("MoveBasedBomb", [](engine::GameObject& root) {
      auto& bomb = root.Add<BlockMoveBasedBombObject>();
      bomb.countText = engine::GameObject::Create("Count", &root).Add<engine::TextRenderer>();
    });
    flow::GameFlags& flags = flow::GameDirector::Flags();
    flags = {};
    flags.IsGameplayStarted = flags.IsGamePlaying = flags.IsGameCountDownStarted = true;
  }

  // A one-cell box template with every mechanic part and two screw sets.
  StagedBox& MakeBox() {
    engine::GameObject& object = engine::GameObject::Create("One");
    auto& box = object.Add<StagedBox>();
    BlockTemplateParts& parts = box.parts;
    auto part = [&](const char* name) { return &engine::GameObject::Create(name, &object); };
    parts.visualHolder = part("Visual");
    auto& look = engine::GameObject::Create("Look", parts.visualHolder).Add<NoteLook>();
    parts.look = &look;
    parts.iceCounterHolder = part("IceCounter");
    parts.keyLayer = part("KeyLayer");
    parts.lockLayer = part("LockLayer");
    parts.lockVisual = part("LockVisual");
    parts.bombLayer = part("BombLayer");
    engine::GameObject::Create("Fuse", parts.bombLayer).Add<BlockBombVisual>();
    parts.screwdriverLayer = part("ScrewdriverLayer");
    parts.screwLockLayer = part("ScrewLockLayer");
    for (int i = 0; i < 2; ++i)
      parts.screwSetVisuals.push_back(
          &engine::GameObject::Create("Screws", parts.screwLockLayer).Add<BlockScrewSetVisual>());
    engine::GameObject::Create("Cell", &object).Add<BlockEntitySlot>();
    boxes.push_back(&box);
    return box;
  }

  // Sets the box up for the current level from a record with these mechanics, and waits for its objects.
  void Place(BlockEntity& box, BlockModelData data) {
    auto task = box.InitializeAsync(uid++, 0, std::move(data), {0, 0, 0}, LevelToken());
    Finish(task, 30);
    ASSERT_TRUE(task.IsDone());
  }
  static BlockModelData Record(data::BlockElementType elements) {
    BlockModelData data;
    data.shapeType = data::BlockType::One;
    data.elementData.blockElementType = elements;
    return data;
  }
  // The counter shown under a holder, or "" when none is.
  static std::string CounterText(engine::GameObject* holder) {
    auto* text = holder ? holder->GetInChildren<engine::TextRenderer>() : nullptr;
    return text ? text->GetText() : "";
  }

  std::vector<BlockEntity*> boxes;
  uint32_t uid = 1;
};

}  // namespace board::testing
