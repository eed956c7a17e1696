/*
 * Two complete colour sets are kept as compile-time constants and handed out by reference, next to
 * a contrast measure for pairs of colours. The button sets come first because both themes are put
 * together from them, so an edit to a shared set shows in both seasons. Fonts and sizes are left
 * at the header's defaults in both themes.
 */
#include "content/Theme.h"

#include <cmath>
#include <utility>

namespace content {
namespace {

constexpr Color Hex(uint32_t rgb) { return Color::Hex(rgb); }
// The four numbers follow the member order of ButtonColors. They share one type, so the compiler
// does not notice two that are swapped.
constexpr ButtonColors Button(uint32_t top, uint32_t bottom, uint32_t lip, uint32_t outline, std::string_view sprite) {
  return {Hex(top), Hex(bottom), Hex(lip), Hex(outline), sprite};
}

// Serves as the go button and as the play button of normal levels, in both themes.
constexpr ButtonColors standardGo = Button(0x74E062, 0x4CC93F, 0x2F9A2A, 0x1E6B1E, "button_green");
constexpr ButtonColors standardPay = Button(0xFFCD52, 0xFFB020, 0xD9841A, 0x97560E, "button_amber");
// Also the play button of super-hard levels in both themes, just as standardDanger is that of hard
// levels.
constexpr ButtonColors standardAd = Button(0xB98CFF, 0x9B5CFF, 0x7038D6, 0x4A2196, "button_violet");
constexpr ButtonColors standardDanger = Button(0xFF7C72, 0xF2504B, 0xC23333, 0x861D21, "button_red");
// Used by the standard theme alone. Its face bottom and lip repeat that theme's ribbon and
// ribbonShade, so change them together.
constexpr ButtonColors standardNeutral = Button(0x78AEFF, 0x4C8DFF, 0x2E67D6, 0x1D4597, "button_blue");

// Designated initialisers must keep the order in which Theme declares its members. A member left
// out still compiles and takes its default value, so a new field in Theme has to be added to both
// themes by hand.
constexpr Theme standard = {
    .backdropTop = Hex(0x5AB8F5),
    .backdropBottom = Hex(0xC9F0FF),
    .bubble = Color::White().WithAlpha(0.18f),
    .backdropSprite = "backdrop",
    .boardFloorDark = Hex(0x3D4A73),
    .boardFloorLight = Hex(0x44527E),
    .boardRim = Hex(0xFFF1D6),
    .panel = Hex(0xFFF6E5),
    .panelRim = Hex(0xF0C987),
    .panelShadow = Hex(0x2A3A6B).WithAlpha(0.28f),
    .panelInset = Hex(0xF7E6C4),
    .ribbon = Hex(0x4C8DFF),
    .ribbonShade = Hex(0x2E67D6),
    .go = standardGo,
    .pay = standardPay,
    .ad = standardAd,
    .danger = standardDanger,
    .neutral = standardNeutral,
    .ink = Hex(0x3A2E5C),
    .inkSoft = Hex(0x7A6E94),
    .onColor = Color::White(),
    .textOutline = Hex(0x2B2150),
    .textShadow = Hex(0x2B2150).WithAlpha(0.45f),
    .dim = Hex(0x1B1838).WithAlpha(0.6f),
    .progressTrack = Hex(0x2A3266),
    .progressFill = Hex(0x4CC93F),
    .progressFillSprite = "progress_fill_green",
    .normal = {.ribbon = Hex(0x4C8DFF),
               .badge = Hex(0x4C8DFF),
               .play = standardGo,
               .ribbonSprite = "ribbon_blue",
               .badgeSprite = "badge_blue"},
    .hard = {.ribbon = Hex(0xF2504B),
             .badge = Hex(0xE23E3A),
             .play = standardDanger,
             .ribbonSprite = "ribbon_red",
             .badgeSprite = "badge_red"},
    .superHard = {.ribbon = Hex(0x9B5CFF),
                  .badge = Hex(0x8646F0),
                  .play = standardAd,
                  .ribbonSprite = "ribbon_violet",
                  .badgeSprite = "badge_violet"},
    .fonts = {},
    .sizes = {},
};

// The only button set that Halloween replaces; go, pay, ad and danger stay the standard ones, so
// their meaning keeps its colour.
constexpr ButtonColors halloweenNeutral = Button(0xFFA552, 0xFF7A1A, 0xD0550E, 0x84330A, "button_orange");

// The orange 0xFF7A1A is written out in ribbon, progressFill, normal.ribbon and normal.badge, and
// again in the neutral button. Nothing ties these together, nor a colour to the sprite named
// beside it, so a new hue means changing each of them.
constexpr Theme halloween = {
    .backdropTop = Hex(0x3B2A6B),
    .backdropBottom = Hex(0xF08A4B),
    .bubble = Hex(0xFFE9C7).WithAlpha(0.14f),
    .backdropSprite = "backdrop_halloween",
    .boardFloorDark = Hex(0x2F2A45),
    .boardFloorLight = Hex(0x3A3354),
    .boardRim = Hex(0xFFE3B8),
    .panel = Hex(0xFFF1DE),
    .panelRim = Hex(0xE8A860),
    .panelShadow = Hex(0x1A1030).WithAlpha(0.36f),
    .panelInset = Hex(0xF5DEBB),
    .ribbon = Hex(0xFF7A1A),
    .ribbonShade = Hex(0xD0550E),
    .go = standardGo,
    .pay = standardPay,
    .ad = standardAd,
    .danger = standardDanger,
    .neutral = halloweenNeutral,
    .ink = Hex(0x3A2356),
    .inkSoft = Hex(0x7D6690),
    .onColor = Color::White(),
    .textOutline = Hex(0x2A1540),
    .textShadow = Hex(0x2A1540).WithAlpha(0.5f),
    .dim = Hex(0x140A24).WithAlpha(0.66f),
    .progressTrack = Hex(0x2A1F45),
    .progressFill = Hex(0xFF7A1A),
    .progressFillSprite = "progress_fill_amber",
    .normal = {.ribbon = Hex(0xFF7A1A),
               .badge = Hex(0xFF7A1A),
               .play = standardGo,
               .ribbonSprite = "ribbon_orange",
               .badgeSprite = "badge_orange"},
    .hard = {.ribbon = Hex(0xE23B4E),
             .badge = Hex(0xD02F42),
             .play = standardDanger,
             .ribbonSprite = "ribbon_red",
             .badgeSprite = "badge_red"},
    .superHard = {.ribbon = Hex(0x8E4BFF),
                  .badge = Hex(0x7A38EC),
                  .play = standardAd,
                  .ribbonSprite = "ribbon_violet",
                  .badgeSprite = "badge_violet"},
    .fonts = {},
    .sizes = {},
};

// Undoes the sRGB curve for a channel in 0..1, with a straight piece near black and a power above
// it: 0.5 becomes about 0.214.
float Linear(float channel) {
  return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}
// The weights add up to 1, so white gives 1 and black 0. Alpha is ignored.
float Luminance(Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }

}  // namespace

// Both constants live for the whole run and are ready before any dynamic initialisation, so a
// caller may keep the reference.
const Theme& StandardTheme() { return standard; }
const Theme& HalloweenTheme() { return halloween; }

float ContrastRatio(Color a, Color b) {
  float la = Luminance(a), lb = Luminance(b);
  // The lighter colour goes on top, so the order of the arguments does not matter and the ratio is
  // at least 1. The 0.05 keeps the divisor above zero: white and black give 1.05 / 0.05 = 21.
  if (la < lb) std::swap(la, lb);
  return (la + 0.05f) / (lb + 0.05f);
}

}  // namespace content
