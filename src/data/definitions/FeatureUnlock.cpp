/*
 * Decides whether a board mechanic is due for introduction on the current layout, and gives the
 * layout number from which it can be. The decision combines the layout number with the mechanic's
 * start constant and, for some mechanics, a search through the loaded level's boxes, gates or
 * reward obstacles. Both switches read the same constants, so changing one moves the rule and the
 * reported level together; the tile-ads rule alone ignores its constant. Nothing is remembered
 * here: a rule gives the same answer as long as its context stays the same.
 */
#include "data/definitions/FeatureUnlock.h"

#include <algorithm>

namespace data {
namespace {

// Takes a pointer to one of LevelData's vectors, so that boxes and gates share one search. A
// missing level and an empty list both give false, which spares each rule its own null test.
template <class Item, class Test>
bool AnyOf(const LevelData* level, const std::vector<Item> LevelData::* list, Test test) {
  return level && std::any_of((level->*list).begin(), (level->*list).end(), test);
}

}  // namespace

bool NewMechanicUnlockDefinition::IsUnlocked(GameplayMechanicType mechanic) const {
  using D = NewMechanicUnlockDefinition;
  const int32_t layout = _context.layoutLevel;
  const LevelData* level = _context.level;
  auto anyBlock = [&](auto test) { return AnyOf(level, &LevelData::blocksData, test); };
  switch (mechanic) {
    // The start layout alone is not enough. If layout 6 has only freely sliding boxes and layout 7
    // has a directed one, the rule is false on 6 and true on 7, and it holds again on each later
    // layout with such a box.
    case GameplayMechanicType::PointerBlock:
      return layout >= D::POINTER_BLOCK_MECHANIC_UNLOCK_START_LEVEL &&
             anyBlock([](const LevelBlockData& b) { return b.visualDirectionType != DirectionType::Free; });
    // An exact match never looks at the level data, so it holds on layout 31 whatever boxes are
    // there, and on 32 no longer. If the mechanic moves to another layout, the constant must move
    // with it.
    case GameplayMechanicType::LayerBlock:
      return layout == D::LAYER_BLOCK_MECHANIC_UNLOCK_START_LEVEL;
    case GameplayMechanicType::StoneBlock:
      // Both the flag and a positive count are required: a box flagged as icy with a count of 0
      // does not count.
      return layout >= D::STONE_BLOCK_MECHANIC_UNLOCK_START_LEVEL &&
             anyBlock([](const LevelBlockData& b) { return b.hasIce && b.iceCount > 0; });
    case GameplayMechanicType::CarvedBlock:
      return layout == D::CARVED_BLOCK_MECHANIC_UNLOCK_START_LEVEL;
    case GameplayMechanicType::LockedBlock:
      return layout == D::LOCKED_BLOCK_MECHANIC_UNLOCK_START_LEVEL;
    case GameplayMechanicType::CombinedBlock:
      return layout == D::COMBINED_BLOCK_MECHANIC_UNLOCK_START_LEVEL;
    case GameplayMechanicType::Gate:
      return layout == D::GATE_MECHANIC_UNLOCK_START_LEVEL;
    case GameplayMechanicType::Bomb:
      return layout == D::BOMB_MECHANIC_UNLOCK_START_LEVEL;
    case GameplayMechanicType::ScrewBlock:
      return layout == D::ROPES_BLOCK_MECHANIC_UNLOCK_START_LEVEL;
    case GameplayMechanicType::ColorfulPath:
      return layout == D::COLORFUL_PATH_MECHANIC_UNLOCK_START_LEVEL;
    case GameplayMechanicType::StoneDoor:
      return layout == D::STONE_DOOR_MECHANIC_UNLOCK_START_LEVEL;
    case GameplayMechanicType::MovementBlocker:
      return layout >= D::MOVEMENT_BLOCKER_MECHANIC_UNLOCK_START_LEVEL &&
             anyBlock([](const LevelBlockData& b) { return b.hasMovementBlocked; });
    case GameplayMechanicType::MultiColorBlock:
      // Counts the colour entries of the box without comparing them; a single entry is an ordinary
      // box.
      return layout >= D::MULTI_COLOR_BLOCK_MECHANIC_UNLOCK_START_LEVEL &&
             anyBlock([](const LevelBlockData& b) { return b.segmentsColor.size() > 1; });
    case GameplayMechanicType::LimitedBlock:
      return layout == D::LIMITED_BLOCK_MECHANIC_UNLOCK_START_LEVEL;
    case GameplayMechanicType::GateLock:
      return layout >= D::GATE_LOCK_MECHANIC_UNLOCK_START_LEVEL &&
             AnyOf(level, &LevelData::gatesData, [](const LevelGateData& g) { return g.isLocked; });
    case GameplayMechanicType::TileAds:
      // No layout number is tested. The null test must come before the obstacle list is read, as
      // this rule does not go through AnyOf.
      return _context.tileAdsEnabled && level && !level->rewardObstacles.empty();
    case GameplayMechanicType::MoveBasedBomb:
      return layout == D::MOVE_BASED_BOMB_BLOCK_MECHANIC_UNLOCK_START_LEVEL;
  }
  // The switch has no default, which lets a compiler warn about an enumeration member without a
  // case. Only a value outside the enumeration arrives here.
  return false;
}

// The temporary definition keeps just a reference to the context, which is sound because it is
// gone before this call returns.
bool IsNewMechanicUnlocked(GameplayMechanicType mechanic, const MechanicUnlockContext& context) {
  return NewMechanicUnlockDefinition(context).IsUnlocked(mechanic);
}

// Looks at the start constants only, not at a level. For a save starting at 32, pointer boxes (6),
// stone boxes (18), tile ads (20) and layer boxes (31) lie before it, while the movement blocker
// (43) is still to come.
int32_t MechanicIntroductionLevel(GameplayMechanicType mechanic) {
  using D = NewMechanicUnlockDefinition;
  switch (mechanic) {
    case GameplayMechanicType::PointerBlock:
      return D::POINTER_BLOCK_MECHANIC_UNLOCK_START_LEVEL;
    case GameplayMechanicType::LayerBlock:
      return D::LAYER_BLOCK_MECHANIC_UNLOCK_START_LEVEL;
    case GameplayMechanicType::StoneBlock:
      return D::STONE_BLOCK_MECHANIC_UNLOCK_START_LEVEL;
    case GameplayMechanicType::CarvedBlock:
      return D::CARVED_BLOCK_MECHANIC_UNLOCK_START_LEVEL;
    case GameplayMechanicType::LockedBlock:
      return D::LOCKED_BLOCK_MECHANIC_UNLOCK_START_LEVEL;
    case GameplayMechanicType::CombinedBlock:
      return D::COMBINED_BLOCK_MECHANIC_UNLOCK_START_LEVEL;
    case GameplayMechanicType::Gate:
      return D::GATE_MECHANIC_UNLOCK_START_LEVEL;
    case GameplayMechanicType::Bomb:
      return D::BOMB_MECHANIC_UNLOCK_START_LEVEL;
    case GameplayMechanicType::ScrewBlock:
      return D::ROPES_BLOCK_MECHANIC_UNLOCK_START_LEVEL;
    case GameplayMechanicType::ColorfulPath:
      return D::COLORFUL_PATH_MECHANIC_UNLOCK_START_LEVEL;
    case GameplayMechanicType::StoneDoor:
      return D::STONE_DOOR_MECHANIC_UNLOCK_START_LEVEL;
    case GameplayMechanicType::MovementBlocker:
      return D::MOVEMENT_BLOCKER_MECHANIC_UNLOCK_START_LEVEL;
    case GameplayMechanicType::MultiColorBlock:
      return D::MULTI_COLOR_BLOCK_MECHANIC_UNLOCK_START_LEVEL;
    case GameplayMechanicType::LimitedBlock:
      return D::LIMITED_BLOCK_MECHANIC_UNLOCK_START_LEVEL;
    case GameplayMechanicType::GateLock:
      return D::GATE_LOCK_MECHANIC_UNLOCK_START_LEVEL;
    case GameplayMechanicType::TileAds:
      return D::TILE_ADS_MECHANIC_UNLOCK_START_LEVEL;
    case GameplayMechanicType::MoveBasedBomb:
      return D::MOVE_BASED_BOMB_BLOCK_MECHANIC_UNLOCK_START_LEVEL;
  }
  // No 32-bit level number is greater than this, so an undefined mechanic never counts as already
  // met.
  return INT32_MAX;
}

}  // namespace data
