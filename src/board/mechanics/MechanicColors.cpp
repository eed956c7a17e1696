#include "board/mechanics/MechanicColors.h"

#include <stdexcept>

#include "data/config/ConfigDataManager.h"

namespace board {

namespace {
constexpr engine::Color Neutral{0.78f, 0.8f, 0.84f, 1};
constexpr engine::Color NeutralShadow{0.5f, 0.52f, 0.58f, 1};
constexpr int ColorCount = 17;
}  // namespace

engine::Color BlockItemColor(int colorId) {
  if (colorId < 0 || colorId >= ColorCount || !data::ConfigDataManager::Exists()) return Neutral;
  try {
    // The level's colour ids map one to one onto the colour types.
    return data::ConfigDataManager::Instance().GetBlockItemEntityColorItemData(data::EntityColorType(colorId));
  } catch (const std::logic_error&) {
    return Neutral;  // the table has not loaded
  }
}

void ScrewColors(int screwdriverId, engine::Color& main, engine::Color& shadow) {
  main = Neutral;
  shadow = NeutralShadow;
  if (screwdriverId < 0 || screwdriverId >= ColorCount || !data::ConfigDataManager::Exists()) return;
  try {
    auto entry =
        data::ConfigDataManager::Instance().GetBlockEntityScrewColorItemData(data::BlockScrewColorType(screwdriverId));
    if (entry.mainColor.a <= 0) return;  // no entry for that id
    main = entry.mainColor;
    shadow = entry.shadowColor;
  } catch (const std::logic_error&) {
  }
}

}  // namespace board
