// The driver's gallery: every modal the navigator knows by key at three screen shapes, the screen under them, the live
// board and the mechanics board, each drawn by the real renderer with its caption across the top, laid out on contact
// sheets.
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "app/DriverRaceStates.h"
#include "app/GameHost.h"
#include "content/samples/MechanicsGallery.h"
#include "data/config/ConfigDataManager.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "devtools/DebugManager.h"
#include "engine/Runtime.h"
#include "engine/async/Task.h"
#include "engine/debug/DebugPanel.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/WindowContainer.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "flow/GameDirector.h"
#include "ui/navigation/ScreenNavigator.h"

namespace app {

using namespace engine;

namespace {

using C = data::Constant;
const std::string_view ModalKeys[] = {
    C::MODAL_RESULT_WIN,
    C::MODAL_RESULT_LOSE,
    C::MODAL_RESULT_LOSE_BOMB_EXPLODE,
    C::MODAL_RESULT_LOSE_MOVE_BOMB_EXPLODE,
    C::MODAL_RESULT_LOSE_GATE_CLOSE,
    C::MODAL_RESULT_LOSE_BOX_CLOSE,
    C::MODAL_RESULT_LOSE_WRONG_BOX_ORDER,
    C::MODAL_BOOSTER_FREEZER,
    C::MODAL_BOOSTER_FREEZER_TUTORIAL,
    C::MODAL_BOOSTER_HAMMER,
    C::MODAL_BOOSTER_HAMMER_TUTORIAL,
    C::MODAL_BOOSTER_BOMB,
    C::MODAL_BOOSTER_BOMB_TUTORIAL,
    C::MODAL_SHOP,
    C::MODAL_REFILL_LIVES,
    C::MODAL_REFILL_LIVES_PLAY_GAME,
    C::MODAL_REFILL_LIVES_REPLAY_GAME,
    C::MODAL_REFILL_LIVES_REPLAY_GAME_AFTER_LOST,
    C::MODAL_SETTINGS,
    C::MODAL_MENU_SETTINGS,
    C::MODAL_REMOVE_ADS,
    C::MODAL_RATE_US,
    C::MODAL_NEW_MECHANIC,
    C::MODAL_UNLOCK_SPACE,
    C::MODAL_WARNING_RETRY_LEVEL,
    C::MODAL_WARNING_LOSE_A_LIFE_GIVE_UP_LEVEL,
    C::MODAL_WARNING_LOSE_A_LIFE_RETRY_LEVEL,
    C::MODAL_GIFTCODE,
    C::MODAL_STAGE_COMPLETE,
    C::MODAL_STARTER_PACK,
    C::MODAL_LIMITED_PACK,
    C::MODAL_PINATA_PACK,
    C::MODAL_PRE_BOOSTER_TIMER,
    C::MODAL_PRE_BOOSTER_ROCKET,
    C::MODAL_GAME_PREPARE,
    C::MODAL_NO_TIMER,
    C::MODAL_NO_TIMER_IAP,
    C::MODAL_PIGGY_BANK,
    C::MODAL_HALLOWEEN_PACK,
    C::MODAL_MIRROW_RACE,
    C::MODAL_MIRROW_RACE_STARTED,
    C::MODAL_MIRROW_RACE_PROGRESS,
    C::MODAL_WIN_STREAK,
    C::MODAL_WIN_STREAK_LOSE,
    C::MODAL_WIN_STREAK_START,
    C::MODAL_WIN_STREAK_END,
    C::MODAL_WIN_STREAK_WARN_RETRY,
    C::MODAL_WIN_STREAK_WARN_QUIT,
    C::MODAL_WIN_STREAK_TUTORIAL,
};

constexpr std::string_view ModalPrefix = "prefab_modal_";  // the keys of modal templates begin so
constexpr int Columns = 4;
constexpr int Shrink = 2;  // a tile is the screen at half size
constexpr int TilesPerSheet = 12;
constexpr int Gap = 8;             // pixels between tiles
constexpr int SettleFrames = 45;   // an opening modal's entry has played by then
constexpr int PopupRunLimit = 20;  // popups of one run closed before the gallery goes on regardless
constexpr int PushLimitFrames = 180;
constexpr int BannerFrames = 150;  // a hard level's banner has gone by then

// The screen shapes every modal is drawn at: 9:16, 9:21 and 3:4, in pixels.
constexpr std::array<std::array<int, 2>, 3> ModalScreens = {{{540, 960}, {540, 1260}, {720, 960}}};

// A picture for a sheet, or the error that stopped it (drawn as a captioned error tile).
struct Tile {
  std::string caption;
  std::string series;           // the sheets' file name before their number: tiles of one size
  int width = 0, height = 0;    // of the shrunk picture
  std::vector<uint8_t> pixels;  // RGBA
};

// The caption band above everything, and the cover an error tile is drawn on.
class Captions {
 public:
  explicit Captions(UiSystem& ui) {
    GameObject& root = GameObject::Create("GalleryCaptions");
    _root = root;
    auto& canvas = root.Add<Canvas>();
    canvas.sortOrder = 32000;
    GameObject& cover = GameObject::Create("Cover", &root);
    cover.GetOrAdd<RectTransform>().Stretch();
    cover.Add<Image>().color = Color::Hex(0x3A1F2B);
    _cover = cover;
    GameObject& band = GameObject::Create("Band", &root);
    auto& rect = band.GetOrAdd<RectTransform>();
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 1};
    rect.anchoredPosition = {0, 0};
    rect.sizeDelta = {0, 120};
    band.Add<Image>().color = Color::Black().WithAlpha(0.72f);
    GameObject& label = GameObject::Create("Caption", &band);
    label.GetOrAdd<RectTransform>().Stretch({24, 8}, {24, 8});
    Text& text = label.Add<Text>();
    text.font = ui.FindFont("fredoka");
    text.fontSize = 46;
    text.shrinkToFit = true;
    text.color = Color::White();
    _text = text;
  }
  ~Captions() {
    if (GameObject* root = _root.Get()) Destroy(*root);
  }
  void Show(const std::string& caption, bool error) {
    if (Text* text = _text.Get()) text->text = caption;
    if (GameObject* cover = _cover.Get()) cover->SetActive(error);
  }

 private:
  Weak<GameObject> _root, _cover;
  Weak<Text> _text;
};

std::vector<uint8_t> Shrunk(const std::vector<uint8_t>& pixels, int width, int height) {
  int w = width / Shrink, h = height / Shrink;
  std::vector<uint8_t> out(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int dy = 0; dy < Shrink; ++dy)
          for (int dx = 0; dx < Shrink; ++dx)
            sum += pixels[(size_t(y * Shrink + dy) * size_t(width) + size_t(x * Shrink + dx)) * 4 + size_t(c)];
        out[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(c)] = uint8_t(sum / (Shrink * Shrink));
      }
  return out;
}

// The level numbers of the board files in a folder of boards ("Level_N.json"), in order.
std::vector<int> BoardLevels(const std::filesystem::path& folder) {
  std::vector<int> levels;
  std::error_code failed;
  for (const auto& entry : std::filesystem::directory_iterator(folder, failed)) {
    std::string name = entry.path().filename().string();
    if (!name.starts_with("Level_") || !name.ends_with(".json")) continue;
    std::string_view digits(name.data() + 6, name.size() - 11);
    int level = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    if (error == std::errc() && end == digits.data() + digits.size() && level > 0) levels.push_back(level);
  }
  std::sort(levels.begin(), levels.end());
  return levels;
}

// What a board holds, for its caption: the name of each mechanic on it, in one fixed order.
std::string Mechanics(const data::LevelData& level) {
  using Box = data::LevelBlockData;
  using Gate = data::LevelGateData;
  auto anyBox = [&](auto test) { return std::any_of(level.blocksData.begin(), level.blocksData.end(), test); };
  auto anyGate = [&](auto test) { return std::any_of(level.gatesData.begin(), level.gatesData.end(), test); };
  const std::pair<const char*, bool> found[] = {
      {"one-axis", anyBox([](const Box& b) { return b.visualDirectionType != data::DirectionType::Free; })},
      {"ice", anyBox([](const Box& b) { return b.hasIce; })},
      {"layer", anyBox([](const Box& b) { return b.hasLayer; })},
      {"key", anyBox([](const Box& b) { return b.isKey; })},
      {"lock", anyBox([](const Box& b) { return b.isLock; })},
      {"screwdriver", anyBox([](const Box& b) { return b.isScrewdriver; })},
      {"screws", anyBox([](const Box& b) { return b.isScrewLock; })},
      {"timed bomb", anyBox([](const Box& b) { return b.hasBomb; })},
      {"move bomb", anyBox([](const Box& b) { return b.hasMoveBasedBomb; })},
      {"lid", anyBox([](const Box& b) { return b.isLimitedLid; })},
      {"multi-colour", anyBox([](const Box& b) { return b.segmentsColor.size() > 1; })},
      {"joined", anyBox([](const Box& b) { return b.isJoinedGroup; })},
      {"fixed", anyBox([](const Box& b) { return b.hasMovementBlocked; })},
      {"gate key", anyBox([](const Box& b) { return b.isHoldingGateKey; })},
      {"colour path", !level.colorPathsData.empty()},
      {"ad tiles", !level.rewardObstacles.empty()},
      {"closing gate", anyGate([](const Gate& g) { return g.hasOpenCloseMechanic; })},
      {"iced gate", anyGate([](const Gate& g) { return g.hasIce; })},
      {"locked gate", anyGate([](const Gate& g) { return g.isLocked; })},
      {"blockades", !level.obstacleCoordinates.empty()},
  };
  std::string names;
  for (const auto& [name, present] : found)
    if (present) names += (names.empty() ? "" : ", ") + std::string(name);
  return names.empty() ? "plain boxes" : names;
}

// The first move of a board's stored solution: the cells a finger passes; empty when there is none.
std::vector<IVec2> FirstMove(const std::optional<std::string>& solution) {
  std::vector<IVec2> path;
  if (!solution) return path;
  auto parsed = nlohmann::json::parse(*solution, nullptr, false);
  if (!parsed.is_object() || !parsed["moves"].is_array() || parsed["moves"].empty()) return path;
  for (const auto& cell : parsed["moves"][0].value("path", nlohmann::json::array()))
    if (cell.is_array() && cell.size() == 2 && cell[0].is_number_integer() && cell[1].is_number_integer())
      path.push_back({cell[0].get<int>(), cell[1].get<int>()});
  return path;
}

}  // namespace

GalleryReport GameHost::Gallery(const std::string& folder) {
  GalleryReport report;
  Runtime& rt = runtime();
  auto* render = rt.FindSystem<RenderSystem>();
  auto* ui = rt.FindSystem<UiSystem>();
  if (!render || !ui) {
    report.error = "the game has no renderer";
    return report;
  }
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  if (made) {
    report.error = folder + ": " + made.message();
    return report;
  }
  Vec2 screen = ui->ScreenSize();
  int width = int(screen.x), height = int(screen.y);
  std::string series = "sheet";
  std::vector<Tile> tiles;
  Captions captions(*ui);
  auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) RunFrame();
  };
  auto picture = [&](const std::string& caption, const std::string& error) {
    captions.Show(error.empty() ? caption : caption + "\n" + error, !error.empty());
    if (!error.empty()) report.failures.push_back(caption + ": " + error);
    ui->UpdateLayout();
    render->Render(true);
    std::vector<uint8_t> pixels = render->ReadPixels();
    if (pixels.size() != size_t(width) * size_t(height) * 4) pixels.assign(size_t(width) * size_t(height) * 4, 0);
    tiles.push_back({caption, series, width / Shrink, height / Shrink, Shrunk(pixels, width, height)});
  };

  // A popup run the page started (the menu's offers, the level-start popups) is closed out first, popup by popup,
  // so that neither the page nor any modal below is pictured under one of its popups.
  if (ui::ScreenNavigator::Exists())
    for (int i = 0; i < PopupRunLimit && ui::ScreenNavigator::Instance().IsWaitingForPopupToFinish(); ++i) {
      ui::ScreenNavigator::Instance().PopAllModals();
      frames(SettleFrames);
    }

  // The page on the screen now: the in-level HUD, or the menu.
  bool inLevel = flow::GameDirector::Exists() && flow::GameDirector::Flags().IsGameplayStarted;
  picture(inLevel ? "hud" : "page: " + rt.world().ActiveScene().Key(), "");

  // Every modal with a template, opened alone through the navigator and drawn once its entry has played, at each
  // screen shape in a series of sheets of its own; the screen then returns to its own size.
  if (!ui::ScreenNavigator::Exists()) {
    picture("modals", "no navigator in this scene");
  } else {
    auto& navigator = ui::ScreenNavigator::Instance();
    std::vector<std::string> keys;
    for (std::string_view key : ModalKeys)
      if (rt.world().HasTemplate(key)) keys.emplace_back(key);
    for (std::string& key : rt.world().TemplateKeys(ModalPrefix))
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
    int ownWidth = width, ownHeight = height;
    for (const auto& [modalWidth, modalHeight] : ModalScreens) {
      ResizeScreen(modalWidth, modalHeight);
      width = modalWidth;
      height = modalHeight;
      series = fmt::format("modals-{}x{}", width, height);
      frames(SettleFrames);
      for (const std::string& name : keys) {
        std::string error;
        try {
          Task<> push = navigator.LoadSingleModal({.key = name, .animate = false});
          for (int i = 0; i < PushLimitFrames && !push.IsDone(); ++i) frames(1);
          if (!push.IsDone())
            error = "did not open within 3 seconds";
          else
            push.Result();
        } catch (const std::exception& e) {
          error = e.what();
        }
        if (error.empty()) frames(SettleFrames);
        picture(fmt::format("{} {}x{}", name, width, height), error);
        navigator.PopAllModals();
        frames(SettleFrames);
      }
    }
    // The race's screens in their main states, on the two phone shapes; the race record is put back after.
    {
      RaceRecordKeeper keeper;
      for (const auto& [modalWidth, modalHeight] : {std::array<int, 2>{540, 960}, std::array<int, 2>{540, 1260}}) {
        ResizeScreen(modalWidth, modalHeight);
        width = modalWidth;
        height = modalHeight;
        series = fmt::format("race-{}x{}", width, height);
        for (const GalleryState& state : RaceGalleryStates()) {
          state.set();
          Task<> push = navigator.LoadSingleModal({.key = std::string(state.modal), .animate = false});
          for (int i = 0; i < PushLimitFrames && !push.IsDone(); ++i) frames(1);
          frames(state.modal == C::MODAL_MIRROW_RACE_PROGRESS ? 4 * SettleFrames : SettleFrames);
          picture(fmt::format("{} {}x{}", state.caption, width, height), push.IsDone() ? "" : "did not open");
          navigator.PopAllModals();
          frames(SettleFrames);
        }
      }
    }
    ResizeScreen(ownWidth, ownHeight);
    width = ownWidth;
    height = ownHeight;
    series = "sheet";
    frames(SettleFrames);
  }

  // The developer panel's prompt, its home screen and each of its pages. The panel covers the caption band; its own
  // title names the page.
  if (devtools::DebugManager::Exists()) {
    auto& developer = devtools::DebugManager::Instance();
    developer.OnClickClosePasswordButton();
    std::string accepted = std::exchange(devtools::DebugManager::CorrectEnteredPassword(), "");
    developer.OnClickShowCheatButton();
    frames(SettleFrames);
    picture("developer: access prompt", developer.IsPromptShown() ? "" : "the prompt did not show");
    developer.OnClickClosePasswordButton();
    developer.AddDebugMethods();
    if (auto* panel = rt.FindSystem<DebugPanel>()) {
      panel->Show();
      frames(2);
      picture("developer: pages", "");
      for (const std::string& title : panel->PageTitles()) {
        panel->OpenPage(title);
        frames(2);
        picture("developer: " + title, "");
      }
      panel->Hide();
    }
    devtools::DebugManager::CorrectEnteredPassword() = accepted;
    frames(2);
  }

  // The live board as it stands, then the mechanics board, built beside it and framed by the level camera.
  picture("board", "");
  Camera* camera = render->MainCamera();
  if (!camera) {
    picture("mechanics", "no camera");
  } else {
    constexpr Vec3 Aside{400, 0, 0};
    GameObject& root = GameObject::Create("GalleryMechanics");
    Weak<GameObject> held(root);
    std::string error;
    try {
      content::BuildMechanicsGallery(root);
    } catch (const std::exception& e) {
      error = e.what();
    }
    // A little below the camera's aim, so that the 16-unit-tall board clears the HUD's top bar.
    root.transform().SetPosition(Aside + Vec3{0, -3, 0});
    Transform& eye = camera->transform();
    Vec3 position = eye.Position();
    float size = camera->OrthographicSize();
    eye.SetPosition(position + Aside);
    camera->SetOrthographicSize(std::max(size, 12.0f));
    frames(SettleFrames);
    picture("mechanics", error);
    eye.SetPosition(position);
    camera->SetOrthographicSize(size);
    if (GameObject* gone = held.Get()) Destroy(*gone);
    frames(2);
  }

  // With a folder of boards laid over the levels: each board opened as a level, its stored solution's first move
  // played by the finger and drawn while the cups go in. The level that was playing is opened afresh afterwards.
  if (const auto& boards = Options().levelsFolder;
      boards && flow::GameDirector::Exists() && data::LocalDataManager::Exists()) {
    data::LocalDataManager& local = data::LocalDataManager::Instance();
    int32_t playing = local.RealCurrentLevel();
    auto open = [&](int32_t level) {
      local.SetCurrentLevel(level);
      flow::GameDirector::Instance().LoadLevelAndSwitchContext();
      for (int i = 0; i < 20 * 60; ++i) {
        frames(1);
        const auto& loaded = data::ConfigDataManager::Instance().CurrentLoadedLevelData();
        DriverState now = State();
        if (loaded && loaded->levelIndex == level && now.board && Holds("level", "") && now.modals.empty()) {
          frames(BannerFrames);
          return "";
        }
      }
      return "did not open within 20 seconds";
    };
    for (int level : BoardLevels(*boards)) {
      std::string error = open(level);
      std::string caption = fmt::format("board {}", level);
      if (const auto& loaded = data::ConfigDataManager::Instance().CurrentLoadedLevelData(); error.empty() && loaded)
        caption += ": " + Mechanics(*loaded);
      std::vector<IVec2> path = FirstMove(ReadAsset(fmt::format("levels/solutions/Level_{}.json", level)));
      std::vector<Vec2> points;
      for (IVec2 cell : path)
        if (auto point = CellPoint(cell)) points.push_back(*point);
      if (error.empty() && !points.empty() && points.size() == path.size()) {
        PointerDown(points.front());
        frames(10);
        for (size_t i = 1; i < points.size(); ++i)
          for (int step = 1; step <= 20; ++step) {
            PointerMove(points[i - 1] + (points[i] - points[i - 1]) * (float(step) / 20.0f));
            frames(1);
          }
        PointerUp(points.back());
        frames(40);
      } else if (error.empty()) {
        frames(SettleFrames);
      }
      picture(caption, error);
    }
    open(playing);
  }

  // The sheets: rows of tiles, a gap between them, in the order drawn; each series numbered from 1.
  std::vector<std::string> names;
  for (const Tile& tile : tiles)
    if (std::find(names.begin(), names.end(), tile.series) == names.end()) names.push_back(tile.series);
  for (const std::string& name : names) {
    std::vector<const Tile*> own;
    for (const Tile& tile : tiles)
      if (tile.series == name) own.push_back(&tile);
    int tileWidth = own.front()->width, tileHeight = own.front()->height;
    for (size_t first = 0; first < own.size(); first += TilesPerSheet) {
      size_t count = std::min<size_t>(TilesPerSheet, own.size() - first);
      int rows = int((count + Columns - 1) / Columns);
      int sheetWidth = Columns * tileWidth + (Columns + 1) * Gap, sheetHeight = rows * tileHeight + (rows + 1) * Gap;
      std::vector<uint8_t> sheet(size_t(sheetWidth) * size_t(sheetHeight) * 4, 40);
      for (size_t i = 0; i < count; ++i) {
        int column = int(i) % Columns, row = int(i) / Columns;
        int left = Gap + column * (tileWidth + Gap), top = Gap + row * (tileHeight + Gap);
        const std::vector<uint8_t>& pixels = own[first + i]->pixels;
        for (int y = 0; y < tileHeight; ++y)
          std::copy_n(pixels.begin() + ptrdiff_t(size_t(y) * size_t(tileWidth) * 4), size_t(tileWidth) * 4,
                      sheet.begin() + ptrdiff_t((size_t(top + y) * size_t(sheetWidth) + size_t(left)) * 4));
      }
      std::string path =
          (std::filesystem::path(folder) / fmt::format("{}-{:02}.png", name, first / TilesPerSheet + 1)).string();
      std::string written = RenderSystem::WritePng(path, sheet, sheetWidth, sheetHeight);
      if (!written.empty()) {
        report.failures.push_back(written);
        continue;
      }
      report.sheets.push_back(path);
    }
  }
  report.tiles = int(tiles.size());
  if (report.sheets.empty()) report.error = "no sheet was written";
  return report;
}

}  // namespace app
