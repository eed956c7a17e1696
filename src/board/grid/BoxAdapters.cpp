/*
 * Translates between the grid's interfaces and the real box and group entities, in both
 * directions. Calls going in unwrap a grid-side box to its entity before handing it on; answers
 * coming out wrap an entity in an adapter component, added on first need and found again later. A
 * box with some other implementation unwraps to null, and the calls that add or list boxes pass
 * over it.
 */
#include "board/grid/BoxAdapters.h"

#include "board/box/BlockLook.h"

namespace board {

namespace {

BlockEntity* AdaptedBox(BoxOnGrid* box) {
  auto* adapter = dynamic_cast<BlockEntityOnGrid*>(box);
  return adapter ? &adapter->Box() : nullptr;
}

}  // namespace

engine::Task<> BlockEntityOnGrid::InitializeOnGridAsync(uint32_t entityUId, int32_t entityId, BlockModelData data,
                                                        engine::Vec3 startPosition, engine::CancellationToken token) {
  _fitGate.Reset();
  co_await Box().InitializeAsync(entityUId, entityId, std::move(data), startPosition, token);
}

void BlockEntityOnGrid::SetUpControlledBlocksJoinedGroup(GroupOnGrid* group) {
  auto* adapter = dynamic_cast<JoinedGroupOnGrid*>(group);
  Box().SetUpControlledBlocksJoinedGroup(adapter ? &adapter->Group() : nullptr);
}

void BlockEntityOnGrid::AddDiagonalLinkEntity(BoxOnGrid& neighbour) {
  if (BlockEntity* other = AdaptedBox(&neighbour)) Box().AddDiagonalLinkEntity(*other);
}

// Searches this box's own links only, so a link recorded just on the other box is not found. The
// const_cast serves the lookup alone; nothing is changed through it.
bool BlockEntityOnGrid::HasDiagonalLinkTo(const BoxOnGrid& other) const {
  const BlockEntity* target = AdaptedBox(const_cast<BoxOnGrid*>(&other));
  for (BlockEntity* linked : Box().DiagonalLinkEntities())
    if (linked == target) return true;
  return false;
}

engine::Task<> BlockEntityOnGrid::RunSetUpJoinedGroupVisualizationAsync(std::span<BoxOnGrid* const> groupedBoxes,
                                                                        engine::CancellationToken token) {
  // The entities are gathered into a list of their own before the wait, since a span from
  // GroupedBoxes can go stale at the next call that rebuilds it.
  std::vector<BlockEntity*> boxes;
  for (BoxOnGrid* box : groupedBoxes)
    if (BlockEntity* real = AdaptedBox(box)) boxes.push_back(real);
  co_await Box().RunSetUpJoinedGroupVisualizationAsync(std::move(boxes), token);
}

int BlockEntityOnGrid::SegmentColor(int segment) const {
  // Only the upper end is checked, so segment must not be negative. A box with one segment gives
  // -1 for segment 1.
  return segment < int(Box().Segments().size()) ? Box().GetSegmentColor(segment) : -1;
}

bool BlockEntityOnGrid::CheckItemMatchWithAnySegment(int colorId) const {
  int segment = -1;
  return Box().CheckItemMatchWithAnySegment(colorId, segment);
}

void BlockEntityOnGrid::SetWarn(bool warn) {
  if (BlockLook* look = Box().VisualRender()) look->SetWarn(warn, Box().IsModdedBox());
}

std::pair<engine::GameObject*, engine::Vec3> BlockEntityOnGrid::GetScrewSetVisualPosition(int screwdriverId) {
  auto [visual, position] = Box().GetBlockScrewSetVisualPosition(screwdriverId);
  // The visual only decides whether there is a result: the object handed back is the box's own,
  // and it is null when no visual was found. The position is passed on in both cases.
  return {visual ? &gameObject() : nullptr, position};
}

GateReceiver* BlockEntityOnGrid::AsGateReceiver() {
  // Built once and kept in place, so repeated asks give the same pointer for as long as this
  // adapter lives.
  if (!_receiver) _receiver.emplace(Box());
  return &*_receiver;
}

void JoinedGroupOnGrid::Initialize(int joinedGroupId) {
  _members.clear();
  Group().Initialize(joinedGroupId);
}

void JoinedGroupOnGrid::AddJoinedBlockEntity(BoxOnGrid& box) {
  if (BlockEntity* real = AdaptedBox(&box)) Group().AddJoinedBlockEntity(*real);
}

std::span<BoxOnGrid* const> JoinedGroupOnGrid::GroupedBoxes() const {
  // The list is rebuilt from the group on each call, so a span from an earlier call must not be
  // used after a new one.
  _members.clear();
  for (BlockEntity* box : Group().GroupedBlockEntities()) _members.push_back(&BlockEntityOnGrid::Of(*box));
  return _members;
}

// The default suits a box class that also implements GateReceiver itself; for others the cast
// gives null.
GateReceiver* BoxOnGrid::AsGateReceiver() { return dynamic_cast<GateReceiver*>(this); }

// May add the adapter component to the object, so this is more than a query. Unlike the Find
// functions below, it does not look for a part the object carries itself.
DraggerOnGrid* AsDraggerOnGrid(IBlockDragger& dragger) {
  if (auto* box = dynamic_cast<BlockEntity*>(&dragger)) return &BlockEntityOnGrid::Of(*box);
  if (auto* group = dynamic_cast<BlocksJoinedGroupEntity*>(&dragger))
    return &group->gameObject().GetOrAdd<JoinedGroupOnGrid>();
  return nullptr;
}

BoxOnGrid* FindBoxOnGrid(engine::GameObject& object) {
  // The object's own part comes first, so an adapter is never added beside it. Once an adapter has
  // been added, later calls return that same one.
  if (auto* own = object.Get<BoxOnGrid>()) return own;
  if (auto* box = object.Get<BlockEntity>()) return &BlockEntityOnGrid::Of(*box);
  return nullptr;
}

GroupOnGrid* FindGroupOnGrid(engine::GameObject& object) {
  if (auto* own = object.Get<GroupOnGrid>()) return own;
  if (object.Get<BlocksJoinedGroupEntity>()) return &object.GetOrAdd<JoinedGroupOnGrid>();
  return nullptr;
}

}  // namespace board
