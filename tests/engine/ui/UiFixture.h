#pragma once
// A runtime with input and UI, and small builders for test trees.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::test {

inline constexpr const char* testFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* testBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class UiTest : public ::testing::Test {
 protected:
  UiTest()
      : runtime(std::make_unique<Runtime>()),
        input(runtime->AddSystem<Input>()),
        ui(runtime->AddSystem<UiSystem>(&input)) {
    ui.SetScreenSize({1080, 1920});
  }

  GameObject& MakeCanvas(int sortOrder = 0) {
    GameObject& o = GameObject::Create("canvas");
    o.Add<Canvas>().sortOrder = sortOrder;
    return o;
  }
  // A rectangle of size units centred at center (canvas units from the parent's bottom left).
  GameObject& MakeRect(GameObject& parent, Vec2 center, Vec2 size, const char* name = "rect") {
    GameObject& o = GameObject::Create(name, &parent);
    auto& rect = o.Add<RectTransform>();
    rect.Place({0, 0}, center, size);
    rect.pivot = {0.5f, 0.5f};
    return o;
  }
  Image& MakeImage(GameObject& parent, Vec2 center, Vec2 size, const char* name = "image") {
    return MakeRect(parent, center, size, name).Add<Image>();
  }
  // Screen pixels of a canvas point at the 1080x1920 screen (scale 1, y flipped).
  static Vec2 Screen(Vec2 canvasPoint) { return {canvasPoint.x, 1920 - canvasPoint.y}; }

  void Tap(Vec2 screen, int id = 1) {
    ui.HandlePointer({id, PointerPhase::Down, screen});
    ui.HandlePointer({id, PointerPhase::Up, screen});
  }

  std::unique_ptr<Runtime> runtime;
  Input& input;
  UiSystem& ui;
};

}  // namespace engine::test
