// The grid manager's drag input: the per-frame step, the selection resets and the input mode.
#include "flow/GridManagerInput.h"

#include "board/box/BlockBoard.h"
#include "board/box/BlockEntity.h"
#include "board/gate/BlockGateReceiver.h"
#include "board/gate/ColorItemEntity.h"
#include "board/gate/GridGateEntity.h"
#include "board/grid/GridEntity.h"
#include "board/grid/GridEntitySlot.h"
#include "board/mechanics/BoosterVisuals.h"
#include "engine/Runtime.h"
#include "engine/async/Scheduler.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiSystem.h"
#include "flow/BoardClearing.h"
#include "flow/CameraManager.h"
#include "flow/EntitiesManager.h"
#include "flow/GameDirector.h"
#include "flow/GridManager.h"

namespace flow {
namespace {

// A cup a booster took from a gate; it may go back to its pool before the booster is done with it.
class GateCup final : public BoosterCup {
 public:
  explicit GateCup(board::ColorItemEntity& cup) : _cup(cup) {}
  engine::Task<> CupBreak(engine::CancellationToken token) override {
    if (board::ColorItemEntity* cup = _cup.Get()) co_await cup->CupBreak(token);
  }
  void Dispose() override {
    if (board::ColorItemEntity* cup = _cup.Get()) cup->Dispose();
  }

 private:
  engine::Weak<board::ColorItemEntity> _cup;
};

class GateTarget final : public BoosterGate {
 public:
  explicit GateTarget(board::GridGateEntity& gate) : gate(&gate) {}
  int CountColorOnGate(int colorId) const override { return gate->CountColorOnGate(colorId); }
  engine::Task<> FillTheBlock(BoosterBox& box, std::vector<BoosterCup*>& cups,
                              engine::CancellationToken token) override {
    board::BlockGateReceiver receiver(static_cast<BlockTarget&>(box).Box());
    std::vector<board::ColorItemEntity*> taken;
    co_await gate->FillTheBlock(receiver, taken, token);
    for (board::ColorItemEntity* cup : taken) {
      _cups.push_back(std::make_unique<GateCup>(*cup));
      cups.push_back(_cups.back().get());
    }
  }
  void Rearrange(engine::CancellationToken token) override { engine::Spawn(gate->Rearrange(token), token); }

  board::GridGateEntity* gate;

 private:
  std::vector<std::unique_ptr<GateCup>> _cups;
};

}  // namespace

std::vector<board::BlockEntity*> LiveBlockEntities() {
  EntitiesManager* entities = GameDirector::GetEntitiesManager();
  return entities ? entities->BlockEntities() : std::vector<board::BlockEntity*>{};
}

GridManagerInput::GridManagerInput(GridManager& manager, board::BlockBoard& board, engine::PhysicsWorld& physics)
    : _manager(&manager), _board(board, physics, Hooks()) {
  _board.drag = &_drag;
  BoardBoosters* boosters = &_boosters;
  _drag.onHammerTap = [boosters](BoosterBox& box, engine::Vec3 position) { boosters->HammerTap(box, position); };
}

BlockBoardHooks GridManagerInput::Hooks() {
  BlockBoardHooks hooks;
  GridManager* manager = _manager;
  hooks.isTaken = [manager](engine::IVec2 cell) {
    board::GridEntity* grid = manager->GridEntity();
    return grid && grid->OwnerModel().IsOccupied(cell);
  };
  hooks.isPointerOverUI = [] {
    auto* input = engine::Runtime::Current().FindSystem<engine::Input>();
    return input && input->IsPointerOverUI();
  };
  // The colour-path barriers of the held piece's colours open while it is held.
  hooks.onPicked = [manager](board::IBlockDragger& dragger) {
    board::GridEntity* grid = manager->GridEntity();
    if (!grid) return;
    grid->UpdateGridSlotsOnBlockDraggerPicked(dragger);
  };
  hooks.onDropped = [manager] {
    if (board::GridEntity* grid = manager->GridEntity()) grid->UpdateGridSlotsOnBlockDraggerDropped();
  };
  hooks.boxes = [] { return LiveBlockEntities(); };
  hooks.setMode = [manager](GridHandlingType type) { manager->SetGridHandlingTypeOnly(type); };
  hooks.gates = [this] { return GateTargets(); };
  hooks.visuals = [manager] { return manager->boosterVisuals.Get(); };
  return hooks;
}

std::vector<BoosterGate*> GridManagerInput::GateTargets() {
  std::vector<BoosterGate*> gates;
  board::GridEntity* grid = _manager->GridEntity();
  if (!grid) return gates;
  for (const auto& entry : grid->GridGateEntities()) {
    engine::GameObject* object = entry.object.Get();
    auto* gate = object ? object->Get<board::GridGateEntity>() : nullptr;
    if (!gate) continue;
    auto known = std::find_if(_gateTargets.begin(), _gateTargets.end(),
                              [gate](const auto& target) { return static_cast<GateTarget&>(*target).gate == gate; });
    if (known == _gateTargets.end()) {
      _gateTargets.push_back(std::make_unique<GateTarget>(*gate));
      known = _gateTargets.end() - 1;
    }
    gates.push_back(known->get());
  }
  return gates;
}

void GridManagerInput::ResetForLevel(engine::CancellationToken token) {
  _drag.Forget();
  _board.Clear();
  _gateTargets.clear();
  _boosters.SetFlowToken(token);
}

void GridManagerInput::SetUpGridHandlingType(GridHandlingType type) { _board.SetUpGridHandlingType(type); }

BoosterBox* GridManagerInput::WrongOrderBox() {
  EntitiesManager* entities = GameDirector::GetEntitiesManager();
  board::BlockEntity* box = entities ? entities->WrongOrderBlock() : nullptr;
  if (!box) return nullptr;
  for (BoosterBox* target : _board.Boxes())
    if (&static_cast<BlockTarget*>(target)->Box() == box) return target;
  return nullptr;
}

BoardPieces GridManagerInput::ShowPieces() {
  BoardPieces pieces;
  if (board::GridEntity* grid = _manager->GridEntity()) {
    for (board::GridEntitySlot* slot : grid->GridSlots())
      if (slot) pieces.slots.emplace_back(slot->gameObject());
    pieces.borders = grid->GridBorderObjects();
    for (const auto& gate : grid->GridGateEntities()) pieces.gates.push_back(gate.object);
  }
  for (board::BlockEntity* box : LiveBlockEntities()) pieces.boxVisuals.emplace_back(VisualHolderOf(*box));
  return pieces;
}

int GridManagerInput::StartedBlockCount() const {
  EntitiesManager* entities = GameDirector::GetEntitiesManager();
  return entities ? entities->StartedBlocksCount() : 0;
}

int GridManagerInput::ClearedBlockCount() const {
  EntitiesManager* entities = GameDirector::GetEntitiesManager();
  return entities ? entities->ClearedBlocksCount() : 0;
}

// ---- GridManager's drag members ----

GridManagerInput* GridManager::Input() {
  if (_input) return _input.get();
  board::BlockBoard* board = board::CurrentBlockBoard();
  auto* physics = engine::Runtime::Current().FindSystem<engine::PhysicsWorld>();
  if (!board || !physics) return nullptr;
  _input = std::make_shared<GridManagerInput>(*this, *board, *physics);
  _input->ResetForLevel(GameFlowCancellationToken);
  return _input.get();
}

engine::Task<> GridManager::MoveBlockOutOfTheWay(engine::Transform& moved, board::BlockEntityDragVelocityHolder& signs,
                                                 engine::CancellationToken token) {
  return flow::MoveBlockOutOfTheWay(moved.gameObject(), signs.signVelocity, token);
}

void GridManager::SetUpGridHandlingType(GridHandlingType type) {
  if (GridManagerInput* input = Input()) input->Drag().ResetSelectedBlockEntity();
  _currentGridHandlingType = type;
}

void GridManager::ResetSelectedBlockEntity() {
  if (GridManagerInput* input = Input()) input->Drag().ResetSelectedBlockEntity();
}

void GridManager::ResetSelectedBlockEntityIfCurrentlySelectThisBlock(board::IBlockDragger& dragger) {
  if (_input) _input->Drag().ResetSelectedBlockEntityIfCurrentlySelectThisBlock(*_input->Board().PieceOf(dragger));
}

void GridManager::HandleOnLevelLost() { ResetSelectedBlockEntity(); }

void GridManager::SetGridHandlingTypeOnly(GridHandlingType type) { _currentGridHandlingType = type; }

// The drag step of each frame of a running level: the pointer on the board's plane through the level camera.
void GridManager::Update() {
  if (!GameDirector::IsGameplayBoardRunning()) return;
  GridManagerInput* input = Input();
  engine::Runtime& runtime = engine::Runtime::Current();
  auto* pointer = runtime.FindSystem<engine::Input>();
  auto* ui = runtime.FindSystem<engine::UiSystem>();
  CameraManager* cameras = GameDirector::GetCameraManager();
  engine::Camera* camera = cameras ? cameras->camera() : nullptr;
  if (!input || !pointer || !ui || !camera) return;
  engine::Vec2 screen = ui->ScreenSize();
  auto toWorld = [camera, screen](engine::Vec2 at) {
    return engine::Vec2(camera->ScreenToPlane(at, 0, int(screen.x), int(screen.y)));
  };
  input->Drag().Step(_currentGridHandlingType, input->Pointer().Next(*pointer, toWorld));
}

}  // namespace flow
