// The driver's rewards: handed over through the fly module, as the live events hand theirs.
#include "app/GameHost.h"
#include "data/local/LocalDataManager.h"
#include "presentation/fly/FlyEffectSystem.h"

namespace app {

// The whole list is checked before anything is granted, so one bad name or amount refuses all: 50
// of a known type followed by 0 of another grants nothing.
std::string GameHost::Reward(const std::vector<std::pair<std::string, int>>& rewards) {
  std::vector<data::ResourceData> list;
  for (const auto& [name, amount] : rewards) {
    std::optional<data::ResourceType> type = data::ParseResourceType(name);
    if (!type) return "unknown resource type " + name;
    if (amount <= 0) return "a reward needs an amount above zero";
    list.push_back({*type, amount});
  }
  presentation::VorlaxSystem* module = presentation::VorlaxSystem::Instance();
  presentation::VorlaxUIFxSystem* fx = module ? module->UIFXSystem() : nullptr;
  if (!fx) return "the reward effects are not loaded yet";
  auto grant = [](const std::vector<data::ResourceData>& granted) {
    data::LocalDataManager::Instance().AddResources(granted, data::ResourceEarnSourceType::Undefined, true, true);
  };
  if (list.size() == 1) {
    grant(list);
    fx->TweenReward(list.front(), false, nullptr);
    return {};
  }
  // The callback holds its own copies of grant and list, as it may run after this call has
  // returned; the single reward above is granted before its effect starts.
  fx->TweenRewards(list, 0, false, true, [grant, list] { grant(list); });
  return {};
}

}  // namespace app
