/*
 * Brings the game up in one coroutine, RunSequence, whose steps are awaited one after another
 * while `_step` holds the name of the current one. Require turns a failed status into an
 * exception, so a single catch block can pass failures of either kind to OnFailed. The done flag
 * sits in the runtime's statics rather than in the component; the loading panel polls it and then
 * calls back into OnCompleted. Retry loads the game scene again, and the new initializer's Start
 * clears the flag before running the steps anew.
 */
#include "core/GameInitializer.h"

#include <fmt/format.h>
#include <charconv>
#include <stdexcept>

#include "core/CoreState.h"
#include "core/localization/LocalizationUtils.h"
#include "core/pool/PoolManager.h"
#include "core/scene/SceneManager.h"
#include "core/sdk/ServiceLocator.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/GameConfigData.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "engine/Runtime.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "flow/CameraManager.h"
#include "flow/GameDirector.h"
#include "monetisation/ads/AdService.h"
#include "monetisation/ads/AdsManager.h"
#include "platform/Device.h"
#include "presentation/audio/AudioController.h"
#include "ui/navigation/ScreenNavigator.h"

namespace core {

using engine::FramePhase;
using engine::Task;
using engine::TimeKind;
using engine::Weak;

namespace {

struct StartUpState {
  bool isSettingThingsUp = false;
  // The update prompt's two outcomes, bound once: the close count goes to the player data, the store page to
  // the device.
  engine::Subscription softUpdateClosed, storePageRequested;
};

// Returns while the earlier subscription is active, so repeated version checks keep the handlers
// they have. Without a scene manager or a prompt nothing is bound, and the next check tries again.
void BindUpdatePrompt() {
  StartUpState& state = Of<StartUpState>();
  if (state.softUpdateClosed.Active() || !SceneManager::Exists()) return;
  SceneForceUpdateScreen* prompt = SceneManager::Instance().sceneForceUpdateScreen.Get();
  if (!prompt) return;
  state.softUpdateClosed = prompt->softUpdateClosed.Subscribe(
      [] { data::LocalDataManager::Instance().UpdateNumberOfTimesCloseSoftUpdate(); });
  state.storePageRequested = prompt->storePageRequested.Subscribe([](const std::string& link) {
    if (platform::Device* device = State().device()) static_cast<void>(device->OpenLink(link));
  });
}

constexpr float segmentationWaitSeconds = 5;
constexpr float remoteConfigWaitSeconds = 1;
constexpr float firstLevelWaitSeconds = 60;
constexpr size_t tweenCapacity = 1250, tweenSequenceCapacity = 50;

// A step that did not succeed; its text says what went wrong.
struct StepFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Lets a step that returns a status fail the same way as one that throws; the status text ends up
// in the log and the fault report.
void Require(const platform::Status& status) {
  if (!status) throw StepFailed(status.Message());
}

std::string AppVersion() {
  if (platform::Device* device = State().device()) return device->Facts().appVersion;
  return {};
}

// Gives at least one part: an empty text yields one empty part, and "1.2." yields "1", "2" and an
// empty one. The parts are views into `text`, so its characters must outlive them.
std::vector<std::string_view> SplitVersion(std::string_view text) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    size_t dot = text.find('.', start);
    parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

// The whole part has to be a number: "12b" fails because parsing stops at the b, and a value
// beyond 32 bits fails with a range error.
bool ParseInt(std::string_view text, int32_t& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() && !text.empty();
}

Task<> WaitForRemoteValues(engine::CancellationToken token) {
  co_await engine::WaitUntil([] { return data::FirebaseManager::Instance().isDataFetched; }, token);
}

}  // namespace

// ---- LoadingGame ----

void LoadingGame::OnCreate() { engine::Spawn(LoadGameScene()); }

Task<> LoadingGame::LoadGameScene() {
  if (!co_await engine::Runtime::Current().world().LoadSceneAsync(std::string(GameSceneKey)))
    engine::LogError("The game scene could not be loaded");
}

// ---- StartUpFailureView ----

void StartUpFailureView::Show(std::string message, std::function<void()> retry, std::function<void()> quit) {
  // Each widget is looked up on its own, so a missing one does not stop the others from being set.
  // The text is kept in `_message` even when there is no text widget.
  _message = std::move(message);
  if (auto* text = messageText.Get()) text->text = _message;
  if (auto* button = retryButton.Get()) _retryClick = button->onClick.Subscribe(std::move(retry));
  if (auto* button = quitButton.Get()) _quitClick = button->onClick.Subscribe(std::move(quit));
  if (auto* root = content.Get()) root->SetActive(true);
}

void StartUpFailureView::Hide() {
  _retryClick = {};
  _quitClick = {};
  if (auto* root = content.Get()) root->SetActive(false);
}

bool StartUpFailureView::IsShowing() const {
  const engine::GameObject* root = content.Get();
  return root && root->ActiveInHierarchy();
}

// ---- GameInitializer ----

bool GameInitializer::IsSettingThingsUp() { return Of<StartUpState>().isSettingThingsUp; }

// Without a device the sequence passes 0 MB, which falls in the lowest band and gives 0 samples.
// At the edges, 3001 and 8000 both give 2.
int GameInitializer::GameSettings(int memoryMb) { return memoryMb >= 8001 ? 4 : memoryMb <= 3000 ? 0 : 2; }

bool GameInitializer::IsHigherThanVersion(std::string_view appVersion, std::string_view versionOnRemoteConfig,
                                          bool includeEqual) {
  std::vector<std::string_view> app = SplitVersion(appVersion), remote = SplitVersion(versionOnRemoteConfig);
  size_t common = std::min(app.size(), remote.size());
  // The first differing part decides, compared as numbers: "1.10.0" against "1.9.5" is equal at 1,
  // then 10 > 9 gives true. "1.2" against "1.2.5" runs out of common parts and returns
  // includeEqual.
  for (size_t i = 0; i < common; ++i) {
    int32_t ours = 0, theirs = 0;
    if (!ParseInt(app[i], ours) || !ParseInt(remote[i], theirs)) return true;
    if (ours != theirs) return ours > theirs;
  }
  return includeEqual;
}

// With app 1.4.0, newest 1.5.0 and lowest 1.3.0, the soft prompt shows while the close count is 0
// or 1. Were the lowest 1.5.0, the count would be ignored and the forced prompt shown. An unset
// remote value becomes an empty text, which compares as reached.
void GameInitializer::CheckVersionUpdate() {
  std::string app = AppVersion();
  data::FirebaseManager& remote = data::FirebaseManager::Instance();
  bool atNewest = IsHigherThanVersion(app, remote.game_newest_version.value_or(""), true);
  bool atLowest = IsHigherThanVersion(app, remote.game_lowest_version.value_or(""), true);
  if (atNewest) return;
  if (atLowest && data::LocalDataManager::Instance().NumberOfTimesCloseSoftUpdate() > 1) return;
  BindUpdatePrompt();
  SceneManager::ShowForceUpdate(!atLowest);
}

// Despite the name, the loop ends once the player is segmented, and a player segmented earlier
// passes without any delay.
Task<> GameInitializer::DoCpdCheckForever() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  while (!local.HasSegmentedByAdjustOnce()) co_await engine::Delay(1, TimeKind::Scaled);
  data::FirebaseManager::Instance().GetAdid();
  if (local.UserSegmentedType() == data::UserSegmentedType::Blended)
    engine::Spawn(data::FirebaseManager::Instance().CheckCdpSegments(),
                  data::FirebaseManager::Instance().DestroyToken());
}

void GameInitializer::Start() {
  // The flag belongs to the runtime and can still be true from an earlier load of this scene; a
  // panel polling it would then take the new run for finished.
  Of<StartUpState>().isSettingThingsUp = false;
  if (auto* view = failureView.Get()) view->Hide();
  Run(RunSequence(*this, DestroyToken()));
}

// Static and given a weak handle, so that the panel's callback and the catch block can check that
// the initializer still exists before calling it.
Task<> GameInitializer::RunSequence(Weak<GameInitializer> self, engine::CancellationToken token) {
  auto step = [&](std::string_view name) {
    // Set before the step's work begins, so a failure is put down to the right step. The name also
    // goes into the player's message, as in "the player data did not load", so it has to read as a
    // noun there.
    self->_step = name;
    engine::LogInfo("Start-up: {}", name);
  };
  try {
    step("engine settings");
    Of<StartUpState>().isSettingThingsUp = false;
    int memory = State().device() ? State().device()->Facts().memoryMb : 0;
    // The drawing surface is made before any scene, with the same rule; this records what it chose.
    engine::LogInfo("Start-up: {} anti-aliasing samples for {} MB, {} frames a second", GameSettings(memory), memory,
                    self->targetFrameRate);
    if (auto* tweens = engine::Runtime::Current().FindSystem<engine::TweenSystem>())
      tweens->SetCapacity(tweenCapacity, tweenSequenceCapacity);
    if (auto* ads = GlobalService<monetisation::IAdService>::Global()) ads->Init();

    step("remote configuration");
    co_await data::FirebaseManager::Instance().InitializeAsync();
    step("colour table");
    Require(co_await data::ConfigDataManager::Instance().InitializeAsync(token));
    step("object pools");
    std::vector<std::string> pooled;
    for (const std::string& key : self->preloadedTemplates)
      if (engine::Runtime::Current().world().HasTemplate(key)) pooled.push_back(key);
    co_await PoolManager::Instance().Preload(std::move(pooled), token);
    // The steps from here on read the remote values: the level data picks its layout set by them, the screens and
    // the shop their segment's offers. The fetch has been running since the remote configuration step; the start
    // waits for it here, at most a second, so that none of them is set up from the cached values of a first run.
    step("remote values");
    co_await engine::Timeout(WaitForRemoteValues(token), remoteConfigWaitSeconds, token, TimeKind::Scaled);
    step("game configuration");
    const platform::Assets* assets = Of<StartUpInputs>().assets;
    if (!assets) throw StepFailed("the game's files are not set");
    Require(Of<data::GameConfig>().Load(*assets));
    step("player data");
    data::LocalDataManager::Instance().Initialize();
    step("texts");
    if (auto* localization = engine::Runtime::Current().FindSystem<engine::Localization>())
      co_await localization->WhenInitialized(token);
    LocalizationUtils::Initialize();
    step("level flow");
    co_await flow::GameDirector::Instance().InitializeAsync();
    // The panel starts watching the flag here, while it is still false, so it stays up through the
    // remaining steps.
    if (auto* panel = self->initializerLoadingPanel.Get())
      panel->InitLoading(
          [self] {
            if (GameInitializer* live = self.Get()) live->OnCompleted();
          },
          [] { return IsSettingThingsUp(); });

    step("audience segmentation");
    // The time limit keeps a slow segmentation from holding up the start. An answer that comes
    // later is still picked up by the check spawned below, which is not awaited.
    co_await engine::Timeout(flow::GameDirector::RunSetUpUserSegmentationAsync(), segmentationWaitSeconds,
                             data::LocalDataManager::Instance().DestroyToken(), TimeKind::Scaled);
    engine::Spawn(DoCpdCheckForever(), data::FirebaseManager::Instance().DestroyToken());
    step("level data");
    Require(co_await flow::GameDirector::Instance().CheckLoadLevelDataAsync());
    step("sound");
    presentation::AudioController::Instance().Initialize();
    step("screens");
    ui::ScreenNavigator::Instance().Initialize();
    co_await ui::ScreenNavigator::Instance().PreloadWinStreakModal();
    step("first screen");
    co_await flow::GameDirector::Instance().PrepareInitialContext();
    co_await engine::Yield(FramePhase::EndOfFrame, token);
    // A first level that never finishes loading is a failure like any other, not a panel that waits for ever.
    for (float waited = 0; flow::GameDirector::Instance().IsInLevelLoadingPhase(); waited += engine::Time().deltaTime) {
      // `waited` adds up the frame times spent in this loop, so at a steady 60 frames a second the
      // limit is reached after about 3600 frames.
      if (waited > firstLevelWaitSeconds) throw StepFailed("the first level did not finish loading");
      co_await engine::NextFrame(FramePhase::Update, token);
    }
    if (flow::CameraManager* camera = flow::GameDirector::GetCameraManager()) camera->UpdateOrthoByLevel();
    DrawSceneUnderCover();  // the first level, under the loading panel
    step("done");
    // No co_await follows, so the haptics setting and the banner call are done before the panel
    // gets its next chance to poll the flag.
    Of<StartUpState>().isSettingThingsUp = true;
    Of<Haptics>().enabled = data::LocalDataManager::Instance().IsVirationEnabled();
    monetisation::AdsManager::Instance().ShowBanner();
  } catch (const engine::TaskCanceled&) {
    // A cancelled run is passed on rather than reported, so ending the sequence from outside does
    // not bring up the failure view.
    throw;
  } catch (const std::exception& failure) {
    if (GameInitializer* live = self.Get()) live->OnFailed(failure.what());
  }
}

void GameInitializer::OnFailed(std::string_view message) {
  std::string text = fmt::format("Start-up failed at the step \"{}\": {}", _step, message);
  engine::LogError("{}", text);
  engine::Runtime::Current().ReportFault(text);
  // A failure before the "level flow" step comes before the panel is started. It is started here
  // with a condition that is never met, so it stays up behind the failure view.
  if (auto* panel = initializerLoadingPanel.Get(); panel && !panel->IsShowing())
    panel->InitLoading([] {}, [] { return false; });
  StartUpFailureView* view = failureView.Get();
  if (!view) return;
  view->Show(
      fmt::format("Vantorel could not finish starting: the {} did not load. Try again, or quit and start it later.",
                  _step),
      [] { Retry(); }, [] { engine::Runtime::Current().Quit(); });
}

void GameInitializer::Retry() {
  engine::LogInfo("Start-up: trying again");
  // The steps can fail before a scene manager exists; the world then loads the scene directly.
  if (SceneManager::Exists()) {
    engine::Spawn(SceneManager::LoadSceneAsync(std::string(GameSceneKey)), SceneManager::Instance().DestroyToken());
    return;
  }
  engine::Runtime::Current().world().LoadScene(GameSceneKey);
}

void GameInitializer::OnCompleted() {
  // Destruction takes effect at the end of the frame, so the members, `completed` among them, can
  // still be used below.
  engine::Destroy(gameObject());
  presentation::AudioController::Instance().PlayDynamicMusic("music_background");
  CheckVersionUpdate();
  completed.Raise();
}

}  // namespace core
