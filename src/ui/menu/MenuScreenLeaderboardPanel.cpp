#include "ui/menu/MenuScreenLeaderboardPanel.h"

#include <algorithm>
#include <array>
#include <string>

#include "data/local/LocalDataManager.h"
#include "util/LiveHandles.h"

namespace ui {

namespace {

struct Rival {
  std::string_view name;
  int levelsAhead;
};

// The regulars at the stand. Two are ahead of anyone new, so the top of the table is always something to reach.
constexpr std::array<Rival, MenuScreenLeaderboardPanel::RowCount - 1> rivals = {{
    {"Marisol", 14},
    {"Kenzo", 8},
    {"Ada", 3},
    {"Tobias", 1},
    {"Priya", -1},
    {"Luca", -4},
    {"Noor", -9},
}};

using util::live::SetActive;
using util::live::SetText;

}  // namespace

std::vector<MenuScreenLeaderboardPanel::Row> MenuScreenLeaderboardPanel::RowsAround(int playerLevel) {
  playerLevel = std::max(1, playerLevel);
  // The rivals stand in falling order of level; the player goes in before the first who is not above.
  std::vector<Row> rows;
  bool placed = false;
  for (const Rival& rival : rivals) {
    int level = std::max(1, playerLevel + rival.levelsAhead);
    if (!placed && level <= playerLevel) {
      rows.push_back({0, "You", playerLevel, true});
      placed = true;
    }
    rows.push_back({0, rival.name, level, false});
  }
  if (!placed) rows.push_back({0, "You", playerLevel, true});
  for (size_t i = 0; i < rows.size(); ++i) rows[i].rank = int(i) + 1;
  return rows;
}

void MenuScreenLeaderboardPanel::Refresh() {
  std::vector<Row> table = RowsAround(data::LocalDataManager::Instance().RealCurrentLevel());
  for (size_t i = 0; i < rows.size() && i < table.size(); ++i) {
    const Row& row = table[i];
    const RowView& view = rows[i];
    SetText(view.rank, std::to_string(row.rank));
    SetText(view.name, std::string(row.name));
    SetText(view.level, "Level " + std::to_string(row.level));
    SetActive(view.playerBackground, row.isPlayer);
    SetActive(view.rivalBackground, !row.isPlayer);
    SetActive(view.medal, row.rank <= 3);
    if (row.isPlayer) SetText(playerRankText, "You are #" + std::to_string(row.rank) + " this week");
  }
}

}  // namespace ui
