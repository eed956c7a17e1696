// What the driver's monkey checks between its actions: the player's resources and lives, the boxes at rest against
// the board's occupancy table, and the records on the disk.
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <utility>

#include "app/GameHost.h"
#include "board/box/BlockEntity.h"
#include "board/grid/GridEntity.h"
#include "core/ui/InputBlocker.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "data/records/DataManager.h"
#include "engine/Runtime.h"
#include "engine/ui/UiSystem.h"
#include "flow/EntitiesManager.h"
#include "flow/GameDirector.h"
#include "flow/GridManager.h"

namespace app {

namespace {

void CheckResources(std::vector<std::string>& broken) {
  if (!data::LocalDataManager::Exists()) return;
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  for (int32_t type = 0; type < data::ResourceTypeCount; ++type) {
    int64_t amount = local.GetResource(data::ResourceType(type));
    if (amount < 0 || amount > std::numeric_limits<int32_t>::max())
      broken.push_back(fmt::format("resource {} holds {}", type, amount));
  }
  int64_t lives = local.GetResource(data::ResourceType::Lives);
  int32_t most = data::Constant::GetMaxLive(local.HasDeluxe());
  if (lives > most) broken.push_back(fmt::format("{} lives, above the maximum of {}", lives, most));
}

// Every box that stands on the board (not leaving it, not held by a finger) covers cells inside the board that no
// barrier and no other box holds, and the occupancy table marks each of them taken.
void CheckBoard(std::vector<std::string>& broken) {
  if (!flow::GameDirector::Exists() || !flow::GameDirector::Flags().IsGameplayStarted) return;
  // While a level comes in, its boxes drop into place before the table is filled.
  flow::GameDirector& director = flow::GameDirector::Instance();
  if (director.IsInLevelLoadingPhase() || director.IsPlayingStartEffects()) return;
  if (flow::GridManager* grids = flow::GameDirector::GetGridManager(); grids && grids->IsBuildingGrid()) return;
  flow::EntitiesManager* entities = flow::GameDirector::GetEntitiesManager();
  board::GridEntity* grid = entities ? entities->GridEntity() : nullptr;
  if (!grid || grid->OwnerModel().Width == 0) return;
  const board::GridModel& model = grid->OwnerModel();
  std::map<std::pair<int, int>, uint32_t> holder;
  for (board::BlockEntity* box : entities->BlockEntities()) {
    if (!box || !box->IsOnBoard() || box->IsLeaving() || box->IsLayerFlyingOut()) continue;
    uint32_t uid = box->OwnerModel().EntityUId();
    for (board::GridCoordinate cell : box->GridCoordinates()) {
      if (!model.IsWithinBounds(cell) || !grid->IsSlotPlacableInLikeEver(cell)) {
        broken.push_back(fmt::format("box {} rests on cell ({}, {}), off the board's free cells", uid, cell.x, cell.y));
        continue;
      }
      if (!model.IsOccupied(cell))
        broken.push_back(
            fmt::format("box {} rests on cell ({}, {}), which the occupancy table marks free", uid, cell.x, cell.y));
      auto [at, added] = holder.emplace(std::pair{cell.x, cell.y}, uid);
      if (!added && at->second != uid)
        broken.push_back(fmt::format("boxes {} and {} both rest on cell ({}, {})", at->second, uid, cell.x, cell.y));
    }
  }
}

}  // namespace

engine::Vec2 GameHost::ScreenSize() { return runtime().Get<engine::UiSystem>().ScreenSize(); }

uint64_t GameHost::Seed() const { return Options().seed; }

bool GameHost::InputHeld() {
  if (core::ScreenInteractionBlocker::Exists() && core::ScreenInteractionBlocker::Instance().IsBlocking()) return true;
  return !flow::GameDirector::Exists() || flow::GameDirector::Instance().IsInLevelLoadingPhase();
}

std::vector<std::string> GameHost::BrokenInvariants(bool records) {
  std::vector<std::string> broken;
  CheckResources(broken);
  CheckBoard(broken);
  auto* saves = runtime().FindSystem<data::DataManager>();
  if (records && saves && saves->HasPlayerService())
    for (std::string& record : saves->PlayerService().UnreadableRecords())
      broken.push_back("the saved record " + std::move(record) + " cannot be read back");
  return broken;
}

DriverRecords GameHost::SavedRecords() {
  DriverRecords records;
  auto* saves = runtime().FindSystem<data::DataManager>();
  if (!saves || !saves->HasPlayerService()) return records;
  const data::PlayerDataService& service = saves->PlayerService();
  records.level = service.SavedCurrentLevel();
  records.unreadable = service.UnreadableRecords();
  // The loads of the records and of the preferences keep what they could not read under these names.
  const std::filesystem::path& save = service.SaveFolder();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(save, error))
    if (entry.path().extension() == ".bad") records.setAside.push_back("Save/" + entry.path().filename().string());
  std::sort(records.setAside.begin(), records.setAside.end());
  if (std::filesystem::exists(save.parent_path() / "prefs.json.damaged", error))
    records.setAside.push_back("prefs.json.damaged");
  return records;
}

}  // namespace app
