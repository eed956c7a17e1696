#include "app/GameHost.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <functional>
#include <future>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/DriverBoard.h"
#include "board/box/BlockBoard.h"
#include "content/Slices.h"
#include "content/Theme.h"
#include "content/audio/Sounds.h"
#include "content/board/BoardTemplates.h"
#include "content/board/BoxTemplates.h"
#include "content/board/GateArt.h"
#include "content/kit/Skin.h"
#include "content/samples/SamplesScene.h"
#include "content/scenes/GameScenes.h"
#include "content/screens/StartUpScreens.h"
#include "core/GameInitializer.h"
#include "core/PreferenceStore.h"
#include "core/notification/NotificationService.h"
#include "core/scene/InitializerLoadingPanel.h"
#include "core/sdk/SdkLog.h"
#include "core/sdk/ServiceLocator.h"
#include "core/sdk/Settings.h"
#include "core/ui/InputBlocker.h"
#include "core/ui/Toast.h"
#include "data/analytics/AnalyticsTracker.h"
#include "data/analytics/AttributionSettings.h"
#include "data/analytics/LocalAttributionSdk.h"
#include "data/config/ConfigDataManager.h"
#include "data/definitions/BuildSettings.h"
#include "data/level/LevelLibrary.h"
#include "data/local/LocalDataManager.h"
#include "data/local/LocalDataRemoteValues.h"
#include "data/records/DataManager.h"
#include "data/remote/Backend.h"
#include "data/remote/FirebaseManager.h"
#include "devtools/ScreenshotCapture.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Parallel.h"
#include "engine/debug/DebugPanel.h"
#include "engine/debug/DebugPanelOverlay.h"
#include "engine/input/Input.h"
#include "engine/localization/Localization.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/WindowContainer.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiOverlay.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "flow/GameDirector.h"
#include "flow/GameEventDispatcher.h"
#include "levelui/BoosterButton.h"
#include "levelui/NewMechanicModal.h"
#include "monetisation/ads/AdService.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/ads/LocalMediationHost.h"
#include "monetisation/ads/Manager.h"
#include "monetisation/ads/bidfloor/AdMaxBidfloorSuper.h"
#include "monetisation/ads/mediation/MaxMaster.h"
#include "monetisation/iap/StoreSetup.h"
#include "platform/Assets.h"
#include "platform/DataFolder.h"
#include "platform/Device.h"
#include "platform/Digest.h"
#include "platform/Environment.h"
#include "platform/FileLog.h"
#include "platform/FileSystem.h"
#include "platform/GlContext.h"
#include "platform/Preferences.h"
#include "platform/ReviewPrompt.h"
#include "platform/Window.h"
#include "platform/local/CallLog.h"
#include "platform/local/LocalAttribution.h"
#include "platform/local/LocalNativeToast.h"
#include "platform/local/LocalNotifications.h"
#include "platform/local/ServicesConfig.h"
#include "presentation/audio/AudioController.h"
#include "ui/UiServices.h"
#include "ui/giftcode/GiftCodeManager.h"
#include "ui/modals/AppLinks.h"
#include "ui/navigation/ScreenNavigator.h"

namespace app {

using namespace engine;

namespace {

constexpr const char* AppVersion = "1.0.0";
constexpr float FrameSeconds = 1.0f / 60.0f;
// A phone may end the game at any moment without a quit step, so changed preferences reach the disk this often
// (in seconds of play), and whenever the app goes to the background, not only at the quit.
constexpr float PreferencesFlushSeconds = 0.5f;
constexpr platform::PixelSize DriverSize{540, 960};
constexpr Vec2 DesignCanvas{1080, 1920};
// How many drawings are rasterised side by side before they are packed.
constexpr size_t PicturesAtATime = 16;

// The window's icon, drawn from the game's own picture; none when that cannot be read (the window opens anyway).
std::optional<platform::WindowIcon> WindowIconOf(const platform::Assets& assets) {
  auto svg = assets.Read("svg/app_icon.svg");
  if (!svg) return std::nullopt;
  const std::string& text = svg.Value();
  auto bitmap = RasteriseSvg({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, "app_icon", 256, 256);
  if (!bitmap) return std::nullopt;
  return platform::WindowIcon{bitmap.Value().width, bitmap.Value().height, std::move(bitmap.Value().rgba)};
}

// services.json's "app" section: what the device reports about itself.
platform::Status ApplyAppFacts(const std::string& section, platform::DeviceFacts& facts) {
  auto app = nlohmann::json::parse(section, nullptr, false);
  if (!app.is_object()) return platform::Error{"services.json: \"app\" is not an object"};
  if (auto v = app.find("version"); v != app.end() && v->is_string()) facts.appVersion = v->get<std::string>();
  if (auto v = app.find("memory_mb"); v != app.end() && v->is_number_integer()) facts.memoryMb = v->get<int>();
  if (auto v = app.find("online"); v != app.end() && v->is_boolean()) facts.online = v->get<bool>();
  return {};
}

// services.json's "disk" section: the share of the data folder's writes that fail, 0 for a sound disk.
platform::Result<double> WriteFailureShareOf(const std::string& section) {
  auto disk = nlohmann::json::parse(section, nullptr, false);
  if (!disk.is_object()) return platform::Error{"services.json: \"disk\" is not an object"};
  auto v = disk.find("fail_writes");
  if (v == disk.end() || v->is_null()) return 0.0;
  if (!v->is_number() || v->get<double>() < 0 || v->get<double>() > 1)
    return platform::Error{"services.json: disk.fail_writes must be a number from 0 to 1"};
  return v->get<double>();
}

// services.json's "attribution" section.
platform::Result<platform::local::AttributionOptions> AttributionOptionsOf(const std::string& section) {
  auto attribution = nlohmann::json::parse(section, nullptr, false);
  if (!attribution.is_object()) return platform::Error{"services.json: \"attribution\" is not an object"};
  platform::local::AttributionOptions options;
  if (auto v = attribution.find("answer"); v != attribution.end()) {
    if (!v->is_boolean()) return platform::Error{"services.json: attribution.answer must be true or false"};
    options.answer = v->get<bool>();
  }
  if (auto v = attribution.find("campaign"); v != attribution.end()) {
    if (!v->is_string()) return platform::Error{"services.json: attribution.campaign must be text"};
    options.campaign = v->get<std::string>();
  }
  return options;
}

// The support mail and the pages of the settings (assets/config/app_links.json); a missing member is unset.
platform::Result<ui::AppLinks> AppLinksOf(std::string_view text) {
  auto links = nlohmann::json::parse(text, nullptr, false);
  if (!links.is_object()) return platform::Error{"app_links.json is not an object"};
  ui::AppLinks result;
  const std::pair<const char*, std::string ui::AppLinks::*> members[] = {
      {"support_mail", &ui::AppLinks::supportMail},
      {"community_page", &ui::AppLinks::communityPage},
      {"privacy_policy", &ui::AppLinks::privacyPolicy},
      {"terms_of_service", &ui::AppLinks::termsOfService},
      {"store_page", &ui::AppLinks::storePage}};
  for (const auto& [name, member] : members)
    if (auto v = links.find(name); v != links.end() && v->is_string()) result.*member = v->get<std::string>();
  return result;
}

// services.json's "gift_code" section: the claim endpoint; empty or missing: none.
ui::GiftCodeSettings GiftCodeSettingsOf(const std::string& section) {
  auto giftCode = nlohmann::json::parse(section, nullptr, false);
  ui::GiftCodeSettings settings;
  if (giftCode.is_object())
    if (auto v = giftCode.find("endpoint"); v != giftCode.end() && v->is_string())
      settings.endpoint = v->get<std::string>();
  return settings;
}

// What the level loads read of the remote configuration and of the player's progress, asked at each load.
class GameConfigInputs final : public data::ConfigDataInputs {
 public:
  int32_t OurUsedLevels() const override { return data::FirebaseManager::Instance().OurUsedLevels(); }
  const std::vector<int32_t>& HardLevels() const override { return data::FirebaseManager::Instance().HardLevels(); }
  const std::vector<int32_t>& SuperHardLevels() const override {
    return data::FirebaseManager::Instance().SuperHardLevels();
  }
  int32_t DataCurrentLevel() const override { return data::LocalDataManager::Instance().GetDataCurrentLevel(); }
};

// Reads one of the shipped configuration files and parses it; an error names the file.
template <class Parse>
auto ReadConfig(const platform::Assets& assets, const std::string& name, Parse parse)
    -> decltype(parse(std::string_view{})) {
  auto text = assets.Read("config/" + name);
  if (!text) return platform::Error{text.Message()};
  auto parsed = parse(text.Value());
  if (!parsed) return platform::Error{name + ": " + parsed.Message()};
  return parsed;
}

// The ad service with its built-in ad-unit ids; it picks its mode and ids at start-up and reaches the
// ad-mediation service only then.
platform::Status AddAdService(const platform::Assets& assets) {
  auto fallback = ReadConfig(assets, "ad_config_max.json", monetisation::ParseAdConfigMax);
  if (!fallback) return fallback.ToStatus();
  core::ProvideSetting(fallback.Value());
  auto fixed = ReadConfig(assets, "ad_config_default.json", monetisation::ParseAdConfigMaxDefault);
  if (!fixed) return fixed.ToStatus();
  core::ProvideSetting(fixed.Value());
  engine::GameObject& host = engine::GameObject::Create("AdService");
  host.MakePersistent();
  host.Add<monetisation::AdMaxMaster>();
  return {};
}

// The engine's log goes into the data folder's log file.
class LogBridge final : public LogSink {
 public:
  explicit LogBridge(platform::LogOutput& out) : _out(out) {}
  void Write(LogLevel level, std::string_view message) override { _out.Write(LogLevelName(level), message); }

 private:
  platform::LogOutput& _out;
};

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Pixels per design unit for the pictures: the canvas's own scale at this screen, rounded up to a quarter so that
// a small change of window keeps the same pictures.
float PictureDensity(Vec2 screen) {
  float scale = std::max(screen.x / DesignCanvas.x, screen.y / DesignCanvas.y);
  return std::max(0.25f, std::ceil(scale * 4.0f) / 4.0f);
}

// The side of the UI's atlas pages: the pictures and letters of a small screen fill about one large page and a
// little of the next, and the rest of that page would be memory spent on nothing, twice (here and in the driver).
int AtlasPageSize(float density) { return density <= 0.5f ? 1024 : 2048; }

// A name made unique among its siblings: the second of two "Plus" is "Plus#2".
std::string UniqueName(const GameObject& object) {
  const GameObject* parent = object.Parent();
  if (!parent) return object.Name();
  int same = 0, index = 0;
  for (const GameObject* sibling : parent->Children()) {
    if (sibling->Name() != object.Name()) continue;
    ++same;
    if (sibling == &object) index = same;
  }
  return same > 1 ? object.Name() + "#" + std::to_string(index) : object.Name();
}

// A button's stable id: the path of names below its canvas.
std::string PathBelowCanvas(const GameObject& object) {
  std::string path = UniqueName(object);
  for (const GameObject* o = object.Parent(); o && o->Parent(); o = o->Parent()) path.insert(0, UniqueName(*o) + "/");
  return path;
}

// "Level_N.json" or "DefaultLevel_N.json" (with `solution`: "Level_N.json" only), N a level number in decimal.
bool IsLevelFileName(const std::string& name, bool solution) {
  std::string_view number = name;
  if (!number.ends_with(".json")) return false;
  number.remove_suffix(5);
  if (number.starts_with("Level_"))
    number.remove_prefix(6);
  else if (!solution && number.starts_with("DefaultLevel_"))
    number.remove_prefix(13);
  else
    return false;
  return !number.empty() && number.size() <= 6 && number[0] != '0' &&
         std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The assets' file system with a folder of level files laid over its "levels" folder: a level file or a solution
// that the folder holds is read from there; every other path, and every level file it lacks, goes to the assets.
class LevelOverlayFiles final : public platform::FileSystem {
 public:
  // `inner` must outlive this object.
  LevelOverlayFiles(platform::FileSystem& inner, std::filesystem::path assetLevels, std::filesystem::path overlay)
      : _inner(inner), _assetLevels(std::move(assetLevels)), _overlay(std::move(overlay)) {}

  platform::Result<std::string> ReadFile(const std::filesystem::path& path) override {
    return _inner.ReadFile(Chosen(path));
  }
  platform::Status WriteFile(const std::filesystem::path& path, std::string_view bytes) override {
    return _inner.WriteFile(path, bytes);
  }
  platform::Status Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return _inner.Rename(from, to);
  }
  bool Exists(const std::filesystem::path& path) override { return _inner.Exists(Chosen(path)); }
  platform::Status CreateDirectories(const std::filesystem::path& path) override {
    return _inner.CreateDirectories(path);
  }
  platform::Status Remove(const std::filesystem::path& path) override { return _inner.Remove(path); }
  platform::Result<std::vector<std::string>> List(const std::filesystem::path& folder) override {
    return _inner.List(folder);
  }

 private:
  std::filesystem::path Chosen(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    std::string name = path.filename().string();
    std::filesystem::path over;
    if (folder == _assetLevels && IsLevelFileName(name, false))
      over = _overlay / name;
    else if (folder == _assetLevels / "solutions" && IsLevelFileName(name, true))
      over = _overlay / "solutions" / name;
    else
      return path;
    return _inner.Exists(over) ? over : path;
  }

  platform::FileSystem& _inner;
  std::filesystem::path _assetLevels;
  std::filesystem::path _overlay;
};

}  // namespace

struct GameHost::Parts {
  // A drawing made into a picture for the UI, or why it could not be.
  struct Rasterised {
    std::string key;
    platform::Status status;
    Vec2 size{0};  // design units
    Bitmap bitmap;
  };

  HostOptions options;
  platform::RealFileSystem files;
  // What the data folder is written through: the machine's files, failing by chance when services.json's disk
  // says so. The assets and the logs go around it.
  platform::FaultyFileSystem dataFiles{files};
  std::unique_ptr<LevelOverlayFiles> levelFiles;  // with HostOptions::levelsFolder: what the assets read through
  std::unique_ptr<platform::Clock> clock;
  platform::ManualClock* virtualClock = nullptr;
  std::unique_ptr<platform::DataFolder> folder;
  std::unique_ptr<platform::FileLog> log;
  std::unique_ptr<LogBridge> bridge;
  std::unique_ptr<platform::Assets> assets;
  std::unique_ptr<platform::Preferences> preferences;
  std::unique_ptr<platform::Device> device;
  std::unique_ptr<platform::local::CallLog> linkLog, reviewLog;
  std::unique_ptr<platform::LocalReviewPrompt> review;
  std::unique_ptr<platform::local::LocalNativeToast> nativeToast;
  std::unique_ptr<platform::local::LocalNotifications> notifications;
  std::unique_ptr<core::LocalNotificationService> notificationService;
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<platform::GlContext> gl;
  std::unique_ptr<Runtime> runtime;
  std::unique_ptr<UiRenderer> uiRenderer;
  std::unique_ptr<UiOverlay> overlay;
  std::unique_ptr<DebugPanelOverlay> debugOverlay;
  DebugPanel* debugPanel = nullptr;
  Input* input = nullptr;
  UiSystem* ui = nullptr;
  RenderSystem* render = nullptr;
  Navigation* navigation = nullptr;
  std::vector<platform::InputEvent> events;
  Vec2 pointer{0};
  std::unique_ptr<core::PlatformPreferenceStore> store;
  std::unique_ptr<data::LevelLibrary> levels;
  GameConfigInputs configInputs;
  std::unique_ptr<data::RemoteConfigValues> remoteValues;
  platform::Duration lastElapsed{0};
  float sincePreferencesFlush = 0;
  bool preferencesFailing = false;
  std::optional<std::chrono::steady_clock::time_point> frameStart;  // of the player's loop, from its first frame
  bool quitRequested = false;
  bool quitDone = false;
  std::function<platform::Status()> finishStart;  // the rest of the start, while it is still to come
  platform::Status startStatus;
  GameObject* cover = nullptr;  // the window's first frame, until the rest of the start has run
  bool coverShown = false;
  // The next pictures, while they rasterise at pendingDensity: the cover's while the window is made, then all the
  // rest while the cover is drawn.
  std::future<std::vector<Rasterised>> pendingPictures;
  float pendingDensity = 0;
  // The sounds, decoding on another thread from before the window is made until the rest of the start needs them.
  std::future<std::vector<content::DecodedSound>> pendingSounds;

  ~Parts() {
    if (gl) gl->MakeCurrent();
    if (render && overlay) render->RemoveOverlay(overlay.get());
    if (render && debugOverlay) render->RemoveOverlay(debugOverlay.get());
    overlay.reset();
    debugOverlay.reset();
    runtime.reset();
    uiRenderer.reset();
    gl.reset();
    window.reset();
    if (preferences) static_cast<void>(preferences->Save());
  }

  Vec2 Screen() const { return {float(gl->Width()), float(gl->Height())}; }

  // This installation's id, made once from the data folder and the first start's time and kept in the
  // preferences; it names the player in a new authentication record.
  std::string DeviceId() {
    std::string id = preferences->GetString("device_id");
    if (id.empty()) {
      id = platform::Sha256Hex(folder->Path().string() + clock->UtcNow().ToIso8601()).substr(0, 16);
      preferences->SetString("device_id", id);
    }
    return id;
  }

  platform::Status LoadFonts() {
    auto semiBold = assets->Read("fonts/Fredoka-SemiBold.ttf");
    if (!semiBold) return semiBold.ToStatus();
    auto bold = assets->Read("fonts/Fredoka-Bold.ttf");
    if (!bold) return bold.ToStatus();
    ui->AddFont("fredoka", Bytes(semiBold.Value()), Bytes(bold.Value()));
    runtime->Get<WorldFonts>().AddFont("fredoka", Bytes(semiBold.Value()), Bytes(bold.Value()));
    debugPanel->SetFont(Bytes(semiBold.Value()));
    return {};
  }

  // The keys of the shipped drawings named in `only` (with none named, of every one) that the UI has not loaded,
  // in the order of their names.
  platform::Result<std::vector<std::string>> PictureKeys(const std::vector<std::string>& only) {
    auto listed = files.List(assets->Root() / "svg");
    if (!listed) return platform::Error{listed.Message()};
    std::vector<std::string> keys;
    for (const std::string& name : listed.Value()) {
      if (!name.ends_with(".svg")) continue;
      std::string key = name.substr(0, name.size() - 4);
      bool wanted = only.empty() || std::find(only.begin(), only.end(), key) != only.end();
      if (wanted && !ui->FindSprite(key)) keys.push_back(std::move(key));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
  }

  // Reads and rasterises the drawings side by side; touches nothing but the assets' files, so it may run on
  // another thread.
  static std::vector<Rasterised> Rasterise(const platform::Assets& assets, const std::vector<std::string>& keys,
                                           float density) {
    return ParallelMap(keys.size(), [&](size_t i) {
      Rasterised picture{.key = keys[i], .status = {}, .size = {}, .bitmap = {}};
      auto svg = assets.Read("svg/" + picture.key + ".svg");
      if (!svg) {
        picture.status = svg.ToStatus();
        return picture;
      }
      const std::string& text = svg.Value();
      std::span<const uint8_t> bytes{reinterpret_cast<const uint8_t*>(text.data()), text.size()};
      auto size = SvgNaturalSize(bytes, picture.key);
      if (!size) {
        picture.status = size.ToStatus();
        return picture;
      }
      auto bitmap = RasteriseSvg(bytes, picture.key, std::max(1, int(std::lround(size.Value().x * density))));
      if (!bitmap) {
        picture.status = bitmap.ToStatus();
        return picture;
      }
      picture.size = size.Value();
      picture.bitmap = std::move(bitmap).Value();
      return picture;
    });
  }

  // Packs rasterised pictures into the UI's atlas in their order, so the atlas is laid out the same whichever
  // drawing was finished first; the first that failed stops it.
  platform::Status AddPictures(std::vector<Rasterised> pictures, ArtCache* cache) {
    for (Rasterised& picture : pictures) {
      if (!picture.status) return picture.status;
      Vec4 border{0};
      if (auto slice = content::FindSlice(picture.key)) border = {slice->left, slice->bottom, slice->right, slice->top};
      Bitmap& b = picture.bitmap;
      ui->AddSprite(picture.key, b.width, b.height, b.rgba.data(), picture.size, border);
      // Each picture's pixels go as soon as the atlas holds them, so the start never holds them all twice.
      std::vector<uint8_t> pixels = std::move(b.rgba);
      if (cache)
        cache->pictures.push_back({.key = picture.key,
                                   .width = b.width,
                                   .height = b.height,
                                   .rgba = std::move(pixels),
                                   .size = {picture.size.x, picture.size.y},
                                   .border = {border.x, border.y, border.z, border.w}});
    }
    return {};
  }

  // The UI's pictures from the shipped drawings: those named in `only`, or with none named every one not loaded
  // yet, packed in the order of their names.
  platform::Status LoadPictures(const std::vector<std::string>& only = {}) {
    auto keys = PictureKeys(only);
    if (!keys) return keys.ToStatus();
    float density = PictureDensity(Screen());
    ArtCache* cache = options.art;
    if (cache && (cache->assets != assets->Root() || cache->density != density))
      *cache = ArtCache{.assets = assets->Root(), .density = density, .pictures = {}};
    if (cache) {
      std::vector<const ArtCache::Picture*> kept;
      for (const std::string& key : keys.Value()) {
        auto found = std::find_if(cache->pictures.begin(), cache->pictures.end(),
                                  [&](const ArtCache::Picture& picture) { return picture.key == key; });
        if (found == cache->pictures.end()) break;
        kept.push_back(&*found);
      }
      if (kept.size() == keys.Value().size()) {
        for (const ArtCache::Picture* picture : kept)
          ui->AddSprite(picture->key, picture->width, picture->height, picture->rgba.data(),
                        {picture->size[0], picture->size[1]},
                        {picture->border[0], picture->border[1], picture->border[2], picture->border[3]});
        return {};
      }
    }
    std::vector<std::string> rest = std::move(keys).Value();
    if (pendingPictures.valid()) {
      std::vector<Rasterised> first = pendingPictures.get();
      if (pendingDensity != density) first.clear();  // rasterised for a screen of another size than the one made
      std::erase_if(rest, [&](const std::string& key) {
        return std::any_of(first.begin(), first.end(), [&](const Rasterised& picture) { return picture.key == key; });
      });
      if (auto added = AddPictures(std::move(first), cache); !added) return added;
    }
    // A few at a time, so that the pixels waiting for the atlas stay few.
    for (size_t from = 0; from < rest.size(); from += PicturesAtATime) {
      std::vector<std::string> some(rest.begin() + std::ptrdiff_t(from),
                                    rest.begin() + std::ptrdiff_t(std::min(rest.size(), from + PicturesAtATime)));
      if (auto added = AddPictures(Rasterise(*assets, some, density), cache); !added) return added;
    }
    return {};
  }

  // Starts rasterising the pictures not loaded yet on other threads, for the next LoadPictures(). All of them at
  // once: their pixels are a few megabytes, and the window's first frame leaves the other cores free.
  void StartRasterising() {
    auto keys = PictureKeys({});
    if (!keys || options.art) return;  // the error comes again when they are loaded; a cache is filled there
    pendingDensity = PictureDensity(Screen());
    pendingPictures = std::async(std::launch::async, [a = assets.get(), k = std::move(keys).Value(),
                                                      density = pendingDensity] { return Rasterise(*a, k, density); });
  }

  // Starts rasterising the cover's pictures on other threads for a screen of `size`, before there is a window or
  // a UI: they are ready by the time the window (whose making loads the GL driver) is up.
  void StartRasterisingCover(platform::PixelSize size) {
    if (options.art) return;
    std::vector<std::string> keys;
    for (std::string& key : content::StartUpCoverPictures(content::StandardTheme()))
      if (files.Exists(assets->Root() / "svg" / (key + ".svg"))) keys.push_back(std::move(key));
    std::sort(keys.begin(), keys.end());
    pendingDensity = PictureDensity(Vec2(float(size.width), float(size.height)));
    pendingPictures = std::async(std::launch::async, [a = assets.get(), k = std::move(keys), density = pendingDensity] {
      return Rasterise(*a, k, density);
    });
  }

  // The rest of the start, after the window's first frame: the remaining pictures and the sounds, the
  // records and services, the templates and the boot scene.
  platform::Status FinishStart(const platform::local::ServicesConfig& services, const std::filesystem::path& folder) {
    if (auto art = LoadPictures(); !art) return art;
    // A missing sound is logged; the game goes on.
    content::RegisterSounds(runtime->world(),
                            pendingSounds.valid() ? pendingSounds.get() : content::DecodeSounds(*assets));

    // Screenshots draw the frame and read it back at once.
    devtools::Screenshots() = {.files = &dataFiles,
                               .dataFolder = folder,
                               .userFolder = platform::Environment::Process().Get("HOME").value_or(""),
                               .readFrame = [p = this] {
                                 p->gl->MakeCurrent();
                                 p->ui->UpdateLayout();
                                 p->render->Render(true);
                                 return Bitmap{p->render->ScreenWidth(), p->render->ScreenHeight(),
                                               p->render->ReadPixels()};
                               }};

    // The player's records load (or are made) before anything reads them.
    bool newSave = runtime->Get<data::DataManager>().PlayerService().IsAuthenticatedNewPlayer();
    if (auto wired = WireServices(folder); !wired) return wired;
    auto links = ReadConfig(*assets, "app_links.json", AppLinksOf);
    if (!links) return links.ToStatus();
    core::ProvideSetting(links.Value());
    core::ProvideSetting(GiftCodeSettingsOf(services.Section("gift_code")));
    core::GlobalService<platform::ReviewPrompt>::Register(*review);
    // The reminders the game scene's notification controller posts on pause and withdraws on resume.
    notifications =
        std::make_unique<platform::local::LocalNotifications>(*clock, folder / "logs" / "notifications.jsonl");
    notificationService = std::make_unique<core::LocalNotificationService>(*notifications);
    core::GlobalService<core::INotificationService>::Register(*notificationService);
    if (auto added = monetisation::AddSandboxStore(*runtime, services.Section("store"), dataFiles, *clock, folder);
        !added)
      return added;
    // The test-ad service, for the ad layer as core::GlobalService<platform::Mediation>.
    if (auto added =
            monetisation::AddLocalMediation(*runtime, services.Section("ads"), *clock, folder, device->Facts().online);
        !added)
      return added;
    // Every ad the screens ask for goes through the placements, and the native toast shows as the game's own.
    nativeToast = std::make_unique<platform::local::LocalNativeToast>(
        *log, [](std::string text) { core::ToastManager::Instance().Show(std::move(text)); });
    core::GlobalService<platform::NativeToast>::Register(*nativeToast);
    // The bid-floor mediation mode, for the ad service to run when the remote configuration names it.
    monetisation::RegisterBidfloorMode();
    ui::UiServices::Current().showRewardVideo = [](std::string_view placement, std::function<void()> onReward) {
      monetisation::AdsManager::Instance().ShowRewardVideo(std::move(onReward), placement);
    };
    ui::UiServices::Current().showInterstitial = [](std::string_view placement, std::function<void()> onDone) {
      monetisation::AdsManager::Instance().ShowAdUnit(std::move(onDone), placement, false);
    };
    // Made before the ad layer starts, so they hear its first events.
    monetisation::AdsManager::Instance();
    monetisation::Manager::Instance();
    if (options.startLevel && newSave) {
      // The one-time level shift is settled for the new player at level 1 first, so the start-up keeps it and the
      // level maps to its layout as for a player who got there by playing (past the last layout: the loop).
      data::LocalDataManager& progress = data::LocalDataManager::Instance();
      progress.SetupLoopOffset();
      progress.SetCurrentLevel(*options.startLevel);
      levelui::MeetBoostersUnlockedBefore(*options.startLevel);
      levelui::MeetMechanicsIntroducedBefore(*options.startLevel);
    }
    Spawn(runtime->Get<Localization>().Initialize(
        [assets = assets.get()](std::string_view path) -> std::optional<std::string> {
          auto text = assets->Read(path);
          if (!text) return std::nullopt;
          return std::move(text).Value();
        }));
    content::RegisterSamples(runtime->world());
    content::RegisterBoardTemplates(runtime->world());
    if (auto colors = data::LoadBlockColorTable(*assets)) {
      auto emblems = content::BuildEmblemAtlas(*assets, colors.Value().emblems);
      content::SetEmblemAtlas(emblems);
      content::SetBoxEmblemAtlas(emblems);
    }
    content::RegisterGameScenes(runtime->world());
    if (!runtime->world().LoadScene(options.startScene))
      return platform::Error{"the scene \"" + options.startScene + "\" is missing"};
    LogInfo("Vantorel {} started in {}", AppVersion, folder.string());
    // What the start-up settled once for this installation (its id, the level shift) is kept from the first frame.
    FlushPreferences();
    return {};
  }

  // Touches go nowhere: a window is on its way in or out, or the game holds the screen's input blocker up.
  bool InputBlocked() const {
    return navigation->IsInputBlocked() ||
           (core::ScreenInteractionBlocker::Exists() && core::ScreenInteractionBlocker::Instance().IsBlocking());
  }

  // Runs the rest of the start once, if it is still to come; its failure is kept and given again.
  platform::Status FinishPendingStart() {
    if (finishStart) {
      auto finish = std::exchange(finishStart, {});
      // The boot scene shows the same cover; loading it destroys this one.
      if (GameObject* shown = std::exchange(cover, nullptr)) shown->SetActive(false);
      startStatus = finish();
      if (!startStatus) LogError("The game could not start: {}", startStatus.Message());
    }
    return startStatus;
  }

  // The game's services, told what they read of each other and of this machine. Before any scene loads.
  platform::Status WireServices(const std::filesystem::path& /*dataFolder*/) {
    core::CoreState& core = core::State();
    store = std::make_unique<core::PlatformPreferenceStore>(*preferences);
    core.SetClock(clock.get());
    core.SetPreferences(store.get());
    core.SetDevice(device.get());
    core::Of<core::StartUpInputs>().assets = assets.get();

    // The SDK's own settings: its log writes what it would write with none (Info), and the SDK debugger sees
    // them in place.
    core::ProvideSetting(core::SdkSettings{.logLevel = core::SdkLogLevel::Info});
    auto attribution = ReadConfig(*assets, "attribution.json", data::ParseAttributionSettings);
    if (!attribution) return attribution.ToStatus();
    core::ProvideSetting(attribution.Value());
    auto build = ReadConfig(*assets, "build_settings.json", data::ParseBuildSettings);
    if (!build) return build.ToStatus();
    core::ProvideSetting(build.Value());  // the developer panel reads its access code there
    levels = std::make_unique<data::LevelLibrary>(*assets, data::IntegerEncryptor(build.Value().levelCodec));
    auto remoteSettings = ReadConfig(*assets, "remote_settings.json", data::ParseRemoteConfigSettings);
    if (!remoteSettings) return remoteSettings.ToStatus();
    remoteSettings.Value().appVersion = device->Facts().appVersion;

    Runtime& rt = *runtime;
    core::GlobalService<data::IAttributionSdk>::Register(rt.Get<data::LocalAttributionSdk>());
    if (auto added = AddAdService(*assets); !added) return added;
    auto& tracker = core::Of<data::AnalyticsTracker>();
    core::GlobalService<data::IFirebaseTracking>::Register(tracker);
    tracker.SetUserPropertySources([] { return int(data::LocalDataManager::Instance().RealCurrentLevel()); },
                                   [] { return data::LocalDataManager::Instance().UserSegmentedType(); });

    data::FirebaseManager& remote = data::FirebaseManager::Instance();
    remote.Configure(remoteSettings.Value());
    data::RemoteConfigHooks& hooks = remote.hooks();
    hooks.realCurrentLevel = [] { return data::LocalDataManager::Instance().RealCurrentLevel(); };
    hooks.playerSegment = [] { return data::LocalDataManager::Instance().UserSegmentedType(); };
    hooks.switchPlayerSegment = [](data::UserSegmentedType segment) {
      data::LocalDataManager::Instance().SwitchUserSegmentedType(segment);
    };
    hooks.hasSegmentedByAttributionOnce = [] { return data::LocalDataManager::Instance().HasSegmentedByAdjustOnce(); };
    hooks.gameActionProceeded = [](data::GameActionType action) {
      if (flow::GameEventDispatcher* hub = flow::EventDispatcher()) hub->GameActionProceeded.Raise(action);
    };
    hooks.setBannerVisible = [](bool shown) {
      if (shown)
        monetisation::AdsManager::Instance().ShowBanner();
      else
        monetisation::AdsManager::Instance().HideBanner();
    };
    hooks.requestAdvertisingId = [](std::function<void(std::string)> answer) {
      if (auto* sdk = core::ServiceLocator::Global().TryGet<data::IAttributionSdk>())
        sdk->RequestAdvertisingId([answer = std::move(answer)](const std::string& id) { answer(id); });
    };
    remoteValues = std::make_unique<data::RemoteConfigValues>(remote);
    data::LocalDataManager::Instance().SetRemoteValues(remoteValues.get());
    data::ConfigDataManager::Instance().Setup(*assets, *levels, configInputs, &data::DataManager::Transitioned());
    return {};
  }

  // Whether the start-up sequence has finished and its panel has gone; outside the game scenes (the samples),
  // once a frame has run.
  bool StartUpDone() {
    World& world = runtime->world();
    const std::string& scene = world.ActiveScene().Key();
    if (scene != core::GameSceneKey && scene != core::BootSceneKey) return runtime->time().frameCount > 0;
    if (scene != core::GameSceneKey || !core::GameInitializer::IsSettingThingsUp()) return false;
    if (world.FindObjectOfType<core::GameInitializer>()) return false;
    std::vector<core::InitializerLoadingPanel*> panels;
    world.FindObjectsOfType(panels);
    return std::none_of(panels.begin(), panels.end(), [](auto* panel) { return panel->IsShowing(); });
  }

  // The driver's context: loading until the start-up panel has gone, then a level or the menu.
  std::string Context() {
    if (!StartUpDone()) return "loading";
    if (runtime->world().ActiveScene().Key() != core::GameSceneKey) return "samples";
    return flow::GameDirector::Flags().IsGameplayStarted ? "level" : "menu";
  }

  void Frame(float seconds) {
    if (virtualClock) virtualClock->Advance(platform::Seconds(seconds));
    Step(seconds);
  }

  void Step(float seconds) {
    runtime->Step(seconds);
    sincePreferencesFlush += seconds;
    if (sincePreferencesFlush >= PreferencesFlushSeconds) FlushPreferences();
  }

  // Writes the preferences when they changed; a failure is logged once until a write works again.
  void FlushPreferences() {
    sincePreferencesFlush = 0;
    if (!preferences->HasUnsavedChanges()) return;
    platform::Status saved = preferences->Save();
    if (!saved && !preferencesFailing) LogError("The preferences were not saved, will retry: {}", saved.Message());
    preferencesFailing = !saved;
  }

  void SetPaused(bool paused) {
    runtime->SetPaused(paused);
    if (paused) FlushPreferences();
  }

  void HandleEvent(const platform::InputEvent& e) {
    using platform::InputEventType;
    Vec2 at{e.x, e.y};
    switch (e.type) {
      case InputEventType::PointerDown:
        input->PushPointerDown(e.pointer, at);
        break;
      case InputEventType::PointerMove:
        input->PushPointerMove(e.pointer, at);
        break;
      case InputEventType::PointerUp:
        input->PushPointerUp(e.pointer, at);
        break;
      case InputEventType::Wheel:
        input->PushWheel({e.wheelX, e.wheelY}, at);
        break;
      case InputEventType::Text:
        input->PushText(e.text);
        break;
      case InputEventType::Key:
        PushKey(e.key);
        break;
      case InputEventType::Resize:
        ui->SetScreenSize({float(e.size.width), float(e.size.height)});
        render->MarkDirty();
        break;
      case InputEventType::FocusLost:
      case InputEventType::Minimized:
        for (const PointerState& p : input->Pointers())
          if (p.down) input->PushPointer(p.id, PointerPhase::Cancel, p.position);
        SetPaused(true);
        break;
      case InputEventType::FocusGained:
      case InputEventType::Restored:
        if (!window->IsPaused()) SetPaused(false);
        break;
      case InputEventType::Quit:
        quitRequested = true;
        break;
    }
  }

  void PushKey(platform::Key key) {
    auto tap = [&](int32_t code) {
      input->PushKey(code, true);
      input->PushKey(code, false);
    };
    switch (key) {
      case platform::Key::Paste:
        input->PushKey(keys::LeftControl, true);
        tap(keys::V);
        input->PushKey(keys::LeftControl, false);
        break;
      case platform::Key::Backspace:
        tap(keys::Backspace);
        break;
      case platform::Key::Enter:
        tap(keys::Return);
        break;
      case platform::Key::Escape:
        tap(keys::Escape);
        break;
    }
  }

  void QuitOnce() {
    if (quitDone) return;
    quitDone = true;
    if (!runtime->HasQuit()) runtime->Quit();
    if (auto saved = preferences->Save(); !saved) LogError("The preferences were not saved: {}", saved.Message());
  }
};

platform::Result<std::unique_ptr<GameHost>> GameHost::Create(const HostOptions& options) {
#if defined(__GLIBC__)
  // The start rasterises its drawings into large buffers on several threads and frees them soon after. By
  // default each such free raises the size from which a block is mapped on its own, so the next ones stay in the
  // heap once freed; a fixed threshold hands them back to the system and keeps the start's peak memory down.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  auto parts = std::make_unique<Parts>();
  parts->options = options;
  platform::Environment environment = platform::Environment::Process();

  auto folderPath = platform::ChooseDataFolder(options.dataFolder, environment);
  if (!folderPath) return platform::Error{folderPath.Message()};
  auto folder = platform::DataFolder::Open(folderPath.Value());
  if (!folder) return platform::Error{folder.Message()};
  parts->folder = std::move(folder.Value());

  if (options.headless) {
    auto clock =
        std::make_unique<platform::ManualClock>(options.clock.value_or(platform::DateTime::Utc(2026, 3, 4, 12)));
    parts->virtualClock = clock.get();
    parts->clock = std::move(clock);
  } else {
    parts->clock = std::make_unique<platform::SystemClock>();
  }
  auto log = platform::FileLog::Open(folderPath.Value() / "logs" / "game.log", *parts->clock);
  if (!log) return platform::Error{log.Message()};
  parts->log = std::move(log.Value());
  parts->bridge = std::make_unique<LogBridge>(*parts->log);

  auto executable = platform::ExecutablePath();
  if (!executable) return platform::Error{executable.Message()};
  auto assetsRoot = platform::FindAssetsFolder(executable.Value(), environment);
  if (!assetsRoot) return platform::Error{assetsRoot.Message()};
  platform::FileSystem* assetFiles = &parts->files;
  if (options.levelsFolder) {
    if (!std::filesystem::is_directory(*options.levelsFolder))
      return platform::Error{"the levels folder " + options.levelsFolder->string() + " is missing"};
    parts->levelFiles = std::make_unique<LevelOverlayFiles>(parts->files, assetsRoot.Value() / "levels",
                                                            std::filesystem::absolute(*options.levelsFolder));
    assetFiles = parts->levelFiles.get();
  }
  parts->assets = std::make_unique<platform::Assets>(assetsRoot.Value(), *assetFiles);
  auto services = platform::local::ServicesConfig::LoadFiles(
      parts->files, assetsRoot.Value() / "config" / "services.json", folderPath.Value());
  if (!services) return platform::Error{services.Message()};
  auto writeFailures = WriteFailureShareOf(services.Value().Section("disk"));
  if (!writeFailures) return platform::Error{writeFailures.Message()};
  // The failures are drawn from the run's seed, so a run with a failing disk repeats exactly.
  parts->dataFiles.FailAtRandom(writeFailures.Value(), options.seed ^ 0xD15CFA11ULL);
  parts->preferences =
      std::make_unique<platform::Preferences>(parts->dataFiles, folderPath.Value() / "prefs.json", *parts->log);
  platform::DeviceFacts facts = platform::DeviceFacts::FromSystem(AppVersion);
  if (auto applied = ApplyAppFacts(services.Value().Section("app"), facts); !applied)
    return platform::Error{applied.Message()};
  for (auto [log, name] : {std::pair{&parts->linkLog, "links.jsonl"}, std::pair{&parts->reviewLog, "review.jsonl"}}) {
    auto opened = platform::local::CallLog::Open(folderPath.Value() / "logs" / name);
    if (!opened) return platform::Error{opened.Message()};
    *log = std::move(opened.Value());
  }
  platform::Launcher launcher = platform::LaunchDetached;
  if (options.headless)  // the driver and tests open nothing: the link is only written down
    launcher = [links = parts->linkLog.get(), clock = parts->clock.get()](const std::vector<std::string>& argv) {
      nlohmann::json line{{"call", "open_link"},
                          {"t", std::chrono::duration<double>(clock->Elapsed()).count()},
                          {"url", argv.size() > 1 ? argv[1] : std::string()}};
      links->Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
      return platform::Status{};
    };
  parts->device = std::make_unique<platform::Device>(facts, *parts->log, std::move(launcher));
  parts->review = std::make_unique<platform::LocalReviewPrompt>(
      platform::ReviewOptionsOf(services.Value().Section("review")), *parts->clock, parts->reviewLog.get());
  auto attribution = AttributionOptionsOf(services.Value().Section("attribution"));
  if (!attribution) return platform::Error{attribution.Message()};

  // Decoding takes the sounds a good part of the time the window and the GL driver take to come up.
  parts->pendingSounds =
      std::async(std::launch::async, [a = parts->assets.get()] { return content::DecodeSounds(*a); });
  int samples = SamplesForMemory(parts->device->Facts().memoryMb);
  platform::GlContextResult gl;
  if (options.headless) {
    platform::PixelSize size = options.size.value_or(DriverSize);
    gl = platform::GlContext::Headless(size.width, size.height, {.samples = samples});
  } else {
    if (options.size) parts->StartRasterisingCover(*options.size);
    // The icon is drawn while the window is made, and given to it after.
    auto icon = std::async(std::launch::async, [a = parts->assets.get()] { return WindowIconOf(*a); });
    auto window = platform::Window::Create({.size = options.size});
    if (!window) return platform::Error{window.Message()};
    parts->window = std::move(window.Value());
    if (std::optional<platform::WindowIcon> drawn = icon.get()) parts->window->SetIcon(*drawn);
    gl = platform::GlContext::ForWindow(parts->window->Native(), {.samples = samples});
  }
  if (!gl) return platform::Error{"OpenGL ES 3.0 is not available: " + gl.message};
  parts->gl = std::move(gl.context);
  parts->gl->MakeCurrent();

  parts->runtime = std::make_unique<Runtime>(RuntimeOptions{.seed = options.seed, .log = parts->bridge.get()});
  Runtime& runtime = *parts->runtime;
  // Order matters only where one system reads what another moved in the same phase: rendering comes last.
  parts->input = &runtime.AddSystem<Input>();
  board::ConfigureBoardPhysicsLayers(runtime.AddSystem<PhysicsWorld>());
  runtime.AddSystem<TweenSystem>(1250, 50);
  runtime.AddSystem<AudioSystem>(AudioOptions{.device = options.headless ? AudioDevice::None : AudioDevice::Default});
  parts->ui = &runtime.AddSystem<UiSystem>(parts->input, AtlasPageSize(PictureDensity(parts->Screen())));
  parts->debugPanel = &runtime.AddSystem<DebugPanel>(*parts->input, *parts->ui);
  runtime.AddSystem<Localization>();
  parts->navigation = &runtime.AddSystem<Navigation>();
  runtime.AddSystem<WorldFonts>();
  parts->render = &runtime.AddSystem<RenderSystem>(
      *parts->gl, ChooseAntiAliasing(parts->device->Facts().memoryMb, parts->gl->RendererName()));
  parts->render->SetDrawEachFrame(!options.headless);
  parts->ui->SetScreenSize(parts->Screen());
  parts->navigation->CreateInputShield();
  // The outside services of this machine, as services.json says they behave.
  auto backend = data::OpenLocalBackend(services.Value(), *parts->clock, folderPath.Value() / "logs");
  if (!backend) return platform::Error{backend.Message()};
  runtime.AddSystem<data::BackendSystem>(backend.Value());
  runtime.AddSystem<data::LocalAttributionSdk>(attribution.Value(), *parts->clock,
                                               folderPath.Value() / "logs" / "attribution.jsonl");
  runtime.AddSystem<data::DataManager>(data::DataManager::Inputs{
      .files = &parts->dataFiles,
      .dataFolder = folderPath.Value(),
      .clock = parts->clock.get(),
      .device = {parts->DeviceId(), parts->device->Facts().deviceName},
      .screenSize = [gl = parts->gl.get()] { return platform::PixelSize{gl->Width(), gl->Height()}; }});

  // What the first frame needs: the type, the kit and the cover's pictures, and the UI's renderer.
  if (auto fonts = parts->LoadFonts(); !fonts) return platform::Error{fonts.Message()};
  runtime.AddSystem<content::kit::Skin>(*parts->ui, parts->ui->FindFont("fredoka"), content::StandardTheme());
  if (auto cover = parts->LoadPictures(content::StartUpCoverPictures(content::StandardTheme())); !cover)
    return platform::Error{cover.Message()};
  parts->uiRenderer = std::make_unique<UiRenderer>();
  parts->uiRenderer->SetReleasesSealedPages(true);  // the overlays, screenshots and gallery all draw through it
  if (!parts->uiRenderer->IsReady())
    return platform::Error{"the UI shader did not build: " + parts->uiRenderer->Error()};
  parts->overlay = std::make_unique<UiOverlay>(*parts->ui, *parts->uiRenderer);
  parts->render->AddOverlay(parts->overlay.get());
  parts->debugOverlay = std::make_unique<DebugPanelOverlay>(*parts->debugPanel, *parts->ui, *parts->uiRenderer);
  parts->render->AddOverlay(parts->debugOverlay.get());

  parts->finishStart = [p = parts.get(), services = services.Value(), folder = folderPath.Value()] {
    return p->FinishStart(services, folder);
  };
  if (options.headless) {
    // Nothing is shown before the driver asks for frames: the whole game is put together at once.
    if (auto finished = parts->FinishPendingStart(); !finished) return platform::Error{finished.Message()};
  } else {
    // A window shows the cover at once; the game is put together after that first frame.
    parts->cover = &GameObject::Create("StartUpCover");
    content::BuildStartUpCover(*parts->cover);
    parts->StartRasterising();  // while the cover is drawn
  }
  return std::unique_ptr<GameHost>(new GameHost(std::move(parts)));
}

GameHost::GameHost(std::unique_ptr<Parts> parts) : _parts(std::move(parts)) {}

GameHost::~GameHost() = default;

Runtime& GameHost::runtime() {
  static_cast<void>(_parts->FinishPendingStart());
  return *_parts->runtime;
}

int GameHost::Run() {
  while (PlayerFrame()) {
  }
  _parts->QuitOnce();
  return _parts->startStatus ? 0 : 1;
}

const platform::Status& GameHost::StartStatus() const { return _parts->startStatus; }

bool GameHost::PlayerFrame() {
  Parts& p = *_parts;
  using Clock = std::chrono::steady_clock;
  if (p.quitRequested || p.runtime->HasQuit()) return false;
  if (!p.frameStart) p.frameStart = Clock::now();
  p.window->PollEvents(p.events);
  for (const auto& e : p.events) p.HandleEvent(e);
  if (p.quitRequested) return false;
  if (p.cover && !p.coverShown) {
    // The first frame: the cover alone, drawn before anything else is put together.
    p.ui->UpdateLayout();
    p.render->PresentOverlaysOnly();
    p.frameStart = Clock::now();
    p.coverShown = true;
    return true;
  }
  if (!p.FinishPendingStart()) return false;
  platform::Duration elapsed = p.clock->Elapsed();
  float seconds = std::chrono::duration<float>(elapsed - p.lastElapsed).count();
  p.lastElapsed = elapsed;
  p.Step(seconds);
  // A drawn frame waits for the display; a skipped one must pace itself.
  auto next = *p.frameStart + std::chrono::microseconds(16'666);
  if (Clock::now() < next) std::this_thread::sleep_until(next);
  p.frameStart = Clock::now();
  return !p.quitRequested && !p.runtime->HasQuit();
}

void GameHost::DrawFrame() {
  Parts& p = *_parts;
  static_cast<void>(p.FinishPendingStart());
  p.gl->MakeCurrent();
  p.ui->UpdateLayout();
  p.render->Render(true);
  p.gl->Finish();
}

void GameHost::FinishFrame() {
  _parts->gl->MakeCurrent();
  _parts->gl->Finish();
}

void GameHost::SendToBackground() {
  if (_parts->window) _parts->window->PostFocusLost();
}

void GameHost::RunFrame() {
  static_cast<void>(_parts->FinishPendingStart());
  _parts->Frame(FrameSeconds);
}

void GameHost::PointerDown(Vec2 point) {
  _parts->pointer = point;
  _parts->input->PushPointerDown(0, point);
}

void GameHost::PointerMove(Vec2 point) {
  _parts->pointer = point;
  _parts->input->PushPointerMove(0, point);
}

void GameHost::PointerUp(Vec2 point) {
  if (point.x >= 0 && point.y >= 0) _parts->pointer = point;
  _parts->input->PushPointerUp(0, _parts->pointer);
}

void GameHost::ResizeScreen(int width, int height) {
  Parts& p = *_parts;
  if (!p.gl->IsHeadless()) return;
  p.gl->MakeCurrent();
  p.gl->Resize(width, height);
  p.ui->SetScreenSize(p.Screen());
  p.render->MarkDirty();
}

void GameHost::TypeText(std::string_view text) { _parts->input->PushText(text); }

bool GameHost::OpenModal(std::string_view key) {
  static_cast<void>(_parts->FinishPendingStart());
  if (!_parts->runtime->world().HasTemplate(key) || !ui::ScreenNavigator::Exists()) return false;
  Spawn(ui::ScreenNavigator::Instance().LoadModal({.key = std::string(key)}));
  return true;
}

void GameHost::SetPaused(bool paused) { _parts->SetPaused(paused); }

void GameHost::SkipClock(double seconds) {
  if (_parts->virtualClock) _parts->virtualClock->Jump(platform::Seconds(seconds));
}

const HostOptions& GameHost::Options() const { return _parts->options; }

bool GameHost::Holds(std::string_view condition, std::string_view key) {
  Parts& p = *_parts;
  static_cast<void>(p.FinishPendingStart());
  bool accepting = p.StartUpDone() && !p.InputBlocked();
  if (condition == "ready") return accepting;
  if (condition == "menu" || condition == "level") return accepting && p.Context() == condition;
  if (condition == "modal") {
    if (auto* ads = p.runtime->FindSystem<monetisation::LocalMediationHost>())
      for (std::string_view open : ads->OpenScreens())
        if (open == key) return accepting;
    for (WindowContainer* container : p.navigation->Containers()) {
      if (container->Kind() != ContainerKind::Modal) continue;
      if (Window* top = container->Top(); top && top->gameObject().Name() == key) return accepting;
    }
    return false;
  }
  return false;
}

namespace {

void ReadModals(Navigation& navigation, DriverState& state) {
  for (WindowContainer* container : navigation.Containers()) {
    if (container->Kind() != ContainerKind::Modal) continue;
    for (const Weak<Window>& window : container->Windows())
      if (window) state.modals.push_back(window->gameObject().Name());
  }
  // The test-ad service's own screens lie over every modal.
  if (auto* ads = Runtime::Current().FindSystem<monetisation::LocalMediationHost>())
    for (std::string_view key : ads->OpenScreens()) state.modals.emplace_back(key);
}

}  // namespace

DriverState GameHost::BoardState() {
  Parts& p = *_parts;
  static_cast<void>(p.FinishPendingStart());
  DriverState state;
  ReadModals(*p.navigation, state);
  state.board = ReadDriverBoard(p.ui->ScreenSize());
  state.faults = p.runtime->TakeFaults();
  return state;
}

DriverState GameHost::State() {
  Parts& p = *_parts;
  static_cast<void>(p.FinishPendingStart());
  DriverState state;
  state.context = p.Context();
  state.blocked = p.InputBlocked();
  ReadModals(*p.navigation, state);
  World& world = p.runtime->world();
  state.buttons = Buttons();
  std::vector<Text*> texts;
  world.FindObjectsOfType(texts);
  for (Text* text : texts)
    if (text->IsActiveAndEnabled() && !text->text.empty()) state.texts.push_back(text->text);
  if (p.debugPanel->IsShown()) state.texts = p.debugPanel->Texts();  // it covers the screen
  state.board = ReadDriverBoard(p.ui->ScreenSize());
  ReadDriverLevel(state);
  state.sounds = presentation::AudioController::TakePlayedSounds();
  if (core::ToastManager::Exists()) state.toasts = core::ToastManager::Instance().TakeShownMessages();
  state.faults = p.runtime->TakeFaults();
  return state;
}

bool GameHost::InputBlocked() { return _parts->navigation->IsInputBlocked(); }

std::vector<std::string> GameHost::TakeFaults() { return _parts->runtime->TakeFaults(); }

std::vector<DriverButton> GameHost::Buttons() {
  Parts& p = *_parts;
  static_cast<void>(p.FinishPendingStart());
  if (p.debugPanel->IsShown()) {  // it covers the screen and takes every touch
    std::vector<DriverButton> listed;
    for (const DebugPanelItem& item : p.debugPanel->Items()) listed.push_back({item.id, item.label, item.point});
    return listed;
  }
  p.ui->UpdateLayout();
  std::vector<Button*> buttons;
  p.runtime->world().FindObjectsOfType(buttons);
  std::vector<DriverButton> listed;
  std::vector<UiHit> hits;
  for (Button* button : buttons) {
    if (!button->IsActiveAndEnabled() || !button->IsInteractable()) continue;
    Rect rect = button->gameObject().GetOrAdd<RectTransform>().ScreenRect();
    Vec2 centre = rect.Center();
    // Only what a finger could hit now: the button (or a part of it) is the first thing under its centre.
    hits.clear();
    p.ui->RaycastAll(centre, hits);
    if (hits.empty() || !(hits[0].object == &button->gameObject() || hits[0].object->IsChildOf(button->gameObject())))
      continue;
    std::string label;
    if (Text* text = button->gameObject().GetInChildren<Text>()) label = text->text;
    listed.push_back({PathBelowCanvas(button->gameObject()), label, centre});
  }
  return listed;
}

std::string GameHost::Shot(const std::string& path) {
  Parts& p = *_parts;
  static_cast<void>(p.FinishPendingStart());
  p.gl->MakeCurrent();
  p.ui->UpdateLayout();
  p.render->Render(true);
  return p.render->CaptureToPng(path);
}

void GameHost::Quit() { _parts->QuitOnce(); }

}  // namespace app
