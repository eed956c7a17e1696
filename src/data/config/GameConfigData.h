#pragma once
// The feature configuration: the reward icons of the reward views and fly effects, the monthly pass tables (one
// per event theme or variant) and the weekend balloon-streak table. The game ships it as
// "config/game_config.json" in the assets folder and reads it once at start-up; the code only reads it.
//
// Icons are names of pictures in the assets' "svg" folder, without the extension ("coin" is "svg/coin.svg").
// Rewards are ResourceData objects, {"resource_type": n, "resource_amount": n}. The file's members are those of
// the records below; a stage's totalPoint is not stored but summed from the points of the stages up to it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/definitions/ResourceData.h"
#include "engine/core/Random.h"
#include "platform/Assets.h"
#include "platform/Result.h"

namespace data {

struct BattlePassStage {
  int32_t point = 0;       // points of this stage
  int32_t totalPoint = 0;  // points needed from the start of the pass, this stage's included
  int32_t normalChestIndex = 0;
  int32_t deluxeChestIndex = 0;
  std::vector<ResourceData> rewards;
  std::vector<ResourceData> deluxeRewards;
};

struct BattlePassData {
  // The pass's bonus chest after its last stage.
  struct BonusChest {
    static constexpr int32_t POINT_RECEIVE_PER_LEVEL = 50;
    static constexpr int32_t POINT_STAGE_REQUIRED = 1000;
    static constexpr int32_t COIN_PER_STAGE = 40;
    static constexpr int32_t MAXIMUM_POINT = 25000;
  };

  int32_t eventID = 0;  // the id saved as the current pass table
  std::vector<BattlePassStage> stages;
};

struct BalloonStreakStage {
  int32_t streak = 0;  // wins in a row that reach this milestone
  int32_t chestIndex = 0;
  std::vector<ResourceData> rewards;
};

class BalloonStreakData {
 public:
  BalloonStreakData() = default;
  // `stages` in strictly ascending streak order.
  explicit BalloonStreakData(std::vector<BalloonStreakStage> stages) : _stages(std::move(stages)) {}

  const std::vector<BalloonStreakStage>& Stages() const { return _stages; }
  // The streak of the last stage; 0 with no stage.
  int32_t MaxStreak() const { return _stages.empty() ? 0 : _stages.back().streak; }
  // The streak of the first stage above `currentStreak`, or -1 when there is none.
  int32_t GetNextStreakStageRequried(int32_t currentStreak) const;
  // The first stage of exactly that streak, or none.
  const BalloonStreakStage* TryGetStageData(int32_t streak) const;

 private:
  std::vector<BalloonStreakStage> _stages;
};

struct GameConfigData {
  std::vector<std::string> chestIcons;  // by chest index
  std::string moneyIcon;
  std::string energyIcon;
  std::string unlimitedEnergyIcon;
  std::string battleIcon;
  std::string battleIconHlw;
  std::string clockIcon;
  std::string mirrowRaceIcon;
  std::vector<std::string> boosterIcons;  // freezer, hammer, bomb
  std::vector<BattlePassData> battlePassDatas;
  BalloonStreakData balloonStreakData;

  const BalloonStreakData& BalloonStreak() const { return balloonStreakData; }
  // The first table with that event id, or none. The pointer lives as long as this object.
  const BattlePassData* GetBattlePassByID(int32_t id) const;
  // A table picked with equal chance; the configuration always holds one.
  const BattlePassData& GetRandomBattlePass(engine::Random& random) const;
  // The chest picture of that index; the last one for an index at or past the end (or below 0).
  const std::string& GetChestRewardIcon(int32_t chestIndex) const;
  // The picture of a reward by its type; the first chest for a type without its own picture.
  const std::string& GetRewardIcon(const ResourceData& reward) const;
};

namespace PlayerDataTypes {
enum class RewardType : uint8_t { Multiple = 0, Cash = 1, Energy = 2, EnergyInfTime = 3, Booster = 4 };
enum class Currency : int32_t { COIN = 1, ENERGY = 2 };
inline constexpr int32_t BOOSTER_COUNT = 4;
}  // namespace PlayerDataTypes

// A reward as the older reward views describe it.
struct ItemReward {
  PlayerDataTypes::RewardType type = PlayerDataTypes::RewardType::Multiple;
  uint8_t boosterType = 0;
  int32_t amount = 0;  // seconds for EnergyInfTime

  // Empty for Multiple; otherwise the text of GetDescriptionSB.
  std::string GetDescription() const;
  // The shared text builder (util::Empty()) filled with "x" and the amount for Cash, Energy and Booster, the
  // amount as one time unit ("2h") for EnergyInfTime, nothing otherwise. Read it before the builder is lent again.
  std::string& GetDescriptionSB() const;
};

// Reads the configuration from its JSON text. A missing or mistyped member, fewer than one chest icon, three
// booster icons, one pass table or one balloon stage, a repeated event id, balloon streaks not strictly
// ascending, a negative point or chest index is an error naming the member ("battlePassDatas[1].stages[4].point").
platform::Result<GameConfigData> ParseGameConfigData(std::string_view json);
// Reads "config/game_config.json" and checks it as above, and also that every icon has its picture.
platform::Result<GameConfigData> LoadGameConfigData(const platform::Assets& assets);

// The configuration of this run: empty until Load has succeeded, then kept for the whole run. Reach it with
// core::Of<GameConfig>().
class GameConfig {
 public:
  // Loads the configuration; a failure is returned and leaves the holder as it was.
  platform::Status Load(const platform::Assets& assets);
  // The loaded configuration, or none before Load has succeeded.
  const GameConfigData* Instance() const { return _instance ? &*_instance : nullptr; }

 private:
  std::optional<GameConfigData> _instance;
};

}  // namespace data
