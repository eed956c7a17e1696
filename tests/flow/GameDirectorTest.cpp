/*
 * Runs a real director, pre-booster manager and level loading against recording screens, a
 * recording manager and a fake board. Tests raise events on the dispatcher and then read the
 * shared call log, the stored resources and the director's flags. Play begins either through
 * StartLevel, which only sets the flag and raises the event, or through a real load, which needs
 * WriteLevel first. The flags are static, so loops that play several levels have to reset the
 * ended flag themselves. The last tests cover the helpers for board order, the weakest box and the
 * win-streak bonus without a director.
 */
#include "flow/GameDirector.h"

#include <algorithm>

#include "core/scene/SceneManager.h"
#include "core/sdk/ServiceLocator.h"
#include "core/sdk/Settings.h"
#include "core/ui/InputBlocker.h"
#include "data/analytics/AnalyticsFakes.h"
#include "data/analytics/AttributionSettings.h"
#include "data/config/ConfigDataManager.h"
#include "data/level/LevelCodec.h"
#include "data/level/LevelDesign.h"
#include "data/local/LocalDataFixture.h"
#include "data/remote/FirebaseManager.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "flow/FlowFakes.h"
#include "flow/PreBoosterManager.h"

namespace flow {
namespace {

using data::BoosterType;
using data::GameActionType;
using data::LevelEndType;
using data::ResourceType;
using engine::GameObject;
using testing::FakeBox;

// WriteLevel encodes the level file with this and the library decodes with it, so both must use
// the same values.
const data::IntegerEncryptor Codec({7919, 13});

struct LevelInputs final : data::ConfigDataInputs {
  std::vector<int32_t> none;
  int32_t OurUsedLevels() const override { return 100; }
  const std::vector<int32_t>& HardLevels() const override { return none; }
  const std::vector<int32_t>& SuperHardLevels() const override { return none; }
  // Keeps answering 5 when a test moves the local level to 14 or 15; the only level file written
  // here is Level_5.
  int32_t DataCurrentLevel() const override { return 5; }
};

class GameDirectorTest : public data::testing::LocalDataTest {
 public:
  // The director and its managers report to this fixture's members: they go first.
  ~GameDirectorTest() override {
    // The director goes while the screens, the board and the log it points to are still alive; the
    // frame lets the destruction take effect.
    engine::Destroy(director->gameObject());
    Frames(1);
    // The player set in the constructor captures this fixture, so it must not outlive it.
    flow::SetSoundEffectPlayer({});
  }

 protected:
  GameDirectorTest() {
    // The board's show-in and hide-out are animations and need a system that moves them on.
    runtime.AddSystem<engine::TweenSystem>();
    EXPECT_TRUE(files.CreateDirectories(folder.Path() / "levels"));
    data::ConfigDataManager::Instance().Setup(levelAssets, library, levelInputs);
    GameObject& object = GameObject::Create("GameDirector");
    director = &object.Add<GameDirector>();
    recorder = &object.Add<testing::RecordingManager>();
    recorder->log = &calls;
    preBoosters = &object.Add<PreBoosterManager>();
    // All the collaborators are set before InitializeAsync. The recorder takes the live-ops place,
    // which is how the calls to managers reach the log.
    director->_liveOpsManager = recorder;
    director->_preBoosterManager = preBoosters;
    director->_gameScreen = &screen;
    director->_menuScreen = &menu;
    director->_board = &board;
    engine::Task<> init = director->InitializeAsync();
    // No frame has run, so the initialisation must finish without waiting for anything.
    EXPECT_TRUE(init.IsDone());
    Local().SetCurrentLevel(5);
    subscriptions += flow::EventDispatcher()->LevelResultCalculated.Subscribe(
        [this](LevelEndType type) { results.push_back(type); });
    flow::SetSoundEffectPlayer([this](std::string_view name) { sounds.emplace_back(name); });
    // The win test expects this token on the event that reports a won level.
    core::ProvideSetting(data::AttributionSettings{.tokens = {.levelWon = "won"}, .config = {}});
    core::GlobalService<data::IAttributionSdk>::Register(attribution);
  }

  // A level of five boxes that the data layer can load as level 5.
  void WriteLevel() {
    data::LevelDesignData design;
    design.levelIndex = 5;
    design.gridWidth = 5;
    design.gridHeight = 5;
    design.playTime = 60;
    for (int i = 0; i < 5; ++i) design.blocksData.emplace_back().matchedGateId = i;
    ASSERT_TRUE(files.WriteFile(folder.Path() / "levels" / "Level_5.json",
                                data::LevelDataToJson(data::ConvertDesign(design, Codec, true))));
  }
  // The level is in play, as after its start: the life is deposited.
  void StartLevel(bool keepCalls = false) {
    // Set before the event: a level end that arrives while this flag is false is ignored.
    GameDirector::Flags().IsGameplayStarted = true;
    flow::EventDispatcher()->LevelStarted.Raise();
    // Drops what the start itself logged, unless the test is about exactly that.
    if (!keepCalls) calls.clear();
  }
  // Frames until no fake transition runs, at most two seconds.
  void FinishTransitions() {
    for (int i = 0; i < 120 && core::SceneManager::Instance().RunningFakeReloads() > 0; ++i) Frames(1);
  }
  void End(LevelEndType type) { flow::EventDispatcher()->LevelEnded.Raise(type); }
  void Act(GameActionType action) { flow::EventDispatcher()->GameActionProceeded.Raise(action); }
  bool Logged(std::string_view entry) const { return std::find(calls.begin(), calls.end(), entry) != calls.end(); }
  int64_t Lives() { return Local().GetResource(ResourceType::Lives); }
  size_t SoundCount(std::string_view name) const { return size_t(std::count(sounds.begin(), sounds.end(), name)); }

  platform::Assets levelAssets{folder.Path(), files};
  data::LevelLibrary library{levelAssets, Codec};
  LevelInputs levelInputs;
  // Declared before the fakes that point to it, so it is built before them and destroyed after
  // them.
  testing::Log calls;
  testing::RecordingScreen screen{calls};
  testing::MenuPanel menu{calls};
  testing::FakeBoardControl board{calls};
  GameDirector* director = nullptr;
  testing::RecordingManager* recorder = nullptr;
  PreBoosterManager* preBoosters = nullptr;
  std::vector<LevelEndType> results;
  std::vector<std::string> sounds;
  data::testing::RecordingAttribution attribution;
};

TEST_F(GameDirectorTest, AWinReturnsTheLifeReportsTheLevelAndAdvancesALossKeepsItSpentAndOnlyTheFirstEndCounts) {
  struct Case {
    LevelEndType type;
    bool won;
  };
  for (Case c : {Case{LevelEndType::Won, true}, Case{LevelEndType::FailedGate, false},
                 Case{LevelEndType::FailedOutOfTime, false}, Case{LevelEndType::WrongBlockOrder, false}}) {
    SCOPED_TRACE(int(c.type));
    Local().SetCurrentLevel(5);
    // The case before has ended its level, and while this stays true another end would be ignored.
    GameDirector::Flags().IsGameEnded = false;
    results.clear();
    attribution.events.clear();
    StartLevel();
    // Starting takes one of the five lives as a deposit. A win pays it back, and a loss leaves the
    // count at 4.
    EXPECT_EQ(Lives(), 4);
    End(c.type);
    End(LevelEndType::FailedBombExplode);  // a bomb going off just after: ignored
    EXPECT_EQ(GameDirector::Flags().LastLevelEndType, c.type);
    EXPECT_EQ(GameDirector::Flags().IsGameWin, c.won);
    EXPECT_TRUE(GameDirector::Flags().IsGameEnded);
    // Exactly one result: the bomb's late end must neither replace the first end nor add a second.
    EXPECT_EQ(results, std::vector<LevelEndType>{c.type});
    EXPECT_EQ(Lives(), c.won ? 5 : 4);
    EXPECT_EQ(Local().RealCurrentLevel(), c.won ? 6 : 5);
    EXPECT_EQ(Logged("lost"), !c.won);
    // A win tells the attribution service which level was won, the one before the advance.
    ASSERT_EQ(attribution.events.size(), c.won ? 1u : 0u);
    if (c.won) {
      EXPECT_EQ(attribution.events[0].token, "won");
      EXPECT_EQ(attribution.events[0].partnerParameters,
                (std::vector<data::AnalyticsParameter>{{"level_achieved", "5000"}}));
    }
    // Fills the lives up for the next case. They stop at 5: after a loss 4 + 5 must not make 9, or
    // the next start would not leave 4.
    Local().AddResource(ResourceType::Lives, 5, data::ResourceEarnSourceType::Cheat, false, false);
    Frames(30);  // the won board's hide-out ends
  }
}

TEST_F(GameDirectorTest, AnEndOutsidePlayIsIgnored) {
  // The flag may still be set from an earlier level, so it is cleared here.
  GameDirector::Flags().IsGameplayStarted = false;
  End(LevelEndType::FailedOutOfTime);
  EXPECT_FALSE(GameDirector::Flags().IsGameEnded);
  EXPECT_TRUE(results.empty());
}

TEST_F(GameDirectorTest, ARevivesUndoesItsLossByType) {
  FakeBox weak("weak", 1), strong("strong", 3), wrong("wrong");
  // The stronger box comes first, so picking the weak one cannot be a matter of order.
  board.boxes = {&strong, &weak};
  board.wrongOrder = &wrong;
  // Lets a revive also clear a box; without it, the bomb and rocket entries expected below are not
  // asked for.
  data::FirebaseManager::Instance().clear_block_on_revive = 1;
  struct Case {
    LevelEndType type;
    GameActionType action;
    std::vector<std::string> expected;
  };
  // A revive after running out of time adds time and bombs the weakest box, but the lose offer's
  // revive adds time only. A wrong order sends a rocket to the very box that was named. The
  // curtain loss has nothing to undo, yet the level still goes on.
  const std::vector<Case> cases = {
      {LevelEndType::FailedGate, GameActionType::ReviveLevel, {"revived gate"}},
      {LevelEndType::FailedOutOfTime, GameActionType::ReviveLevel, {"revive time", "set down", "bomb on weak"}},
      {LevelEndType::FailedOutOfTime, GameActionType::LoseOfferReviveLevel, {"revive time"}},
      {LevelEndType::FailedBombExplode, GameActionType::ReviveLevel, {"revived bomb"}},
      {LevelEndType::FailedMoveBombExplode, GameActionType::ReviveLevel, {"revived bomb"}},
      {LevelEndType::FailedBlockClose, GameActionType::ReviveLevel, {"revived lid"}},
      {LevelEndType::WrongBlockOrder, GameActionType::ReviveLevel, {"revived order", "set down", "rocket on wrong"}},
      {LevelEndType::FailedCurtain, GameActionType::ReviveLevel, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    GameDirector::Flags().IsGameEnded = false;
    StartLevel();
    End(c.type);
    // Clears the entries of the loss, so that only the revive's own are compared.
    calls.clear();
    board.mode = GridHandlingType::Normal;
    Act(c.action);
    EXPECT_EQ(calls, c.expected);
    EXPECT_FALSE(GameDirector::Flags().IsGameEnded);
    // The lists of three are the ones that fire at a box, and firing puts the board into the
    // booster mode.
    if (c.expected.size() == 3) EXPECT_EQ(board.mode, GridHandlingType::Bomb);
  }
}

TEST_F(GameDirectorTest, ARevivesThatNoLossAskedForDoesNothing) {
  FakeBox box("box");
  board.boxes = {&box};
  board.wrongOrder = &box;
  data::FirebaseManager::Instance().clear_block_on_revive = 1;
  StartLevel();
  // A loss type alone must not trigger a revive: the level has not ended, so there is nothing to
  // undo.
  GameDirector::Flags().LastLevelEndType = LevelEndType::WrongBlockOrder;  // left from an earlier loss
  Act(GameActionType::ReviveLevel);                                        // the deluxe pass grants one mid-level
  EXPECT_TRUE(calls.empty());
  End(LevelEndType::Won);
  calls.clear();
  // The level has ended this time, but with a win, which a revive must not reopen.
  Act(GameActionType::ReviveLevel);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(GameDirector::Flags().IsGameEnded);
  EXPECT_TRUE(GameDirector::Flags().IsGameWin);
}

TEST_F(GameDirectorTest, ABoosterGoesToTheManagersThenTheScreen) {
  StartLevel();
  struct Case {
    BoosterType booster;
    bool tutorial;
    std::vector<std::string> expected;
  };
  for (const Case& c : {Case{BoosterType::Bomb, true, {"bomb started", "bomb view tutorial"}},
                        Case{BoosterType::Hammer, false, {"hammer started", "hammer view"}},
                        Case{BoosterType::Freezer, true, {"freezer view"}}}) {
    calls.clear();
    flow::EventDispatcher()->BoosterTriggered.Raise(c.booster, c.tutorial);
    // Compares the whole list, so both the order and the absence of further calls are checked. The
    // freezer reaches only the screen.
    EXPECT_EQ(calls, c.expected);
  }
  EXPECT_EQ(GameDirector::Flags().FreezingTimeLeft, 20);
  EXPECT_TRUE(data::DataManager::Transitioned().HasUsedBoosterInLevel);
  for (auto [action, entry] : {std::pair{GameActionType::StoppedHammerBooster, "hammer stopped"},
                               std::pair{GameActionType::StoppedBombBooster, "bomb stopped"}}) {
    calls.clear();
    Act(action);
    // Searches the log instead of comparing it whole, as other entries may stand beside this one.
    EXPECT_TRUE(Logged(entry));
  }
}

TEST_F(GameDirectorTest, TwoFreezersAddUpAndTheEndSoundPlaysOnceInTheLastSecond) {
  StartLevel();
  // Starts the level clock, which the freezer then has to hold and let go again.
  Act(GameActionType::CountDownLevel);
  Local().AddResource(ResourceType::FreezerBooster, 2, data::ResourceEarnSourceType::Cheat, false, false);
  flow::EventDispatcher()->BoosterTriggered.Raise(BoosterType::Freezer, false);
  // 300 frames are 5 seconds, which leaves 15 of the first 20; the second freezer adds 20 and
  // makes 35. Replacing the time would give 20.
  Frames(300);
  flow::EventDispatcher()->BoosterTriggered.Raise(BoosterType::Freezer, false);
  EXPECT_NEAR(GameDirector::Flags().FreezingTimeLeft, 35, 0.1f);
  EXPECT_FALSE(GameDirector::IsGameplayCountDownRunning());
  EXPECT_EQ(Local().GetResource(ResourceType::FreezerBooster), 0);
  // 34 of the 35 seconds pass, so the freeze is at the edge of its last second and the end sound
  // must not have played yet.
  Frames(60 * 34);
  EXPECT_EQ(SoundCount("sfx_booster_freezer_end"), 0u);
  // A second and a half takes the freeze past its end. The sound is tied to the last second, not
  // to a freezer, so two freezers still play it once.
  Frames(90);
  EXPECT_EQ(GameDirector::Flags().FreezingTimeLeft, 0);
  EXPECT_EQ(SoundCount("sfx_booster_freezer_start"), 2u);
  EXPECT_EQ(SoundCount("sfx_booster_freezer_end"), 1u);
  EXPECT_TRUE(Logged("freezer view off"));
  EXPECT_TRUE(GameDirector::IsGameplayCountDownRunning());
}

TEST_F(GameDirectorTest, AnOpenModalOrAnEndedLevelHoldsTheFreezer) {
  // A navigation whose only state is whether a modal is open, switched by the test.
  struct Modal final : LevelNavigation {
    bool IsOpeningAModal() const override { return open; }
    bool open = true;
  } navigation;
  director->_navigation = &navigation;
  StartLevel();
  flow::EventDispatcher()->BoosterTriggered.Raise(BoosterType::Freezer, false);
  Frames(120);
  EXPECT_EQ(GameDirector::Flags().FreezingTimeLeft, 20);
  // With the modal closed, the ended level is all that holds the freezer in the second half.
  navigation.open = false;
  End(LevelEndType::FailedGate);
  Frames(120);
  EXPECT_EQ(GameDirector::Flags().FreezingTimeLeft, 20);
  EXPECT_FALSE(Logged("freezer view off"));
  // The navigation is a local of this test, while the director lives until the fixture is
  // destroyed, so the pointer must be cleared first.
  director->_navigation = nullptr;
}

TEST_F(GameDirectorTest, NoTimerBoughtDuringAFreezeEndsTheFreezeForGood) {
  StartLevel();
  Act(GameActionType::CountDownLevel);
  flow::EventDispatcher()->BoosterTriggered.Raise(BoosterType::Freezer, false);
  // About 19 seconds of freeze are left at this point; the purchase has to drop them at once and
  // release the countdown they held.
  Frames(60);
  Act(GameActionType::OnNoTimerLevelBought);
  EXPECT_TRUE(Logged("no timer"));
  EXPECT_EQ(GameDirector::Flags().FreezingTimeLeft, 0);
  EXPECT_TRUE(GameDirector::IsGameplayCountDownRunning());
}

TEST_F(GameDirectorTest, PreLevelBoostersAddTheirSecondsInOneAnimationAndFireTheirRocketsInTurn) {
  FakeBox first("first", 1), second("second", 2);
  // The box with fewer empty places comes second, so choosing the first in the list would show.
  board.boxes = {&second, &first};
  Local().AddResource(ResourceType::PreBoosterTimer, 1, data::ResourceEarnSourceType::Cheat, false, false);
  Local().AddResource(ResourceType::PreBoosterRocket, 1, data::ResourceEarnSourceType::Cheat, false, false);
  // The streak bonus unlocks at level 2, below the level 5 played here.
  data::FirebaseManager::Instance().win_streak_unlock_lv = 2;
  // A streak of 4 is worth 20 seconds and one rocket. With 30 seconds from the timer that makes
  // the single "clock +50", and with the rocket booster it makes two rockets.
  Local().SetWinStreak(4);
  preBoosters->AddBoosterToUse(data::PreBoosterType::Timer);
  preBoosters->AddBoosterToUse(data::PreBoosterType::Rocket);
  // The boosters act as the level starts, so what the start logs has to be kept.
  StartLevel(true);
  Frames(2);
  // Both rockets go to the weakest box of the board as it stands; the fake keeps it there.
  EXPECT_EQ(calls, (testing::Log{"clock +50", "set down", "rocket on first", "set down", "rocket on first"}));
  EXPECT_EQ(preBoosters->Flags(), 0);
  EXPECT_EQ(Local().GetResource(ResourceType::PreBoosterTimer), 0);
  EXPECT_EQ(Local().GetResource(ResourceType::PreBoosterRocket), 0);
  EXPECT_EQ(Local().GetWinStreakCount(), 0);  // held at 0 while the level is played

  calls.clear();
  preBoosters->AddBoosterToUse(data::PreBoosterType::Rocket);
  // Taking the choice back leaves nothing to use. The streak is at 0 by now and adds nothing
  // either, so the log stays empty.
  preBoosters->RemoveBoosterToUse(data::PreBoosterType::Rocket);
  GameDirector::Flags().IsGameEnded = false;
  StartLevel(true);
  Frames(2);
  EXPECT_TRUE(calls.empty());
}

TEST_F(GameDirectorTest, AFailedLoadClearsItsFlagsTellsThePlayerAndShowsTheMenu) {
  // No level file: the data cannot be read.
  director->LoadLevelAndSwitchContext();
  FinishTransitions();
  // If the loading phase stayed on after the failure, the second request further down could not
  // start.
  EXPECT_FALSE(director->IsInLevelLoadingPhase());
  EXPECT_FALSE(GameDirector::Flags().IsGameplayStarted);
  // The life is taken by a level that starts, not by the request, so a failed load costs nothing.
  EXPECT_EQ(Lives(), 5);
  EXPECT_TRUE(Logged("menu shown"));
  EXPECT_FALSE(Logged("appeared"));
  EXPECT_GE(LogCount("Level load failed"), 1u);

  // Once the level can be read, the next request loads it.
  WriteLevel();
  calls.clear();
  director->LoadLevelAndSwitchContext();
  FinishTransitions();
  EXPECT_TRUE(Logged("appeared"));
  EXPECT_EQ(Lives(), 4);
}

TEST_F(GameDirectorTest, OverlappingLevelStartsLoadAndTakeALifeOnce) {
  WriteLevel();
  // Three requests in the same frame, through both entry points; the first one loads and the
  // others must be dropped.
  director->LoadLevelAndSwitchContext();
  director->LoadLevelAndSwitchContext();
  director->RunSceneLoading();
  FinishTransitions();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "appeared"), 1);
  EXPECT_EQ(Lives(), 4);
  EXPECT_TRUE(GameDirector::Flags().IsGameplayStarted);

  // Next tapped twice: one more level, one more life.
  director->RunSceneLoading();
  director->RunSceneLoading();
  FinishTransitions();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "appeared"), 2);
  // Only the change from the first level to the second tears a board down.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "destroyed"), 1);
  EXPECT_EQ(Lives(), 3);
}

TEST_F(GameDirectorTest, UpToLevelFourteenARunStartsInTheLevelAndFromFifteenInTheMenu) {
  WriteLevel();
  struct Case {
    int level;
    bool inLevel;
  };
  for (Case c : {Case{14, true}, Case{15, false}}) {
    SCOPED_TRACE(c.level);
    Local().SetCurrentLevel(c.level);
    GameDirector::Flags().IsMarkedAsFirstSessionPlay = true;
    // The case before may have left play started, which would hide whether this run started it.
    GameDirector::Flags().IsGameplayStarted = false;
    calls.clear();
    engine::Task<> prepare = director->PrepareInitialContext();
    // Gives the load at most 60 frames, and stops as soon as the loading phase is over.
    for (int i = 0; i < 60 && director->IsInLevelLoadingPhase(); ++i) Frames(1);
    EXPECT_TRUE(prepare.IsDone());
    EXPECT_EQ(Logged("level shown"), c.inLevel);
    EXPECT_EQ(Logged("menu shown"), !c.inLevel);
    EXPECT_EQ(Logged("appeared"), c.inLevel);
    EXPECT_EQ(GameDirector::Flags().IsGameplayStarted, c.inLevel);
    // The first-session mark is used up by going straight into the level; a start in the menu
    // leaves it set.
    EXPECT_EQ(GameDirector::Flags().IsMarkedAsFirstSessionPlay, !c.inLevel);
  }
}

TEST_F(GameDirectorTest, GoingHomeTearsTheLevelDownAndLaterEndsAreIgnored) {
  WriteLevel();
  director->LoadLevelAndSwitchContext();
  FinishTransitions();
  calls.clear();
  director->GoHomeAndSwitchContext();
  // Cleared at once, before the transition has run, so the end raised on the next line already
  // counts as outside play.
  EXPECT_FALSE(GameDirector::Flags().IsGameplayStarted);
  End(LevelEndType::FailedOutOfTime);
  EXPECT_TRUE(results.empty());
  FinishTransitions();
  EXPECT_TRUE(Logged("destroyed"));
  EXPECT_TRUE(Logged("menu shown"));
  // Work of the level that was started with this token is told to stop.
  EXPECT_TRUE(director->FlowToken().IsCancelled());
}

TEST_F(GameDirectorTest, ABoardWithNoBoxesStillShowsInAndTheHideOutBlocksInputUntilItEnds) {
  // Makes a bare object of the given scale. The board keeps weak references, so these pieces are
  // not kept alive by it.
  auto piece = [](const char* name, float scale) {
    GameObject& object = GameObject::Create(name);
    object.transform().SetLocalScale(scale);
    return engine::Weak<GameObject>(object);
  };
  int rearranged = 0;
  board.pieces.gates = {piece("gate", 1)};
  // Starts at half size, so the test can tell a return to the piece's own scale from a plain
  // growth to 1.
  board.pieces.borders = {piece("border", 0.5f)};
  board.pieces.slots = {piece("slot", 1), piece("slot", 1)};
  board.pieces.cupsOfGates = {{piece("cup", 1)}};
  board.pieces.rearrangeGates = [&] { ++rearranged; };
  StartLevel();
  engine::Task<> show = director->RunShowEntityAnimation();
  Frames(1);
  // The cups begin hidden at zero scale, whatever size they were made with.
  EXPECT_EQ(board.pieces.cupsOfGates[0][0]->transform().LocalScale(), engine::Vec3(0));
  Seconds(1.5f);
  EXPECT_TRUE(show.IsDone());
  EXPECT_EQ(rearranged, 1);
  EXPECT_EQ(board.pieces.gates[0]->transform().LocalScale(), engine::Vec3(1));
  EXPECT_EQ(board.pieces.borders[0]->transform().LocalScale(), engine::Vec3(0.5f));
  // The cups grow to a fixed size, not back to the 1 they started with, unlike gates and borders.
  EXPECT_EQ(board.pieces.cupsOfGates[0][0]->transform().LocalScale(), engine::Vec3(1.3f, 1.3f, 3));

  End(LevelEndType::Won);
  EXPECT_TRUE(core::ScreenInteractionBlocker::Instance().IsBlocking());
  // Longer than the 0.2 seconds of the hide-out, so the input block must be gone and the slots
  // shrunk to nothing.
  Seconds(0.3f);
  EXPECT_FALSE(core::ScreenInteractionBlocker::Instance().IsBlocking());
  EXPECT_EQ(board.pieces.slots[1]->transform().LocalScale(), engine::Vec3(0));
}

TEST_F(GameDirectorTest, ATornDownLevelReleasesTheHideOutsInputBlock) {
  StartLevel();
  // The win starts the hide-out, and with it the input block that the teardown has to release.
  End(LevelEndType::Won);
  EXPECT_TRUE(core::ScreenInteractionBlocker::Instance().IsBlocking());
  director->GoHomeAndSwitchContext();
  Frames(1);  // well before the hide-out's 0.2 s
  EXPECT_FALSE(core::ScreenInteractionBlocker::Instance().IsBlocking());
  // Lets the way home finish, so no transition is still running when the fixture is taken apart.
  FinishTransitions();
}

class BoardOrder : public engine::testing::EngineTest {};

// Positions chained within 0.5 of each other in y are no single row; bucketing still gives bottom rows first and
// each row left to right, whatever the input order.
TEST_F(BoardOrder, RowsAreBucketedThenEachRowRunsLeftToRight) {
  // Heights 0.1 and 0.45 are within 0.5 of each other, and so are 0.45 and 0.9, but 0.1 and 0.9
  // are not. A comparison that treats near heights as equal would contradict itself here, which a
  // sort does not allow.
  const engine::Vec3 positions[] = {{3, 0.9f, 0}, {1, 0.1f, 0}, {2, 0.45f, 0}, {0, 0.6f, 0}, {-1, -2, 0}, {5, 0.2f, 0}};
  std::vector<engine::Weak<GameObject>> pieces;
  for (engine::Vec3 p : positions) {
    GameObject& object = GameObject::Create("piece");
    object.transform().SetPosition(p);
    pieces.emplace_back(object);
  }
  SortByBoardOrder(pieces);
  std::vector<float> xs;
  xs.reserve(pieces.size());
  for (const auto& piece : pieces) xs.push_back(piece->transform().Position().x);
  // Height -2 gives x -1. Heights 0.1, 0.45 and 0.2 form the next row with x 1, 2 and 5, and
  // heights 0.6 and 0.9 the last one with 0 and 3.
  EXPECT_EQ(xs, (std::vector<float>{-1, 1, 2, 5, 0, 3}));
}

TEST(WeakestBox, IceFirstThenFewerLayersThenFewerEmptyPlaces) {
  struct Case {
    std::vector<FakeBox> boxes;
    // Index of the chosen box, or -1 when none can be chosen.
    int expected;
  };
  auto iced = [](std::string name, int ice, int empty) {
    FakeBox box(std::move(name), empty);
    box.ice = ice;
    return box;
  };
  auto blocked = [](FakeBox box) {
    box.blocked = true;
    return box;
  };
  auto leaving = [](FakeBox box) {
    box.leaving = true;
    return box;
  };
  // An iced box with five empty places still beats a full plain one, and among iced boxes one
  // layer beats two. Equal boxes go to the earlier index. Blocked and leaving boxes are passed
  // over, even when they are full.
  const std::vector<Case> cases = {
      {{iced("two layers", 2, 1), iced("one layer full", 1, 0)}, 1},
      {{FakeBox("three", 3), FakeBox("one", 1)}, 1},
      {{iced("iced", 1, 5), FakeBox("plain", 0)}, 0},
      {{FakeBox("tie a", 2), FakeBox("tie b", 2)}, 0},
      {{blocked(FakeBox("blocked", 0)), FakeBox("free", 4)}, 1},
      {{leaving(FakeBox("leaving", 0)), FakeBox("free", 4)}, 1},
      {{blocked(FakeBox("blocked", 0))}, -1},
      {{}, -1},
  };
  for (const Case& c : cases) {
    // A copy, because the cases are const and the chooser takes pointers to boxes that can be
    // changed. The copy must not grow once the pointers are taken.
    std::vector<FakeBox> boxes = c.boxes;
    std::vector<BoosterBox*> pointers;
    pointers.reserve(boxes.size());
    for (FakeBox& box : boxes) pointers.push_back(&box);
    EXPECT_EQ(ChooseWeakestBox(pointers), c.expected);
  }
}

TEST(WinStreakBonus, FiveSecondsAStepAndARocketFromFour) {
  // The seconds grow by 5 a step up to 25 at a streak of 5, and 9 still gives 25. The rocket comes
  // at 4 and stays at one.
  const std::pair<int, WinStreakBonus> cases[] = {{0, {0, 0}},  {1, {5, 0}},  {3, {15, 0}},
                                                  {4, {20, 1}}, {5, {25, 1}}, {9, {25, 1}}};
  for (auto [streak, bonus] : cases) {
    EXPECT_EQ(WinStreakBonusOf(streak).seconds, bonus.seconds) << streak;
    EXPECT_EQ(WinStreakBonusOf(streak).rockets, bonus.rockets) << streak;
  }
}

}  // namespace
}  // namespace flow
