/*
 * Looks up the mechanics' colours by id in the configuration table and falls back to greys when
 * the id is out of range or the table is not loaded.
 */
#include "board/mechanics/MechanicColors.h"

#include "data/config/ConfigDataManager.h"

namespace board {

namespace {
constexpr engine::Color Neutral{0.78f, 0.8f, 0.84f, 1};
constexpr engine::Color NeutralShadow{0.5f, 0.52f, 0.58f, 1};
constexpr int ColorCount = 17;

bool Loaded() { return data::ConfigDataManager::Exists() && data::ConfigDataManager::Instance().IsDataLoaded(); }
}  // namespace

engine::Color BlockItemColor(int colorId) {
  // Ids 0 to 16 pass; -1 or 17 gives Neutral before the cast to an enum.
  if (colorId < 0 || colorId >= ColorCount || !Loaded()) return Neutral;
  // The level's colour ids map one to one onto the colour types.
  return data::ConfigDataManager::Instance().GetBlockItemEntityColorItemData(data::EntityColorType(colorId));
}

void ScrewColors(int screwdriverId, engine::Color& main, engine::Color& shadow) {
  // Written first, so that every early return leaves a usable pair.
  main = Neutral;
  shadow = NeutralShadow;
  if (screwdriverId < 0 || screwdriverId >= ColorCount || !Loaded()) return;
  auto entry =
      data::ConfigDataManager::Instance().GetBlockEntityScrewColorItemData(data::BlockScrewColorType(screwdriverId));
  if (entry.mainColor.a <= 0) return;  // no entry for that id
  main = entry.mainColor;
  shadow = entry.shadowColor;
}

}  // namespace board
