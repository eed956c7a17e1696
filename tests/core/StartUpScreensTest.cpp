/*
 * Checks what a player meets at start-up: the loading panel, the wait for an internet connection,
 * the choice of language and the loading of pictures. Most of this runs as tasks or per-frame
 * work, so the tests advance frames and look at the state in between, often just before and just
 * after a step is due. The panel tests share a fixture that builds the panel with fixed timings,
 * and the helper tests set up the systems they need themselves.
 */
#include <cmath>
#include <string>

#include "CoreFixture.h"
#include "core/Constants.h"
#include "core/InternetRequireScreen.h"
#include "core/assets/AssetLoading.h"
#include "core/localization/LocalizationUtils.h"
#include "core/scene/InitializerLoadingPanel.h"
#include "engine/ui/UiSystem.h"
#include "platform/Device.h"

namespace core {
namespace {

using engine::GameObject;

// Builds a panel by hand with its text, bar and canvas group, as InitLoading needs these in place.
// Tests steer it through setUpDone, which the panel polls, and count completions in callbacks.
class LoadingPanelTest : public testing::CoreTest {
 protected:
  LoadingPanelTest() {
    GameObject& root = GameObject::Create("LoadingPanel");
    panel = &root.Add<InitializerLoadingPanel>();
    panel->rootCanvasGroup = root.Add<engine::CanvasGroup>();
    panel->progressText = GameObject::Create("Percent", &root).Add<engine::Text>();
    panel->progressBar = GameObject::Create("Bar", &root).Add<engine::Image>();
    // Equal bounds leave no spread, so the first phase lasts exactly one second. With a mark
    // between 88 and 94, half a second then shows between 44 and 47 percent.
    panel->fakeProgressMinDuration = panel->fakeProgressMaxDuration = 1;
    panel->disappearFadeOutDuration = 0.5f;
  }
  // stoi stops at the percent sign, so "47%" gives 47. It throws if the text does not start with a
  // number, so the panel must have written its progress first.
  int Percent() { return std::stoi(panel->progressText->text); }
  InitializerLoadingPanel* panel = nullptr;
  bool setUpDone = false;
  int callbacks = 0;
};

TEST_F(LoadingPanelTest, RunsItsFirstPhaseWholeThenShowsFullAndFades) {
  // Even with set-up finished, the panel must not skip ahead: at half a second it still shows less
  // than 50.
  setUpDone = true;  // done before the first phase ends
  panel->InitLoading([this] { ++callbacks; }, [this] { return setUpDone; });
  EXPECT_TRUE(panel->rootCanvasGroup->blocksRaycasts);
  Seconds(0.5f);
  EXPECT_GT(Percent(), 40);
  EXPECT_LT(Percent(), 50);
  Seconds(0.5f);
  EXPECT_GE(Percent(), 88);
  EXPECT_LE(Percent(), 94);
  Frames(2);
  EXPECT_EQ(panel->progressText->text, "100%");
  EXPECT_EQ(panel->progressBar->fillAmount, 1);
  // Full progress alone does not complete the loading; the callback waits for the half-second
  // fade, which the 0.6 seconds below cover.
  EXPECT_EQ(callbacks, 0);
  Seconds(0.6f);
  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(panel->IsShowing());
  EXPECT_FALSE(panel->gameObject().ActiveSelf());
}

TEST_F(LoadingPanelTest, WhileSetUpRunsTheBarCreepsWithTheTextAndStopsShortOfFull) {
  panel->InitLoading([this] { ++callbacks; }, [this] { return setUpDone; });
  int highest = 0;
  // At 60 frames a second this is eight seconds: one for the first phase and seven of creeping
  // while set-up stays unfinished.
  for (int frame = 0; frame < 60 * 8; ++frame) {
    Frames(1);
    int percent = Percent();
    EXPECT_GE(percent, highest);
    highest = percent;
    // The text holds whole percents while the bar is continuous, so the two may differ by up to
    // one percent.
    EXPECT_NEAR(panel->progressBar->fillAmount * 100, percent, 1.01f);
  }
  EXPECT_LE(highest, 99);
  EXPECT_GE(highest, 93);  // the mark, at least 88, and five seconds of creep
  setUpDone = true;
  // One second leaves room for the jump to full and the half-second fade.
  Seconds(1);
  EXPECT_EQ(callbacks, 1);
}

class StartUpHelpersTest : public testing::CoreTest {};

TEST_F(StartUpHelpersTest, TheInternetScreenWaitsForARouteOnlyWhenOffline) {
  struct NoLog final : platform::LogOutput {
    void Write(std::string_view, std::string_view) override {}
  } quiet;
  platform::Device device(platform::DeviceFacts{}, quiet,
                          [](const std::vector<std::string>&) { return platform::Status{}; });
  // State() holds a bare pointer to this local device, so it is reset at the end of the test
  // before the device goes away.
  State().SetDevice(&device);
  GameObject& root = GameObject::Create("Internet");
  auto& screen = root.Add<SceneInternetRequireScreen>();
  GameObject& panel = GameObject::Create("Panel", &root);
  panel.SetActive(false);
  screen.panel = panel;

  engine::Task<> online = screen.CheckInternetAtGameLoadingPhase();
  // When online, the task finishes within the call, without a single frame, and the panel stays
  // hidden.
  EXPECT_TRUE(online.IsDone());
  EXPECT_FALSE(panel.ActiveSelf());

  device.Facts().online = false;
  EXPECT_FALSE(Constants::CheckInternet());
  engine::Task<> offline = screen.CheckInternetAtGameLoadingPhase();
  Seconds(3);
  EXPECT_TRUE(panel.ActiveSelf());
  device.Facts().online = true;
  // The return of the connection is not noticed at once: the panel is still up after 0.45 seconds
  // and gone after 0.55. The task itself ends later, within another half second.
  Seconds(0.45f);
  EXPECT_TRUE(panel.ActiveSelf());
  Seconds(0.1f);
  EXPECT_FALSE(panel.ActiveSelf());
  EXPECT_FALSE(offline.IsDone());
  Seconds(0.5f);
  EXPECT_TRUE(offline.IsDone());
  State().SetDevice(nullptr);
}

TEST_F(StartUpHelpersTest, GeneralTextsAndTheEnglishLocale) {
  // Two keys get a fixed ending, a trailing space or a {0} placeholder for the level; Claim comes
  // back unchanged.
  EXPECT_EQ(LocalizationUtils::GetGeneralLocalized("Level"), "Level ");
  EXPECT_EQ(LocalizationUtils::GetGeneralLocalized("Unlock at level"), "Unlock at level {0}");
  EXPECT_EQ(LocalizationUtils::GetGeneralLocalized("Claim"), "Claim");

  auto& localization = runtime.AddSystem<engine::Localization>();
  localization.AddLocale({"fr", "French"}, R"({"General": {"Hello": "Bonjour {0}"}})");
  // Two English locales are offered so that the two ways of choosing can be told apart: Initialize
  // ends on en-GB, the ForceEnglish component on en.
  localization.AddLocale({"en-GB", "English (United Kingdom)"}, R"({"General": {"Hello": "Hello {0}"}})");
  localization.AddLocale({"en", "English"}, R"({"General": {"Hello": "Hi {0}"}})");
  localization.Select("fr");
  LocalizationUtils::Initialize();
  EXPECT_EQ(localization.Selected().code, "en-GB");
  // The argument 5 fills the {0} of the selected locale's text.
  EXPECT_EQ(LocalizationUtils::GetQuestLocalized("Hello", 5), "Hello 5");
  EXPECT_EQ(LocalizationUtils::GetQuestLocalized(""), "");

  localization.Select("fr");
  localization.MarkInitialized();
  GameObject::Create("ForceEnglish").Add<ForceEnglish>();
  Frames(2);
  EXPECT_EQ(localization.Selected().code, "en");
}

TEST_F(StartUpHelpersTest, PicturesLoadOnALaterFrameAndAreCached) {
  auto& ui = runtime.AddSystem<engine::UiSystem>(nullptr, 256);
  const uint8_t white[4] = {255, 255, 255, 255};
  // The picture has a single pixel but a stated size of 10 by 10, and it is the stated size that
  // the loaded sprite reports.
  ui.AddSprite("coin", 1, 1, white, {10, 10});

  engine::Task<engine::Sprite> first = SpriteAssetsLoader::LoadAsset("coin");
  EXPECT_FALSE(first.IsDone());
  Finish(first);
  EXPECT_EQ(first.Result().size.x, 10);
  engine::Task<engine::Sprite> cached = SpriteAssetsLoader::LoadAsset("coin");
  // A cached picture is delivered within the call, so no frame is needed this time.
  EXPECT_TRUE(cached.IsDone());
  EXPECT_EQ(SpriteAssetsLoader::Instance().CachedCount(), 1u);

  engine::Task<engine::Sprite> missing = SpriteAssetsLoader::LoadAsset("lost");
  Finish(missing);
  // A failed load still finishes; its error surfaces when the result is read. The cache count
  // stays at 1, so the failure is not remembered as a picture.
  EXPECT_THROW(missing.Result(), std::runtime_error);
  EXPECT_EQ(SpriteAssetsLoader::Instance().CachedCount(), 1u);

  int atlases = 0;
  // An unknown key ends in a log line and its callback does not run, which is why the final count
  // is 1 and not 2.
  AddressablesManager::OnAtlasRequested("lost", [&](const engine::Sprite&) { ++atlases; });
  AddressablesManager::OnAtlasRequested("coin", [&](const engine::Sprite&) { ++atlases; });
  EXPECT_EQ(atlases, 0);
  Frames(2);
  EXPECT_EQ(atlases, 1);
  EXPECT_EQ(LogCount("Cannot find SpriteAtlas with key 'lost'."), 1u);

  std::vector<float> reports;
  engine::Task<> update = AddressablesManager::UpdateCatalogsAsync(0.2f, 0.4f, [&](float p) { reports.push_back(p); });
  Finish(update);
  // ASSERT ends the test here on a wrong count, so the indexing below cannot run past the end.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_FLOAT_EQ(reports[0], 0.4f);
  EXPECT_FLOAT_EQ(reports[1], 0.8f);
}

}  // namespace
}  // namespace core
