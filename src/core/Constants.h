#pragma once
// Names shared by analytics, the ad placements and the user properties, and the reachability test.
#include <string_view>

namespace core {

struct Constants {
  static constexpr std::string_view SESSION = "Session";
  static constexpr std::string_view RATE5 = "Rate_Game";
  static constexpr std::string_view GAMEPLAY = "Game";
  static constexpr std::string_view Total_Revenue = "Total_Revenue";
  static constexpr std::string_view CheckPerfomance = "CheckPerfomance";
  static constexpr std::string_view NO_INTERNET = "No internet connection!";
  static constexpr std::string_view RW_Replay = "RW_Replay";
  static constexpr std::string_view RW_OpenParking = "RW_OpenParking";
  // Interstitial placements: replaying a level, leaving a won level, retrying a lost one, giving up.
  static constexpr std::string_view FA_Replay = "FA_Replay";
  static constexpr std::string_view FA_WinLevel = "FA_WinLevel";
  static constexpr std::string_view FA_LoseLevel = "FA_LoseLevel";
  static constexpr std::string_view FA_ReplayLose = "FA_ReplayLose";
  static constexpr std::string_view FA_QuitLevel = "FA_QuitLevel";
  static constexpr std::string_view CPA_COUNT_FULLADS = "force_ads_";
  static constexpr std::string_view CPA_COUNT_REWARDADS = "reward_ads_";
  static constexpr std::string_view FIREBASE_USER_CURRENT_COIN = "current_coin";
  static constexpr std::string_view FIREBASE_USER_TOTAL_COIN = "total_coin";
  static constexpr std::string_view FIREBASE_USER_SPEND_COIN = "spend_coin";
  static constexpr std::string_view FIREBASE_USER_TIME_PLAY = "time_play";
  static constexpr std::string_view FIREBASE_USER_TIME_PLAY_LEVEL = "time_play_level";
  static constexpr std::string_view FIREBASE_USER_IAP_COUNT = "iap_count";
  static constexpr std::string_view FIREBASE_USER_ADS_COUNT = "ads_count";

  // Whether the device reports a network route (no server is asked). False when no device is set.
  static bool CheckInternet();
};

}  // namespace core
