/*
 * Checks text editing on an InputField in two ways. The fixture tests call the field's handlers
 * directly, so text, caret and notifications can be checked right after each call, and only the
 * blink test steps the runtime. The last test queues pointer, key and text events on Input instead
 * and steps whole frames, so focus, typing and the label are checked through UiSystem. In both,
 * input counts only while the field has focus, gained by Activate or by a click.
 */
#include "engine/ui/InputField.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "engine/Runtime.h"

using namespace engine;

namespace {

struct InputFieldFixture : ::testing::Test {
  Runtime runtime;
  // Member order matters: the runtime must exist before the field it creates, and the field before
  // the subscriptions. Destruction runs in reverse, so the subscriptions go before the vectors
  // their callbacks write to.
  InputField& field = runtime.world().CreateObject("Code").Add<InputField>();
  std::vector<std::string> changes, ends;
  Subscription changed = field.valueChanged.Subscribe([this](std::string_view t) { changes.emplace_back(t); });
  Subscription ended = field.endEdit.Subscribe([this](std::string_view t) { ends.emplace_back(t); });

  void Press(int32_t key) {
    field.OnKey(key, true);
    field.OnKey(key, false);
  }
  // Ctrl has to be down when V arrives and is let go afterwards, so later key presses are plain
  // again.
  void Paste() {
    field.OnKey(SDLK_LCTRL, true);
    Press(SDLK_v);
    field.OnKey(SDLK_LCTRL, false);
  }
};

TEST_F(InputFieldFixture, EditsAtTheCaretByCharacter) {
  field.placeholder = "Enter code";
  EXPECT_EQ(field.DisplayText(), "Enter code");
  field.OnTextInput("ignored while not focused");
  EXPECT_EQ(field.Text(), "");

  field.Activate();
  field.OnTextInput("caf");
  field.OnTextInput("\xC3\xA9!");  // "é!"
  // Counted in characters: "caf\xC3\xA9!" is six bytes but five characters, and the caret uses the
  // same unit.
  EXPECT_EQ(field.Length(), 5u);
  EXPECT_EQ(field.CaretIndex(), 5u);
  Press(SDLK_LEFT);
  Press(SDLK_BACKSPACE);  // removes the two-byte é
  EXPECT_EQ(field.Text(), "caf!");
  Press(SDLK_HOME);
  Press(SDLK_BACKSPACE);  // nothing before the caret
  Press(SDLK_DELETE);
  EXPECT_EQ(field.Text(), "af!");
  // Control characters are dropped and the rest is kept, so only the x goes in, at caret 0.
  field.OnTextInput("\n\tx");
  EXPECT_EQ(field.Text(), "xaf!");
  EXPECT_EQ(field.CaretIndex(), 1u);
  Press(SDLK_END);
  // Right at the end of the text leaves the caret at 4.
  Press(SDLK_RIGHT);
  EXPECT_EQ(field.CaretIndex(), 4u);
  // One entry per real edit: caret moves, the Backspace at the start and the text sent before
  // focus add none.
  EXPECT_EQ(changes, (std::vector<std::string>{"caf", "caf\xC3\xA9!", "caf!", "af!", "xaf!"}));
  EXPECT_EQ(field.DisplayText(), "xaf!");

  Press(SDLK_RETURN);
  EXPECT_FALSE(field.IsFocused());
  EXPECT_EQ(ends, std::vector<std::string>{"xaf!"});
  field.OnTextInput("late");
  Press(SDLK_RETURN);
  EXPECT_EQ(field.Text(), "xaf!");
  EXPECT_EQ(ends.size(), 1u);
}

TEST_F(InputFieldFixture, PasteRespectsTheCharacterLimit) {
  field.characterLimit = 8;
  std::string board = "GIFT\r\n2024-\xC3\xA9XTRA";
  field.clipboard = [&] { return board; };
  field.Activate();
  field.OnTextInput("ab");
  Press(SDLK_v);  // without Ctrl it is only a key
  EXPECT_EQ(field.Text(), "ab");
  Press(SDLK_HOME);
  Paste();
  // The line break is stripped first, then the paste is cut to the room left: 8 - 2 = 6
  // characters, "GIFT20", put in before "ab".
  EXPECT_EQ(field.Text(), "GIFT20ab");
  EXPECT_EQ(field.CaretIndex(), 6u);
  Paste();  // full: nothing goes in and nothing is reported
  EXPECT_EQ(field.Text(), "GIFT20ab");
  EXPECT_EQ(changes.size(), 2u);

  // The cut never splits a character.
  field.SetText("");
  field.characterLimit = 11;
  Paste();
  // Nine characters up to the dash, then the two-byte one and X make 11, though they take 12
  // bytes.
  EXPECT_EQ(field.Text(), "GIFT2024-\xC3\xA9X");
  // The limit holds for text set from code too: 16 characters become 11.
  field.SetText("0123456789abcdef");
  EXPECT_EQ(field.Text(), "0123456789a");
}

TEST_F(InputFieldFixture, TheCaretBlinksOnlyWhileFocused) {
  EXPECT_FALSE(field.IsCaretVisible());
  field.Activate();
  EXPECT_TRUE(field.IsCaretVisible());
  for (int i = 0; i < 36; ++i) runtime.Step(1 / 60.0f);  // 0.6 s: in the off phase
  EXPECT_FALSE(field.IsCaretVisible());
  field.OnTextInput("a");  // typing shows it at once
  EXPECT_TRUE(field.IsCaretVisible());
  // Deactivating the object ends the edit at once, with no further step, and reports it through
  // endEdit.
  field.gameObject().SetActive(false);
  EXPECT_FALSE(field.IsFocused());
  EXPECT_EQ(ends.size(), 1u);
}

}  // namespace

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

TEST(InputFieldUi, AClickFocusesItAndInputEventsEditIt) {
  Runtime runtime;
  Input& input = runtime.AddSystem<Input>();
  runtime.AddSystem<UiSystem>(&input);
  GameObject& canvas = runtime.world().CreateObject("Canvas");
  canvas.Add<Canvas>();
  GameObject& box = runtime.world().CreateObject("Code", &canvas);
  box.Add<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {600, 120});
  box.Add<Image>();
  auto& field = box.Add<InputField>();
  field.placeholder = "Code";
  field.characterLimit = 6;
  field.clipboard = [] { return std::string("PASTED-TOO-LONG"); };
  GameObject& labelObject = runtime.world().CreateObject("Label", &box);
  field.label = labelObject.Add<Text>();

  auto frame = [&] { runtime.Step(1 / 60.0f); };
  input.PushText("before focus");
  frame();
  EXPECT_EQ(field.Text(), "");
  EXPECT_EQ(labelObject.Get<Text>()->text, "Code");

  input.PushPointerDown(0, {540, 960});
  input.PushPointerUp(0, {540, 960});
  frame();
  ASSERT_TRUE(field.IsFocused());
  // All five events are handled in one frame in the order pushed. "ab" leaves room for four of the
  // six characters, so the paste adds "PAST".
  input.PushText("ab");
  input.PushKey(SDLK_LCTRL, true);
  input.PushKey(SDLK_v, true);
  input.PushKey(SDLK_v, false);
  input.PushKey(SDLK_LCTRL, false);
  frame();
  EXPECT_EQ(field.Text(), "abPAST");
  EXPECT_EQ(labelObject.Get<Text>()->text, "abPAST");
  input.PushKey(SDLK_RETURN, true);
  // Queued after Return in the same frame, so it finds the field already unfocused and is dropped.
  input.PushText("x");
  frame();
  EXPECT_FALSE(field.IsFocused());
  EXPECT_EQ(field.Text(), "abPAST");

  // A press elsewhere ends editing too; one on the field does not.
  input.PushPointerDown(0, {540, 960});
  input.PushPointerUp(0, {540, 960});
  frame();
  ASSERT_TRUE(field.IsFocused());
  // The press alone ends editing, with no release needed. It lands 540 from the box's centre, and
  // the box reaches only 60 up or down.
  input.PushPointerDown(0, {540, 1500});
  frame();
  EXPECT_FALSE(field.IsFocused());
}

}  // namespace
