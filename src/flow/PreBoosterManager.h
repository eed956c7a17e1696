#pragma once
// The pre-level boosters the player has chosen for the next level, as a bit mask: a booster t is chosen when bit
// (1 << t) is set. Filled by the pre-level modal, read and spent at the next level start, cleared after that start
// and whenever the pre-level modal opens; a level load does not clear it. Overrides no manager handler.
#include <cstdint>
#include <span>

#include "data/definitions/Definitions.h"
#include "flow/BaseManager.h"

namespace flow {

class PreBoosterManager final : public BaseManager {
 public:
  // Every pre-level booster in declaration order.
  static std::span<const data::PreBoosterType> Values();

  // Sets (clears) the booster's bit, then raises PreBoosterActivated with (t, true) (with (t, false)).
  void AddBoosterToUse(data::PreBoosterType type);
  void RemoveBoosterToUse(data::PreBoosterType type);
  bool HasBooster(data::PreBoosterType type) const;
  // Empties the mask; raises nothing.
  void ClearAllBooster() { _preBoosterFlags = 0; }
  // Spends one unit of each chosen booster's resource, in declaration order.
  void ReduceBoosterResourceOnUse() const;
  int32_t Flags() const { return _preBoosterFlags; }

 private:
  int32_t _preBoosterFlags = 0;
};

}  // namespace flow
