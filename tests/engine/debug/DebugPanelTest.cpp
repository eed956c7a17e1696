// The developer panel driven by pointer, text and key events, as a finger and a keyboard would, with no screen.
#include "engine/debug/DebugPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

class DebugPanelTest : public ::testing::Test {
 protected:
  DebugPanelTest() {
    input = &runtime.AddSystem<Input>();
    ui = &runtime.AddSystem<UiSystem>(input);
    ui->SetScreenSize({540, 960});
    panel = &runtime.AddSystem<DebugPanel>(*input, *ui);
    seen = input->pointer.Subscribe([this](const PointerInput& p) { gamePointer.push_back(p.phase); });
    typed = input->text.Subscribe([this](std::string_view t) { gameText += t; });
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime.Step(1.0f / 60.0f);
  }
  std::optional<Vec2> Point(std::string_view id) const {
    for (const DebugPanelItem& item : panel->Items())
      if (item.id == id) return item.point;
    return std::nullopt;
  }
  // A tap on a listed control, a frame down and a frame up; false when it is not listed.
  bool Tap(std::string_view id) {
    std::optional<Vec2> point = Point(id);
    if (!point) return false;
    input->PushPointerDown(0, *point);
    Frames(1);
    input->PushPointerUp(0, *point);
    Frames(2);
    return true;
  }
  bool HasText(std::string_view text) const {
    for (const std::string& t : panel->Texts())
      if (t == text) return true;
    return false;
  }

  Runtime runtime;
  Input* input = nullptr;
  UiSystem* ui = nullptr;
  DebugPanel* panel = nullptr;
  std::vector<PointerPhase> gamePointer;
  std::string gameText;
  Subscription seen, typed;
};

enum class Colour { Red = 3, Blue = 7 };

TEST_F(DebugPanelTest, PagesListFieldsAndRunCommandsOutsideTheFrame) {
  int32_t number = 5;
  bool flag = false;
  std::string note = "kept";
  Colour colour = Colour::Red;
  int runs = 0;
  DebugPanel::PageId second = 0;
  panel->AddPage({.title = "Numbers",
                  .fields = {IntField("_Count", number), BoolField("_Flag", flag), TextField("_Note", note),
                             ChoiceField<Colour>("_Colour", colour, {{"Red", Colour::Red}, {"Blue", Colour::Blue}})},
                  .commands = {{"Bump",
                                [&] {
                                  ++runs;
                                  // A command may change the pages it is on.
                                  second = panel->AddPage({.title = "Later", .fields = {}, .commands = {}});
                                }},
                               {"Hide", [&] { panel->Hide(); }}}});
  panel->Show();
  Frames(1);
  // The home screen lists the pages and the way out, and no way back.
  EXPECT_TRUE(Point("debug/pages/Numbers"));
  EXPECT_TRUE(Point("debug/close"));
  EXPECT_FALSE(Point("debug/back"));
  EXPECT_TRUE(HasText("Developer"));

  ASSERT_TRUE(Tap("debug/pages/Numbers"));
  EXPECT_TRUE(HasText("Numbers"));
  EXPECT_TRUE(HasText("_Count: 5"));
  EXPECT_TRUE(HasText("_Flag: false"));
  EXPECT_TRUE(HasText("_Note: kept"));
  EXPECT_TRUE(HasText("_Colour: Red"));

  // A tap selects the whole number, so typing replaces it.
  ASSERT_TRUE(Tap("debug/Numbers/_Count"));
  input->PushText("42");
  Frames(2);
  EXPECT_EQ(number, 42);
  ASSERT_TRUE(Tap("debug/Numbers/_Flag"));
  EXPECT_TRUE(flag);
  // A list lists only its choices while open; picking one stores its value.
  ASSERT_TRUE(Tap("debug/Numbers/_Colour"));
  EXPECT_FALSE(Point("debug/close"));
  ASSERT_TRUE(Tap("debug/Numbers/_Colour/Blue"));
  EXPECT_EQ(colour, Colour::Blue);
  EXPECT_TRUE(HasText("_Colour: Blue"));

  ASSERT_TRUE(Tap("debug/Numbers/Bump"));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(panel->PageCount(), 2u);
  ASSERT_TRUE(Tap("debug/back"));
  EXPECT_TRUE(Point("debug/pages/Later"));
  panel->RemovePage(second);
  Frames(1);
  EXPECT_FALSE(Point("debug/pages/Later"));

  ASSERT_TRUE(Tap("debug/pages/Numbers"));
  ASSERT_TRUE(Tap("debug/Numbers/Hide"));
  EXPECT_FALSE(panel->IsShown());
  EXPECT_TRUE(panel->Items().empty());
  // The game heard none of it.
  EXPECT_TRUE(gamePointer.empty());
  EXPECT_TRUE(gameText.empty());
}

TEST_F(DebugPanelTest, TakesInputOnlyWhileShownAndLetsAStartedPressEndOnTheGame) {
  int closes = 0;
  Subscription closed = panel->closed.Subscribe([&] { ++closes; });
  input->PushPointerDown(0, {100, 100});
  input->PushText("a");
  Frames(1);
  panel->Show();
  // The press began on the game, so it ends there; what comes after it is the panel's.
  input->PushPointerMove(0, {110, 100});
  input->PushPointerUp(0, {110, 100});
  input->PushText("b");
  input->PushPointerDown(0, {200, 200});
  input->PushPointerUp(0, {200, 200});
  Frames(3);
  EXPECT_EQ(gamePointer, (std::vector<PointerPhase>{PointerPhase::Down, PointerPhase::Move, PointerPhase::Up}));
  EXPECT_EQ(gameText, "a");
  EXPECT_FALSE(input->IsPointerDown(0));

  // Closed by its own button, the panel says so and the game has its input back.
  ASSERT_TRUE(Tap("debug/close"));
  EXPECT_FALSE(panel->IsShown());
  EXPECT_EQ(closes, 1);
  gamePointer.clear();
  input->PushPointerDown(0, {50, 50});
  input->PushPointerUp(0, {50, 50});
  Frames(1);
  EXPECT_EQ(gamePointer, (std::vector<PointerPhase>{PointerPhase::Down, PointerPhase::Up}));
}

TEST_F(DebugPanelTest, KeepsAPressAndReleaseOfOneFrameAsAClick) {
  int runs = 0;
  panel->AddPage({.title = "One", .fields = {}, .commands = {{"Run", [&] { ++runs; }}}});
  panel->Show();
  Frames(1);
  std::optional<Vec2> page = Point("debug/pages/One");
  if (!page) FAIL() << "the page's tab is not shown";
  const Vec2 pageAt = *page;
  input->PushPointerDown(0, pageAt);
  input->PushPointerUp(0, pageAt);
  Frames(3);
  std::optional<Vec2> run = Point("debug/One/Run");
  if (!run) FAIL() << "the page's command is not shown";
  const Vec2 runAt = *run;
  input->PushPointerDown(0, runAt);
  input->PushPointerUp(0, runAt);
  Frames(3);
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace engine
