// Builds every start-up screen from its template, drives it into the state a player sees, draws it through the real
// renderer and saves the picture for a person to look at; a few pixels are checked so that a broken screen fails.
#include "content/screens/StartUpScreens.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "content/KitFixture.h"
#include "content/kit/Kit.h"
#include "core/CoreState.h"
#include "core/InternetRequireScreen.h"
#include "core/PreferenceStore.h"
#include "core/scene/InitializerLoadingPanel.h"
#include "core/scene/SceneManager.h"
#include "engine/render/RenderFixture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"
#include "platform/Clock.h"

using namespace engine;
using namespace content;

namespace {

struct Shot {
  const char* name;
  // Instantiates and drives the screen; returns a screen point around which more than the sky shows.
  std::function<Vec2(World& world, Runtime& runtime)> prepare;
};

void Steps(Runtime& runtime, float seconds) {
  for (int i = 0; i < int(seconds * 60); ++i) runtime.Step(1 / 60.0f);
}

Vec2 CentreOf(const Weak<Button>& button) {
  return button->gameObject().GetOrAdd<RectTransform>().ScreenRect().Center();
}

class StartUpScreens : public engine::testing::GlTest {
 protected:
  StartUpScreens() {
    width = 540;
    height = 960;
  }
};

TEST_F(StartUpScreens, EveryScreenDrawsFromItsTemplate) {
  const Shot shots[] = {
      {"loading_panel",
       [](World& world, Runtime& runtime) {
         auto* panel = world.Instantiate(LoadingPanelKey)->GetInChildren<core::InitializerLoadingPanel>();
         panel->InitLoading({}, [] { return false; });
         Steps(runtime, 1.0f);
         return Vec2{270, 350};  // the logo
       }},
      {"scene_cover",
       [](World& world, Runtime& runtime) {
         world.Instantiate(SceneManagerKey);
         Steps(runtime, 2);  // the boot fade has revealed the (empty) scene
         core::SceneManager::LoadFakeSceneAsync();
         Steps(runtime, 0.5f);
         return Vec2{270, 350};  // the logo, where the loading panel has it
       }},
      {"update_soft",
       [](World& world, Runtime& runtime) {
         world.Instantiate(SceneManagerKey);
         Steps(runtime, 2);
         core::SceneManager::ShowForceUpdate(false);
         Steps(runtime, 0.1f);
         return CentreOf(core::SceneManager::Instance().sceneForceUpdateScreen->upgradeButton);
       }},
      {"update_forced",
       [](World& world, Runtime& runtime) {
         world.Instantiate(SceneManagerKey);
         Steps(runtime, 2);
         core::SceneManager::ShowForceUpdate(true);
         Steps(runtime, 0.1f);
         return CentreOf(core::SceneManager::Instance().sceneForceUpdateScreen->upgradeButton);
       }},
      {"internet_required",
       [](World& world, Runtime& runtime) {
         auto* screen = world.Instantiate(InternetRequiredKey)->Get<core::SceneInternetRequireScreen>();
         Spawn(screen->CheckInternetAtGameLoadingPhase(), screen->DestroyToken());  // no device: offline
         Steps(runtime, 0.2f);
         return Vec2{270, 480};
       }},
  };
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    platform::ManualClock clock;
    core::MemoryPreferenceStore preferences;
    float density = float(height) / 1920.0f;
    test::KitWorld kit(density);
    core::State().SetClock(&clock);
    core::State().SetPreferences(&preferences);
    kit.ui.SetScreenSize({float(width), float(height)});
    GameObject& backdrop = GameObject::Create("Sky", &kit.canvas);
    backdrop.GetOrAdd<RectTransform>().Stretch();
    content::kit::AddSprite(backdrop, content::kit::Skin::Current().theme().backdropSprite).preserveAspect = false;
    RegisterStartUpScreens(kit.runtime.world());
    Vec2 probe = shot.prepare(kit.runtime.world(), kit.runtime);
    kit.runtime.Step(1 / 60.0f);
    EXPECT_TRUE(kit.runtime.TakeFaults().empty());

    UiRenderer renderer;
    ASSERT_TRUE(renderer.IsReady()) << renderer.Error();
    glBindFramebuffer(GL_FRAMEBUFFER, context->Framebuffer());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer.Draw(kit.ui, {float(width), float(height)});
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    SDL_Surface* surface = ReadFramebuffer(width, height);
    std::string path = ::testing::TempDir() + shot.name + ".png";
    IMG_SavePNG(surface, path.c_str());
    std::printf("start-up screen: %s\n", path.c_str());

    // Around the probe, much besides the sky is drawn; the sky is light blue over green over red.
    int drawn = 0;
    for (int y = int(probe.y) - 20; y < int(probe.y) + 20; ++y)
      for (int x = int(probe.x) - 20; x < int(probe.x) + 20; ++x) {
        const uint8_t* p =
            static_cast<const uint8_t*>(surface->pixels) + ptrdiff_t(y) * surface->pitch + ptrdiff_t(x) * 4;
        drawn += !(p[2] > p[1] && p[1] > p[0] && p[2] > 200);
      }
    EXPECT_GT(drawn, 160);
    SDL_FreeSurface(surface);
  }
}

}  // namespace

namespace {

engine::Task<> FailingLevelLoad() {
  co_await engine::NextFrame();
  throw std::runtime_error("no such level");
}

class StartUpCovers : public ::testing::Test {
 protected:
  StartUpCovers() {
    core::State().SetClock(&clock);
    core::State().SetPreferences(&preferences);
    kit.ui.SetScreenSize({540, 960});
    RegisterStartUpScreens(kit.runtime.world());
  }
  platform::ManualClock clock;
  core::MemoryPreferenceStore preferences;
  test::KitWorld kit{0.5f};
};

TEST_F(StartUpCovers, TheBuiltCoversTakeTouchesOnlyWhileUp) {
  kit.runtime.world().Instantiate(SceneManagerKey);
  Vec2 centre{270, 480};
  EXPECT_TRUE(kit.ui.IsPointerOverUI(centre));  // the boot screen is covered
  Steps(kit.runtime, 0.2f);
  EXPECT_TRUE(kit.ui.IsPointerOverUI(centre));  // until the game scene appears and has faded in
  kit.runtime.world().RegisterScene("GameScene", [](engine::Scene&) {});
  kit.runtime.world().LoadScene("GameScene");
  Steps(kit.runtime, 1.5f);
  EXPECT_FALSE(kit.ui.IsPointerOverUI(centre));

  auto& owner = *kit.runtime.world().FindObjectOfType<core::SceneManager>();
  core::SceneManager::RegisterMiddleSceneAppeared([] { return FailingLevelLoad(); }, true, owner);
  core::SceneManager::LoadFakeSceneAsync();
  Steps(kit.runtime, 0.1f);
  EXPECT_TRUE(kit.ui.IsPointerOverUI(centre));
  Steps(kit.runtime, 1);
  EXPECT_FALSE(kit.ui.IsPointerOverUI(centre));
  EXPECT_EQ(kit.runtime.TakeFaults().size(), 1u);  // the failure is reported, and the game goes on
}

}  // namespace
