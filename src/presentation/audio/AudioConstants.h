/*
 * Gives the audio keys one compile-time home, so that players and loaders share the same text. The
 * keys are also gathered into one list of effects and one of music, which code can walk without
 * knowing the single names. Everything is constexpr over string literals, so it needs no set-up
 * and the views stay valid for the whole run.
 */
#pragma once
// The keys of the game's music and sound effects. A sound-effect key is also the template key of the object that
// carries its SoundEffect; a music key names an entry of the music container.
#include <array>
#include <string_view>

namespace presentation {

// A key has to match character for character: MusicContainer, for one, compares it with audioName
// by ==.
struct AudioConstants {
  // The one key left out of SoundEffects; it stands in Music instead, so code that walks the
  // effects does not meet it.
  static constexpr std::string_view MAIN_BACKGROUND = "music_background";
  static constexpr std::string_view CLICK_BUTTON = "sfx_click_button";
  static constexpr std::string_view COIN = "sfx_coin";
  static constexpr std::string_view RECEIVE_COIN = "sfx_receive_coin";
  static constexpr std::string_view LOSE_GAME = "sfx_lose_game";
  static constexpr std::string_view WIN_GAME = "sfx_win_game";
  static constexpr std::string_view BOOSTER_FREEEZER_START = "sfx_booster_freezer_start";
  static constexpr std::string_view BOOSTER_FREEEZER_END = "sfx_booster_freezer_end";
  static constexpr std::string_view BOOSTER_HAMMER_HIT = "sfx_booster_hammer_hit";
  static constexpr std::string_view BOOSTER_MAGNET_TRIGGER = "sfx_booster_magnet_trigger";
  static constexpr std::string_view CUP_IN = "sfx_cup_in";
  static constexpr std::string_view CLEAR_BLOCK = "sfx_clear_block";
  static constexpr std::string_view PLACE_BLOCK = "sfx_place_block";
  static constexpr std::string_view SLIDE_BLOCK = "sfx_slide_block";
  static constexpr std::string_view BLOCK_ICE_BREAK = "sfx_block_ice_break";
  static constexpr std::string_view BOOSTER_APPEAR = "sfx_booster_appear";
  static constexpr std::string_view COLLECT_BOOSTER = "sfx_collect_booster";
  static constexpr std::string_view WARNING_HARD_LEVEL = "sfx_warning_hard_level";
  static constexpr std::string_view NEW_MECHANIC_UNLOCK = "sfx_new_mechanic_unlock";
  static constexpr std::string_view GRID_GATE_OPEN_CLOSE = "sfx_grid_gate_open_close";
  static constexpr std::string_view GRID_CLICK_ROCK_BLOCK = "sfx_grid_click_rock_block";
  static constexpr std::string_view BLOCK_SCREWDRIVER_CLEARED = "sfx_block_screwdriver_cleared";
  static constexpr std::string_view BLOCK_LOCK_OPEN = "sfx_block_lock_open";
  static constexpr std::string_view BLOCK_LAYER_CLEARED = "sfx_block_layer_cleared";
  static constexpr std::string_view BLOCK_KEY_CLEARED = "sfx_block_key_cleared";
  static constexpr std::string_view BLOCK_BOMB_EXPLODED = "sfx_block_bomb_exploded";
  // A new effect key must also be entered in SoundEffects and the array size raised. Too small a
  // size does not compile, but too large a size silently leaves empty keys at the end, and a key
  // missing from the list gives no error either.
  static constexpr std::string_view TIME_WARNING = "sfx_time_warning";

  // Every sound-effect key, for loading their sounds and templates.
  static constexpr std::array<std::string_view, 26> SoundEffects = {
      CLICK_BUTTON,
      COIN,
      RECEIVE_COIN,
      LOSE_GAME,
      WIN_GAME,
      BOOSTER_FREEEZER_START,
      BOOSTER_FREEEZER_END,
      BOOSTER_HAMMER_HIT,
      BOOSTER_MAGNET_TRIGGER,
      CUP_IN,
      CLEAR_BLOCK,
      PLACE_BLOCK,
      SLIDE_BLOCK,
      BLOCK_ICE_BREAK,
      BOOSTER_APPEAR,
      COLLECT_BOOSTER,
      WARNING_HARD_LEVEL,
      NEW_MECHANIC_UNLOCK,
      GRID_GATE_OPEN_CLOSE,
      GRID_CLICK_ROCK_BLOCK,
      BLOCK_SCREWDRIVER_CLEARED,
      BLOCK_LOCK_OPEN,
      BLOCK_LAYER_CLEARED,
      BLOCK_KEY_CLEARED,
      BLOCK_BOMB_EXPLODED,
      TIME_WARNING,
  };
  // The size is written out, so a second track needs 2 here as well as its key in the braces.
  static constexpr std::array<std::string_view, 1> Music = {MAIN_BACKGROUND};
};

}  // namespace presentation
