/*
 * Builds the block colour table from JSON and checks that each emblem it names has a picture.
 * Parsing stops at the first fault and returns an error that names the field, so a caller gets
 * either a complete table or none. Loading adds the file access around the parser, which itself
 * needs only text.
 */
#include "data/config/BlockColorTable.h"

#include <fmt/format.h>

#include <charconv>
#include <nlohmann/json.hpp>

namespace data {

namespace {

// The field is a path into the file, giving messages such as "colour table: palette[3].main is
// missing".
platform::Error Fault(std::string_view field, std::string_view problem) {
  return platform::Error{fmt::format("colour table: {} {}", field, problem)};
}

}  // namespace

std::optional<engine::Color> ParseHexColor(std::string_view text) {
  // Seven characters are '#' and six digits, nine are '#' and eight digits with alpha; short forms
  // such as "#FFF" are refused.
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  uint32_t value = 0;
  auto digits = text.substr(1);
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  // Parsing stops at the first character that is not a hex digit, so "#12G456" ends early and is
  // rejected here. Eight digits at most always fit the 32-bit value.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  // The flag tells whether the value carries alpha: "#FF8000" passes false, "#FF800080" passes
  // true.
  return engine::Color::Hex(value, digits.size() == 8);
}

platform::Result<BlockEntityColorDataScriptableObject> ParseBlockColorTable(std::string_view json) {
  auto root = nlohmann::json::parse(json, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return Fault("file", "is not a JSON object");
  // `name` is the key looked up in `owner`, while `field` is the full path used only in messages.
  auto color = [&](const nlohmann::json& owner, const std::string& name,
                   const std::string& field) -> platform::Result<engine::Color> {
    auto found = owner.find(name);
    if (found == owner.end()) return Fault(field, "is missing");
    if (!found->is_string()) return Fault(field, "is not a hex colour text");
    auto parsed = ParseHexColor(found->get<std::string>());
    if (!parsed) return Fault(field, "is not a hex colour (#RRGGBB or #RRGGBBAA)");
    return *parsed;
  };

  BlockEntityColorDataScriptableObject table;
  auto ice = color(root, "iceColor", "iceColor");
  if (!ice) return platform::Error{ice.Message()};
  table.blockEntityColorData.iceColor = ice.Value();

  auto palette = root.find("palette");
  if (palette == root.end() || !palette->is_array()) return Fault("palette", "is missing or not a list");
  // An entry's position is its colour's enum value, so the count must match exactly; this also
  // keeps the indexing below in range.
  if (palette->size() != size_t(EntityColorCount))
    return Fault("palette", fmt::format("holds {} colours instead of {}", palette->size(), EntityColorCount));
  for (int32_t index = 0; index < EntityColorCount; ++index) {
    const auto& entry = (*palette)[size_t(index)];
    std::string field = fmt::format("palette[{}]", index);
    if (!entry.is_object()) return Fault(field, "is not an object");
    auto emblem = entry.find("emblem");
    if (emblem == entry.end() || !emblem->is_string() || emblem->get<std::string>().empty())
      return Fault(field + ".emblem", "is missing or not a name");
    auto main = color(entry, "main", field + ".main");
    if (!main) return platform::Error{main.Message()};
    auto shadow = color(entry, "shadow", field + ".shadow");
    if (!shadow) return platform::Error{shadow.Message()};

    // Each pass appends one entry to all five lists, so the same index means the same colour in
    // each of them. An append that is skipped or conditional would shift the later colours.
    table.colorItemEnityColorData.colors.push_back(main.Value());
    table.blockItemEnityColorData.colors.push_back(main.Value());
    table.blockEntityColorData.colorsData.push_back({EntityColorType(index), main.Value(), shadow.Value()});
    table.blockScrewcolorsData.push_back({BlockScrewColorType(index), main.Value(), shadow.Value()});
    table.emblems.push_back(emblem->get<std::string>());
  }
  return table;
}

platform::Result<BlockEntityColorDataScriptableObject> LoadBlockColorTable(const platform::Assets& assets) {
  auto text = assets.Read("config/colors.json");
  if (!text) return platform::Error{text.Message()};
  auto table = ParseBlockColorTable(text.Value());
  if (!table) return table;
  // An emblem called "star" needs "svg/emblem_star.svg". Only the presence of the picture is
  // checked, so a misspelt name fails the load with its palette index.
  for (size_t index = 0; index < table.Value().emblems.size(); ++index) {
    auto picture = assets.Locate(fmt::format("svg/emblem_{}.svg", table.Value().emblems[index]));
    if (!picture) return Fault(fmt::format("palette[{}].emblem", index), "has no picture: " + picture.Message());
  }
  return table;
}

}  // namespace data
