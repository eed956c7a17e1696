/*
 * Pushes made-up SDL events into the queue and checks the input events that the window turns them
 * into, along with sizes, focus handling and the clipboard. SetUp opens a real window, or skips
 * the test, and drains what comes with opening. After that, each PollEvents call leaves in
 * `events` only what that call produced, in the order pushed, so the tests can check by index. One
 * test also sends a real termination signal to the process.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <thread>

#include "platform/Device.h"
#include "platform/Signals.h"
#include "platform/Window.h"

using namespace platform;
using namespace std::chrono_literals;

// These need a display and skip without one. The headless drawing tests keep the video system on its
// offscreen driver for the rest of the process, so run these on their own:
//   xvfb-run -a build/asan/bin/vantorel-tests --gtest_filter='Window*'

namespace {

// Gives back null and the reason in `why` when no window can be opened. The skip is left to the
// caller, because GTEST_SKIP returns from the function it stands in and does not work in one that
// returns a value.
std::unique_ptr<Window> OpenOrSkip(const WindowOptions& options, std::string& why) {
  auto window = Window::Create(options);
  if (!window.Ok()) {
    why = window.Message();
    return nullptr;
  }
  return std::move(window.Value());
}

// ASSERT_EQ needs a function returning void. A failure is recorded but ends only this helper, not
// the calling test. SDL copies the event, so the parameter need not live on.
void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

SDL_Event WindowEvent(SDL_WindowEventID id) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = id;
  return event;
}

// x and y are fractions of the window from 0 to 1, as SDL reports touches, not pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = finger;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

struct WindowTest : ::testing::Test {
  std::unique_ptr<Window> window;
  std::vector<InputEvent> events;

  void SetUp() override {
    std::string why;
    window = OpenOrSkip({.size = PixelSize{270, 480}}, why);
    if (!window) GTEST_SKIP() << why;
    // Settle whatever the display system sends on opening.
    for (int i = 0; i < 5; ++i) window->PollEvents(events);
  }
};

}  // namespace

TEST(WindowWithoutDisplay, IsAClearError) {
  // Force the fall-back driver that shows nothing: the window must refuse it.
  const char* old = std::getenv("SDL_VIDEODRIVER");
  // Copied because setenv may invalidate the pointer that getenv returned.
  const std::string saved = old ? old : "";
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const auto window = Window::Create({});
  // The variable is put back before the assertions, since a failing ASSERT returns at once and
  // would leave the offscreen driver set for later tests.
  if (old)
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
  ASSERT_FALSE(window.Ok());
  EXPECT_NE(window.Message().find("no display"), std::string::npos) << window.Message();
}

TEST_F(WindowTest, PortraitSizes) {
  EXPECT_EQ(window->Size(), (PixelSize{270, 480}));
  // On a high-density display the drawable has more pixels than the window has units: a drawable
  // 540 wide over 270 units gives a ratio of 2.
  const PixelSize drawable = window->DrawableSize();
  EXPECT_GE(drawable.width, 270);
  EXPECT_FLOAT_EQ(window->PixelRatio(), float(drawable.width) / 270.0f);
  EXPECT_GT(window->ContentScale(), 0.0f);
  EXPECT_NE(window->Native(), nullptr);
  // Closes the fixture's window before the second one is opened.
  window.reset();

  // Without a size the window fills the desktop's usable height at 9:16.
  std::string why;
  const auto fitted = OpenOrSkip({}, why);
  ASSERT_TRUE(fitted) << why;
  SDL_Rect usable;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
  const PixelSize size = fitted->Size();
  EXPECT_LE(size.height, usable.h);
  // With a usable height of 1000 the window must be 801 to 1000 high. The bounds leave room for a
  // frame and for rounding.
  EXPECT_GT(size.height, usable.h * 8 / 10);
  EXPECT_NEAR(double(size.width) / size.height, 9.0 / 16.0, 0.01);
}

TEST_F(WindowTest, PointersKeysAndText) {
  const float ratio = window->PixelRatio();
  const PixelSize drawable = window->DrawableSize();
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 10;
  press.button.y = 20;
  Push(press);
  // The mouse is pointer 0 and fingers take the lowest free id from 1 up, whatever number SDL
  // gives them: 77 becomes 1 and 88 becomes 2, and lifting 77 frees the 1.
  Push(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
  Push(Finger(SDL_FINGERDOWN, 88, 0.1f, 0.1f));
  Push(Finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
  Push(Finger(SDL_FINGERDOWN, 99, 0.2f, 0.2f));  // takes the freed id 1
  SDL_Event paste{};
  paste.type = SDL_KEYDOWN;
  paste.key.keysym.sym = SDLK_v;
  paste.key.keysym.mod = KMOD_LCTRL;
  Push(paste);
  SDL_Event letter = paste;
  letter.key.keysym.sym = SDLK_a;
  letter.key.keysym.mod = KMOD_NONE;
  Push(letter);  // not a key the game reacts to
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 1.5f;
  wheel.wheel.mouseX = 30;
  wheel.wheel.mouseY = 40;
  Push(wheel);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The é is two bytes plus the terminator, which fits the fixed text array of the SDL event.
  std::strcpy(text.text.text, "é");
  Push(text);

  window->PollEvents(events);
  // Nine events went in: one mouse press, four finger events, two keys, the wheel and the text.
  // The plain letter key is dropped, which leaves eight.
  ASSERT_EQ(events.size(), 8u);
  EXPECT_EQ(events[0].type, InputEventType::PointerDown);
  EXPECT_EQ(events[0].pointer, 0);
  // Mouse positions are scaled by the pixel ratio and finger fractions by the drawable size, so
  // both end up in drawable pixels. At a ratio of 2, x = 10 becomes 20.
  EXPECT_FLOAT_EQ(events[0].x, 10 * ratio);
  EXPECT_FLOAT_EQ(events[0].y, 20 * ratio);
  const struct {
    InputEventType type;
    int pointer;
  } fingers[] = {{InputEventType::PointerDown, 1},
                 {InputEventType::PointerDown, 2},
                 {InputEventType::PointerUp, 1},
                 {InputEventType::PointerDown, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(events[1 + i].type, fingers[i].type);
    EXPECT_EQ(events[1 + i].pointer, fingers[i].pointer);
  }
  EXPECT_FLOAT_EQ(events[1].x, 0.5f * float(drawable.width));
  EXPECT_FLOAT_EQ(events[1].y, 0.25f * float(drawable.height));
  EXPECT_EQ(events[5].type, InputEventType::Key);
  EXPECT_EQ(events[5].key, Key::Paste);
  EXPECT_EQ(events[6].type, InputEventType::Wheel);
  EXPECT_FLOAT_EQ(events[6].wheelY, 1.5f);
  EXPECT_FLOAT_EQ(events[6].x, 30 * ratio);
  EXPECT_FLOAT_EQ(events[6].y, 40 * ratio);
  EXPECT_EQ(events[7].type, InputEventType::Text);
  EXPECT_EQ(events[7].text, "é");
}

TEST_F(WindowTest, LosingFocusPausesUntilItReturns) {
  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  window->PollEvents(events);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, InputEventType::FocusLost);
  EXPECT_TRUE(window->IsPaused());

  // Minimised while unfocused, restored, then focused: only the last resumes; the pointer is stale.
  Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  Push(motion);
  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  window->PollEvents(events);
  // Four events went in; the motion came while the window was still paused and is dropped.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, InputEventType::Minimized);
  EXPECT_EQ(events[1].type, InputEventType::Restored);
  EXPECT_EQ(events[2].type, InputEventType::FocusGained);
  EXPECT_FALSE(window->IsPaused());

  // A termination signal ends the paused wait as a quit request.
  QuitSignals::Install();
  QuitSignals::Clear();
  Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  // This poll takes in the minimising and leaves the window paused, so the next one has nothing to
  // return and waits.
  window->PollEvents(events);
  // The signal comes from a second thread, 50 ms later, because the test thread is meant to be
  // waiting inside PollEvents by then.
  std::thread signaller([] {
    std::this_thread::sleep_for(50ms);
    ::kill(::getpid(), SIGTERM);
  });
  window->PollEvents(events);
  // Joined before the assertions: a failing ASSERT returns at once, and destroying a thread that
  // is still joinable ends the process.
  signaller.join();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, InputEventType::Quit);
  // A request left standing would reach later tests as a quit.
  QuitSignals::Clear();
}

// The window is not used by name here, but its fixture skips the test where there is no display.
TEST_F(WindowTest, ClipboardRoundTrips) {
  NullLog log;
  Device device(DeviceFacts::FromSystem("1.0.0"), log);
  // The quotes and the two-byte é show that the text passes through without escaping or a change
  // of encoding.
  ASSERT_TRUE(device.SetClipboardText("GIFT-2026 \"é\""));
  EXPECT_EQ(device.ClipboardText(), "GIFT-2026 \"é\"");
}
