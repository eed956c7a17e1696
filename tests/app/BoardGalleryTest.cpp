// With a folder of boards laid over the levels, the gallery also opens each board, plays its stored solution's
// first move and draws it; the level that was playing is open again afterwards.
#include <gtest/gtest.h>

#include "BoardPlay.h"

namespace app::boards {
namespace {

TEST(BoardGallery, DrawsEveryBoardOfTheFolderAndReturnsToTheLevel) {
  OPEN_BOARD(play, 29);
  auto sheets = std::filesystem::path(::testing::TempDir()) / "vantorel-board-gallery";
  std::filesystem::remove_all(sheets);
  json gallery = play->Run("gallery " + sheets.string());
  ASSERT_TRUE(gallery["ok"].get<bool>()) << gallery.dump();
  EXPECT_EQ(gallery["failures"], json::array()) << gallery.dump();
  EXPECT_EQ(gallery["faults"], json::array()) << gallery.dump();
  size_t boards = 0;
  for (const auto& entry : std::filesystem::directory_iterator(BoardsFolder()))
    if (entry.path().filename().string().starts_with("Level_")) ++boards;
  // The screen, the modals, the live board and the mechanics sheet, then one tile per board.
  EXPECT_GE(gallery["tiles"].get<size_t>(), 6 + boards);
  for (const auto& sheet : gallery["sheets"]) EXPECT_GT(std::filesystem::file_size(sheet.get<std::string>()), 1000u);

  json state = play->State();
  EXPECT_EQ(state["level"], 29);
  EXPECT_EQ(state["layout"], 29);
  EXPECT_EQ(state["board"]["cleared"], 0);
}

}  // namespace
}  // namespace app::boards
