#pragma once
// The leaderboard page: the week's table of the players around this one, ranked by level. The rivals are the
// game's own cast, a few levels either side of the player, so the table moves as the player climbs.
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/menu/MenuScreenPanel.h"

namespace ui {

class MenuScreenLeaderboardPanel final : public MenuScreenPanel {
 public:
  struct Row {
    int rank = 0;
    std::string_view name;
    int level = 0;
    bool isPlayer = false;
  };
  // One line of the table on screen (set by the scene), top to bottom.
  struct RowView {
    engine::Weak<engine::Text> rank, name, level;
    engine::Weak<engine::GameObject> playerBackground, rivalBackground;
    // The medals of the first three places; hidden on the other rows.
    engine::Weak<engine::GameObject> medal;
  };
  std::vector<RowView> rows;
  engine::Weak<engine::Text> playerRankText;

  static constexpr size_t RowCount = 8;
  // The table for a player at playerLevel: the player and RowCount - 1 rivals, each a fixed number of levels above
  // or below the player (never below level 1), ranked by level from 1; the player comes before a rival of the
  // same level.
  static std::vector<Row> RowsAround(int playerLevel);

  void Initialize() override { Refresh(); }
  void SetContextVisibility(bool isVisible) override {
    if (isVisible) Refresh();
  }
  // Writes the rows for the player's current level.
  void Refresh();
};

}  // namespace ui
