/*
 * Exercises toast display and the screen interaction blocker inside a running test world. The
 * toast tests register a template under the name the manager looks up, call Show, run a frame so
 * the first views get built, then inspect the result through the world. Both ToastManager and
 * ScreenInteractionBlocker are reached through Instance(), so a test reads the same shared state
 * it has just changed.
 */
#include "core/ui/Toast.h"

#include "CoreFixture.h"
#include "core/ui/InputBlocker.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace core {
namespace {

class ToastTest : public testing::CoreTest {
 protected:
  void RegisterToastTemplate() {
    runtime.world().RegisterTemplate("toast_text", [](engine::GameObject& root) {
      auto& toast = root.Add<Toast>();
      // The tests read the shown text through displayText, so the template has to wire it to its
      // own child label.
      toast.displayText = engine::GameObject::Create("label", &root).Add<engine::Text>();
      // Starts fully transparent, so an alpha of 1 later proves that showing the toast made it
      // visible.
      root.Add<engine::CanvasGroup>().alpha = 0;
    });
  }
  std::vector<Toast*> Showing() {
    std::vector<Toast*> out;
    runtime.world().FindObjectsOfType(out);
    return out;
  }
};

TEST_F(ToastTest, ToastsStackAtTheirPlaceAndTheirViewsAreReused) {
  RegisterToastTemplate();
  ToastManager& manager = ToastManager::Instance();
  auto& place = engine::GameObject::Create("toasts");
  place.transform().SetPosition({1, 2, 0});
  manager.textPosition = place;
  for (const char* text : {"one", "two", "three"}) manager.Show(text);
  Frames(1);

  std::vector<Toast*> shown = Showing();
  ASSERT_EQ(shown.size(), 3u);
  ASSERT_EQ(place.ChildCount(), 3u);
  EXPECT_EQ(place.Child(2)->Get<Toast>()->displayText->text, "three");  // the last drawn on top
  for (Toast* toast : shown) {
    EXPECT_EQ(toast->transform().Position(), engine::Vec3(1, 2, 0));
    EXPECT_EQ(toast->gameObject().Get<engine::CanvasGroup>()->alpha, 1);
  }
  // Ended directly instead of waiting for the display time. The three toasts leave Showing() but
  // stay alive as idle views: 3 shown and 0 idle become 0 shown and 3 idle.
  for (Toast* toast : shown) toast->Finishing();
  EXPECT_TRUE(Showing().empty());
  EXPECT_EQ(manager.IdleCount(ToastVisualType::Text), 3u);

  // Taken while all three views are idle; an equal count after three more toasts proves that no
  // object was created for them.
  size_t objects = runtime.world().ObjectCount();
  for (const char* text : {"four", "five", "six"}) manager.Show(text);
  EXPECT_EQ(Showing().size(), 3u);  // the pool exists: no wait
  EXPECT_EQ(runtime.world().ObjectCount(), objects);
  EXPECT_EQ(manager.IdleCount(ToastVisualType::Text), 0u);
}

TEST_F(ToastTest, AMissingTemplateShowsNothingAndIsTriedAgain) {
  ToastManager::Instance().Show("lost");
  Frames(2);
  EXPECT_TRUE(Showing().empty());
  EXPECT_EQ(LogCount("no toast template 'toast_text'"), 1u);
  RegisterToastTemplate();
  ToastManager::Instance().Show("found");
  Frames(1);
  // One toast, not two: the request made while the template was missing is dropped, not replayed.
  EXPECT_EQ(Showing().size(), 1u);
}

TEST_F(ToastTest, BlockerCountsAndNeverGoesBelowZero) {
  auto& panel = engine::GameObject::Create("panel");
  ScreenInteractionBlocker& blocker = ScreenInteractionBlocker::Instance();
  blocker.SetPanel(&panel);
  EXPECT_FALSE(blocker.IsBlocking());
  EXPECT_FALSE(panel.ActiveSelf());
  struct Step {
    bool block;
    int count;
  };
  // The fifth step unblocks at zero and must leave no debt behind: the block after it has to give
  // 1, not 0.
  const Step steps[] = {{true, 1}, {true, 2}, {false, 1}, {false, 0}, {false, 0}, {true, 1}, {false, 0}};
  for (const Step& step : steps) {
    step.block ? blocker.Block() : blocker.Unblock();
    EXPECT_EQ(blocker.Count(), step.count);
    EXPECT_EQ(panel.ActiveSelf(), step.count > 0);
  }
  {
    BlockScope scope;
    // The move hands the one block over, so two scope objects still count as 1, and leaving the
    // braces brings the count back to 0.
    BlockScope moved = std::move(scope);
    EXPECT_EQ(blocker.Count(), 1);
  }
  EXPECT_FALSE(blocker.IsBlocking());
}

}  // namespace
}  // namespace core
