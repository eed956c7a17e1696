/*
 * Feeds text commands to a GameDriver and checks both the JSON it answers and the calls that reach
 * the game behind it. The fake game counts frames, so its conditions and sliding button change
 * only when the driver runs frames while it waits. Each test then reads the fake's counters and
 * event list to see what a command did.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>

#include "GameDriver.h"

namespace drive {
namespace {

// Records what the driver does to the game.
class FakeGame : public app::DriverTarget {
 public:
  void RunFrame() override { ++frames; }
  void PointerDown(engine::Vec2 p) override { events.push_back(fmt::format("down {} {}", p.x, p.y)); }
  void PointerMove(engine::Vec2) override { ++moves; }
  void PointerUp(engine::Vec2) override { events.push_back("up"); }
  void TypeText(std::string_view text) override { typed = text; }
  void SetPaused(bool paused) override { events.push_back(paused ? "pause" : "resume"); }
  void SkipClock(double seconds) override { skipped += seconds; }
  // Ready holds from the 30th frame on and other conditions not at all, so waiting for menu runs
  // into its time limit.
  bool Holds(std::string_view condition, std::string_view) override { return condition == "ready" && frames >= 30; }
  app::DriverState State() override {
    app::DriverState s;
    s.buttons.push_back({"dialog/close", "", {500, 40}});
    return s;
  }
  // Text returned here comes back as the driver's error, as the out.bmp case shows.
  std::string Shot(const std::string& path) override { return path.ends_with(".png") ? "" : "not a PNG name"; }
  void Quit() override { ++quits; }

  int frames = 0, moves = 0, quits = 0;
  double skipped = 0;
  std::string typed;
  std::vector<std::string> events;
};

TEST(GameDriver, AnswersEachCommandWithOneJsonLine) {
  FakeGame game;
  GameDriver driver(game);
  struct Case {
    const char* command;
    const char* answer;
  };
  // One driver takes the cases in order, and the order matters: wait 0.5 has to run the 30 frames
  // that make ready hold, or the next case would not answer waited 0.0.
  for (Case c : {
           Case{"wait 0.5", R"({"ok":true})"},
           Case{"until ready", R"({"ok":true,"waited":0.0})"},
           Case{"until menu 0.1", R"({"ok":false,"error":"menu did not hold within 0.1 seconds","waited":0.1)"},
           Case{"until sideways", R"({"ok":false,"error":"until takes ready, menu, level or modal KEY"})"},
           Case{"tap dialog/close", R"({"ok":true})"},
           Case{"tap nowhere", R"({"ok":false,"error":"no button nowhere can be hit now"})"},
           Case{"drag 0 0", R"({"ok":false,"error":"drag needs at least two points: X1 Y1 X2 Y2"})"},
           Case{"wait soon", R"({"ok":false,"error":"not a number: soon"})"},
           Case{"skip -3600", R"({"ok":true})"},
           Case{"shot out.bmp", R"({"ok":false,"error":"not a PNG name"})"},
           Case{"fly", R"({"ok":false,"error":"unknown command: fly"})"},
       }) {
    std::string answer = driver.Execute(c.command);
    // Compares the start of the answer, because the menu case leaves open which digits follow
    // waited 0.1.
    EXPECT_TRUE(answer.starts_with(c.answer)) << c.command << " -> " << answer;
    EXPECT_EQ(answer.find('\n'), std::string::npos);
  }
  EXPECT_FALSE(driver.Finished());
  EXPECT_EQ(game.skipped, -3600);
}

TEST(GameDriver, DragsMoveAtAFingersSpeedAndTapsPressAndRelease) {
  FakeGame game;
  GameDriver driver(game);
  driver.Execute("drag 100 100 100 460 300 460");
  // A leg's last step may be shorter: 200 / 36 is about 5.6, which takes 6 moves.
  EXPECT_EQ(game.moves, 10 + 6);  // 360 and 200 pixels at 36 a frame
  driver.Execute("tap 10 20");
  // Three points still give one press and one release: the finger stays down around the corner.
  EXPECT_EQ(game.events, (std::vector<std::string>{"down 100 100", "up", "down 10 20", "up"}));
  driver.Execute("type hello world");
  EXPECT_EQ(game.typed, "hello world");
}

// A button listed while its modal still slides in, and while a transition holds the input, is tapped once it has
// come to rest and input is taken: where it ends up, not where it was listed.
TEST(GameDriver, ATapByNameWaitsForTheButtonToSettle) {
  struct SlidingGame final : FakeGame {
    app::DriverState State() override {
      app::DriverState s;
      // Worked out anew from the frame count at each call: y is 890 at frame 0, 662 at frame 19
      // and 650 from frame 20 on.
      s.buttons.push_back({"dialog/next", "", {270, 650 + 12.0f * float(std::max(0, 20 - frames))}});
      return s;
    }
  } game;
  GameDriver driver(game);
  EXPECT_EQ(driver.Execute("tap dialog/next"), R"({"ok":true})");
  EXPECT_EQ(game.events, (std::vector<std::string>{"down 270 650", "up"}));
  EXPECT_GE(game.frames, 30);  // the fake takes input from frame 30 on
}

TEST(GameDriver, QuitAndTheEndOfInputQuitOnceButKillDoesNot) {
  FakeGame game;
  GameDriver driver(game);
  driver.Execute("quit");
  // The input ending after a quit must not reach the game as a second Quit.
  driver.EndOfInput();
  EXPECT_TRUE(driver.Finished());
  EXPECT_EQ(game.quits, 1);
  FakeGame other;
  GameDriver killer(other);
  killer.Execute("kill");
  EXPECT_TRUE(killer.Killed());
  EXPECT_EQ(other.quits, 0);
}

}  // namespace
}  // namespace drive
