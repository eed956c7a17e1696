/*
 * Holds the lookups and small rules over the game's constants: block shapes and rotations, level
 * schedules and modal keys. The functions keep no state, so they can be called in any order.
 */
#include "data/definitions/Constant.h"

#include <cmath>
#include <stdexcept>

namespace data {
namespace {

// Whole degrees, halves to the even neighbour, sign folded away.
int32_t RoundedDegrees(float rotation) { return std::abs(int32_t(std::nearbyint(rotation))); }

// Returns one of its arguments as a view, so pass literals or other text that outlives the result.
std::string_view Themed(int32_t id, std::string_view normal, std::string_view halloween) {
  return id == int32_t(BattlePassType::Halloween) ? halloween : normal;
}

}  // namespace

int32_t Constant::GetMaxLive(bool hasDeluxePass) {
  return hasDeluxePass ? MAX_BATTLE_PASS_GIVEN_LIVE : MAX_GIVEN_LIVES;
}

std::string Constant::GetAddressableBlockEntityKey(BlockType blockType, bool isTutorialBlock) {
  std::string key(BlockTypeName(blockType));
  if (blockType == BlockType::Three && isTutorialBlock) key += "_Tut";
  return key;
}

bool Constant::IsBlockInvertedDirectionZ(float rotation) {
  // Converting NaN, infinity or a value beyond int32_t to an integer is undefined, so these are
  // refused first; 1e9 still fits. Full turns are not reduced: -90 and 89.5 count as 90, but 450
  // gives false.
  if (!std::isfinite(rotation) || std::fabs(rotation) > 1e9f) return false;
  int32_t degrees = RoundedDegrees(rotation);
  return degrees == 90 || degrees == 270;
}

bool Constant::IsBlockInvertedDirectionY(float rotation) {
  if (!std::isfinite(rotation) || std::fabs(rotation) > 1e9f) return false;
  return RoundedDegrees(rotation) == 180;
}

int32_t Constant::GetUnlimitedDurationInSeconds(int64_t unlimitedTimeMinutes) {
  // 35791394 minutes still fit, giving 2147483640; one minute more comes out as -2147483596.
  return int32_t(uint64_t(unlimitedTimeMinutes) * 60u);  // wraps rather than overflowing
}

bool Constant::CheckIsAtLevelCanShowRateUs(int32_t level) {
  // The lower bound is needed because level 1 gives -10 % 10 == 0 and would otherwise match.
  return level >= RATE_US_STARTED_LEVEL && (level - RATE_US_STARTED_LEVEL) % RATE_US_REPEAT_LEVEL_RATE == 0;
}

bool Constant::CheckIsAtLevelCanShowRemoveAds(int32_t level) {
  // Keeps earlier levels such as 22, also a multiple of 12 away from 34, out of the remainder
  // test. The resulting levels are 34, 46, 58, 70, then 72, 102, 132.
  if (level < SHOW_REMOVE_ADS_FIRST_PHASE_STARTED_LEVEL + 1) return level == SHOW_REMOVE_ADS_FIRST_PHASE_STARTED_LEVEL;
  if (level < SHOW_REMOVE_ADS_SECOND_PHASE_STARTED_LEVEL) {
    return (level - SHOW_REMOVE_ADS_FIRST_PHASE_STARTED_LEVEL) % SHOW_REMOVE_ADS_FIRST_PHASE_REPEAT_LEVEL_RATE == 0;
  }
  return (level - SHOW_REMOVE_ADS_SECOND_PHASE_STARTED_LEVEL) % SHOW_REMOVE_ADS_SECOND_PHASE_REPEAT_LEVEL_RATE == 0;
}

int32_t Constant::GetSlotCountFromType(BlockType type) {
  // Indexed by the numeric value of BlockType, so the order must follow the enum. If
  // BlockTypeCount grows without a new entry here, the added shape silently gets 0 cells.
  static constexpr std::array<int32_t, BlockTypeCount> cells{1, 2, 3, 4, 4, 3, 5, 4, 4, 9, 4, 4, 6, 5};
  auto index = int32_t(type);
  if (index < 0 || index >= BlockTypeCount) {
    throw std::out_of_range("GetSlotCountFromType: " + std::to_string(index) + " is not a box shape");
  }
  return cells[size_t(index)];
}

std::string_view Constant::GetBattlePassModal(int32_t id) {
  return Themed(id, "prefab_modal_bp", "prefab_modal_bp_hlw");
}
std::string_view Constant::GetBattlePassDeluxeModal(int32_t id) {
  return Themed(id, "prefab_modal_deluxe_pass", "prefab_modal_deluxe_pass_hlw");
}
std::string_view Constant::GetBattlePassBoughtModal(int32_t id) {
  return Themed(id, "prefab_modal_bought_bp", "prefab_modal_bought_bp_hlw");
}
std::string_view Constant::GetBattlePassEndModal(int32_t id) {
  return Themed(id, "prefab_modal_end_bp", "prefab_modal_end_bp_hlw");
}
std::string_view Constant::GetBattlePassStartModal(int32_t id) {
  return Themed(id, "prefab_modal_start_bp", "prefab_modal_start_bp_hlw");
}

}  // namespace data
