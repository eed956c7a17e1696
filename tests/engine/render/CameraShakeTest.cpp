/*
 * Adds more trauma than a shake can hold, then steps the runtime and checks that the camera's
 * offset stays bounded and returns to zero once the trauma has run out.
 */
#include "engine/render/CameraShake.h"

#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

TEST(CameraShake, TraumaIsHeldWithinOneShakesAndSettles) {
  Runtime runtime;
  GameObject& object = GameObject::Create("Camera");
  auto& camera = object.Add<Camera>();
  auto& shake = object.Add<CameraShake>();
  shake.AddTrauma(0.6f);
  shake.AddTrauma(0.6f);
  EXPECT_FLOAT_EQ(shake.Trauma(), 1);
  float largest = 0;
  for (int i = 0; i < 30; ++i) {
    runtime.Step(1.0f / 60);
    largest = std::max(largest, glm::length(camera.ShakeOffset()));
  }
  EXPECT_GT(largest, 0.05f);
  EXPECT_LE(largest, 0.6f * 1.5f);
  EXPECT_NEAR(shake.Trauma(), 0.5f, 0.02f) << "falls by the frame time";
  // Another 40 frames last 0.67 s, more than the 0.5 left, so the trauma has to stop at zero.
  for (int i = 0; i < 40; ++i) runtime.Step(1.0f / 60);
  EXPECT_EQ(shake.Trauma(), 0);
  EXPECT_EQ(camera.ShakeOffset(), Vec3(0)) << "back to the framed pose";
  shake.AddTrauma(-3);
  EXPECT_EQ(shake.Trauma(), 0);
}

}  // namespace
}  // namespace engine
