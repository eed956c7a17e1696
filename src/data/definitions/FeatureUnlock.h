#pragma once
// When each board mechanic is introduced: the new-mechanic modal shows once, on the layout that first uses the
// mechanic. The popup scheduler asks IsNewMechanicUnlocked for each mechanic of its list and shows the modal for
// one whose rule holds and whose bit in the saved new-mechanic mask is not yet set.
#include <cstdint>
#include <string>

#include "data/definitions/Definitions.h"
#include "data/level/LevelData.h"

namespace data {

// What other features may implement to say whether they are unlocked.
class IFeatureUnlockDefinition {
 public:
  virtual ~IFeatureUnlockDefinition() = default;
  virtual bool IsUnlocked() const = 0;
};

template <class T>
class IFeatureUnlockDefinitionOf {
 public:
  virtual ~IFeatureUnlockDefinitionOf() = default;
  virtual bool IsUnlocked(T value) const = 0;
};

struct FeatureUnlockData {
  bool isUnlocked = false;
  std::string unlockedRequimentDescription;
};

// What the rules read: the layout number of the current level (so a rule also holds when the replay loop meets the
// layout again), the level data loaded for it, and whether reward-ad tiles are switched on for the player.
struct MechanicUnlockContext {
  int32_t layoutLevel = 0;
  // The decoded current level; a rule that reads the level data is false without it.
  const LevelData* level = nullptr;
  bool tileAdsEnabled = false;
};

class NewMechanicUnlockDefinition final : public IFeatureUnlockDefinitionOf<GameplayMechanicType> {
 public:
  static constexpr int32_t POINTER_BLOCK_MECHANIC_UNLOCK_START_LEVEL = 6;
  static constexpr int32_t LAYER_BLOCK_MECHANIC_UNLOCK_START_LEVEL = 31;
  static constexpr int32_t STONE_BLOCK_MECHANIC_UNLOCK_START_LEVEL = 18;
  static constexpr int32_t MOVEMENT_BLOCKER_MECHANIC_UNLOCK_START_LEVEL = 43;
  static constexpr int32_t MULTI_COLOR_BLOCK_MECHANIC_UNLOCK_START_LEVEL = 50;
  static constexpr int32_t GATE_LOCK_MECHANIC_UNLOCK_START_LEVEL = 66;
  static constexpr int32_t LIMITED_BLOCK_MECHANIC_UNLOCK_START_LEVEL = 81;
  static constexpr int32_t MOVE_BASED_BOMB_BLOCK_MECHANIC_UNLOCK_START_LEVEL = 336;
  // Far beyond any layout: carved and locked boxes are never introduced.
  static constexpr int32_t CARVED_BLOCK_MECHANIC_UNLOCK_START_LEVEL = 35000;
  static constexpr int32_t LOCKED_BLOCK_MECHANIC_UNLOCK_START_LEVEL = 44000;
  static constexpr int32_t COMBINED_BLOCK_MECHANIC_UNLOCK_START_LEVEL = 236;
  static constexpr int32_t GATE_MECHANIC_UNLOCK_START_LEVEL = 286;
  static constexpr int32_t BOMB_MECHANIC_UNLOCK_START_LEVEL = 96;
  static constexpr int32_t ROPES_BLOCK_MECHANIC_UNLOCK_START_LEVEL = 166;  // the screw box
  static constexpr int32_t COLORFUL_PATH_MECHANIC_UNLOCK_START_LEVEL = 186;
  static constexpr int32_t STONE_DOOR_MECHANIC_UNLOCK_START_LEVEL = 216;
  static constexpr int32_t TILE_ADS_MECHANIC_UNLOCK_START_LEVEL = 20;  // the tile-ads rule does not use it

  // `context` is read at each question and must outlive the definition.
  explicit NewMechanicUnlockDefinition(const MechanicUnlockContext& context) : _context(context) {}

  // Rules of the form "from layout n, when some box or gate has it" introduce the mechanic on the first layout
  // from n on that contains it; the others hold on exactly one layout. An undefined mechanic is never introduced.
  bool IsUnlocked(GameplayMechanicType mechanic) const override;

 private:
  const MechanicUnlockContext& _context;
};

// The same rules, asked once.
bool IsNewMechanicUnlocked(GameplayMechanicType mechanic, const MechanicUnlockContext& context);

// The first layout on which the mechanic can be introduced; the shipped layouts carry each mechanic from there on.
// A save that starts further on has met every mechanic whose level lies before its own.
int32_t MechanicIntroductionLevel(GameplayMechanicType mechanic);
// Every mechanic, in the order of its bit.
inline constexpr GameplayMechanicType AllMechanics[] = {
    GameplayMechanicType::PointerBlock,
    GameplayMechanicType::LayerBlock,
    GameplayMechanicType::StoneBlock,
    GameplayMechanicType::CarvedBlock,
    GameplayMechanicType::LockedBlock,
    GameplayMechanicType::CombinedBlock,
    GameplayMechanicType::Gate,
    GameplayMechanicType::Bomb,
    GameplayMechanicType::ScrewBlock,
    GameplayMechanicType::ColorfulPath,
    GameplayMechanicType::StoneDoor,
    GameplayMechanicType::MovementBlocker,
    GameplayMechanicType::MultiColorBlock,
    GameplayMechanicType::LimitedBlock,
    GameplayMechanicType::GateLock,
    GameplayMechanicType::TileAds,
    GameplayMechanicType::MoveBasedBomb,
};

}  // namespace data
