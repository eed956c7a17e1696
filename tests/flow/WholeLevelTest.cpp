// A shipped level played through the real director, managers, grid, boxes, gates and physics.
#include <algorithm>
#include <functional>

#include "board/box/BlockBoard.h"
#include "board/box/BlockEntity.h"
#include "board/grid/GridEntity.h"
#include "board/mechanics/BoosterVisuals.h"
#include "board/mechanics/MechanicFeedback.h"
#include "content/board/BoxTemplates.h"
#include "content/board/GateArt.h"
#include "content/board/GridArt.h"
#include "content/board/MechanicArt.h"
#include "data/config/ConfigDataManager.h"
#include "data/definitions/BuildSettings.h"
#include "data/level/LevelLibrary.h"
#include "engine/async/Scheduler.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"
#include "flow/EntitiesManager.h"
#include "flow/FlowFakes.h"
#include "flow/GameDirector.h"
#include "flow/GridManager.h"
#include "flow/GridManagerInput.h"
#include "flow/ShippedLevelFixture.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "util/Utilities.h"

namespace flow {
namespace {

// Plays the first shipped level with real physics and checks how it ends: by a drag, by a booster,
// or by a revive after a loss. The constructor subscribes to the level result, so `results` fills
// while frames run, and the wait loops stop at its first entry or at a frame cap. Build has to run
// before anything else in a test, because it makes the boxes and opens the board for play. Booster
// tests hand RunBooster a start action and pass the record it returns to ExpectShownAndReleased.
class WholeLevelTest : public testing::ShippedLevelTest {
 protected:
  WholeLevelTest() {
    subscriptions += EventDispatcher()->LevelResultCalculated.Subscribe(
        [this](data::LevelEndType type) { results.push_back(type); });
  }

  // What a booster's show left behind on the one box of the first level, once it has run its course.
  struct BoosterShow {
    bool modelShown = false;  // the model was on screen while the box still stood
    bool effectPlayed = false;
    bool soundPlayed = false;
    bool boxLeft = false;
    bool cellsFreed = false;
  };
  // Starts a booster with `start`, runs frames until the level is won, and reports how its show went.
  // `model`, `effect` and `sound` are the show's model, the effect it ends in and its sound.
  BoosterShow RunBooster(const std::function<void(board::BlockEntity&)>& start, engine::Weak<engine::GameObject> model,
                         engine::Weak<engine::ParticleSystem> effect, std::string_view sound) {
    BoosterShow show;
    // Needs at least one live box, so it must run after Build and before anything is cleared.
    board::BlockEntity& box = *LiveBlockEntities().front();
    std::vector<board::GridCoordinate> cells;
    // The cells are copied before the booster starts, because the last check asks about the places
    // the box held at the beginning.
    for (board::GridCoordinate cell : board::CurrentBlockBoard()->GetBlockGridCoordinates(box)) cells.push_back(cell);
    // Emptied so that a sound from an earlier moment cannot pass for the booster's own.
    core::Of<board::MechanicSoundLog>().played.clear();
    start(box);
    // At most 900 frames, about 15 seconds at 60 a second, so a show that never wins ends in
    // failed checks and not in a hang.
    for (int i = 0; i < 60 * 15 && results.empty(); ++i) {
      // The flags latch: one frame in the right state is enough. The model counts only while the
      // box is not yet leaving, so a model that appears too late fails. The weak references are
      // tested anew each time, as their objects may go while frames run.
      if (model && model->ActiveSelf() && !box.IsLeaving()) show.modelShown = true;
      if (effect && effect->IsPlaying()) show.effectPlayed = true;
      Frames(1);
    }
    const auto& played = core::Of<board::MechanicSoundLog>().played;
    show.soundPlayed = std::find(played.begin(), played.end(), sound) != played.end();
    // The win can come before the box object is gone, so a box that is still leaving counts as
    // well.
    show.boxLeft = LiveBlockEntities().empty() || LiveBlockEntities().front()->IsLeaving();
    show.cellsFreed = std::none_of(cells.begin(), cells.end(), [this](board::GridCoordinate c) {
      return grid->GridEntity()->OwnerModel().IsOccupied(c);
    });
    return show;
  }
  void ExpectShownAndReleased(const BoosterShow& show, engine::Weak<engine::GameObject> model) {
    EXPECT_TRUE(show.modelShown);
    EXPECT_TRUE(show.effectPlayed);
    EXPECT_TRUE(show.soundPlayed);
    EXPECT_TRUE(show.boxLeft);
    EXPECT_TRUE(show.cellsFreed);
    EXPECT_FALSE(model && model->ActiveSelf());  // hidden again once it has landed
    EXPECT_EQ(results, std::vector<data::LevelEndType>{data::LevelEndType::Won});
    // The result may arrive before the booster's own run is over, so the handling type is checked
    // only three seconds later.
    Frames(60 * 3);
    EXPECT_EQ(grid->CurrentGridHandleType(), GridHandlingType::Normal);  // the board is the player's again
  }

  // Appended to and compared as a whole, so a repeated or an additional result fails a test just
  // as a missing one does.
  std::vector<data::LevelEndType> results;
};

TEST_F(WholeLevelTest, TheFirstLevelIsWonByDraggingItsBoxToItsGate) {
  Build("Level_1", 1);
  ASSERT_NE(grid->Input(), nullptr);
  std::vector<board::BlockEntity*> boxes = LiveBlockEntities();
  ASSERT_FALSE(boxes.empty());
  board::GridEntity* gridEntity = grid->GridEntity();
  ASSERT_NE(gridEntity, nullptr);
  ASSERT_FALSE(gridEntity->GridGateEntities().empty());
  engine::Vec3 box = boxes.front()->transform().Position();
  engine::Vec3 gate = gridEntity->GridGateEntities().front().object->transform().Position();
  // Toward the gate, stopping a cell short of the frame.
  engine::Vec2 toward(gate.x, gate.y);
  engine::Vec2 from(box.x, box.y);
  engine::Vec2 direction = toward - from;
  float length = glm::length(direction);
  // A cell is 2 units wide. With the gate 8 units away the factor is (8 - 2) / 8 = 0.75, so the
  // drag covers 6 units. At 2 units or less the box is pressed where it stands, which also avoids
  // a division by zero.
  engine::Vec2 target = length > 2 ? from + direction * ((length - 2) / length) : from;
  platform::NullLog log;
  platform::Device device({}, log);
  // Set before the drag, since cups may already land while the finger is still down and their
  // pulses have to be counted.
  core::State().SetDevice(&device);
  core::Of<board::MechanicSoundLog>().played.clear();
  Drag(from, target);
  EXPECT_TRUE(boxes.front()->HasBeenTouchedByUser());
  EXPECT_TRUE(GameDirector::Flags().IsGameCountDownStarted);  // the first touch started the clock
  for (int i = 0; i < 60 * 15 && results.empty(); ++i) Frames(1);
  EXPECT_EQ(results, std::vector<data::LevelEndType>{data::LevelEndType::Won});
  EXPECT_TRUE(GameDirector::Flags().IsGameWin);
  // Each of the three cups lands with its sound and a light pulse; the full box leaves with a medium one.
  const auto& played = core::Of<board::MechanicSoundLog>().played;
  EXPECT_EQ(std::count(played.begin(), played.end(), "sfx_cup_in"), 3);
  using platform::HapticKind;
  // The order matters too: the medium pulse must come after the third light one.
  EXPECT_EQ(device.HapticCalls(),
            (std::vector<HapticKind>{HapticKind::Light, HapticKind::Light, HapticKind::Light, HapticKind::Medium}));
  // The device is a local of this test, so the shared state must let go of it before it is
  // destroyed.
  core::State().SetDevice(nullptr);
}

TEST_F(WholeLevelTest, TheHammerPullsTheCupsFromTheGateAndClearsTheBox) {
  Build("Level_1", 1);
  std::vector<board::BlockEntity*> boxes = LiveBlockEntities();
  ASSERT_EQ(boxes.size(), 1u);
  board::BlockEntity& box = *boxes.front();
  EventDispatcher()->BoosterTriggered.Raise(data::BoosterType::Hammer, false);
  // Checked with no frame in between: raising the event must switch the handling type at once.
  EXPECT_EQ(grid->CurrentGridHandleType(), GridHandlingType::Hammer);
  engine::Vec3 at = box.transform().Position();
  Step({.pressed = true, .held = true, .world = engine::Vec2(at.x, at.y)});
  Step({.released = true, .world = engine::Vec2(at.x, at.y)});
  for (int i = 0; i < 60 * 15 && results.empty(); ++i) Frames(1);
  EXPECT_EQ(box.CurrentSlotIndex(), 3);  // every cup came from the gate
  EXPECT_EQ(results, std::vector<data::LevelEndType>{data::LevelEndType::Won});
  Frames(60 * 3);
  EXPECT_EQ(grid->CurrentGridHandleType(), GridHandlingType::Normal);
}

TEST_F(WholeLevelTest, TheHammerSwingsItsModelOverTheTappedBoxAndBreaksIt) {
  Build("Level_1", 1);
  BoosterShow show = RunBooster(
      [this](board::BlockEntity& box) {
        // The booster must be triggered before the tap, because Step passes on the handling type
        // current at that moment. Each Step also runs a frame, so two frames pass before
        // RunBooster begins to sample.
        EventDispatcher()->BoosterTriggered.Raise(data::BoosterType::Hammer, false);
        engine::Vec2 at(box.transform().Position());
        Step({.pressed = true, .held = true, .world = at});
        Step({.released = true, .world = at});
      },
      visuals->hammerObject, visuals->boxBreakVfx, "sfx_booster_hammer_hit");
  ExpectShownAndReleased(show, visuals->hammerObject);
}

TEST_F(WholeLevelTest, TheBombHopsOntoARandomBoxAndClearsIt) {
  Build("Level_1", 1);
  // The bomb needs no tap, so the start action ignores its box and only raises the event.
  BoosterShow show =
      RunBooster([](board::BlockEntity&) { EventDispatcher()->BoosterTriggered.Raise(data::BoosterType::Bomb, false); },
                 visuals->bomberObject, visuals->bomberVfx, "sfx_booster_magnet_trigger");
  ExpectShownAndReleased(show, visuals->bomberObject);
}

TEST_F(WholeLevelTest, TheDirectorsRocketFliesOntoTheBoxAndClearsIt) {
  Build("Level_1", 1);
  BoosterShow show = RunBooster(
      [this](board::BlockEntity&) {
        BoosterBox* target = grid->Input()->LiveBoxes().front();
        // Set by hand because no booster event is raised here. It also gives the later check for
        // Normal its meaning: the rocket's run has to hand the board back.
        grid->Input()->SetUpGridHandlingType(GridHandlingType::Bomb);
        // Spawned and not waited for, because the start action must return before RunBooster can
        // run the frames the flight needs.
        engine::Spawn(grid->Input()->RunOperationOnRocketedBlockEntityAsync(*target, target->Position()),
                      director->FlowToken());
      },
      visuals->rocketObject, visuals->rocketVfx, "sfx_booster_magnet_trigger");
  ExpectShownAndReleased(show, visuals->rocketObject);
}

TEST_F(WholeLevelTest, ABoardClearedWhileTimeRanOutIsWonAfterAPaidRevive) {
  Build("Level_1", 1);
  grid->StartWinWatchdog();
  board::BlockEntity& box = *LiveBlockEntities().front();
  EventDispatcher()->BoosterTriggered.Raise(data::BoosterType::Hammer, false);
  engine::Vec3 at = box.transform().Position();
  // Only a press, with no release: the swing is under way when the loss is raised one frame later.
  Step({.pressed = true, .held = true, .world = engine::Vec2(at.x, at.y)});
  EventDispatcher()->LevelEnded.Raise(data::LevelEndType::FailedOutOfTime);  // the clock ran out mid-swing
  Seconds(12);  // the watchdog's first report comes while the loss stands, and is ignored
  EXPECT_TRUE(LiveBlockEntities().empty() || LiveBlockEntities().front()->IsLeaving());
  // The box is gone by now, yet the loss must still be the only result.
  EXPECT_EQ(results, std::vector<data::LevelEndType>{data::LevelEndType::FailedOutOfTime});
  EventDispatcher()->GameActionProceeded.Raise(data::GameActionType::ReviveLevel);
  Seconds(1.5f);
  // The win is added after the loss and does not replace it, and it comes only once.
  EXPECT_EQ(results, (std::vector<data::LevelEndType>{data::LevelEndType::FailedOutOfTime, data::LevelEndType::Won}));
}

}  // namespace
}  // namespace flow
