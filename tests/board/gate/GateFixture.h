/*
 * Lets gate tests drive real gates and cups against fakes whose answers are plain public fields.
 * GateTest registers the templates, loads the colour table and publishes its FakeBoard as the
 * current gate board, all before a test makes its first gate. Gates find boxes through
 * LiveReceivers and hand cups over through the GateReceiver calls, which the fakes record in
 * counters and lists for the test to read.
 */
#pragma once
// A board of stand-in boxes around real gates and cups made from their templates, on a grid of 8 x 10 cells
// (frame included).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/gate/ColorItemEntity.h"
#include "board/gate/GateBoard.h"
#include "board/gate/GridGateEntity.h"
#include "content/board/GateArt.h"
#include "core/CoreFixture.h"
#include "core/pool/PoolManager.h"
#include "data/config/ConfigDataManager.h"
#include "engine/tween/TweenSystem.h"

namespace board::testing {

constexpr int BoardWidth = 8, BoardHeight = 10;

// A cell is 2 units wide and the grid is centred on the origin, so cell (3, 0) lies at x = 6 - 7 =
// -1 and y = 0 - 9 = -9.
inline engine::Vec3 CellCentre(GridCoordinate cell) {
  return {float(2 * cell.x - (BoardWidth - 1)), float(2 * cell.y - (BoardHeight - 1)), 0};
}

class FakeBox final : public GateReceiver {
 public:
  bool blocked = false, touched = true, iced = false, locked = false, lidOpen = true;
  int matched = 0;
  int capacity = 4;
  std::vector<int> segmentColors;  // a multi-colour box: one entry per segment
  std::vector<int> segmentRoom;    // free slots per segment
  std::vector<GridCoordinate> cells;
  std::vector<ColorItemEntity*> cups;
  int filled = 0;
  float rotation = 0;
  data::BlockType shape = data::BlockType::Two;
  bool fit = false;
  std::vector<GridCoordinate> placeable;  // cells the box could stand on
  int placeQueries = 0;

  bool HasMovementBlocked() const override { return blocked; }
  bool HasBeenTouchedByUser() const override { return touched; }
  bool StillHasIceCovered() const override { return iced; }
  bool StillHasLockedCovered() const override { return locked; }
  bool IsLidOpened() const override { return lidOpen; }
  // Counts hand-overs of both kinds against capacity. Segment room has no part in it, so a box can
  // be out of room for a colour without being full.
  bool IsFull() const override { return filled >= capacity; }
  int CurrentMatchedGateId() const override { return matched; }
  // The two segment lists are read by the same index, so a test has to give them equal lengths.
  // With no segments the answer is -1.
  int FindSegmentWithRoom(int colorId) const override {
    for (size_t i = 0; i < segmentColors.size(); ++i)
      if (segmentColors[i] == colorId && segmentRoom[i] > 0) return int(i);
    return -1;
  }
  std::span<const GridCoordinate> GridCoordinates() const override { return cells; }
  // There is no flight: filled rises within the call, so IsFull is up to date as soon as it
  // returns. The box keeps only a pointer to the cup and never disposes it.
  void JumpItemToBlock(ColorItemEntity& cup, engine::CancellationToken) override {
    cups.push_back(&cup);
    ++filled;
  }
  void JumpItemToSegment(int segment, ColorItemEntity& cup, engine::CancellationToken) override {
    --segmentRoom[size_t(segment)];
    cups.push_back(&cup);
    ++filled;
  }
  engine::Task<> OpenLid(bool, engine::CancellationToken) override {
    lidOpen = true;
    co_return;
  }
  // Raises the count without receiving a cup, so filled can exceed the size of cups.
  void FillBlock() override { ++filled; }
  void FillSegment(int segment) override {
    --segmentRoom[size_t(segment)];
    ++filled;
  }
  float RotationZDegrees() const override { return rotation; }
  data::BlockType ShapeType() const override { return shape; }
  void SetFitWrongBlockOrderState() override { fit = true; }
  // A yes also raises fit, and a no leaves it as it was, so a test that reuses the box clears fit
  // itself. Each call is counted, which shows whether a gate asked again or used a remembered
  // answer.
  bool CanBePlacedAtGridByAnyOfItsSlots(GridCoordinate cell) override {
    ++placeQueries;
    bool can = std::find(placeable.begin(), placeable.end(), cell) != placeable.end();
    fit = fit || can;
    return can;
  }
};

class FakeBoard final : public GateBoard {
 public:
  bool loading = false;
  int playLeft = 100;
  bool inputNormal = true;
  std::vector<GateReceiver*> boxes;
  int colorUpdates = 0;
  std::vector<std::string> sounds;
  std::vector<GridCoordinate> occupied;

  bool IsLevelLoading() const override { return loading; }
  int PlayDurationLeft() const override { return playLeft; }
  bool IsInputNormal() const override { return inputNormal; }
  std::span<GateReceiver* const> LiveReceivers() const override { return boxes; }
  void CheckIfAnyGridGateColorUpdate() override { ++colorUpdates; }
  // The cup is initialized before it is returned, so an awaiting caller gets a finished cup, or
  // null when the pool's object is missing or carries no cup component.
  engine::Task<ColorItemEntity*> CreateColorItem(int colorId, engine::Vec3 position,
                                                 engine::CancellationToken token) override {
    engine::GameObject* object = co_await core::PoolManager::Instance().Get("ColorItem", token);
    auto* cup = object ? object->Get<ColorItemEntity>() : nullptr;
    if (!cup) co_return nullptr;
    co_await cup->InitializeAsync(++uid, 2000, {.colorId = colorId}, position, token);
    co_return cup;
  }
  // Inverse of CellCentre: x = -1 gives (-1 + 7) / 2 = 3. Exact halves round away from zero, and
  // nothing is clamped to the grid.
  GridCoordinate NearestGridCoordinate(engine::Vec3 p) const override {
    return {int(std::lround((p.x + float(BoardWidth - 1)) / 2)), int(std::lround((p.y + float(BoardHeight - 1)) / 2))};
  }
  void UpdateGridGateOccupiedCoordinates(std::span<const GridCoordinate> cells) override {
    occupied.insert(occupied.end(), cells.begin(), cells.end());
  }
  void PlaySoundEffect(std::string_view key) override { sounds.emplace_back(key); }

  uint32_t uid = 0;
};

// A file that cannot be opened gives an empty string, with no error raised here.
inline std::string ReadSourceFile(const std::string& relative) {
  std::ifstream in(std::filesystem::path(VANTOREL_SOURCE_DIR) / relative);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class GateTest : public core::testing::CoreTest {
 protected:
  GateTest() {
    runtime.AddSystem<engine::TweenSystem>();
    content::RegisterGateTemplates(runtime.world());
    auto table = data::ParseBlockColorTable(ReadSourceFile("assets/config/colors.json"));
    data::ConfigDataManager::Instance().SetColorTable(table.Value());
    SetCurrentGateBoard(&board);
  }
  // Runs before the members are destroyed, so the current-board pointer never outlives the board
  // it points to.
  ~GateTest() override { SetCurrentGateBoard(nullptr); }

  // A gate on the bottom side over grid cell (x, 0), its track straight unless told.
  static GridGateModelData DownGate(int x, std::vector<int> cups) {
    GridGateModelData record;
    // Front of the queue first: {2, 4, 4} offers its 2 before either 4.
    record.matchedGateIds = std::move(cups);
    record.position = CellCentre({x, 0});
    record.rotation = {0, 0, 0};
    record.locationOrientationType = data::GridGateLocationOrientationType::Down;
    record.trackOrientationType = data::GridGateTrackDirectionType::Straight;
    return record;
  }

  GridGateEntity& MakeGate(const GridGateModelData& record) {
    engine::Task<engine::GameObject*> taken = core::PoolManager::Instance().Get("GridGate1", level.Token());
    Finish(taken);
    return SetUpGate(*taken.Result()->Get<GridGateEntity>(), record);
  }
  // Sets a gate up from a record, as the pool's next user of the same object would.
  GridGateEntity& SetUpGate(GridGateEntity& gateRef, const GridGateModelData& record) {
    GridGateEntity* gate = &gateRef;
    // When a test sets up a disposed gate again, no pool Get comes in between, so the object is
    // switched on here.
    gate->gameObject().SetActive(true);
    engine::Task<> setUp = gate->InitializeAsync(0, -1, record, engine::Vec3(0), level.Token());
    Finish(setUp, 30);
    EXPECT_TRUE(setUp.IsDone());
    gate->ValidateGrid();
    return *gate;
  }

  // A box of two cells standing right in front of the gate over cell (x, 0).
  FakeBox& BoxInFront(int x, int color) {
    // The fixture owns the box and the board only points to it. Clearing board.boxes takes it out
    // of play while the returned reference stays valid; clearing boxes destroys it.
    auto& box = boxes.emplace_back(std::make_unique<FakeBox>());
    box->matched = color;
    box->cells = {{x, 1}, {x, 2}};
    board.boxes.push_back(box.get());
    return *box;
  }

  // Frames until the front cup has reached the end of its track.
  void Arrive(GridGateEntity& gate, int frames = 60) {
    for (int i = 0; i < frames && !gate.Items().empty(); ++i) {
      // Here t runs from 0 at the track's start to 1 at its end, and 0.999 leaves room for float
      // error. Running out of frames is not reported, so a test that depends on the arrival has to
      // check its effects.
      float t = gate.ActiveSpline()->Project(gate.Items().front()->transform().Position()).t;
      if (t >= 0.999f) return;
      Frames(1);
    }
  }

  FakeBoard board;
  std::vector<std::unique_ptr<FakeBox>> boxes;
  engine::CancellationSource level;
};

}  // namespace board::testing
