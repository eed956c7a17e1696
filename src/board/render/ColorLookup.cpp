/*
 * Both lookups pass the same guard, then turn the table's entry into a vector.
 */
#include "board/render/ColorLookup.h"

#include "board/render/ColorSetters.h"
#include "data/config/ConfigDataManager.h"

namespace board {

namespace {
constexpr engine::Vec4 UnknownColor{0.7f, 0.7f, 0.72f, 1};

// The range is tested first, so a negative id or one equal to EntityColorCount is refused without
// asking the configuration manager.
bool Known(int colorId) {
  return colorId >= 0 && colorId < data::EntityColorCount && data::ConfigDataManager::Instance().IsDataLoaded();
}
}  // namespace

engine::Vec4 CupColorVector(int colorId) {
  if (!Known(colorId)) return UnknownColor;
  return ToVector(data::ConfigDataManager::Instance().GetColorItemEntityColorItemData(data::EntityColorType(colorId)));
}

engine::Vec4 BlockItemColorVector(int colorId) {
  if (!Known(colorId)) return UnknownColor;
  return ToVector(data::ConfigDataManager::Instance().GetBlockItemEntityColorItemData(data::EntityColorType(colorId)));
}

}  // namespace board
