#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {

TEST(Input, RaisesQueuedEventsInOrderAtEarlyUpdate) {
  Runtime runtime;
  Input& input = runtime.AddSystem<Input>();
  std::vector<std::string> seen;
  // Handlers see the frame from EarlyUpdate on; one that pushes more input gets it the next frame.
  Subscription pointer = input.pointer.Subscribe([&](const PointerInput& p) {
    seen.push_back("pointer " + std::to_string(p.id) + " " + std::to_string(int(p.phase)));
    if (p.phase == PointerPhase::Down) input.PushKey(13, true);
  });
  Subscription wheel =
      input.wheel.Subscribe([&](Vec2 d, Vec2) { seen.push_back("wheel " + std::to_string(int(d.y))); });
  Subscription text = input.text.Subscribe([&](std::string_view t) { seen.push_back("text " + std::string(t)); });
  Subscription key = input.key.Subscribe([&](const KeyInput& k) { seen.push_back("key " + std::to_string(k.key)); });

  input.PushPointerDown(3, {10, 20});
  input.PushText("hé");
  input.PushWheel({0, -2}, {10, 20});
  input.PushPointerMove(3, {15, 25});
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(input.IsPointerDown(3));
  runtime.Step(1 / 60.0f);
  EXPECT_EQ(seen, (std::vector<std::string>{"pointer 3 0", "text hé", "wheel -2", "pointer 3 1"}));
  EXPECT_TRUE(input.IsPointerDown(3));
  EXPECT_EQ(input.PointerPosition(3), Vec2(15, 25));
  EXPECT_TRUE(input.AnyPointerDown());

  seen.clear();
  input.PushPointerUp(3, {16, 26});
  runtime.Step(1 / 60.0f);
  EXPECT_EQ(seen, (std::vector<std::string>{"key 13", "pointer 3 2"}));
  EXPECT_FALSE(input.IsPointerDown(3));
  EXPECT_EQ(input.PointerPosition(), Vec2(16, 26));  // an unknown id reads the last position
  // Without a UI to ask, every point counts as over the UI, so board input stays off.
  EXPECT_TRUE(input.IsPointerOverUI());
}

}  // namespace engine
