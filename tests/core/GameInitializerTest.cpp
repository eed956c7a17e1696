#include <gtest/gtest.h>

#include "core/GameInitializer.h"
#include "core/scene/InitializerLoadingPanel.h"
#include "data/config/ConfigDataManager.h"
#include "data/definitions/BuildSettings.h"
#include "data/level/LevelData.h"
#include "data/level/LevelLibrary.h"
#include "data/local/LocalDataFixture.h"
#include "data/records/DataManager.h"
#include "data/remote/FirebaseManager.h"
#include "flow/GameDirector.h"
#include "platform/Assets.h"
#include "support/PassThroughFiles.h"

namespace core {
namespace {

using engine::GameObject;

TEST(StartUpVersion, TheAppVersionIsComparedPartByPart) {
  struct Case {
    const char* app;
    const char* remote;
    bool includeEqual;
    bool higher;
  };
  for (const Case& c : {
           Case{"1.4.2", "1.4.2", true, true},
           Case{"1.4.2", "1.4.2", false, false},
           Case{"1.4.2", "1.5.0", true, false},
           Case{"1.4.2", "1.4.0", true, true},
           Case{"1.4.2", "1.4.3", true, false},
           Case{"1.10.0", "1.9.9", true, true},  // numbers, not text
           Case{"1.4", "1.4.9", true, true},     // equal by the parts both have
           Case{"1.4", "1.4.9", false, false},
           Case{"1.4.2", "", true, true},  // a missing or malformed remote version never prompts
           Case{"1.4.2", "1.x.0", false, true},
           Case{"1.4.2", "1..2", false, true},
       }) {
    EXPECT_EQ(GameInitializer::IsHigherThanVersion(c.app, c.remote, c.includeEqual), c.higher)
        << c.app << " against " << c.remote;
  }
}

TEST(StartUpVersion, MemoryChoosesTheAntiAliasing) {
  EXPECT_EQ(GameInitializer::GameSettings(8001), 4);
  EXPECT_EQ(GameInitializer::GameSettings(8000), 2);
  EXPECT_EQ(GameInitializer::GameSettings(3001), 2);
  EXPECT_EQ(GameInitializer::GameSettings(3000), 0);
}

// A game scene with only the start-up parts: the initializer, its loading panel and its failure view. The colour
// table's manager has not been set up in this runtime, so that step fails.
void BuildStartUpScene(engine::Scene&) {
  GameObject& panelObject = GameObject::Create("LoadingPanel");
  auto& panel = panelObject.Add<InitializerLoadingPanel>();
  panel.rootCanvasGroup = panelObject.Add<engine::CanvasGroup>();
  panel.progressText = GameObject::Create("Percent", &panelObject).Add<engine::Text>();
  GameObject& failureObject = GameObject::Create("StartUpFailure");
  auto& view = failureObject.Add<StartUpFailureView>();
  GameObject& content = GameObject::Create("Content", &failureObject);
  view.content = content;
  view.messageText = GameObject::Create("Message", &content).Add<engine::Text>();
  view.retryButton = GameObject::Create("Retry", &content).Add<engine::Button>();
  view.quitButton = GameObject::Create("Quit", &content).Add<engine::Button>();
  content.SetActive(false);
  auto& initializer = GameObject::Create("GameInitializer").Add<GameInitializer>();
  initializer.initializerLoadingPanel = panel;
  initializer.failureView = view;
}

class StartUpFailure : public data::testing::LocalDataTest {
 protected:
  StartUpFailure() {
    runtime.world().RegisterScene(std::string(GameSceneKey), BuildStartUpScene);
    runtime.world().LoadScene(GameSceneKey);
  }
  StartUpFailureView& View() { return *runtime.world().FindObjectOfType<StartUpFailureView>(); }
  InitializerLoadingPanel& Panel() { return *runtime.world().FindObjectOfType<InitializerLoadingPanel>(); }
};

TEST_F(StartUpFailure, AFailedStepIsShownWithItsNameAndThePanelNeverFinishes) {
  Seconds(1);
  EXPECT_TRUE(View().IsShowing());
  EXPECT_NE(View().Message().find("colour table"), std::string::npos) << View().Message();
  EXPECT_EQ(runtime.world().FindObjectOfType<GameInitializer>()->CurrentStep(), "colour table");
  EXPECT_FALSE(GameInitializer::IsSettingThingsUp());
  EXPECT_TRUE(Panel().IsShowing());
  std::vector<std::string> faults = runtime.TakeFaults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("Start-up failed at the step \"colour table\""), std::string::npos) << faults[0];
  Seconds(10);
  EXPECT_TRUE(Panel().IsShowing());
  EXPECT_EQ(LogCount("Start-up failed"), 1u);
}

TEST_F(StartUpFailure, TryAgainRunsTheWholeSequenceInAFreshSceneAndQuitEndsTheRun) {
  Seconds(1);
  engine::Weak<GameInitializer> failed = *runtime.world().FindObjectOfType<GameInitializer>();
  View().retryButton->onClick.Raise();
  Seconds(1);
  EXPECT_FALSE(failed);  // its scene was replaced
  EXPECT_NE(runtime.world().FindObjectOfType<GameInitializer>(), nullptr);
  EXPECT_EQ(LogCount("Start-up failed"), 2u);
  EXPECT_EQ(LogCount("Start-up: engine settings"), 2u);
  EXPECT_TRUE(View().IsShowing());
  View().quitButton->onClick.Raise();
  EXPECT_TRUE(runtime.HasQuit());
}

}  // namespace
}  // namespace core

namespace core {
namespace {

class AudienceCheck : public data::testing::LocalDataTest {
 protected:
  AudienceCheck() {
    data::FirebaseManager::Instance().hooks().requestAdvertisingId =
        [this](const std::function<void(std::string)>& answer) {
          ++idRequests;
          answer("ad-7");
        };
  }
  int idRequests = 0;
};

TEST_F(AudienceCheck, WaitsForTheSegmentThenAsksForTheAdvertisingIdOnce) {
  engine::Task<> check = GameInitializer::DoCpdCheckForever();
  Seconds(3);
  EXPECT_FALSE(check.IsDone());
  EXPECT_EQ(idRequests, 0);
  Local().SetUpUserSegmentedType(data::UserSegmentedType::Ads, "spring_ads");
  Seconds(1.1f);
  EXPECT_TRUE(check.IsDone());
  EXPECT_EQ(idRequests, 1);
  EXPECT_EQ(data::DataManager::Transitioned().Idfa, "ad-7") << "the run's id, which the settings screen shows";

  engine::Task<> again = GameInitializer::DoCpdCheckForever();  // segmented before this run: at once
  EXPECT_TRUE(again.IsDone());
  EXPECT_EQ(idRequests, 2);
}

}  // namespace
}  // namespace core

namespace core {
namespace {

// The machine's files, except that level 1 of the default layout set gets a time limit of its own, so that a test
// can tell which set a level was read from.
class MarkedDefaultLevel final : public testing_support::PassThroughFiles {
 public:
  static constexpr int32_t MarkedPlayTime = 77;

  platform::Result<std::string> ReadFile(const std::filesystem::path& path) override {
    auto text = PassThroughFiles::ReadFile(path);
    if (!text || path.filename() != "DefaultLevel_1.json") return text;
    auto level = data::ParseLevelData(text.Value(), "DefaultLevel_1");
    if (!level) return text;
    level.Value().playTime = MarkedPlayTime;
    return data::LevelDataToJson(level.Value());
  }
};

// The shipped assets, a game scene with the start-up parts and the director, and no backend, attribution SDK or
// ad service: the sequence goes on without them.
class StartUpRun : public data::testing::LocalDataTest {
 protected:
  struct Inputs final : data::ConfigDataInputs {
    int32_t OurUsedLevels() const override { return ourUsedLevels; }
    const std::vector<int32_t>& HardLevels() const override { return none; }
    const std::vector<int32_t>& SuperHardLevels() const override { return none; }
    int32_t DataCurrentLevel() const override { return 1; }
    int32_t ourUsedLevels = 100;
    std::vector<int32_t> none;
  };

  StartUpRun() {
    auto text = assets.Read("config/build_settings.json");
    auto settings = data::ParseBuildSettings(text ? text.Value() : "");
    EXPECT_TRUE(settings) << settings.Message();
    library.emplace(assets, data::IntegerEncryptor(settings ? settings.Value().levelCodec : data::LevelCodecKeys{}));
    Of<StartUpInputs>().assets = &assets;
    data::ConfigDataManager::Instance().Setup(assets, *library, inputs);
    runtime.world().RegisterScene(std::string(GameSceneKey), [](engine::Scene& scene) {
      BuildStartUpScene(scene);
      GameObject::Create("GameDirector").Add<flow::GameDirector>();
    });
    runtime.world().LoadScene(GameSceneKey);
  }

  MarkedDefaultLevel assetFiles;
  platform::Assets assets{std::filesystem::path(VANTOREL_SOURCE_DIR) / "assets", assetFiles};
  std::optional<data::LevelLibrary> library;
  Inputs inputs;
};

TEST_F(StartUpRun, TheSequenceEndsInSetUpDoneAndThePanelHandsBackOnce) {
  InitializerLoadingPanel* panel = runtime.world().FindObjectOfType<InitializerLoadingPanel>();
  int completions = 0;
  engine::Subscription completed =
      runtime.world().FindObjectOfType<GameInitializer>()->completed.Subscribe([&] { ++completions; });
  Seconds(4);  // the segmentation waits at most 5 seconds for an attribution SDK that is not there
  EXPECT_FALSE(GameInitializer::IsSettingThingsUp());
  EXPECT_TRUE(panel->IsShowing());
  Seconds(4);
  EXPECT_TRUE(GameInitializer::IsSettingThingsUp());
  EXPECT_FALSE(panel->IsShowing());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(runtime.world().FindObjectOfType<GameInitializer>(), nullptr);  // it removes itself
  EXPECT_EQ(LogCount("Start-up failed"), 0u);
  EXPECT_TRUE(runtime.TakeFaults().empty());
  ASSERT_TRUE(data::ConfigDataManager::Instance().IsDataLoaded());
}

// A first run has no cached remote values, so level 1 would be read from the default layout set. The fetched
// values, which name the designed set, come while the start waits for them: the level the new player is put into
// must be the designed one.
TEST_F(StartUpRun, ANewPlayersFirstLevelFollowsTheRemoteValuesThatCameDuringTheStart) {
  inputs.ourUsedLevels = 0;
  GameInitializer& initializer = *runtime.world().FindObjectOfType<GameInitializer>();
  for (int frame = 0; frame < 60 * 10 && initializer.CurrentStep() != "remote values"; ++frame) Frames(1);
  ASSERT_EQ(initializer.CurrentStep(), "remote values");
  Frames(10);
  inputs.ourUsedLevels = 100;
  data::FirebaseManager::Instance().isDataFetched = true;
  Seconds(8);
  ASSERT_TRUE(GameInitializer::IsSettingThingsUp());
  if (!library) FAIL() << "the fixture made no level library";
  auto designed = data::LoadLevelDataFromAssetName(*library, "Level_1", true);
  ASSERT_TRUE(designed) << designed.Message();
  ASSERT_NE(designed.Value().playTime, MarkedDefaultLevel::MarkedPlayTime);
  const auto& played = data::ConfigDataManager::Instance().CurrentLoadedLevelData();
  if (!played) FAIL() << "no level was loaded";
  EXPECT_EQ(played->levelIndex, 1);
  EXPECT_EQ(played->playTime, designed.Value().playTime);
  EXPECT_EQ(LogCount("Start-up failed"), 0u);
}

}  // namespace
}  // namespace core
