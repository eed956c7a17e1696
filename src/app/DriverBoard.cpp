/*
 * Builds the driver's snapshot of a running level. Live() first gathers the grid, the entities and
 * the camera, handing back all three or none, and ReadDriverBoard then has ReadBox and ReadGate
 * fill a record for each box and each living gate. Board positions become pixels through ToScreen,
 * using the level camera and the screen size the caller passes. The GameHost methods at the end
 * are thin entries that supply the UI's screen size or the start-up assets.
 */
#include "app/DriverBoard.h"

#include <array>
#include <cmath>

#include "app/GameHost.h"
#include "board/box/BlockEntity.h"
#include "board/gate/ColorItemEntity.h"
#include "board/gate/GridGateEntity.h"
#include "board/grid/BoardCoordinates.h"
#include "board/grid/GridEntity.h"
#include "core/GameInitializer.h"
#include "data/config/ConfigDataManager.h"
#include "data/local/LocalDataManager.h"
#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "flow/CameraManager.h"
#include "flow/EntitiesManager.h"
#include "flow/GameDirector.h"
#include "flow/GridManager.h"
#include "flow/LevelScreens.h"
#include "platform/Assets.h"

namespace app {

using engine::IVec2;
using engine::Vec2;
using engine::Vec3;

namespace {

// These tables are indexed by an enum's numeric value, so their order must follow the enumerators;
// a change on one side alone shifts the names without any error.
constexpr std::array<const char*, 4> SideNames{"Top", "Down", "Left", "Right"};
constexpr std::array<const char*, 3> AxisNames{"Free", "Horizontal", "Vertical"};
constexpr std::array<const char*, 4> ModeNames{"None", "Normal", "Hammer", "Bomb"};

// In AxisNames the value 2 gives "Vertical" and 3 gives "?". A negative value becomes a huge
// size_t in the cast, so it ends in "?" as well.
template <size_t N>
const char* NameOf(const std::array<const char*, N>& names, auto value) {
  auto index = size_t(value);
  return index < N ? names[index] : "?";
}
constexpr std::array<const char*, 9> EndNames{"Won",
                                              "FailedGate",
                                              "FailedOutOfTime",
                                              "FailedBombExplode",
                                              "FailedCurtain",
                                              "FailedMovingDoorLock",
                                              "FailedBlockClose",
                                              "WrongBlockOrder",
                                              "FailedMoveBombExplode"};

// The pieces a reading needs; all null outside a level.
struct LiveBoard {
  board::GridEntity* grid = nullptr;
  flow::EntitiesManager* entities = nullptr;
  engine::Camera* camera = nullptr;
};

// Callers test only `grid`, which is enough because a partial set is never returned. A grid whose
// model still has width 0 counts as no level.
LiveBoard Live() {
  if (!flow::GameDirector::Exists() || !flow::GameDirector::Flags().IsGameplayStarted) return {};
  flow::EntitiesManager* entities = flow::GameDirector::GetEntitiesManager();
  flow::CameraManager* cameras = flow::GameDirector::GetCameraManager();
  if (!entities || !cameras) return {};
  board::GridEntity* grid = entities->GridEntity();
  engine::Camera* camera = cameras->camera();
  if (!grid || !camera || grid->OwnerModel().Width == 0) return {};
  return {grid, entities, camera};
}

// Drops the depth that the camera returns; the screen size is cut to whole pixels first.
Vec2 ToScreen(const engine::Camera& camera, Vec3 world, Vec2 screen) {
  Vec3 at = camera.WorldToScreen(world, int(screen.x), int(screen.y));
  return {at.x, at.y};
}

// A cell's centre: the grid's own cell objects are placed from the same coordinates the rules use.
Vec3 CellWorld(const board::GridEntity& grid, IVec2 cell) {
  const auto& model = grid.OwnerModel();
  // Cells lie 2 world units apart with the board centred on the origin: at width 5, x runs from -4
  // (cell 0) to 4 (cell 4); at width 4, from -3 to 3. No bounds are checked here.
  return {float(2 * cell.x - (model.Width - 1)), float(2 * cell.y - (model.Height - 1)), 0.0f};
}

// Flattens boxes and gates onto the plane CellWorld uses, so that their points agree with those of
// the cells.
Vec3 OnPlane(Vec3 world) { return {world.x, world.y, 0.0f}; }

// Ice, locks, screws, bomb, moves and group are written only while their condition holds;
// otherwise the field keeps DriverBox's default, which readers must take as "not in play".
DriverBox ReadBox(board::BlockEntity& box, const board::GridEntity& grid, const engine::Camera& camera, Vec2 screen) {
  DriverBox out;
  out.uid = box.OwnerModel().EntityUId();
  out.shape = std::string(data::BlockTypeName(box.OwnerModel().ShapeType()));
  out.color = box.CurrentMatchedGateId();
  // A negative id from the box itself falls back to the one in its model.
  if (out.color < 0) out.color = box.OwnerModel().MatchedGateId();
  auto slots = box.BlockEntitySlots();
  // The cells under the box's cells now, in its slot order: where it stands, or is being dragged over.
  for (const auto* slot : slots) out.cells.push_back(board::NearestGridCoordinate(grid, slot->Position()));
  // The first slot gives the point, so it belongs to cells[0] but follows the slot's exact
  // position during a drag instead of snapping to the cell. Without slots there is no front() to
  // take, so the box's own transform serves.
  Vec3 first = slots.empty() ? box.transform().Position() : slots.front()->Position();
  out.point = ToScreen(camera, OnPlane(first), screen);
  out.filled = box.CurrentSlotIndex();
  out.slots = int(box.parts.itemSlots.size());
  out.touched = box.HasBeenTouchedByUser();
  const board::BlockModel& model = box.OwnerModel();
  out.axis = NameOf(AxisNames, model.MovementDirectionType());
  out.fixed = model.hasMovementBlocked;
  out.layer = box.StillHasLayerCovered();
  out.lid = box.IsLidOpened();
  if (box.StillHasIceCovered()) out.ice = box.CurrentIceCount();
  // Locks and screws share one counter; the cover that is on decides which field receives it.
  if (box.StillHasLockedCovered()) out.locked = box.CurrentLockedCount();
  if (box.StillHasScrewLockedCovered()) out.screws = box.CurrentLockedCount();
  out.key = box.StillHasKeyCovered();
  out.screwdriver = box.StillHasScrewdriverCovered();
  out.gateKey = model.IsHoldingGateKey();
  if (model.HasBomb() && box.IsTriggeringBomb()) out.bomb = box.CurrentBombDuration();
  if (model.HasMoveBasedBomb()) out.moves = model.BombMoveCount();
  if (box.ControlledBlocksJoinedGroup()) out.group = model.JoinedGroupId();
  if (box.IsModdedBox())
    for (const board::BlockSegment& segment : box.Segments())
      out.segments.push_back({segment.color, segment.currentIndex, int(segment.slots.size())});
  return out;
}

// The gate's cell is that of its first slot, and stays at the default when it has none.
DriverGate ReadGate(const board::GridGateEntity& gate, const engine::Camera& camera, Vec2 screen) {
  DriverGate out;
  auto slots = gate.GridGateSlots();
  if (!slots.empty()) out.cell = slots.front()->GridCoordinate;
  auto side = size_t(gate.OwnerModel().LocationOrientationType);
  out.side = side < SideNames.size() ? SideNames[side] : "?";
  // Empty places are skipped, so an index in `cups` need not match the index in Items().
  for (board::ColorItemEntity* cup : gate.Items())
    if (cup) out.cups.push_back(cup->ColorId());
  out.point = ToScreen(camera, OnPlane(gate.transform().Position()), screen);
  out.open = !gate.IsGateCurrentlyClosed();
  if (gate.StillHasIceCovered) out.ice = gate.CurrentIceCount;
  out.locked = gate.OwnerModel().IsLocked;
  return out;
}

}  // namespace

std::optional<DriverBoard> ReadDriverBoard(Vec2 screen) {
  LiveBoard live = Live();
  if (!live.grid) return std::nullopt;
  DriverBoard out;
  const auto& model = live.grid->OwnerModel();
  out.width = model.Width;
  out.height = model.Height;
  // The size of a cell in pixels, measured between two neighbouring centres: points at x = 100 and
  // x = 160 give 60. It works on a board one cell wide too, as CellWorld accepts cells beyond the
  // edge.
  out.cell = glm::length(ToScreen(*live.camera, CellWorld(*live.grid, {1, 0}), screen) -
                         ToScreen(*live.camera, CellWorld(*live.grid, {0, 0}), screen));
  if (auto* screenPanel = flow::GameDirector::Instance()._gameScreen.Get())
    out.timeLeft = screenPanel->LevelPlayTimeLeft();
  out.counting = flow::GameDirector::IsGameplayCountDownRunning();
  out.cleared = live.entities->ClearedBlocksCount();
  if (flow::GridManager* input = flow::GameDirector::GetGridManager())
    out.mode = NameOf(ModeNames, input->CurrentGridHandleType());
  out.frozen = flow::GameDirector::Flags().FreezingTimeLeft;
  out.starting = flow::GameDirector::Instance().IsPlayingStartEffects();
  for (board::BlockEntity* box : live.entities->BlockEntities())
    out.boxes.push_back(ReadBox(*box, *live.grid, *live.camera, screen));
  // The alive test must come before `entry.gate` is dereferenced.
  for (const auto& entry : live.grid->GridGateEntities())
    if (entry.object.IsAlive()) out.gates.push_back(ReadGate(*entry.gate, *live.camera, screen));
  return out;
}

std::optional<Vec2> DriverCellPoint(IVec2 cell, Vec2 screen) {
  LiveBoard live = Live();
  // CellWorld would give a point for any cell, so the bounds are tested here.
  if (!live.grid || !live.grid->OwnerModel().IsWithinBounds(cell)) return std::nullopt;
  return ToScreen(*live.camera, CellWorld(*live.grid, cell), screen);
}

// The two numbers are filled independently; one whose manager or level data is absent keeps the
// value the caller had in it.
void ReadDriverLevel(DriverState& state) {
  if (data::LocalDataManager::Exists()) state.level = data::LocalDataManager::Instance().RealCurrentLevel();
  if (!data::ConfigDataManager::Exists()) return;
  if (const auto& level = data::ConfigDataManager::Instance().CurrentLoadedLevelData())
    state.layout = level->levelIndex;
}

// Goes by the director's flags alone and not through Live(), so the end can be read without a grid
// or a camera. A code beyond the table comes back as its number: 9 gives "9".
std::optional<std::string> DriverLevelEnd() {
  if (!flow::GameDirector::Exists()) return std::nullopt;
  const flow::GameFlags& flags = flow::GameDirector::Flags();
  if (!flags.IsGameplayStarted || !flags.IsGameEnded) return std::nullopt;
  auto end = size_t(flags.LastLevelEndType);
  return end < EndNames.size() ? std::string(EndNames[end]) : std::to_string(end);
}

std::optional<Vec2> GameHost::CellPoint(IVec2 cell) {
  return DriverCellPoint(cell, runtime().Get<engine::UiSystem>().ScreenSize());
}

std::optional<std::string> GameHost::LevelEnd() { return DriverLevelEnd(); }

// No assets and a failed read both give nullopt, so a caller cannot tell them apart; Gallery
// passes the result to FirstMove, which takes it as no stored solution.
std::optional<std::string> GameHost::ReadAsset(const std::string& path) {
  const platform::Assets* assets = core::Of<core::StartUpInputs>().assets;
  if (!assets) return std::nullopt;
  auto text = assets->Read(path);
  if (!text) return std::nullopt;
  return std::move(text).Value();
}

}  // namespace app
