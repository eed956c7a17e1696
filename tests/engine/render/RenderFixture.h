#pragma once
// A headless GL context for render tests; tests skip with the reason when the machine has no OpenGL ES 3.0.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <memory>

#include "platform/GlContext.h"

namespace engine::testing {

class GlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::GlContextResult result = platform::GlContext::Headless(width, height, {.samples = samples});
    if (!result) GTEST_SKIP() << "no OpenGL ES 3.0 here: " << result.message;
    context = std::move(result.context);
  }
  // The bound framebuffer as an RGBA surface, top row first; the caller frees it.
  static SDL_Surface* ReadFramebuffer(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    std::vector<uint8_t> rows(size_t(width * height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < height; ++y)
      std::memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch,
                  &rows[size_t((height - 1 - y) * width) * 4], size_t(width) * 4);
    return surface;
  }

  int width = 96;
  int height = 96;
  int samples = 0;
  std::unique_ptr<platform::GlContext> context;
};

}  // namespace engine::testing

#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"

namespace engine::testing {

// A runtime with a render system on a headless context, and a board camera tilted as the game's is.
class RenderTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (!context) return;
    runtime = std::make_unique<Runtime>();
    render = &runtime->AddSystem<RenderSystem>(*context, samples);
    GameObject& cameraObject = GameObject::Create("Camera");
    camera = &cameraObject.Add<Camera>();
    AimCamera(*camera, tilt, 6);
  }
  void TearDown() override { runtime.reset(); }

  // Looks at the origin from -z, tilted by `degrees` so that walls show their southern face.
  static void AimCamera(Camera& camera, float degrees, float size) {
    Quat rotation = EulerDegrees(-degrees, 0, 0);
    camera.transform().SetRotation(rotation);
    camera.transform().SetPosition(-(rotation * Vec3(0, 0, 1)) * 40.0f);
    camera.SetClipPlanes(1, 80);
    camera.SetOrthographicSize(size);
  }

  float tilt = 18;
  std::unique_ptr<Runtime> runtime;
  RenderSystem* render = nullptr;
  Camera* camera = nullptr;
};

}  // namespace engine::testing
