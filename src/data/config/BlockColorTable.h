#pragma once
// The block colour table: the colours of every coloured board object, by colour type. The game ships it as
// "config/colors.json" in the assets folder:
//   {"iceColor": "#RRGGBBAA", "palette": [{"emblem": "cherry", "main": "#RRGGBB", "shadow": "#RRGGBB"}, ...]}
// with one palette entry per EntityColorType, in order (A first). Each entry names the emblem drawn on its lids
// and wells ("svg/emblem_<name>.svg"), since colour alone does not tell seventeen colours apart. The first six
// entries are the most distinct, for the early levels.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/definitions/Definitions.h"
#include "engine/core/Math.h"
#include "platform/Assets.h"
#include "platform/Result.h"

namespace data {

struct BlockEntityColorItemData {
  EntityColorType colorType = EntityColorType::A;
  engine::Color mainColor{0, 0, 0, 0};
  engine::Color shadowColor{0, 0, 0, 0};
};

struct BlockEntityScrewColorItemData {
  BlockScrewColorType colorType = BlockScrewColorType::A;
  engine::Color mainColor{0, 0, 0, 0};
  engine::Color shadowColor{0, 0, 0, 0};
};

// Colours indexed by the numeric value of EntityColorType.
struct ColorItemEntityColorData {
  std::vector<engine::Color> colors;
};

struct BlockEntityColorData {
  engine::Color iceColor{0, 0, 0, 0};
  std::vector<BlockEntityColorItemData> colorsData;
};

struct BlockEntityColorDataScriptableObject {
  ColorItemEntityColorData colorItemEnityColorData;  // cups
  ColorItemEntityColorData blockItemEnityColorData;  // box bodies and segments, gates, slots, keys, gate locks
  BlockEntityColorData blockEntityColorData;
  std::vector<BlockEntityScrewColorItemData> blockScrewcolorsData;
  std::vector<std::string> emblems;  // emblem names, indexed like the colours
};

// "#RRGGBB" or "#RRGGBBAA"; anything else is none.
std::optional<engine::Color> ParseHexColor(std::string_view text);

// Reads the table from the JSON text above. Every list of the table is filled from the palette. A palette that
// does not hold exactly EntityColorCount entries, a colour that is not a hex colour or a missing member is an
// error naming the member ("palette[3].shadow").
platform::Result<BlockEntityColorDataScriptableObject> ParseBlockColorTable(std::string_view json);
// Reads and parses "config/colors.json"; an emblem without its picture in the assets is an error too.
platform::Result<BlockEntityColorDataScriptableObject> LoadBlockColorTable(const platform::Assets& assets);

}  // namespace data
