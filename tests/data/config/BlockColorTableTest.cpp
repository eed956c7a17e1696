/*
 * Checks the block colour table in two ways: the shipped file is loaded and judged for
 * completeness and for colours a player can tell apart, and small hand-made JSON texts are parsed
 * to see that each defect is reported by field name. Telling colours apart rests on ColorDistance,
 * which SmallestDistance applies to every pair and which has a test of its own.
 */
#include "data/config/BlockColorTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "platform/FileSystem.h"

namespace data {
namespace {

// Built from a path fixed at compile time, so the tests find the assets whatever the working
// directory is.
const std::filesystem::path shippedAssets = std::filesystem::path(VANTOREL_SOURCE_DIR) / "assets";

// CIE 1976 colour difference between two sRGB colours (D65 white): about 2.3 is just noticeable.
float ColorDistance(engine::Color x, engine::Color y) {
  // Undoes the sRGB curve, turns linear RGB into XYZ divided by the white point, and then into L,
  // a and b. Channels are expected in the range 0 to 1. The cube root has a straight-line part
  // near zero, as the linear step does, so very dark colours stay well behaved.
  auto lab = [](engine::Color c) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    float r = linear(c.r), g = linear(c.g), b = linear(c.b);
    float X = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    float Y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    float Z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return engine::Vec3(116.0f * f(Y) - 16.0f, 500.0f * (f(X) - f(Y)), 200.0f * (f(Y) - f(Z)));
  };
  engine::Vec3 d = lab(x) - lab(y);
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// A failed load is recorded as a test failure but does not stop the caller, which gets an empty
// table. Callers therefore assert the list sizes before they index into them.
BlockEntityColorDataScriptableObject ShippedTable() {
  platform::RealFileSystem files;
  platform::Assets assets(shippedAssets, files);
  auto table = LoadBlockColorTable(assets);
  EXPECT_TRUE(table) << table.Message();
  return table ? table.Value() : BlockEntityColorDataScriptableObject{};
}

// The smallest distance between two of the first `count` colours.
float SmallestDistance(const std::vector<engine::Color>& colors, size_t count) {
  // With fewer than two colours no pair is compared and this start value comes back, which would
  // pass any minimum. `count` must not exceed the size of the list; the callers assert the size
  // first.
  float smallest = 1e9f;
  for (size_t i = 0; i < count; ++i)
    for (size_t j = i + 1; j < count; ++j) smallest = std::min(smallest, ColorDistance(colors[i], colors[j]));
  return smallest;
}

TEST(DataBlockColorTable, ShippedTableFillsEveryListForEveryColour) {
  auto table = ShippedTable();
  ASSERT_EQ(table.colorItemEnityColorData.colors.size(), size_t(EntityColorCount));
  ASSERT_EQ(table.blockItemEnityColorData.colors.size(), size_t(EntityColorCount));
  ASSERT_EQ(table.blockEntityColorData.colorsData.size(), size_t(EntityColorCount));
  ASSERT_EQ(table.blockScrewcolorsData.size(), size_t(EntityColorCount));
  for (int32_t i = 0; i < EntityColorCount; ++i) {
    // The entry at position i must carry type i, so the order of the palette in the file is part
    // of its meaning.
    EXPECT_EQ(table.blockEntityColorData.colorsData[size_t(i)].colorType, EntityColorType(i));
    EXPECT_EQ(table.blockScrewcolorsData[size_t(i)].colorType, BlockScrewColorType(i));
  }
  // A set drops repeats, so two colours sharing an emblem make it smaller than the number of
  // colours.
  EXPECT_EQ(std::set<std::string>(table.emblems.begin(), table.emblems.end()).size(), size_t(EntityColorCount))
      << "every colour has its own emblem";
  EXPECT_LT(table.blockEntityColorData.iceColor.a, 1.0f) << "ice is see-through";
}

TEST(DataBlockColorTable, ShippedColoursCanBeToldApart) {
  auto table = ShippedTable();
  const auto& colors = table.colorItemEnityColorData.colors;
  ASSERT_EQ(colors.size(), size_t(EntityColorCount));
  EXPECT_GE(SmallestDistance(colors, colors.size()), 25.0f);
  // The early levels' six stand further apart than the rest.
  EXPECT_GE(SmallestDistance(colors, 6), 40.0f);
  // A box's shadow is darker than its body, and a body stands off the slate board floor.
  const engine::Color floor = engine::Color::Hex(0x3D4A73);
  for (const auto& entry : table.blockEntityColorData.colorsData) {
    // The plain sum of the three channels serves as brightness here; alpha plays no part.
    EXPECT_LT(entry.shadowColor.r + entry.shadowColor.g + entry.shadowColor.b,
              entry.mainColor.r + entry.mainColor.g + entry.mainColor.b);
    EXPECT_GE(ColorDistance(entry.mainColor, floor), 25.0f) << int(entry.colorType);
  }
}

TEST(DataBlockColorTable, DistanceCheckSeesCloseColours) {
  // Guards the measure itself: two nearly equal reds must come out close, and black against white
  // must reach about 100, the full range of L.
  EXPECT_LT(ColorDistance(engine::Color::Hex(0xE63B3B), engine::Color::Hex(0xE8403F)), 3.0f);
  EXPECT_GT(ColorDistance(engine::Color::Hex(0x000000), engine::Color::Hex(0xFFFFFF)), 99.0f);
}

TEST(DataBlockColorTable, ReadsHexColours) {
  EXPECT_EQ(ParseHexColor("#FF8000"), engine::Color::Hex(0xFF8000));
  EXPECT_EQ(ParseHexColor("#FF800080"), engine::Color::Hex(0xFF800080, true));
  // One text per rule: no leading #, a wrong length, a letter that is not a hex digit, a trailing
  // space, nothing at all, and a sign. The last has the right length, and general number parsers
  // accept a sign, so each character has to be checked as a digit.
  for (const char* bad : {"FF8000", "#FF80", "#GG8000", "#FF8000 ", "", "#+F8000"})
    EXPECT_FALSE(ParseHexColor(bad)) << bad;
}

TEST(DataBlockColorTable, RejectsBrokenTablesNamingTheField) {
  std::string entry = R"({"emblem": "leaf", "main": "#112233", "shadow": "#000000"})";
  // Puts `last` behind count - 1 good entries, so palette(17, x) holds x at index 16, the index
  // the expected messages name.
  auto palette = [&](size_t count, const std::string& last) {
    std::string list;
    for (size_t i = 0; i + 1 < count; ++i) list += entry + ",";
    return "[" + list + last + "]";
  };
  struct Case {
    std::string json;
    const char* message;
  };
  // Some rows also fix the order of the checks. An empty palette without iceColor reports
  // iceColor, so that comes before the palette. In the final row both main and shadow are bad and
  // main is the one reported.
  const Case cases[] = {
      {"[]", "file is not a JSON object"},
      {R"({"palette": [])", "file is not a JSON object"},
      {R"({"palette": []})", "iceColor is missing"},
      {R"({"iceColor": "white", "palette": []})", "iceColor is not a hex colour"},
      {R"({"iceColor": "#FFFFFF"})", "palette is missing"},
      {R"({"iceColor": "#FFFFFF", "palette": )" + palette(16, entry) + "}", "holds 16 colours instead of 17"},
      {R"({"iceColor": "#FFFFFF", "palette": )" + palette(17, R"({"main": "#112233", "shadow": "#000000"})") + "}",
       "palette[16].emblem is missing"},
      {R"({"iceColor": "#FFFFFF", "palette": )" + palette(17, R"({"emblem": "sun", "main": "#112233"})") + "}",
       "palette[16].shadow is missing"},
      {R"({"iceColor": "#FFFFFF", "palette": )" + palette(17, R"({"emblem": "sun", "main": 3, "shadow": "#0"})") + "}",
       "palette[16].main is not a hex colour text"},
  };
  for (const auto& c : cases) {
    auto table = ParseBlockColorTable(c.json);
    ASSERT_FALSE(table) << c.message;
    // Searches for a part of the message, so text around the named field may change freely.
    EXPECT_NE(table.Message().find(c.message), std::string::npos) << table.Message();
  }
}

}  // namespace
}  // namespace data
