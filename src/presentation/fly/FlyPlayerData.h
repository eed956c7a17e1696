#pragma once
// Where the fly effects read the counts they show. The effects only read: a reward is granted by whoever owns it,
// and the flight then counts the counter up to the total read here.
#include <cstdint>
#include <string>

#include "data/config/GameConfigData.h"

namespace presentation {

using Currency = data::PlayerDataTypes::Currency;

class IPlayerData {
 public:
  virtual ~IPlayerData() = default;
  virtual int32_t Level() const = 0;
  virtual void SetCurrency(Currency currency, int32_t value) = 0;
  virtual int32_t GetCurrency(Currency currency) const = 0;
  // Seconds of unlimited lives left; 0 when none.
  virtual float EnergyTime() const = 0;
  virtual int32_t TotalNumberBoosterTypes() const = 0;
  virtual int32_t MaxEnergy() const = 0;
  virtual void SetMaxEnergy(int32_t value) = 0;
  // Counts by booster index (freezer 0, hammer 1, bomb 2); 0 for an index the data does not keep.
  virtual int32_t GetBoosterCount(int32_t boosterType) const = 0;
  virtual void SetBoosterCount(int32_t boosterType, int32_t count) = 0;
  virtual void AddInfinityTime(float seconds) = 0;
  virtual void Save() = 0;
};

// The player's saved records, through the local data facade: the counts the rest of the game shows.
class GamePlayerData final : public IPlayerData {
 public:
  int32_t Level() const override;
  void SetCurrency(Currency currency, int32_t value) override;
  int32_t GetCurrency(Currency currency) const override;
  float EnergyTime() const override;
  int32_t TotalNumberBoosterTypes() const override { return 3; }
  int32_t MaxEnergy() const override;
  void SetMaxEnergy(int32_t) override {}  // the cap follows the deluxe pass
  int32_t GetBoosterCount(int32_t boosterType) const override;
  void SetBoosterCount(int32_t boosterType, int32_t count) override;
  void AddInfinityTime(float seconds) override;
  void Save() override;
};

// A stand-alone record for tools and tests, saved as one JSON object under the preference "PlayerData".
class PlayerDemoData final : public IPlayerData {
 public:
  static constexpr const char* PreferenceKey = "PlayerData";

  int32_t level = 1;
  int32_t cash = 0;
  int32_t energy = 5;
  float energyTime = 0;
  int32_t booster_1 = 0, booster_2 = 0, booster_3 = 0, booster_4 = 0;
  int32_t maxEnergy = 5;

  int32_t Level() const override { return level; }
  void SetCurrency(Currency currency, int32_t value) override;
  int32_t GetCurrency(Currency currency) const override;
  float EnergyTime() const override { return energyTime > 0 ? energyTime : 0; }
  int32_t TotalNumberBoosterTypes() const override { return data::PlayerDataTypes::BOOSTER_COUNT; }
  int32_t MaxEnergy() const override { return maxEnergy; }
  void SetMaxEnergy(int32_t value) override { maxEnergy = value; }
  int32_t GetBoosterCount(int32_t boosterType) const override;
  void SetBoosterCount(int32_t boosterType, int32_t count) override;
  void AddInfinityTime(float seconds) override { energyTime += seconds; }
  // Writes the record to the runtime's preference store (nothing without one).
  void Save() override;
  std::string ToJson() const;

 private:
  int32_t* Booster(int32_t boosterType);
};

}  // namespace presentation
