// Draws the root screen's panels and every level modal through the real renderer and saves the pictures for a
// person to look at; each picture is checked for text that does not fit and touch targets below the minimum.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

#include "content/kit/Kit.h"
#include "data/definitions/Constant.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"
#include "levelui/LevelUiFixture.h"
#include "levelui/ResultModals.h"
#include "platform/GlContext.h"
#include "ui/screens/MainScreen.h"

namespace {

using namespace levelui::testing;
using data::LevelEndType;

// Framebuffer, canvas, pixel buffer and saved picture all take these two numbers, so a change here
// keeps them in step.
constexpr int Width = 540, Height = 960;

class LevelScreensGallery : public LevelUiTest {
 protected:
  // The canvas scale is 960 / 1920 = 0.5, so one picture pixel stands for two canvas units.
  LevelScreensGallery() : LevelUiTest(float(Height) / 1920.0f) {}
  void SetUp() override {
    auto result = platform::GlContext::Headless(Width, Height, {});
    // Skipping from SetUp keeps the test body from running, so a machine without OpenGL ES 3.0
    // reports a skip, not a failure, and gl stays null.
    if (!result) GTEST_SKIP() << "no OpenGL ES 3.0 here: " << result.message;
    gl = std::move(result.context);
    ui.SetScreenSize({float(Width), float(Height)});
    engine::GameObject& sky = engine::GameObject::Create("Sky", &canvas);
    sky.GetOrAdd<engine::RectTransform>().Stretch();
    content::kit::AddSprite(sky, content::StandardTheme().backdropSprite).preserveAspect = false;
    Build();
  }
  // Steps the game 40 frames before drawing, so each call also moves animations and timers on;
  // waits in the test add to those 40. A failed assertion leaves only this method, and the test
  // goes on to its next picture.
  void Shot(const std::string& name) {
    Frames(40);
    engine::UiRenderer renderer;
    ASSERT_TRUE(renderer.IsReady()) << renderer.Error();
    glBindFramebuffer(GL_FRAMEBUFFER, gl->Framebuffer());
    glClearColor(0.35f, 0.6f, 0.9f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer.Draw(ui, {float(Width), float(Height)});
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_RGBA32);
    std::vector<uint8_t> rows(size_t(Width * Height) * 4);
    glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // glReadPixels gives the bottom row first while the surface starts at the top, so row 0 is
    // copied from row 959, at byte 959 * 540 * 4 = 2071440. Rows are copied singly because the
    // surface's pitch may be wider than 540 * 4.
    for (int y = 0; y < Height; ++y)
      std::memcpy(static_cast<uint8_t*>(surface->pixels) + ptrdiff_t(y) * surface->pitch,
                  &rows[size_t((Height - 1 - y) * Width) * 4], size_t(Width) * 4);
    std::string path = ::testing::TempDir() + name + ".png";
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    std::printf("%s: %s\n", name.c_str(), path.c_str());
    CheckFits(name);
  }
  // Every visible label fits at no less than its smallest size, and every live button is big enough to touch.
  void CheckFits(const std::string& name) {
    float unitsPerPixel = 1920.0f / float(Height);
    std::vector<engine::Text*> texts;
    runtime.world().FindObjectsOfType(texts);
    for (engine::Text* text : texts) {
      // Hidden and empty labels are passed over, since neither puts text in the picture.
      if (!text->IsActiveAndEnabled() || text->text.empty()) continue;
      auto* canvasComponent = text->gameObject().GetInParent<engine::Canvas>();
      // Layout is measured at the scale of the label's own canvas; a label with no canvas above it
      // counts as 1.
      float pixelsPerUnit = canvasComponent ? canvasComponent->Scale() : 1;
      EXPECT_TRUE(text->Layout(pixelsPerUnit).fits) << name << ": '" << text->text << "' does not fit";
    }
    std::vector<engine::Button*> buttons;
    runtime.world().FindObjectsOfType(buttons);
    for (engine::Button* button : buttons) {
      if (!button->IsActiveAndEnabled()) continue;
      engine::Rect rect = button->gameObject().GetOrAdd<engine::RectTransform>().ScreenRect();
      // The shorter side decides, in canvas units: 48 pixels by 60 gives 96 and passes, 47 by 200
      // gives 94 and fails.
      EXPECT_GE(std::min(rect.width, rect.height) * unitsPerPixel, 95.0f)
          << name << ": " << button->gameObject().Name() << " is too small";
    }
  }
  std::unique_ptr<platform::GlContext> gl;
};

// The steps run as one session, each picture starting from the state the last one left, so moving
// or removing a step changes those after it.
TEST_F(LevelScreensGallery, DrawsThePanelsAndEveryLevelModal) {
  Local().AddResource(data::ResourceType::Coin, 1250, data::ResourceEarnSourceType::Cheat, false, false);
  Local().SetCurrentLevel(12);
  ui::MainScreen::SwitchContext(&Ui().menu, &Ui().hud, false);
  Shot("menu");

  ui::MainScreen::SwitchContext(&Ui().hud, &Ui().menu, false);
  flow::EventDispatcher()->LevelPreloaded.Raise();
  Ui().hud.ShowCanvas();
  Shot("hud");
  // Takes the present duration away and adds 8: from 120 the change is -112, which leaves 8.
  Ui().hud.AddPlayTime(-Ui().hud.PlayDuration() + 8);
  auto& flags = flow::GameDirector::Flags();
  flags.IsGameplayStarted = flags.IsGamePlaying = flags.IsGameCountDownStarted = true;
  flags.IsGameEnded = false;
  Frames(2);
  // Play is on for just two frames and goes off before Shot, whose 40 frames would otherwise count
  // as play too.
  flags.IsGamePlaying = false;
  Shot("hud_warning");

  Run(Navigator().LoadSingleModal({.key = std::string(data::Constant::MODAL_RESULT_WIN)}));
  Shot("win");
  Top<levelui::ResultWinModal>()->_nextButton->Click();
  Frames(20);
  Shot("win_reward");
  Frames(15);
  Shot("win_coins");
  Run(Navigator().LoadSingleModal({.key = std::string(data::Constant::MODAL_STAGE_COMPLETE)}));
  Shot("stage_complete");
  Run(Navigator().PopToRootScreen());
  // Spawned, not run to its end, so the picture can catch the panel partway, 10 + 40 frames in.
  engine::Spawn(Navigator().ShowingHardLevelWarningPanelAsync());
  Frames(10);
  Shot("hard_warning");
  Seconds(2);

  for (LevelEndType type :
       {LevelEndType::FailedOutOfTime, LevelEndType::FailedGate, LevelEndType::FailedBombExplode,
        LevelEndType::FailedMoveBombExplode, LevelEndType::FailedBlockClose, LevelEndType::WrongBlockOrder}) {
    // Set before the modal loads, so whatever reads the flag while it opens agrees with the key.
    flags.LastLevelEndType = type;
    std::string key(ui::ScreenNavigator::LoseModalKey(type));
    Run(Navigator().LoadSingleModal({.key = key}));
    // Drops the first 13 characters of the key to name the picture; a shorter key would make
    // substr throw.
    Shot(key.substr(std::string("prefab_modal_").size()));
  }
}

}  // namespace
