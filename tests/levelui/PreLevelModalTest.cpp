/*
 * Opens the pre-level modal through the navigator at chosen player levels and checks what it
 * grants and displays. Each check follows the same path: set the unlock levels and the player's
 * state, call Open, read the modal's fields, then Close before the next opening. The remote unlock
 * levels and the local save are shared between openings, so a later opening sees what an earlier
 * one recorded.
 */
#include "levelui/LevelUiFixture.h"

#include "data/definitions/Constant.h"
#include "data/remote/FirebaseManager.h"
#include "levelui/PreLevelModal.h"

namespace {

using namespace levelui::testing;
using data::GameplayFeatureType;
using data::ResourceType;
using levelui::GamePrepareModal;

class PreLevelModalTest : public LevelUiTest {
 protected:
  // GoogleTest constructs a new fixture for each test, so Build runs once before each body.
  PreLevelModalTest() { Build(); }
  GamePrepareModal& Open() {
    Run(Navigator().LoadModal({.key = std::string(data::Constant::MODAL_GAME_PREPARE)}));
    Frames(2);
    GamePrepareModal* modal = Top<GamePrepareModal>();
    // Throws because ASSERT macros need a void function, and a reference cannot report a missing
    // modal.
    if (!modal) throw std::runtime_error("the pre-level modal did not open");
    return *modal;
  }
  void Close() {
    Run(Navigator().PopModal(nullptr, false));
    Frames(2);
  }
  // An empty reference counts as not shown, just like an inactive object.
  static bool Shown(const engine::Weak<engine::GameObject>& object) { return object && object->ActiveSelf(); }
};

// Which opening gives the free boosters and shows each hint, for the unlock levels P and W.
TEST_F(PreLevelModalTest, TheFirstVisitGrantAndHintsComeOnlyInTheirRange) {
  struct Opening {
    int level;
    bool grant, boosterHint, streakHint;
  };
  struct Case {
    int preBoosterLevel, winStreakLevel;
    std::vector<Opening> openings;  // one save, opened at these levels in turn
  } cases[] = {
      {8, 8, {{8, true, true, true}, {8, false, false, false}}},
      {8, 8, {{9, false, false, false}, {10, false, false, false}}},  // first seen above the range: never
      {8,
       12,
       {{10, true, true, false}, {11, false, false, false}, {12, false, false, true}, {12, false, false, false}}},
      {8, 12, {{7, false, false, false}, {13, false, false, false}}},
  };
  for (const Case& c : cases) {
    data::FirebaseManager::Instance().pre_booster_unlock_lv = c.preBoosterLevel;
    data::FirebaseManager::Instance().win_streak_unlock_lv = c.winStreakLevel;
    Local().PlayerService().Player().BasicInfo()->ShowedNewFeatureUnlockedModalBitmask = 0;  // a new save's hints
    for (const Opening& opening : c.openings) {
      SCOPED_TRACE(::testing::Message() << c.preBoosterLevel << "/" << c.winStreakLevel << " at " << opening.level);
      Local().SetCurrentLevel(opening.level);
      // Only the hint bitmask is reset between cases, so the grant is measured as a difference.
      // With levels 8 and 8, the first opening at 8 adds 1 and the second adds 0.
      int64_t before = Local().GetResource(ResourceType::PreBoosterTimer);
      GamePrepareModal& modal = Open();
      EXPECT_EQ(Local().GetResource(ResourceType::PreBoosterTimer) - before, opening.grant ? 1 : 0);
      EXPECT_EQ(Shown(modal._preBoosterTutObject), opening.boosterHint);
      EXPECT_EQ(Shown(modal._winStreakTutObject), opening.streakHint);
      Close();
    }
  }
}

TEST_F(PreLevelModalTest, TheStreakBlockShowsTheLockOrTheStepReached) {
  data::FirebaseManager::Instance().pre_booster_unlock_lv = 8;
  data::FirebaseManager::Instance().win_streak_unlock_lv = 12;
  // Both hints are marked as already shown, so the openings below start past the first visit.
  Local().SetShowedNewFeatureUnlockedModalBitmask(GameplayFeatureType::PreBooster);
  Local().SetShowedNewFeatureUnlockedModalBitmask(GameplayFeatureType::WinStreak);
  Local().SetCurrentLevel(11);
  GamePrepareModal& locked = Open();
  EXPECT_TRUE(Shown(locked._winStreakLockObject));
  EXPECT_FALSE(Shown(locked._winStreakObject));
  EXPECT_EQ(locked._winStreakLockLevelText->text, "Unlock Level 12");
  Close();

  Local().SetCurrentLevel(20);
  for (int streak : {0, 3, 5, 9}) {
    SCOPED_TRACE(streak);
    Local().SetWinStreak(streak);
    GamePrepareModal& modal = Open();
    // The display stops at five: a streak of 9 gives "5/5" and step 5.
    int shown = std::min(streak, 5);
    EXPECT_EQ(modal._winStreakText->text, std::to_string(shown) + "/5");
    EXPECT_EQ(modal.ShownStreak(), shown);
    // Steps 0 to 5 need six objects, and a wrong size must stop the test before the indexing
    // below.
    ASSERT_EQ(modal._streakPowerUps.size(), 6u);
    for (size_t step = 0; step < 6; ++step) EXPECT_EQ(Shown(modal._streakPowerUps[step]), int(step) == shown);
    Close();
  }
}

}  // namespace
