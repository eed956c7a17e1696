#pragma once
// Every colour and size the screens are drawn with, in one place. A season changes the values, never the layout:
// each screen is built once and reads whichever Theme it is handed.
#include "engine/core/Math.h"

#include <cstdint>
#include <string_view>

namespace content {

using engine::Color;

// One glossy button: its face runs from top to bottom, the lip is the darker slab under it, the outline rings both.
// The sprite is the nine-sliced picture drawn in these colours (an asset key under assets/svg).
struct ButtonColors {
  Color top, bottom, lip, outline;
  std::string_view sprite;
};

// What changes with a level's difficulty: its title ribbon, its level badge and its play button.
struct DifficultyColors {
  Color ribbon, badge;
  ButtonColors play;
  std::string_view ribbonSprite, badgeSprite;
};

enum class Difficulty : uint8_t { Normal, Hard, SuperHard };

// Type sizes in canvas units (the design canvas is 1080 by 1920); Fredoka Bold for titles and buttons, SemiBold for
// body text.
struct FontSizes {
  float title = 76;    // ribbon titles
  float heading = 60;  // a modal's headline inside the panel
  float button = 56;   // labels on the main buttons
  float body = 44;     // running text on panels
  float counter = 48;  // numbers in counter pills
  float caption = 34;  // badges, price tags, small print
  float huge = 120;    // big numbers: level number, countdowns
};

// Lengths in canvas units.
struct ThemeSizes {
  float touchTargetMinimum = 96;  // no button or toggle is smaller than this either way
  float panelCornerRadius = 48;
  float buttonCornerRadius = 36;
  float pillCornerRadius = 40;
  float tileCornerRadius = 28;
  float panelRim = 10;          // width of the panel's rim
  float buttonLip = 14;         // height of the darker slab under a button's face
  float buttonPressDepth = 10;  // how far the face sinks when pressed
  float textOutline = 4;        // around white text on coloured ground
  float textShadowOffset = 5;   // straight down, under white text
  float panelShadowOffset = 16;
  float buttonShadowOffset = 8;
  float closeButton = 112;         // diameter of the round close button on a panel's corner
  float contentPadding = 48;       // inside a panel, between rim and content
  float spacing = 28;              // between stacked items
  float buttonPressScale = 0.94f;  // squash on press, as a fraction of the button's size
};

struct Theme {
  // Sky behind everything, top to bottom, and the faint bubbles drifting over it.
  Color backdropTop, backdropBottom, bubble;
  std::string_view backdropSprite;
  // The board: a chequer of two slates inside a rounded cream rim.
  Color boardFloorDark, boardFloorLight, boardRim;
  // Modals and cards.
  Color panel, panelRim, panelShadow, panelInset;
  Color ribbon, ribbonShade;
  // The four meanings a button can have, and the neutral blue for everything else.
  ButtonColors go, pay, ad, danger, neutral;
  // Text: ink on panels; white with outline and shadow on anything coloured.
  Color ink, inkSoft, onColor, textOutline, textShadow;
  Color dim;  // behind a modal
  Color progressTrack, progressFill;
  std::string_view progressFillSprite;
  DifficultyColors normal, hard, superHard;
  FontSizes fonts;
  ThemeSizes sizes;

  constexpr const DifficultyColors& ForDifficulty(Difficulty difficulty) const {
    switch (difficulty) {
      case Difficulty::Hard:
        return hard;
      case Difficulty::SuperHard:
        return superHard;
      case Difficulty::Normal:
        break;
    }
    return normal;
  }
};

// The seaside stand of every day.
const Theme& StandardTheme();
// The same screens at Halloween: dusk sky, pumpkin ribbon, the same meanings on the buttons.
const Theme& HalloweenTheme();

// Contrast ratio of two opaque colours in 1..21 (WCAG), to keep text readable on whatever it is put on.
float ContrastRatio(Color a, Color b);

}  // namespace content
