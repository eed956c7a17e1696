#include <gtest/gtest.h>

#include "content/Emblems.h"
#include "content/Slices.h"
#include "content/Theme.h"

#include <filesystem>
#include <set>

using namespace content;

namespace {
const std::filesystem::path themeSvgFolder = std::filesystem::path(VANTOREL_SOURCE_DIR) / "assets" / "svg";
}

// Text must stay readable in every season: ink on the panel and on its inset, white on every button face.
TEST(Theme, TextContrastIsReadable) {
  for (const Theme* theme : {&StandardTheme(), &HalloweenTheme()}) {
    EXPECT_GE(ContrastRatio(theme->ink, theme->panel), 7.0f);
    EXPECT_GE(ContrastRatio(theme->ink, theme->panelInset), 7.0f);
    EXPECT_GE(ContrastRatio(theme->inkSoft, theme->panel), 3.0f);
    // White text carries a dark outline on colour, so it is the outline that must stand apart from the face.
    for (const ButtonColors* button : {&theme->go, &theme->pay, &theme->ad, &theme->danger, &theme->neutral})
      EXPECT_GE(ContrastRatio(theme->textOutline, button->bottom), 3.0f) << button->sprite;
  }
}

TEST(Theme, ContrastRatioSpansOneToTwentyOne) {
  EXPECT_NEAR(ContrastRatio(Color::White(), Color::Black()), 21.0f, 0.01f);
  EXPECT_NEAR(ContrastRatio(Color::Black(), Color::White()), 21.0f, 0.01f);
  EXPECT_NEAR(ContrastRatio(StandardTheme().panel, StandardTheme().panel), 1.0f, 0.001f);
}

// Each meaning has its own button picture, or a price would look like a plain "next".
TEST(Theme, ButtonMeaningsLookDifferent) {
  for (const Theme* theme : {&StandardTheme(), &HalloweenTheme()}) {
    std::set<std::string_view> sprites = {theme->go.sprite, theme->pay.sprite, theme->ad.sprite, theme->danger.sprite,
                                          theme->neutral.sprite};
    EXPECT_EQ(sprites.size(), 5u);
    std::set<std::string_view> ribbons = {theme->normal.ribbonSprite, theme->hard.ribbonSprite,
                                          theme->superHard.ribbonSprite};
    EXPECT_EQ(ribbons.size(), 3u);
  }
}

TEST(Theme, DifficultyPicksItsVariant) {
  const Theme& theme = StandardTheme();
  EXPECT_EQ(&theme.ForDifficulty(Difficulty::Normal), &theme.normal);
  EXPECT_EQ(&theme.ForDifficulty(Difficulty::Hard), &theme.hard);
  EXPECT_EQ(&theme.ForDifficulty(Difficulty::SuperHard), &theme.superHard);
  EXPECT_NE(theme.hard.ribbon, theme.normal.ribbon);
  EXPECT_NE(theme.superHard.ribbon, theme.hard.ribbon);
}

// Every picture a theme, the slice table or the emblem list names must exist, or a screen draws a hole.
TEST(Theme, EveryNamedPictureExists) {
  std::vector<std::string_view> names;
  for (const Theme* theme : {&StandardTheme(), &HalloweenTheme()}) {
    names.insert(names.end(), {theme->backdropSprite, theme->progressFillSprite, theme->go.sprite, theme->pay.sprite,
                               theme->ad.sprite, theme->danger.sprite, theme->neutral.sprite});
    for (const DifficultyColors* variant : {&theme->normal, &theme->hard, &theme->superHard})
      names.insert(names.end(), {variant->ribbonSprite, variant->badgeSprite, variant->play.sprite});
  }
  for (const SpriteSlice& slice : spriteSlices) names.push_back(slice.sprite);
  std::vector<std::string> emblemFiles;
  emblemFiles.reserve(emblemNames.size());
  for (std::string_view emblem : emblemNames) emblemFiles.push_back("emblem_" + std::string(emblem));
  for (const std::string& file : emblemFiles) names.push_back(file);
  for (std::string_view name : names)
    EXPECT_TRUE(std::filesystem::exists(themeSvgFolder / (std::string(name) + ".svg"))) << name;
}

TEST(Theme, EmblemsAreDistinctAndSlicesFitTheirPictures) {
  EXPECT_EQ(std::set<std::string_view>(emblemNames.begin(), emblemNames.end()).size(), emblemNames.size());
  for (const SpriteSlice& slice : spriteSlices) {
    EXPECT_LE(slice.left + slice.right, slice.width) << slice.sprite;
    EXPECT_LE(slice.top + slice.bottom, slice.height) << slice.sprite;
  }
  EXPECT_TRUE(FindSlice("panel").has_value());
  EXPECT_FALSE(FindSlice("coin").has_value());
}
