// The box taking cups: which colour it takes, which slot a cup goes to, the cup's jump, the outer layer flying off,
// the full box leaving the board, and a booster's removal.
//
// Leaving the board is guarded twice over: a box already leaving is never removed again, and whatever the player
// holds that this box belongs to is set down as on a release before any cell is freed, so the occupancy always
// matches where the resting boxes stand.
#include <cmath>

#include "board/box/BlockBoard.h"
#include "board/box/BlockEntity.h"
#include "board/box/BlockLook.h"
#include "board/box/BlocksJoinedGroupEntity.h"
#include "board/gate/ColorItemEntity.h"
#include "board/mechanics/MechanicFeedback.h"
#include "engine/async/Scheduler.h"
#include "engine/tween/TweenTransform.h"
#include "flow/GameEventDispatcher.h"

namespace board {

namespace {

constexpr float JumpDuration = 0.4f;
constexpr float JumpHeight = 3.5f;
constexpr float SettleDuration = 0.2f;
constexpr std::string_view CupInSound = "sfx_cup_in";

void RaiseBlockOut(BlockEntity& box) {
  if (auto* hub = flow::EventDispatcher()) hub->BlockOut.Raise(box);
}

}  // namespace

// Gives the one colour taken now, or -1 when the segments decide. With MatchedGateId 3 and
// LayerMatchedGateId 7, a covered box answers 3, and 7 once the layer is gone, unless its segments
// differ in colour.
int BlockEntity::CurrentMatchedGateId() const {
  const BlockModel& model = OwnerModel();
  if (_stillHasLayerCovered) return model.MatchedGateId();
  if (IsModdedBox()) return -1;
  return model.HasLayer() ? model.LayerMatchedGateId() : model.MatchedGateId();
}

bool BlockEntity::IsModdedBox() const {
  return parts.segments.size() > 1 && parts.segments[0].color != parts.segments[1].color;
}

// One counter serves both the layer and the box beneath, so it has to go back to 0 in the same
// step that clears _stillHasLayerCovered. A box with no slots counts as full.
bool BlockEntity::IsFull() const {
  size_t slots = _stillHasLayerCovered ? parts.itemLayerSlots.size() : parts.itemSlots.size();
  return _currentSlotIndex >= int(slots);
}

int BlockEntity::EmptySlot() const {
  size_t slots = _stillHasLayerCovered ? parts.itemLayerSlots.size() : parts.itemSlots.size();
  return int(slots) - _currentSlotIndex;
}

// Picks the first segment of that colour with room. With colours 2 and 5 and the first segment
// full, a cup of colour 2 gets false and matchSegment stays -1. A box whose segments share one
// colour also gets false, as CurrentMatchedGateId already covers it.
bool BlockEntity::CheckItemMatchWithAnySegment(int color, int& matchSegment) const {
  matchSegment = -1;
  if (parts.segments.size() < 2) return false;
  bool anyDiffers = false;
  // Comparing neighbours is enough: if no pair side by side differs, all segments have the same
  // colour.
  for (size_t i = 1; i < parts.segments.size(); ++i)
    anyDiffers = anyDiffers || parts.segments[i].color != parts.segments[i - 1].color;
  if (!anyDiffers) return false;
  for (size_t i = 0; i < parts.segments.size(); ++i) {
    const BlockSegment& segment = parts.segments[i];
    if (segment.color == color && segment.currentIndex < int(segment.slots.size())) {
      matchSegment = int(i);
      return true;
    }
  }
  return false;
}

int BlockEntity::GetSegmentColor(int index) const {
  return index >= 0 && index < int(parts.segments.size()) ? parts.segments[size_t(index)].color : -1;
}

// An index out of range reads as full, so a caller sees no room in a segment that does not exist.
bool BlockEntity::IsSegmentFull(int index) const {
  return index < 0 || index >= int(parts.segments.size()) || parts.segments[size_t(index)].IsFull();
}

// Only a test: it reserves no slot. The slot is taken when the jump starts, so a caller that sends
// several cups has to ask again after each one.
bool BlockEntity::CanTakeCup(int colorId) const {
  if (OwnerModel().hasMovementBlocked || !_hasBeenTouchedByUser || _stillHasIceCovered || !IsLidOpened() ||
      _stillHasLockedCovered || IsLeaving() || IsFull())
    return false;
  int current = CurrentMatchedGateId();
  int segment = -1;
  return current == colorId || (current == -1 && CheckItemMatchWithAnySegment(colorId, segment));
}

// Both counters must move together: the segment's picks its next slot, the box's tells when the
// whole box is full. No cup is placed here.
void BlockEntity::FillSegment(int segmentId) {
  if (segmentId < 0 || segmentId >= int(parts.segments.size())) return;
  ++parts.segments[size_t(segmentId)].currentIndex;
  ++_currentSlotIndex;
}

// The slot index is taken before the first wait, so cups jumping at the same time get different
// slots. The cup that gets the last index also carries out the ending: with 4 slots, that is index
// 3.
engine::Task<> BlockEntity::JumpItemToBlock(BlockCup& item) {
  if (_stillHasLayerCovered) {
    int index = _currentSlotIndex++;
    if (index >= int(parts.itemLayerSlots.size())) co_return;
    _itemLayerEntities.push_back(&item);
    co_await ItemDoJump(item, *parts.itemLayerSlots[size_t(index)]);
    if (index == int(parts.itemLayerSlots.size()) - 1) {
      RaiseBlockOut(*this);
      Run(CloseTheLids(_itemLayerEntities));
      if (BlockBoard* board = Board()) board->TriggerCheckBlockEntitiesAfterClearingBlock(*this);
      if (parts.look) parts.look->SetOutline(false);
      // The layer's ending starts after its last cup has landed, and the box itself stays on the
      // board to be filled again.
      co_await ClearCoveredLayer();
    }
    co_return;
  }
  int index = _currentSlotIndex++;
  if (index >= int(parts.itemSlots.size())) co_return;
  _itemEntities.push_back(&item);
  engine::GameObject& slot = *parts.itemSlots[size_t(index)];
  // Parented before the jump, so the cup already belongs to the box if the box moves or leaves
  // meanwhile.
  item.CupTransform().gameObject().SetParent(&slot, true);
  bool full = index == int(parts.itemSlots.size()) - 1;
  // Leaving begins when the last slot is given out, not when the cup lands. The box drops out of
  // the player's hand and refuses drags during the jump, while the fly-out waits for the landing.
  if (full) {
    RaiseBlockOut(*this);
    BeginLeavingBoard();
  }
  co_await ItemDoJump(item, slot);
  if (full) co_await FlyOutFull();
}

engine::Task<> BlockEntity::JumpItemToSegment(int segmentId, BlockCup& item) {
  if (segmentId < 0 || segmentId >= int(parts.segments.size())) co_return;
  BlockSegment& segment = parts.segments[size_t(segmentId)];
  if (segment.IsFull()) co_return;
  _itemEntities.push_back(&item);
  // Two counts are in use: the box's index decides whether it is full, the segment's own picks the
  // slot. With two segments of 2 slots and 4 item slots, the last cup has box index 3 but segment
  // index 1.
  int index = _currentSlotIndex++;
  engine::GameObject* slot = segment.slots[size_t(segment.currentIndex++)].Get();
  if (!slot) co_return;
  item.CupTransform().gameObject().SetParent(slot, true);
  bool full = index == int(parts.itemSlots.size()) - 1;
  if (full) {
    RaiseBlockOut(*this);
    BeginLeavingBoard();
  }
  co_await ItemDoJump(item, *slot);
  if (full) co_await FlyOutFull();
}

// The fly-out of a full box: it closes, leaves the grid, flies off the board and goes back to its pool.
engine::Task<> BlockEntity::FlyOutFull() {
  if (parts.look) {
    parts.look->SetFlyOut(true);
    Run(parts.look->OnBoxClear(_levelToken));
  }
  SetInteractable(false);
  Run(CloseTheLids(_itemEntities));
  OnStartClear();
  BlockBoard* board = Board();
  if (board) {
    board->TriggerCheckBlockEntitiesAfterClearingBlock(*this);
    board->ClearBlockFromGrid(*this);
  }
  if (parts.look) parts.look->SetOutline(false);
  // Disposal has to wait for the flight, since the flight moves this box's own transform.
  if (board) co_await board->MoveBlockOutOfTheWay(transform(), _signVelocityHolder, _levelToken);
  // VisualBracingEffect multiplies movement by this sign, so it goes back to 1 before the box
  // returns to its pool.
  _signVelocityHolder.signVelocity = {1, 1, 1};
  Dispose();
}

void BlockEntity::BeginLeavingBoard() {
  // Set before the release, so while the board sets the box down it already counts as leaving and
  // CanBeDragged refuses it.
  _isMovingOut = true;
  // Whatever the player holds that this box is part of is set down first, as a release would, so nothing stays
  // off the grid and the cells stay true.
  if (BlockBoard* board = Board()) {
    if (auto* group = _controlledBlocksJoinedGroupEntity.Get())
      board->ResetSelectedBlockEntityIfCurrentlySelectThisBlock(*group);
    board->ResetSelectedBlockEntityIfCurrentlySelectThisBlock(*this);
  }
  // Must follow the release above: leaving clears the group handle, and a held group could then no
  // longer be found through this box.
  if (_controlledBlocksJoinedGroupEntity) LeaveJoinedGroup();
}

void BlockEntity::LeaveJoinedGroup() {
  // The group is told while the handle still leads to it; the next call clears the handle and
  // gives the box its own body again.
  if (auto* group = _controlledBlocksJoinedGroupEntity.Get()) group->RemoveJoinedBlockEntity(*this);
  SetUpControlledBlocksJoinedGroup(nullptr);
  RemoveJoinedGroupVisualization();
}

// Flies the cup along an arc, then settles it in the slot. Weak handles are used because cup or
// slot may be destroyed between frames, in which case the jump just ends.
engine::Task<> BlockEntity::ItemDoJump(BlockCup& item, engine::GameObject& target) {
  engine::Transform& cup = item.CupTransform();
  engine::Weak<engine::GameObject> cupObject = cup.gameObject();
  engine::Weak<engine::GameObject> targetObject = target;
  engine::TweenScale(cup, 1.0f, JumpDuration).SetToken(_levelToken);
  engine::Vec3 start = cup.Position();
  float t = 0;
  for (;;) {
    auto* live = cupObject.Get();
    auto* goal = targetObject.Get();
    if (!live || !goal) co_return;
    // Read again each frame, so the cup follows a box that is being dragged. The arc ends half a
    // unit out along -z, and the settling move covers the rest.
    engine::Vec3 end = goal->transform().Position() + engine::Vec3(0, 0, -0.5f);
    float progress = std::clamp(t / JumpDuration, 0.0f, 1.0f);
    float e = 1 - std::cos(progress * engine::Pi / 2);
    // The hop term 4e - 4e² is 0 at both ends and 1 at e = 0.5, which lifts the cup by the full
    // 3.5. The easing starts slowly, so that peak comes at two thirds of the time, about 0.27 s.
    engine::Vec3 position = start + (end - start) * e + engine::Vec3(0, 0, -1) * JumpHeight * (4 * e - 4 * e * e);
    live->transform().SetPosition(position);
    // Tested after the position is set, so the last pass, with progress held at 1, puts the cup
    // exactly on the end point.
    if (t >= JumpDuration) break;
    co_await engine::NextFrame(engine::FramePhase::Update, _levelToken);
    t += engine::Time().deltaTime;
  }
  cupObject->SetParent(targetObject.Get(), true);
  cupObject->transform().SetLocalEulerAngles({90, 0, 0});
  PlayMechanicSound(CupInSound);
  co_await engine::NextFrame(engine::FramePhase::Update, _levelToken);
  if (!cupObject) co_return;
  cupObject->transform().SetLocalEulerAngles({90, 0, 180});
  co_await engine::TweenMove(cupObject->transform(), {0, 0, 0}, SettleDuration, engine::Space::Local)
      .SetToken(_levelToken)
      .Completion(_levelToken);
  PlayHaptic(platform::HapticKind::Light);
}

// The list is taken by value because the coroutine waits between cups, and the box's own list may
// change by then. Cups go out one after another, and not at all while the box is being removed.
engine::Task<> BlockEntity::CloseTheLids(std::vector<BlockCup*> items) {
  if (_isBeingRemoved) co_return;
  for (BlockCup* cup : items) co_await cup->CupOut(_levelToken);
}

engine::Task<> BlockEntity::ClearCoveredLayer() {
  if (!OwnerModel().HasLayer() || !parts.layerHolder) co_return;
  _isLayerFlyingOut = true;
  if (parts.layerLook) {
    parts.layerLook->SetFlyOut(true);
    Run(parts.layerLook->OnBoxClear(_levelToken));
  }
  if (BlockBoard* board = Board())
    co_await board->MoveBlockOutOfTheWay(parts.layerHolder->transform(), _layerSignVelocityHolder, _levelToken);
  _layerSignVelocityHolder.signVelocity = {0, 0, 0};
  // Kept until the layer has flown off: up to here the full layer count makes CanTakeCup refuse
  // cups. Counter and flag then change with no wait between them, and before the lid calls,
  // because CloseLid opens the lid while the flag is set.
  _currentSlotIndex = 0;
  _stillHasLayerCovered = false;
  if (OwnerModel().IsLidOpened())
    co_await OpenLid(true, _levelToken);
  else
    co_await CloseLid(true, _levelToken);
  parts.layerHolder->SetActive(false);
  if (parts.layerLook) parts.layerLook->SetFlyOut(false);
  _isLayerFlyingOut = false;
}

// Takes off one level at a time: a covered box loses just its layer and stays on the board, an
// uncovered one leaves for good. With force the shrinking is skipped.
engine::Task<> BlockEntity::RemoveBlock(std::function<void()> onBlockRemove, bool force) {
  // A box already leaving (full and flying out, or under another removal) is never removed twice.
  if (IsLeaving()) co_return;
  _isBeingRemoved = true;
  // The waits, the callback and Dispose may each end this box, so the handle is checked before
  // members are used again.
  engine::Weak<BlockEntity> self = this;
  if (_stillHasLayerCovered) {
    _currentSlotIndex = 0;
    _stillHasLayerCovered = false;
    if (BlockBoard* board = Board()) board->TriggerCheckBlockEntitiesAfterClearingBlock(*this);
    if (parts.layerHolder) {
      co_await engine::TweenScale(parts.layerHolder->transform(), 0.0f, 0.2f)
          .SetToken(_levelToken)
          .Completion(_levelToken);
      parts.layerHolder->SetActive(false);
    }
  } else {
    BeginLeavingBoard();
    if (parts.look) {
      parts.look->SetFlyOut(true);
      Run(parts.look->OnBoxClear(_levelToken));
    }
    SetInteractable(false);
    Run(CloseTheLids(_itemEntities));
    OnStartClear();
    if (BlockBoard* board = Board()) {
      board->TriggerCheckBlockEntitiesAfterClearingBlock(*this);
      board->ClearBlockFromGrid(*this);
    }
    if (parts.look) parts.look->SetOutline(false);
    if (!force && parts.look) {
      co_await engine::TweenScale(parts.look->transform(), 0.0f, 0.2f)
          .SetEase(engine::Ease::OutQuad)
          .SetToken(_levelToken)
          .Completion(_levelToken);
    }
    if (onBlockRemove) onBlockRemove();
    if (self) Dispose();
  }
  if (!self) co_return;
  RaiseBlockOut(*this);
  _isBeingRemoved = false;
}

void BlockEntity::SetUpOnCleared() {
  if (parts.look) parts.look->SetOutline(false);
  ResetRigidbody();
  // Cancelled whether or not the box has a bomb; the flag and the hidden bomb layer apply to the
  // timer bomb alone.
  _runBombMechanicCancellationTokenSource.Cancel();
  if (OwnerModel().HasBomb()) {
    _hasTerminatedBomb = true;
    if (parts.bombLayer) parts.bombLayer->SetActive(false);
  }
}

void BlockEntity::JumpItemToBlock(ColorItemEntity& cup, engine::CancellationToken token) {
  // The cast is not checked at run time, so the item passed in must really be a BlockCup. The same
  // holds for the segment version below.
  engine::Spawn(JumpItemToBlock(static_cast<BlockCup&>(cup)), token);
}

void BlockEntity::JumpItemToSegment(int segment, ColorItemEntity& cup, engine::CancellationToken token) {
  engine::Spawn(JumpItemToSegment(segment, static_cast<BlockCup&>(cup)), token);
}

// The span is a view and owns nothing, so it should not be kept across changes to the board's
// cells. Without a board it is empty.
std::span<const GridCoordinate> BlockEntity::GridCoordinates() const {
  BlockBoard* board = Board();
  return board ? board->GetBlockGridCoordinates(*this) : std::span<const GridCoordinate>{};
}

// Rounding removes the small error of the quaternion conversion, so 89.9999 reads as 90.
float BlockEntity::RotationZDegrees() const { return std::round(engine::ToEulerDegrees(transform().Rotation()).z); }

}  // namespace board
