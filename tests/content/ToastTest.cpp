/*
 * Follows one toast from being shown to being pooled again, on a layer stretched over the test
 * canvas. The test steps the frames itself, so the first checks come after 30 steps and the last
 * after 180.
 */
#include <gtest/gtest.h>

#include "content/KitFixture.h"
#include "content/screens/Toasts.h"
#include "core/ui/Toast.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content {
namespace {

TEST(Toasts, AToastShowsItsTextThenGoesBackToItsPool) {
  test::KitWorld world;
  world.runtime.AddSystem<engine::TweenSystem>(64, 8);
  RegisterToasts(world.runtime.world());
  engine::GameObject& layer = engine::GameObject::Create("Toasts", &world.canvas);
  layer.GetOrAdd<engine::RectTransform>().Stretch();
  auto& manager = layer.Add<core::ToastManager>();
  manager.textPosition = layer;
  manager.Show("Failed to buy the purchase!");
  auto frames = [&](float seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) world.runtime.Step(1 / 60.0f);
  };
  frames(0.5f);
  std::vector<engine::Text*> texts;
  layer.GetAllInChildren(texts);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, "Failed to buy the purchase!");
  EXPECT_EQ(manager.IdleCount(core::ToastVisualType::Text), 0u);
  // These 150 steps take the toast to about 3 seconds in all, by which time its view must be idle
  // again.
  frames(2.5f);
  EXPECT_EQ(manager.IdleCount(core::ToastVisualType::Text), 1u);
  texts.clear();
  layer.GetAllInChildren(texts);
  EXPECT_TRUE(texts.empty()) << "the idle view is hidden";
  EXPECT_TRUE(world.runtime.TakeFaults().empty());
}

}  // namespace
}  // namespace content
