/*
 * Supplies the counts behind the fly effects from two sources with the same interface. The game
 * version keeps nothing itself: each read asks the local data facade, and a setter turns the
 * wanted total into an add or remove of the difference. The demo version works on its own plain
 * fields, which reach the preference store only when Save is called. Currencies or booster indexes
 * that a source doesn't keep read as 0 and are ignored on write.
 */
#include "presentation/fly/FlyPlayerData.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/CoreState.h"
#include "core/PreferenceStore.h"
#include "data/local/LocalDataManager.h"

namespace presentation {

namespace {

using data::ResourceType;

data::LocalDataManager& Local() { return data::LocalDataManager::Instance(); }

// The booster index of the fly effects (freezer 0, hammer 1, bomb 2) as a resource, or none.
bool BoosterResource(int32_t boosterType, ResourceType& out) {
  // The cast below relies on the three boosters being consecutive in ResourceType, in index order;
  // index 2 gives FreezerBooster + 2. Without this check another index would name an unrelated
  // resource. On false, out is left unset, so callers must test the result before using it.
  if (boosterType < 0 || boosterType > 2) return false;
  out = ResourceType(int32_t(ResourceType::FreezerBooster) + boosterType);
  return true;
}

// Saved amounts are 64-bit but counters are 32-bit, so 3000000000 reads as 2147483647 and a
// negative amount as 0, where a bare cast could wrap.
int32_t Clamped(int64_t value) { return int32_t(std::clamp<int64_t>(value, 0, INT32_MAX)); }

// Moves a saved amount to value through the facade, so its events and logs run as for any other change.
void SetResource(ResourceType type, int32_t value) {
  // With 120 saved and a value of 100, this removes 20; an equal value makes no call at all.
  int64_t now = Local().GetResource(type);
  if (value > now)
    Local().AddResource(type, value - now, data::ResourceEarnSourceType::Undefined, true, false);
  else if (value < now)
    Local().RemoveResource(type, now - value, data::ResourceSpendSourceType::Undefined, true, false);
}

}  // namespace

int32_t GamePlayerData::Level() const { return Local().RealCurrentLevel(); }

void GamePlayerData::SetCurrency(Currency currency, int32_t value) {
  if (currency == Currency::COIN) SetResource(ResourceType::Coin, value);
  if (currency == Currency::ENERGY) SetResource(ResourceType::Lives, value);
}

int32_t GamePlayerData::GetCurrency(Currency currency) const {
  if (currency == Currency::COIN) return Clamped(Local().GetResource(ResourceType::Coin));
  if (currency == Currency::ENERGY) return Clamped(Local().GetResource(ResourceType::Lives));
  return 0;
}

float GamePlayerData::EnergyTime() const {
  if (!Local().IsInUnlimitedLivesStatus()) return 0;
  return float(std::max<int64_t>(0, Local().GetUnlimitedLivesRemainingTime()));
}

int32_t GamePlayerData::MaxEnergy() const { return Local().MaxLives(); }

int32_t GamePlayerData::GetBoosterCount(int32_t boosterType) const {
  ResourceType type;
  return BoosterResource(boosterType, type) ? Clamped(Local().GetResource(type)) : 0;
}

void GamePlayerData::SetBoosterCount(int32_t boosterType, int32_t count) {
  if (ResourceType type; BoosterResource(boosterType, type)) SetResource(type, count);
}

void GamePlayerData::AddInfinityTime(float seconds) {
  // Whole seconds only: 90.7 adds 90, and zero or negative input is ignored.
  if (seconds > 0) Local().AddUnlimitedLivesEndTime(int64_t(seconds));
}

void GamePlayerData::Save() { Local().Save(); }

void PlayerDemoData::SetCurrency(Currency currency, int32_t value) {
  if (currency == Currency::COIN) cash = value;
  if (currency == Currency::ENERGY) energy = value;
}

int32_t PlayerDemoData::GetCurrency(Currency currency) const {
  if (currency == Currency::COIN) return cash;
  if (currency == Currency::ENERGY) return energy;
  return 0;
}

int32_t* PlayerDemoData::Booster(int32_t boosterType) {
  // The array is local but holds addresses of members, so the returned pointer stays valid as long
  // as the record does. Index 3 exists here, unlike in the game data.
  int32_t* boosters[] = {&booster_1, &booster_2, &booster_3, &booster_4};
  return boosterType >= 0 && boosterType < 4 ? boosters[boosterType] : nullptr;
}

int32_t PlayerDemoData::GetBoosterCount(int32_t boosterType) const {
  // The cast lets a const read share the lookup; nothing is written through the pointer.
  const int32_t* found = const_cast<PlayerDemoData*>(this)->Booster(boosterType);
  return found ? *found : 0;
}

void PlayerDemoData::SetBoosterCount(int32_t boosterType, int32_t count) {
  if (int32_t* found = Booster(boosterType)) *found = count;
}

std::string PlayerDemoData::ToJson() const {
  nlohmann::ordered_json record = {{"level", level},           {"cash", cash},           {"energy", energy},
                                   {"energyTime", energyTime}, {"booster_1", booster_1}, {"booster_2", booster_2},
                                   {"booster_3", booster_3},   {"booster_4", booster_4}, {"maxEnergy", maxEnergy}};
  return record.dump();
}

void PlayerDemoData::Save() { core::State().preferences().SetString(PreferenceKey, ToJson()); }

}  // namespace presentation
