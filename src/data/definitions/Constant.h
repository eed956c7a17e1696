#pragma once
// The game's constants: asset and modal keys, record names, the save path, the epoch of stored times, tuning
// numbers, product ids and the fixed reward tables, with the few pure operations over them. Used only through its
// static members. Values are exact: files, assets and the store rely on them.
//
// What is a setting of the build rather than a constant (the community link, the level codec keys) lives in
// BuildSettings (data/BuildSettings.h).
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/definitions/Definitions.h"
#include "data/definitions/ResourceData.h"
#include "platform/Clock.h"

namespace data {

class Constant {
 public:
  Constant() = delete;

  // Asset keys of the board's object templates and effects.
  static constexpr std::string_view ADDRESSABLE_GAME_SCENE_KEY = "GameScene";
  static constexpr std::string_view SCENE_GAME = "GameScene";
  static constexpr std::string_view ADDRESSABLE_COLOR_ITEM_ENTITY_KEY = "ColorItem";
  static constexpr std::string_view ADDRESSABLE_GRID_ENTITY_KEY = "Grid";
  static constexpr std::string_view ADDRESSABLE_GRID_SLOT_ENTITY_KEY = "GridSlot";
  static constexpr std::string_view ADDRESSABLE_GRID_BLOCKADE_ENTITY_KEY = "GridBlockade";
  static constexpr std::string_view ADDRESSABLE_GRID_GATE_ENTITY_KEY_FORMAT = "GridGate{0}";
  static constexpr std::string_view ADDRESSABLE_GRID_GATE_ICE_COUNTER_KEY = "GridGateIceCounterText";
  static constexpr std::string_view ADDRESSABLE_BLOCK_ICE_COUNTER_KEY = "BlockIceCounterText";
  static constexpr std::string_view ADDRESSABLE_BLOCK_LOCKED_COUNTER_KEY = "BlockLockedCounterText";
  static constexpr std::string_view ADDRESSABLE_BLOCK_ICE_BREAK_EFFECT_KEY = "BlockIceBreakEffect";
  static constexpr std::string_view ADDRESSABLE_BLOCK_ICE_LIGHT_BREAK_EFFECT_KEY = "BlockIceLightBreakEffect";
  static constexpr std::string_view ADDRESSABLE_BLOCK_LOCK_BREAK_EFFECT_KEY = "BlockLockBreakEffect";
  static constexpr std::string_view ADDRESSABLE_BLOCK_BOMB_COUNTER_KEY = "BlockBombCounterText";
  static constexpr std::string_view ADDRESSABLE_BLOCK_KEY_OBJECT_KEY = "BlockKeyObject";
  static constexpr std::string_view ADDRESSABLE_BLOCK_MOVE_BASED_BOMB_OBJECT_KEY = "MoveBasedBomb";
  static constexpr std::string_view ADDRESSABLE_BLOCK_KEY_CLEARED_EFFECT_KEY = "BlockKeyClearedEffect";
  static constexpr std::string_view ADDRESSABLE_BLOCK_SCREWDRIVER_OBJECT_KEY = "BlockScrewdriverObject";
  static constexpr std::string_view ADDRESSABLE_BLOCK_SCREWDRIVER_CLEARED_EFFECT_KEY = "BlockScrewdriverClearedEffect";
  static constexpr std::string_view ADDRESSABLE_BLOCK_MOVE_OUT_EFFECT_KEY = "vfx_box_fly";
  static constexpr std::string_view ADDRESSABLE_BLOCK_CLEAR_EFFECT_KEY = "vfx_clear";
  static constexpr std::string_view ADDRESSABLE_BLOCK_HIT_EFFECT_KEY = "vfx_box_hit";
  static constexpr std::string_view ADDRESSABLE_BLOCK_BREAK_EFFECT_KEY = "vfx_box_break";
  static constexpr std::string_view ADDRESSABLE_OUTER_CORNER_GRID_BORDER_OBJECT_KEY = "OuterCornerGridBorder";
  static constexpr std::string_view ADDRESSABLE_INNER_CORNER_GRID_BORDER_OBJECT_KEY = "InnerCornerGridBorder";
  static constexpr std::string_view ADDRESSABLE_STRAIGHT_GRID_BORDER_OBJECT_KEY = "StraightGridBorder";
  static constexpr std::string_view ADDRESSABLE_GRID_AD_GROUP_ENTITY_KEY = "GridAdGroup";
  static constexpr std::array<std::string_view, 6> ADDRESSABLE_MODULE_GRID_AD_BORDER_OBJECTS_KEY{
      "BorderAds_Module00", "BorderAds_Module01", "BorderAds_Module02",
      "BorderAds_Module03", "BorderAds_Module04", "BorderAds_Module05"};
  static constexpr std::string_view ADDRESSABLE_BLOCKS_JOINED_GROUP_ENTITY_KEY = "BlocksJoinedGroup";
  static constexpr std::string_view ADDRESSABLE_BLOCK_TOP_JOINED_OBJECT_KEY = "BlockTopJoined";
  static constexpr std::string_view ADDRESSABLE_BLOCK_DOWN_JOINED_OBJECT_KEY = "BlockDownJoined";
  static constexpr std::string_view ADDRESSABLE_BLOCK_LEFT_JOINED_OBJECT_KEY = "BlockLeftJoined";
  static constexpr std::string_view ADDRESSABLE_BLOCK_RIGHT_JOINED_OBJECT_KEY = "BlockRightJoined";
  static constexpr std::string_view ADDRESSABLE_BLOCK_TOP_RIGHT_JOINED_OBJECT_KEY = "BlockTopRightJoined";
  static constexpr std::string_view ADDRESSABLE_BLOCK_TOP_LEFT_JOINED_OBJECT_KEY = "BlockTopLeftJoined";
  static constexpr std::string_view ADDRESSABLE_BLOCK_BOTTOM_RIGHT_JOINED_OBJECT_KEY = "BlockBottomRightJoined";
  static constexpr std::string_view ADDRESSABLE_BLOCK_BOTTOM_LEFT_JOINED_OBJECT_KEY = "BlockBottomLeftJoined";
  static constexpr std::string_view ADDRESSABLE_BLOCK_BOMB_HAMMER_BREAK_EFFECT_OBJECT_KEY =
      "BlockBombHammerBreakEffect";
  static constexpr std::string_view ADDRESSABLE_BLOCK_BOMB_TIME_END_EXPLODED_EFFECT_OBJECT_KEY =
      "BlockBombTimeEndExplodedEffect";
  // Prefixes of level assets; the level number follows in decimal.
  static constexpr std::string_view ADDRESSABLE_LEVEL_SCRIPTABLE_OBJECT_KEY_FORMAT = "Level_";
  static constexpr std::string_view ADDRESSABLE_DEFAULT_LEVEL_SCRIPTABLE_OBJECT_KEY_FORMAT = "DefaultLevel_";
  static constexpr std::string_view ADDRESSABLE_LEVEL_STAGE_SCRIPTABLE_OBJECT_KEY_FORMAT = "Level_Stage";
  static constexpr std::string_view ADDRESSABLE_BLOCK_ENTITY_COLOR_SCRIPTABLE_OBJECT_KEY =
      "Runtime.Data.BlockEntityColorData";
  static constexpr std::string_view SPRITE_ATLAS_RESOURCE_ICON = "SpriteAtlasResourceIcon";

  // UI layers.
  static constexpr std::string_view SCREEN_CONTAINER_LAYER_NAME = "ScreensContainer";
  static constexpr std::string_view MODAL_CONTAINER_LAYER_NAME = "ModalsContainer";
  static constexpr std::string_view TOAST_CONTAINER_LAYER_NAME = "ToastsContainer";

  // Saved records.
  static constexpr std::string_view PLAYER_AUTHENTICATION_COLLECTION = "player_authentication";
  static constexpr std::string_view PLAYER_BASIC_INFO_COLLECTION = "player_basic_info";
  static constexpr std::string_view PLAYER_CONSUME_INFO_COLLECTION = "player_consume_info";
  static constexpr std::string_view PLAYER_MIRROW_RACE_COLLECTION = "player_mirrow_race";
  static constexpr std::string_view PLAYER_BALLOON_STREAK_COLLECTION = "player_balloon_streak";
  static constexpr std::string_view PLAYER_MONET_COLLECTION = "player_monet";
  static constexpr std::string_view PLAYER_SETTING_COLLECTION = "player_setting";
  static constexpr std::string_view PLAYER_BATTLE_PASS_COLLECTION = "player_battle_pass";
  static constexpr std::string_view PLAYER_SEASONAL_SALE_COLLECTION = "player_seasonal_sale";
  static constexpr std::string_view DATA_SAVED_FOLDER = "/Save/";
  // The record's type name fills the placeholder.
  static constexpr std::string_view DATA_SAVE_PATH_FORMAT = "/Save/{0}.qzx";

  // Epoch and time. Moments that saved records keep as a number of seconds count from this date, 1970-01-05
  // 00:00:00 UTC, and not from the Unix epoch.
  static platform::DateTime JAN1St1970() { return platform::DateTime::Utc(1970, 1, 5); }
  static constexpr int32_t TIME_OF_A_DAY_IN_SECONDS = 86400;
  static constexpr int32_t TIME_OF_A_WEEK_IN_SECONDS = 604800;
  static constexpr int32_t TIME_SAVE_DATA = 500;
  static constexpr int32_t TIME_SAVE_DATA_IN_MILLISECONDS = 500;

  // Progression, economy and offers.
  static constexpr int32_t MAX_GIVEN_LIVES = 5;
  static constexpr int32_t MAX_BATTLE_PASS_GIVEN_LIVE = 8;
  static constexpr int32_t RESTORE_NEXT_LIFE_DURATION = 1800;  // seconds per life
  static constexpr int32_t REFILL_FULL_LIVES_REQUIRED_COIN = 1350;
  static constexpr int32_t WIN_LEVEL_REWARDED_COIN = 60;
  static constexpr int32_t FACEBOOK_JOIN_REWARDED_COIN = 1000;
  static constexpr int32_t MAX_WIN_STREAK = 5;
  static constexpr int32_t WIN_STREAK_UNLOCK_LEVEL = 20;
  static constexpr int32_t PRE_BOOSTER_UNLOCK_LEVEL = 15;
  static constexpr int32_t PRE_BOOSTER_TIMER_EXTRA_TIME = 30;
  static constexpr int32_t PRE_BOOSTER_TIMER_COST = 1350;
  static constexpr int32_t PRE_BOOSTER_ROCKET_COST = 1400;
  static constexpr int32_t TOTAL_PRE_BOOSTER_TIMER_PER_BUY = 3;
  static constexpr int32_t TOTAL_PRE_BOOSTER_ROCKET_PER_BUY = 2;
  static constexpr int32_t RATE_US_STARTED_LEVEL = 11;
  static constexpr int32_t RATE_US_REPEAT_LEVEL_RATE = 10;
  static constexpr int32_t RATE_US_BAD_RESHOW_TIMES = 2;
  static constexpr int32_t RATE_GOOD_MARK_THRESHOLD = 4;
  static constexpr int32_t SHOW_REMOVE_ADS_FIRST_PHASE_STARTED_LEVEL = 34;
  static constexpr int32_t SHOW_REMOVE_ADS_FIRST_PHASE_REPEAT_LEVEL_RATE = 12;
  static constexpr int32_t SHOW_REMOVE_ADS_SECOND_PHASE_STARTED_LEVEL = 72;
  static constexpr int32_t SHOW_REMOVE_ADS_SECOND_PHASE_REPEAT_LEVEL_RATE = 30;
  static constexpr int32_t CLAIMED_NUMBER_OF_TIMES_CLOSE_SOFT_UPDATE = 2;
  static constexpr int32_t BATTLE_PASS_POINT_PER_WIN = 5;
  static constexpr int32_t NO_TIMER_IAP_TIME = 172800;  // seconds: two days
  static constexpr int32_t MAX_BALLOON_STREAK = 45;
  static constexpr int32_t MAX_LEVEL_FOR_XFACTOR = 10;
  static constexpr int32_t MIRROW_RACE_START_STAGE_UNLIMITED_HEART_TIMES = 15;
  static constexpr int32_t REVIVE_LEVEL_BONUS_PLAY_TIME = 20;
  static constexpr int32_t REVIVE_LEVEL_BONUS_BOMB_TIME = 20;
  static constexpr int32_t REVIVE_LEVEL_BONUS_BOMB_COUNT = 5;
  static constexpr int32_t GAME_BOOSTER_FREEZING_DURATION = 20;
  static constexpr int32_t MAX_LAYOUT_LEVEL = 405;
  static constexpr int32_t REMAKE_LAYOUT_LEVEL_THRESHOLD = 100;
  static constexpr int32_t LOOP_START_LEVEL = 10;
  static constexpr float LOOPED_LEVEL_PLAY_TIME_DEDUCTED_PERCENT = 0.05f;
  static constexpr int32_t MIN_LEVEL_PLAY_TIME = 30;
  static constexpr int32_t GRID_LAYOUT_SIZE_ADDED_VALUE = 2;
  static constexpr int32_t TUTORIAL_LEVEL = 1;
  static constexpr BlockType TUTORIAL_BLOCK_TYPE = BlockType::Three;
  static constexpr float USER_SEGMENTATION_ADJUST_CHECK_DURATION = 60.0f;
  static constexpr float USER_SEGMENTATION_ADJUST_CHECK_DELAY = 1.0f;
  // While the saved level number is at most this, the game starts straight into the level and a won level leads
  // straight to the next one; above it both go to the menu.
  static constexpr int32_t CAN_RETURN_HOME_AFTER_THIS_LEVEL = 14;

  // Board geometry, animation and timing: seconds unless the name says milliseconds or the comment says ms.
  static constexpr int32_t GRID_GATE_MOVEMENT_SNAP_SIZE = 1;
  static constexpr int32_t GRID_GATE_MIN_SIZE = 1;
  static constexpr int32_t GRID_GATE_MAX_SIZE = 3;
  static constexpr float GRID_SLOT_SCALE = 2.0f;
  static constexpr float GRID_GATE_MECHANIC_OPEN_GATE_SCALE = 0.25f;
  static constexpr float GRID_GATE_MECHANIC_OPEN_CLOSE_GATE_ANIMATION_DURATION = 0.25f;
  static constexpr float TABLET_PHONE_RATIO = 1.7f;
  static constexpr float TABLET_PHONE_BACKGROUND_RESOLUTION_OFFSET_Y = 50.0f;
  static constexpr float TABLET_RATIO_1 = 1.6f;
  static constexpr float TABLET_BACKGROUND_RESOLUTION_OFFSET_Y_1 = 100.0f;
  static constexpr float TABLET_RATIO_2 = 1.3f;
  static constexpr float TABLET_BACKGROUND_RESOLUTION_OFFSET_Y_2 = 400.0f;
  static constexpr float LOAD_GAME_SCENE_DURATION = 0.5f;
  static constexpr float COORDINATE_AXES_OFFSET_DEGREES = 90.0f;
  static constexpr float NEW_PHASE_ENTITY_ANIMATION_TIME = 0.3f;
  static constexpr float END_PHASE_ENTITY_ANIMATION_TIME = 0.2f;
  static constexpr float DELAY_ENITY_PHASE_ANIMATION_TIME = 0.01f;
  static constexpr float DISPLAY_RESOURCE_TOAST_BETWEEN_DELAY = 1.0f;
  static constexpr float DISTANCE_BETWEEN_EACH_COLOR_ITEM = 1.25f;
  static constexpr float COLOR_ITEM_MOVE_SPEED = 15.0f;
  static constexpr float COLOR_ITEM_JUMP_TO_BLOCK_TIME = 0.4f;
  static constexpr float COLOR_ITEM_HAMMER_DELAY_TO_BLOCK_TIME = 0.01f;
  static constexpr float TIME_TO_CLOSE_BOX = 0.4f;
  static constexpr float DELAY_GATE_UNLOCK_ANIMATION = 0.8f;
  static constexpr float TIME_KEY_JUMP_TO_GATE_LOCK = 0.5f;
  static constexpr float TIME_BOX_OPEN_LID = 0.2f;
  static constexpr float TIME_BARRIER_MECHANIC_SHOW = 0.15f;
  static constexpr float TIME_BREAK_BLOCK = 0.2f;
  static constexpr int32_t WAIT_TO_COMPLETE_DESTROY_GAMEPLAY_STUFF_DELAY = 300;  // ms
  static constexpr int32_t WAIT_TO_VALIDATE_GRID_DELAY = 200;                    // ms
  static constexpr float RESOURCE_COIN_UPDATE_VISUAL_DELAY = 1.0f;
  static constexpr float RESOURCE_COIN_SOUND_PLAY_TIME_DELAY = 0.05f;
  static constexpr float RESOURCE_COIN_UPDATE_VISUAL_DURATION = 0.75f;
  static constexpr float WAIT_BOMB_TIME_END_EXPLODED_GAME_END_DELAY = 0.5f;
  static constexpr float WAIT_BOMB_MOVE_END_EXPLODED_GAME_END_DELAY = 0.75f;
  static constexpr float BLOCK_LOCK_OBJECT_PLAY_ANIMATION_DURATION = 0.5f;
  static constexpr std::string_view BLOCK_LOCK_OBJECT_UNLOCK_ANIMATION_NAME = "Unlock";
  static constexpr float MIRROW_SHIPPER_MOVING_ANIMATION_TIME = 3.5f;
  static constexpr int32_t BLOCK_ENTITY_FREE_SHUFFLED_CODE = -1;
  static constexpr int32_t BLOCK_ENTITY_NONE_SHUFFLED_CODE = 0;
  static constexpr int32_t OBJECT_CREATED_POOL_SIZE = 3;
  static constexpr int32_t BLOCK_PRE_CREATED_POOL_SIZE = 1;
  static constexpr float BLOCK_OBJECT_OFFSET_POSITION_Y = -0.325f;
  static constexpr float BLOCK_ICE_COUNTER_POSITION_Z = 1.75f;
  static constexpr float BLOCK_LOCKED_COUNTER_POSITION_Z = 1.75f;
  static constexpr float BLOCK_KEY_VISUAL_POSITION_Z = 0.9f;
  static constexpr float BLOCK_SCREWDRIVER_VISUAL_POSITION_Z = 0.95f;
  static constexpr float BLOCK_ICE_BREAK_EFFECT_POSITION_Z = 0.75f;
  static constexpr float BLOCK_LOCK_BREAK_EFFECT_POSITION_Z = 1.25f;
  static constexpr float BLOCK_BOMB_HAMMER_BREAK_EFFECT_POSITION_Z = 0.75f;
  static constexpr float BLOCK_BOMB_COUNTER_POSITION_Z = 1.25f;
  static constexpr float GRID_GATE_ICE_COUNTER_POSITION_Z = 1.25f;
  // The engine object layer of boxes, and its mask bit.
  static constexpr int32_t OBJECT_LAYER_BLOCK = 6;
  static constexpr int32_t OBJECT_LAYER_MASK_BLOCK = 1 << OBJECT_LAYER_BLOCK;

  // Defaults and debug values.
  // Default of the remote level-remapping value.
  static constexpr std::string_view DEFAULT_CHANGED_LEVELS_CONFIG = "NULL";
  // Feature-unlock pairs "feature-level" joined by bars; nothing applies them.
  static constexpr std::string_view DEBUG_FEATURE_UNLOCKED_VALUES = "1-2|2-3|3-4|4-5|5-6";

  // The built-in rows of the remote segment configuration "user_segmentation_config": six rows, ids 1 to 6.
  static constexpr std::string_view DEFAULT_USER_SEGMENTATION_CONFIG_JSON_VALUE =
      R"([)"
      R"({"id":1,"multiple_stage_lv":0,"inter_lv":20,"inter_cd":120,"reward_lives_lv":1,"reward_endgame_lv":10,"reward_booster_lv":-1,"reward_revive_lv":3,"tile_ads_lv":-1,"reward_coin_lv":-1,"reward_coin":-1,"day_blended_to_ads":7,"day_iap_to_ads":7,"retry_inter_lv":20,"lose_inter_lv":20,"quit_inter_lv":20,"booster_hammer_cost":1800,"booster_bomb_cost":750,"booster_freeze_cost":450,"revive_cost":1350,"booster_hammer_count":1,"booster_bomb_count":2,"booster_freeze_count":3,"feature_unlocked_values":"1-8|2-13|3-10|4-16|5-21|8-15","max_reward_revive_daily":0},)"
      R"({"id":2,"multiple_stage_lv":1,"inter_lv":5,"inter_cd":90,"reward_lives_lv":1,"reward_endgame_lv":3,"reward_booster_lv":-1,"reward_revive_lv":3,"tile_ads_lv":-1,"reward_coin_lv":-1,"reward_coin":900,"day_blended_to_ads":7,"day_iap_to_ads":7,"retry_inter_lv":5,"lose_inter_lv":5,"quit_inter_lv":5,"booster_hammer_cost":1800,"booster_bomb_cost":750,"booster_freeze_cost":450,"revive_cost":1800,"booster_hammer_count":1,"booster_bomb_count":2,"booster_freeze_count":4,"feature_unlocked_values":"1-8|2-13|3-10|4-16|5-21|8-15","max_reward_revive_daily":0},)"
      R"({"id":3,"multiple_stage_lv":0,"inter_lv":20,"inter_cd":120,"reward_lives_lv":1,"reward_endgame_lv":10,"reward_booster_lv":-1,"reward_revive_lv":3,"tile_ads_lv":-1,"reward_coin_lv":-1,"reward_coin":-1,"day_blended_to_ads":7,"day_iap_to_ads":7,"retry_inter_lv":20,"lose_inter_lv":20,"quit_inter_lv":20,"booster_hammer_cost":1800,"booster_bomb_cost":750,"booster_freeze_cost":450,"revive_cost":1350,"booster_hammer_count":1,"booster_bomb_count":2,"booster_freeze_count":3,"feature_unlocked_values":"1-8|2-13|3-10|4-16|5-21|8-15","max_reward_revive_daily":0},)"
      R"({"id":4,"multiple_stage_lv":0,"inter_lv":20,"inter_cd":120,"reward_lives_lv":1,"reward_endgame_lv":10,"reward_booster_lv":-1,"reward_revive_lv":-1,"tile_ads_lv":-1,"reward_coin_lv":-1,"reward_coin":-1,"day_blended_to_ads":7,"day_iap_to_ads":7,"retry_inter_lv":20,"lose_inter_lv":20,"quit_inter_lv":20,"booster_hammer_cost":1800,"booster_bomb_cost":750,"booster_freeze_cost":450,"revive_cost":1350,"booster_hammer_count":1,"booster_bomb_count":2,"booster_freeze_count":3,"feature_unlocked_values":"1-8|2-13|3-10|4-16|5-21|8-15","max_reward_revive_daily":0},)"
      R"({"id":5,"multiple_stage_lv":1,"inter_lv":20,"inter_cd":120,"reward_lives_lv":1,"reward_endgame_lv":10,"reward_booster_lv":-1,"reward_revive_lv":3,"tile_ads_lv":-1,"reward_coin_lv":-1,"reward_coin":-1,"day_blended_to_ads":7,"day_iap_to_ads":7,"retry_inter_lv":20,"lose_inter_lv":20,"quit_inter_lv":20,"booster_hammer_cost":1800,"booster_bomb_cost":750,"booster_freeze_cost":450,"revive_cost":1800,"booster_hammer_count":1,"booster_bomb_count":2,"booster_freeze_count":4,"feature_unlocked_values":"1-8|2-13|3-10|4-16|5-21|8-15","max_reward_revive_daily":0},)"
      R"({"id":6,"multiple_stage_lv":0,"inter_lv":20,"inter_cd":90,"reward_lives_lv":1,"reward_endgame_lv":3,"reward_booster_lv":-1,"reward_revive_lv":3,"tile_ads_lv":-1,"reward_coin_lv":-1,"reward_coin":-1,"day_blended_to_ads":7,"day_iap_to_ads":7,"retry_inter_lv":5,"lose_inter_lv":5,"quit_inter_lv":5,"booster_hammer_cost":1800,"booster_bomb_cost":750,"booster_freeze_cost":450,"revive_cost":1350,"booster_hammer_count":1,"booster_bomb_count":2,"booster_freeze_count":4,"feature_unlocked_values":"1-8|2-13|3-10|4-16|5-21|8-15","max_reward_revive_daily":0})"
      R"(])";

  // Modal keys: the resource keys through which the navigator opens each modal.
  static constexpr std::string_view MODAL_RESULT_WIN = "prefab_modal_result_win";
  static constexpr std::string_view MODAL_RESULT_LOSE = "prefab_modal_result_lose";
  static constexpr std::string_view MODAL_RESULT_LOSE_BOMB_EXPLODE = "prefab_modal_result_lose_bomb_explode";
  static constexpr std::string_view MODAL_RESULT_LOSE_MOVE_BOMB_EXPLODE = "prefab_modal_result_lose_move_bomb_explode";
  static constexpr std::string_view MODAL_RESULT_LOSE_GATE_CLOSE = "prefab_modal_result_lose_gate_close";
  static constexpr std::string_view MODAL_RESULT_LOSE_BOX_CLOSE = "prefab_modal_result_lose_box_close";
  static constexpr std::string_view MODAL_RESULT_LOSE_WRONG_BOX_ORDER = "prefab_modal_result_wrong_box_order";
  static constexpr std::string_view MODAL_BOOSTER_FREEZER = "prefab_modal_booster_freezer";
  static constexpr std::string_view MODAL_BOOSTER_FREEZER_TUTORIAL = "prefab_modal_booster_freezer_tutorial";
  static constexpr std::string_view MODAL_BOOSTER_HAMMER = "prefab_modal_booster_hammer";
  static constexpr std::string_view MODAL_BOOSTER_HAMMER_TUTORIAL = "prefab_modal_booster_hammer_tutorial";
  static constexpr std::string_view MODAL_BOOSTER_BOMB = "prefab_modal_booster_bomb";
  static constexpr std::string_view MODAL_BOOSTER_BOMB_TUTORIAL = "prefab_modal_booster_bomb_tutorial";
  static constexpr std::string_view MODAL_SHOP = "prefab_modal_shop";
  static constexpr std::string_view MODAL_REFILL_LIVES = "prefab_modal_refill_lives";
  static constexpr std::string_view MODAL_REFILL_LIVES_PLAY_GAME = "prefab_modal_refill_lives_play_game";
  static constexpr std::string_view MODAL_REFILL_LIVES_REPLAY_GAME = "prefab_modal_refill_lives_replay_game";
  static constexpr std::string_view MODAL_REFILL_LIVES_REPLAY_GAME_AFTER_LOST =
      "prefab_modal_refill_lives_replay_game_after_lost";
  static constexpr std::string_view MODAL_SETTINGS = "prefab_modal_settings";
  static constexpr std::string_view MODAL_MENU_SETTINGS = "prefab_modal_menu_settings";
  static constexpr std::string_view MODAL_REMOVE_ADS = "prefab_modal_remove_ads";
  static constexpr std::string_view MODAL_RATE_US = "prefab_modal_rate_us";
  static constexpr std::string_view MODAL_NEW_MECHANIC = "prefab_modal_new_mechanic";
  static constexpr std::string_view MODAL_UNLOCK_SPACE = "prefab_modal_unlock_space";
  static constexpr std::string_view MODAL_WARNING_RETRY_LEVEL = "prefab_modal_warning_retry_level";
  static constexpr std::string_view MODAL_WARNING_LOSE_A_LIFE_GIVE_UP_LEVEL =
      "prefab_modal_warning_lose_a_life_give_up_level";
  static constexpr std::string_view MODAL_WARNING_LOSE_A_LIFE_RETRY_LEVEL =
      "prefab_modal_warning_lose_a_life_retry_level";
  static constexpr std::string_view MODAL_GIFTCODE = "prefab_modal_giftcode";
  static constexpr std::string_view MODAL_STAGE_COMPLETE = "prefab_modal_stage_complete";
  static constexpr std::string_view MODAL_STARTER_PACK = "prefab_modal_starter_pack";
  static constexpr std::string_view MODAL_LIMITED_PACK = "prefab_modal_limited_pack";
  static constexpr std::string_view MODAL_PINATA_PACK = "prefab_modal_pinata_pack";
  static constexpr std::string_view MODAL_PRE_BOOSTER_TIMER = "prefab_modal_prebooster_timer";
  static constexpr std::string_view MODAL_PRE_BOOSTER_ROCKET = "prefab_modal_prebooster_rocket";
  static constexpr std::string_view MODAL_GAME_PREPARE = "prefab_modal_game_prepare";
  static constexpr std::string_view MODAL_NO_TIMER = "prefab_modal_no_timer";
  static constexpr std::string_view MODAL_NO_TIMER_IAP = "prefab_modal_no_timer_iap";
  static constexpr std::string_view MODAL_PIGGY_BANK = "prefab_modal_piggy_bank";
  static constexpr std::string_view MODAL_HALLOWEEN_PACK = "prefab_modal_halloween_pack";
  static constexpr std::string_view MODAL_MIRROW_RACE = "prefab_modal_mirrow_race";
  static constexpr std::string_view MODAL_MIRROW_RACE_STARTED = "prefab_modal_mirrow_race_start";
  static constexpr std::string_view MODAL_MIRROW_RACE_PROGRESS = "prefab_modal_mirrow_race_progress";
  static constexpr std::string_view MODAL_WIN_STREAK = "prefab_modal_winstreak";
  static constexpr std::string_view MODAL_WIN_STREAK_LOSE = "prefab_modal_result_lose_winstreak";
  static constexpr std::string_view MODAL_WIN_STREAK_START = "prefab_modal_start_winstreak";
  static constexpr std::string_view MODAL_WIN_STREAK_END = "prefab_modal_end_winstreak";
  static constexpr std::string_view MODAL_WIN_STREAK_WARN_RETRY = "prefab_modal_warn_winstreak_retry";
  static constexpr std::string_view MODAL_WIN_STREAK_WARN_QUIT = "prefab_modal_warn_winstreak_quit";
  static constexpr std::string_view MODAL_WIN_STREAK_TUTORIAL = "prefab_modal_winstreak_tutorial";

  // Operations. All are pure and none fails, except GetSlotCountFromType.

  // 8 while the player owns the deluxe pass, else 5.
  static int32_t GetMaxLive(bool hasDeluxePass);
  // The shape's member name ("One" ... "U"); the tutorial flag turns Three into "Three_Tut" and changes no other.
  static std::string GetAddressableBlockEntityKey(BlockType blockType, bool isTutorialBlock);
  // Every toast kind uses the one template "toast_text".
  template <class ToastVisualType>
  static std::string_view GetAddressableToastKey(ToastVisualType) {
    return "toast_text";
  }
  // Rotation in degrees, rounded to a whole degree with halves to the even neighbour, folded by its absolute
  // value: inverted on Z at 90 or 270, on Y at 180.
  static bool IsBlockInvertedDirectionZ(float rotation);
  static bool IsBlockInvertedDirectionY(float rotation);
  static int32_t GetUnlimitedDurationInSeconds(int64_t unlimitedTimeMinutes);
  // Level 11 and every 10th level after it.
  static bool CheckIsAtLevelCanShowRateUs(int32_t level);
  // Level 34; from 35 to 71 every 12th level after 34; from 72 on, 72 and every 30th level after it.
  static bool CheckIsAtLevelCanShowRemoveAds(int32_t level);
  // Cells of a shape. A value outside BlockType is a programming mistake: it throws std::out_of_range.
  static int32_t GetSlotCountFromType(BlockType type);
  // Modal keys of the monthly pass: the Halloween theme (id 1) adds "_hlw"; any other id gives the normal key.
  static std::string_view GetBattlePassModal(int32_t id);
  static std::string_view GetBattlePassDeluxeModal(int32_t id);
  static std::string_view GetBattlePassBoughtModal(int32_t id);
  static std::string_view GetBattlePassEndModal(int32_t id);
  static std::string_view GetBattlePassStartModal(int32_t id);

  // Product ids, as the store and the gift-code service know them.
  static constexpr std::string_view PACK_REMOVE_ADS = "remove_ads_pack";
  static constexpr std::string_view PACK_REMOVE_ADS_BUNDLE = "remove_ads_bundle";
  static constexpr std::string_view PACK_REMOVE_ADS_2 = "remove_ads_pack_2";
  static constexpr std::string_view PACK_REMOVE_ADS_BUNDLE_2 = "remove_ads_bundle_2";
  static constexpr std::string_view PACK_COIN_1 = "coin_pack_1";
  static constexpr std::string_view PACK_COIN_2 = "coin_pack_2";
  static constexpr std::string_view PACK_COIN_3 = "coin_pack_3";
  static constexpr std::string_view PACK_COIN_4 = "coin_pack_4";
  static constexpr std::string_view PACK_COIN_5 = "coin_pack_5";
  static constexpr std::string_view PACK_COIN_6 = "coin_pack_6";
  static constexpr std::string_view PACK_COIN_BUNDLE_1 = "coin_bundle_1";
  static constexpr std::string_view PACK_COIN_BUNDLE_2 = "coin_bundle_2";
  static constexpr std::string_view PACK_COIN_BUNDLE_3 = "coin_bundle_3";
  static constexpr std::string_view PACK_LOSE_OFFER_1 = "lose_offer_1";
  static constexpr std::string_view PACK_LOSE_OFFER_2 = "lose_offer_2";
  static constexpr std::string_view PACK_WOODEN_PASS = "premium_pass";
  static constexpr std::string_view PACK_STARTER = "starter_pack";
  static constexpr std::string_view PACK_LIMITED = "limited_pack";
  static constexpr std::string_view PACK_NO_TIMER_TRAILER = "no_timer_trailer";
  static constexpr std::string_view PACK_NO_TIMER = "no_timer";
  static constexpr std::string_view PACK_NO_TIMER_DURATION = "no_timer_duration";
  static constexpr std::string_view PACK_PIGGY_BANK = "piggy_bank";
  static constexpr std::string_view PACK_BOOSTER_1 = "booster_pack_1";
  static constexpr std::string_view PACK_PINATA_0 = "pinata_0";
  static constexpr std::string_view PACK_PINATA_1 = "pinata_1";
  static constexpr std::string_view PACK_PINATA_2 = "pinata_2";
  static constexpr std::string_view PACK_PINATA_3 = "pinata_3";
  static constexpr std::string_view PACK_HALLOWEEN = "halloween_sale";
  static constexpr std::string_view PACK_THANKS_GIVING = "thanksgiving_sale";

  // Fixed reward tables. Each is one list for the whole program, which callers only read; amounts of
  // UnlimitedPlayTime are minutes.
  using Resources = std::span<const ResourceData>;
  static Resources BOOSTER_PACK_RESOURCES_DATA();
  static Resources KEEP_UP_OFFER_PACK_RESOURCES_DATA();  // the lose offer
  static Resources REMOVE_ADS_BUNDLE_PACK_RESOURCES_DATA();
  static Resources BEGINNER_BUNDLE_PACK_RESOURCES_DATA();  // coin bundle 1
  static Resources GREAT_BUNDLE_PACK_RESOURCES_DATA();     // coin bundle 2
  static Resources EPIC_BUNDLE_PACK_RESOURCES_DATA();      // coin bundle 3
  static Resources STARTER_PACK_RESOURCES_DATA();
  static Resources LIMITED_PACK_RESOURCES_DATA();
  static Resources HALLOWEEN_PACK_RESOURCES_DATA();
  static Resources THANKS_GIVING_PACK_RESOURCES_DATA();
  // Tiers 1 to 3, at indexes 0 to 2.
  static std::span<const Resources> PINATAS_RESOURCES_DATA();
  // Race stages 1 to 3, at indexes 0 to 2.
  static std::span<const Resources> MIRROW_RACE_STAGE_RESOURCES_DATA();
  // Levels to win, and bot drivers, per race stage.
  static constexpr std::array<int32_t, 3> MIRROW_RACE_LEVEL_COUNT{5, 7, 9};
  static constexpr std::array<int32_t, 3> MIRROW_RACE_DRIVERS{4, 3, 2};

  // The product id of a pack, or none for a value outside SellPackType. Every kind of user gets the same id.
  static std::optional<std::string_view> GetSellPackIdByUserType(SellPackType sellPackType, bool isNewIAP);
  // `productId` unchanged.
  static std::string_view GetNewIAPProductId(std::string_view productId);
  static std::optional<std::string_view> GetSellPackId(SellPackType sellPackType);
  // 1, 2, 3 give the pinata packs 1 to 3; any other number pinata 0.
  static SellPackType GetPinataSellPack(int32_t pinataPackId);
  static std::string_view GetPinataPackId(int32_t pinataPackId);
  // 1 to 6 give coin packs 1 to 6; any other number coin pack 1.
  static std::string_view GetCoinPackId(int32_t coinPackId);
  static SellPackType GetCoinSellPackType(int32_t coinPackId);
  // 2 and 3 give bundles 2 and 3; any other number bundle 1.
  static std::string_view GetBundlePackId(int32_t bundleId);
  static SellPackType GetBundleSellPackType(int32_t bundleId);
  // A new list on every call holding one Coin entry: 1500, 7500, 15000, 37500, 75000, 150000 for packs 1 to 6,
  // 500 for any other number.
  static std::vector<ResourceData> GetCoinPackResourcesData(int32_t coinPackId);
  static Resources GetBundlePackResourcesData(int32_t bundleId);
  // What a product grants from a table, matched on the whole id, case-sensitive. None for the products whose
  // effects are applied elsewhere (remove ads, the pass, the no-timer time, the piggy bank, pinata 0) and for
  // unknown ids; a caller grants nothing for none or an empty list.
  static std::optional<Resources> GetProductResourcesData(std::string_view productId);
};

}  // namespace data
