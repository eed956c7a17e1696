// The grid manager's drag input: the per-frame step, the selection resets and the input mode.
#include "flow/GridManagerInput.h"

#include "board/box/BlockBoard.h"
#include "board/box/BlockEntity.h"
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

// The vector comes back by value, so a caller walking it is not disturbed when the manager's own
// list changes, but its pointers are raw and do not keep a box alive. Without an entities manager
// it is empty.
std::vector<board::BlockEntity*> LiveBlockEntities() {
  EntitiesManager* entities = GameDirector::GetEntitiesManager();
  return entities ? entities->BlockEntities() : std::vector<board::BlockEntity*>{};
}

// Members are built in declaration order, the board before the drag input and boosters that take
// it, so the board's link back to the drag input can only be set in the body. Both this link and
// the hammer callback hold addresses of members, so the object must stay where it was made.
GridManagerInput::GridManagerInput(GridManager& manager, engine::PhysicsWorld& physics)
    : _manager(&manager), _board(manager, physics) {
  _board.drag = &_drag;
  BoardBoosters* boosters = &_boosters;
  _drag.onHammerTap = [boosters](BoosterBox& box, engine::Vec3 position) { boosters->HammerTap(box, position); };
}

// The selection is dropped before the wrappers are cleared, so the drag input does not keep a
// piece whose wrapper has gone.
void GridManagerInput::ResetForLevel(engine::CancellationToken token) {
  _drag.Forget();
  _board.Clear();
  _boosters.SetFlowToken(std::move(token));
}

void GridManagerInput::SetUpGridHandlingType(GridHandlingType type) { _board.SetUpGridHandlingType(type); }

BoosterBox* GridManagerInput::WrongOrderBox() {
  EntitiesManager* entities = GameDirector::GetEntitiesManager();
  board::BlockEntity* box = entities ? entities->WrongOrderBlock() : nullptr;
  if (!box) return nullptr;
  // Matches by the box's address. The cast is unchecked and relies on the board's list holding
  // nothing but BlockTarget wrappers; a box with no wrapper there gives null.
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
  // Gathered outside the grid check, so box visuals are returned even while no grid stands.
  for (board::BlockEntity* box : LiveBlockEntities())
    pieces.boxVisuals.emplace_back(box->BaseVisualHolder().gameObject());
  return pieces;
}

// Zero can mean no entities manager as well as no started box.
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
  // Once made, the input is reused; until a box board and physics both exist, each call tries
  // again.
  if (_input) return _input.get();
  auto* physics = engine::Runtime::Current().FindSystem<engine::PhysicsWorld>();
  if (!board::CurrentBlockBoard() || !physics) return nullptr;
  _input = std::make_shared<GridManagerInput>(*this, *physics);
  // A fresh input needs the current flow token at once, or its boosters would lack it until a
  // later reset.
  _input->ResetForLevel(GameFlowCancellationToken);
  return _input.get();
}

engine::Task<> GridManager::MoveBlockOutOfTheWay(engine::Transform& moved, board::BlockEntityDragVelocityHolder& signs,
                                                 engine::CancellationToken token) {
  // The flow:: prefix is needed: a bare name would find this member and hide the free function.
  return flow::MoveBlockOutOfTheWay(moved.gameObject(), signs.signVelocity, token);
}

void GridManager::SetUpGridHandlingType(GridHandlingType type) {
  // The set-down comes first, while the old mode still holds. With no input yet, the mode is set
  // all the same.
  if (GridManagerInput* input = Input()) input->Drag().ResetSelectedBlockEntity();
  _currentGridHandlingType = type;
}

void GridManager::ResetSelectedBlockEntity() {
  if (GridManagerInput* input = Input()) input->Drag().ResetSelectedBlockEntity();
}

void GridManager::ResetSelectedBlockEntityIfCurrentlySelectThisBlock(board::IBlockDragger& dragger) {
  // Reads _input directly, since an input that was never made has no selection to reset.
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
    return engine::Vec2(camera->ScreenToPlane(at, 0.0f, int(screen.x), int(screen.y)));
  };
  // The mode is read anew each frame, so a change reaches the drag input with the next step.
  // Frames that returned above do not advance the pointer tracker here.
  input->Drag().Step(_currentGridHandlingType, input->Pointer().Next(*pointer, toWorld));
}

}  // namespace flow
