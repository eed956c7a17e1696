#pragma once
// The developer panel's cheat pages. Each field is a value the page edits or shows; each command calls the
// game's own managers, exactly as play would, and relies on them: the level cheats act on the running director,
// the time skip needs a running level, and the race cheats do nothing while the race is locked.
#include <cstdint>
#include <string>

#include "data/analytics/AttributionSdk.h"
#include "data/definitions/Definitions.h"
#include "devtools/DebugBehavior.h"

namespace devtools {

// "Cheat Level": level jumps, the next stage, the clock, and the level's end.
class DebugCheatLevel final : public DebugBehavior {
 public:
  engine::DebugPage DescribePage() override;
  void GoToLevel();
  void NextStage();
  void NextLevel();
  // Level 1 reloads level 1: the saved level is never below 1.
  void PreviousLevel();
  void TimeSkip();
  void WinLevel();
  void LoseLevel();

  int32_t _level = 1;
};

// "Resource": what the player owns, and the day and week resets.
class DebugResource final : public DebugBehavior {
 public:
  engine::DebugPage DescribePage() override;
  void AddResource();
  void RemoveResource();
  // The daily resets of every record, as if a new day had begun.
  void ResetDay();
  // The weekly resets, as if a new week had begun.
  void ResetWeek();

  data::ResourceType _resourceType = data::ResourceType::Coin;
  int32_t _value = 1000;
};

// "DTP": the audience segment the backend's customer data gives the player.
class DebugCheatDTP final : public DebugBehavior {
 public:
  engine::DebugPage DescribePage() override;
  void ShowData();
  void RequestData();

  bool is_fetched = false;
  bool is_fetchable = false;
  std::string audience_id, audience_name, category;
};

// "User": the player's segment, campaign and eCPM, and the number of designed levels in use.
class DebugUser final : public DebugBehavior {
 public:
  engine::DebugPage DescribePage() override;
  void SetUpSegmentationType();
  void ShowCampaignInfo();
  void SetPlayerECPM();
  void SetUpOurUsedLevels();

  float _playerECPM = 0;
  std::string _campaignName, _scenarioType;
  data::UserSegmentedType _userSegmentedType = data::UserSegmentedType::Blended;
  int32_t ourUsedLevels = 0;
};

// The scenario number that ShowCampaignInfo shows for a segment.
int32_t ScenarioOf(data::UserSegmentedType segment);

// "Adjust": the attribution service's app token and environment, and the backend's installation id.
class DebugCheckIAP final : public DebugBehavior {
 public:
  engine::DebugPage DescribePage() override;
  void ShowAdjustToken();
  void SetEnvironment();
  void ShowFirebaseId();

  std::string _adjustToken, _firebaseId;
  data::AttributionEnvironment _environment = data::AttributionEnvironment::Sandbox;
};

// A token as the panel shows it: only its last four characters, the rest hidden; a short one is hidden whole.
std::string MaskedToken(std::string_view token);

// "UI": the in-level HUD's visibility, and a screenshot of the game for store images.
class DebugUI final : public DebugBehavior {
 public:
  engine::DebugPage DescribePage() override;
  void HideUI();
  void ShowUI();
  // Closes the panel and saves the frame under it, sorted by the screen's shape; `_screenshot` shows where.
  void Screenshot();

  std::string _screenshot;
};

}  // namespace devtools

namespace devtools {

// "Cheat Balloon Streak": the weekend streak of wins.
class DebugCheatBalloonStreak final : public DebugBehavior {
 public:
  engine::DebugPage DescribePage() override;
  // Counts `_streak` wins.
  void PassLeve();
  void ResetStreak();

  int32_t _streak = 1;
};

}  // namespace devtools

namespace devtools {

// "Cheat Mirrow Race": wins counted for the weekly race.
class DebugMirrowRace final : public DebugBehavior {
 public:
  engine::DebugPage DescribePage() override;
  // Counts `_level` wins.
  void PassLeve();
  // Counts wins until as many have been counted as the stage that is current at each count needs.
  void PassStage();

  int32_t _level = 1;
};

}  // namespace devtools

namespace devtools {

// "Battle Pass": the monthly pass's points, end and claims. Its two times are read again every frame.
class DebugCheatBattlePass final : public DebugBehavior {
 public:
  engine::DebugPage DescribePage() override;
  void Add();
  void EndEvent();
  void ResetClaim();

  int32_t _numPoint = 5;
  std::string _endTime, _now;

 protected:
  void Update() override;
};

}  // namespace devtools

namespace devtools {

// "Kelm SDK": the SDK debugger, opened in place of the panel.
class DebugCheatSDKl final : public DebugBehavior {
 public:
  engine::DebugPage DescribePage() override;
  void ShowSDK();
};

}  // namespace devtools
