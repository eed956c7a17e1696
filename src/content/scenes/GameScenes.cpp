#include "content/scenes/GameScenes.h"

#include "board/box/BlockShapes.h"
#include "board/mechanics/BoosterVisuals.h"
#include "board/render/OutlineSettings.h"
#include "content/board/MechanicArt.h"
#include "content/devtools/DeveloperTools.h"
#include "content/effects/FlyLayer.h"
#include "content/kit/Kit.h"
#include "content/kit/Skin.h"
#include "content/scenes/Reminders.h"
#include "content/screens/LevelScreens.h"
#include "content/screens/LivesElement.h"
#include "content/screens/StartUpScreens.h"
#include "core/GameInitializer.h"
#include "core/InternetRequireScreen.h"
#include "core/scene/InitializerLoadingPanel.h"
#include "core/ui/InputBlocker.h"
#include "data/analytics/AttributionEvents.h"
#include "data/analytics/SdkAttribution.h"
#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "flow/CameraManager.h"
#include "flow/EntitiesManager.h"
#include "flow/GameDirector.h"
#include "flow/GridManager.h"
#include "flow/LivesResourceManager.h"
#include "flow/PreBoosterManager.h"
#include "levelui/GameScreen.h"
#include "liveops/BattlePassManager.h"
#include "liveops/LiveOpsManager.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/shop/ResourceElement.h"
#include "ui/navigation/ScreenNavigator.h"
#include "ui/screens/MenuScreen.h"

namespace content {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

namespace {

constexpr float cameraTiltDegrees = 18;

engine::World& CurrentWorld() { return engine::Runtime::Current().world(); }

// ---- Boot scene ----

void BuildBootScene(engine::Scene&) {
  // The scene manager and the attribution module stay for the whole run.
  CurrentWorld().Instantiate(SceneManagerKey);
  GameObject& attribution = GameObject::Create("Attribution");
  attribution.MakePersistent();
  attribution.Add<data::SdkAttribution>();
  // Play days, sessions and engagement time count over the whole run, whatever scene is showing.
  GameObject& sessions = GameObject::Create("SessionCounters");
  sessions.MakePersistent();
  sessions.Add<data::DaysAndSessionsCounter>();
  sessions.Add<data::CheckTimePush>();
  GameObject::Create("LoadingGame").Add<core::LoadingGame>();
}

// ---- Templates ----

void BuildResourceElement(GameObject& root) {
  root.GetOrAdd<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {200, 230});
  auto& element = root.Add<monetisation::ResourceElement>();
  GameObject& icon = kit::Pinned(root, "Icon", {0.5f, 1}, {0, -80}, {150, 150});
  kit::Picture(icon, {.sprite = "coin", .size = {150, 150}});
  element.resourceIconImage = icon.GetInChildren<engine::Image>();
  kit::Label(kit::Pinned(root, "Amount", {0.5f, 0}, {0, 30}, {200, 60}),
             {.text = "0", .ink = kit::Ink::Bright, .box = {200, 60}, .out = &element.resourceAmountText});
}

// ---- Game scene ----

core::StartUpFailureView& BuildFailureView(GameObject& root) {
  auto& canvas = root.Add<engine::Canvas>();
  canvas.sortOrder = StartUpFailureSortOrder;
  canvas.narrowestAspect = 0;
  canvas.widestAspect = 100;
  auto& view = root.Add<core::StartUpFailureView>();
  kit::DialogParts dialog = kit::Dialog(
      root, {.title = "Couldn't Start"},
      {kit::Inset({740, 260}, {kit::Picture({.sprite = "no_signal", .size = {230, 230}})}),
       kit::Label({.box = {740, 200}, .out = &view.messageText}),
       kit::Button({.label = "Try Again", .out = &view.retryButton}),
       kit::Button(
           {.style = kit::ButtonStyle::Neutral, .label = "Quit", .size = {420, 130}, .out = &view.quitButton})});
  dialog.root.SetName("Failure");
  view.content = dialog.root;
  dialog.root.SetActive(false);
  return view;
}

// The managers are components of the director's own object, added after it: when the object goes, every
// component's teardown runs in the order added before any is deleted, so the director still reaches its managers
// on its way out.
void BuildDirector(GameObject& root, engine::Camera& camera, engine::Weak<flow::LivesResourceElement> lives) {
  auto& director = root.Add<flow::GameDirector>();
  director._gridManager = &root.Add<flow::GridManager>();
  director._entitiesManager = &root.Add<flow::EntitiesManager>();
  auto& livesManager = root.Add<flow::LivesResourceManager>();
  livesManager.livesResourceElement = lives;
  director._livesResourceManager = &livesManager;
  auto& cameraManager = root.Add<flow::CameraManager>();
  cameraManager._ownerCamera = camera;
  director._cameraManager = &cameraManager;
  director._battlePassManager = &root.Add<liveops::BattlePassManager>();
  director._preBoosterManager = &root.Add<flow::PreBoosterManager>();
  director._liveOpsManager = &root.Add<liveops::LiveOpsManager>();
}

void BuildGameScene(engine::Scene&) {
  engine::World& world = CurrentWorld();
  // The board's camera: orthographic, tilted back so the boxes show their walls; the camera manager frames each
  // board.
  GameObject& cameraObject = GameObject::Create("MainCamera");
  auto& camera = cameraObject.Add<engine::Camera>();
  cameraObject.Add<board::OutlineSettings>();  // the held box's outline is drawn from this camera
  flow::PoseBoardCamera(camera, cameraTiltDegrees, 40);
  camera.SetOrthographicSize(17);
  camera.SetBackgroundColor(engine::Color::Hex(0x8FD3F8));

  GameObject& canvas = GameObject::Create("GameUi");
  canvas.Add<engine::Canvas>();
  GameUi ui = BuildGameUi(canvas);
  // The menu's lives read-out becomes the lives widget, with its countdowns and its refill button.
  GameObject* lives = nullptr;
  if (engine::Text* menuLives = ui.menu._livesText.Get()) {
    GameObject* pill = &menuLives->gameObject();
    while (pill && pill->Name() != "CounterPill") pill = pill->Parent();
    if (pill && pill->Parent()) {
      lives = world.Instantiate(LivesElementKey, pill->Parent());
      if (lives) lives->SetSiblingIndex(pill->SiblingIndex());
      pill->SetActive(false);
    }
  }

  FlyLayer fly = BuildFlyLayer();
  BindFlyTargets(fly, ui, lives);

  // The director holds the screens and managers by plain pointers and calls them on its way out. An object's
  // children go last child first, before its own components, so as the canvas's last child the director goes
  // before the screens beside it, whether the scene is replaced or the run ends.
  GameObject& directorObject = GameObject::Create("GameDirector", &canvas);
  BuildDirector(directorObject, camera,
                lives ? engine::Weak<flow::LivesResourceElement>(*lives->Get<flow::LivesResourceElement>())
                      : engine::Weak<flow::LivesResourceElement>());
  auto& director = *directorObject.Get<flow::GameDirector>();
  // The boosters' models and effects, built once and shown over whichever board is loaded.
  director._gridManager->boosterVisuals = content::BuildBoosterVisuals(GameObject::Create("BoosterVisuals"));
  director._menuScreen = &ui.menu;
  director._gameScreen = &ui.hud;
  KeepBoardClearOfHud(*director._cameraManager, ui.hud);
  director._navigation = &ui.navigator;
  director.showReplayInterstitial = [](std::function<void()> done) {
    monetisation::AdsManager::Instance().ShowAdUnit(std::move(done), "FA_Replay", false);
  };

  // While the game blocks input (a bomb going off, the board's hide-out, rewards flying), this clear panel over
  // the whole screen takes every touch.
  GameObject& blocker = GameObject::Create("BlockInteractionPanel");
  blocker.Add<engine::Canvas>().sortOrder = InteractionBlockerSortOrder;
  GameObject& cover = GameObject::Create("Cover", &blocker);
  cover.Add<engine::RectTransform>().Stretch();
  cover.Add<engine::Image>().color = engine::Color::Clear();
  core::ScreenInteractionBlocker::Instance().SetPanel(&blocker);

  world.Instantiate(InternetRequiredKey);
  BuildNotificationController(GameObject::Create("NotificationController"));
  BuildDebugManager(GameObject::Create("DebugManager"));
  GameObject* panel = world.Instantiate(LoadingPanelKey);
  GameObject& failure = GameObject::Create("StartUpFailure");
  core::StartUpFailureView& view = BuildFailureView(failure);

  auto& initializer = GameObject::Create("GameInitializer").Add<core::GameInitializer>();
  if (panel) initializer.initializerLoadingPanel = *panel->Get<core::InitializerLoadingPanel>();
  initializer.failureView = view;
  for (const board::BlockShape& shape : board::AllBlockShapes()) initializer.preloadedTemplates.push_back(shape.name);
}

}  // namespace

void KeepBoardClearOfHud(flow::CameraManager& cameras, const levelui::GameScreen& hud) {
  cameras.screenCovers.clear();
  GameObject* boosters = hud._boostersHolderObject.Get();
  for (GameObject* bar : {hud._topBar.Get(), boosters ? boosters->Parent() : nullptr})
    if (engine::RectTransform* rect = bar ? bar->Get<engine::RectTransform>() : nullptr)
      cameras.screenCovers.push_back(*rect);
}

void RegisterGameScenes(engine::World& world) {
  RegisterStartUpScreens(world);
  RegisterLevelScreens(world);
  world.RegisterTemplate(LivesElementKey, BuildLivesElement);
  world.RegisterTemplate(ResourceElementKey, BuildResourceElement);
  world.RegisterScene(std::string(core::BootSceneKey), BuildBootScene);
  world.RegisterScene(std::string(core::GameSceneKey), BuildGameScene);
}

}  // namespace content
