#include "liveops/BattlePassManager.h"

#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"

namespace liveops {

bool BattlePassManager::IsLevelLocked() const {
  return data::LocalDataManager::Instance().RealCurrentLevel() <
         data::FirebaseManager::Instance().BattlePassConfig().LevelUnlock();
}

void BattlePassManager::BuyDeluxe() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  local.SetHasDeluxe(true);
  local.Save();
}

}  // namespace liveops
