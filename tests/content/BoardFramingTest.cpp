// Every shipped layout framed by the board camera on a 9:16 and a 9:21 screen, under the game's own HUD: the
// board's frame and every gate's track with the cups it shows lie on the screen, clear of the top bar and the
// booster bar.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "content/board/GateArt.h"
#include "content/scenes/GameScenes.h"
#include "data/config/ConfigDataManager.h"
#include "data/definitions/BuildSettings.h"
#include "data/level/LevelLibrary.h"
#include "engine/render/Camera.h"
#include "flow/CameraManager.h"
#include "flow/GridManager.h"
#include "levelui/LevelUiFixture.h"

namespace content {
namespace {

using namespace engine;

class BoardFramingTest : public levelui::testing::LevelUiTest {};

// For each screen the free area is worked out once from the HUD's bars, then each layout is turned
// into points, the camera is fitted to them, and the same points are projected back to pixels to
// see where they landed.
TEST_F(BoardFramingTest, EveryShippedLayoutShowsItsBoardAndCupsClearOfTheHud) {
  auto settings = data::ParseBuildSettings(assets.Read("config/build_settings.json").Value());
  ASSERT_TRUE(settings) << settings.Message();
  data::LevelLibrary levels(assets, data::IntegerEncryptor(settings.Value().levelCodec));
  GameUi& game = Build();
  auto& cameras = GameObject::Create("Managers").Add<flow::CameraManager>();
  KeepBoardClearOfHud(cameras, game.hud);
  ASSERT_EQ(cameras.screenCovers.size(), 2u);
  auto& camera = GameObject::Create("Camera").Add<Camera>();
  flow::PoseBoardCamera(camera, cameras.tiltDegrees, cameras.viewDistance);
  GameObject& gate = GameObject::Create("Gate");
  auto& track = gate.Add<SplineComponent>();

  struct Screen {
    int width, height;
    // Starts far above any real size so that the first layout's cell replaces it.
    float smallestCell = 1e9f;
  } screens[] = {{540, 960}, {540, 1260}};
  for (Screen& screen : screens) {
    Vec2 size{float(screen.width), float(screen.height)};
    // The HUD has to be laid out for this size before its bars are measured, as both their
    // rectangles and the free area depend on it.
    ui.SetScreenSize(size);
    std::vector<Rect> hud;
    hud.reserve(cameras.screenCovers.size());
    for (const auto& cover : cameras.screenCovers) hud.push_back(cover->ScreenRect());
    Rect free = cameras.FreeArea(size);
    for (const Rect& bar : hud) EXPECT_FALSE(bar.Overlaps(free)) << screen.height;

    for (int index = 1; index <= 405; ++index) {
      auto level = data::LoadLevelDataFromAssetName(levels, data::LevelAssetKey(index, false), true);
      ASSERT_TRUE(level) << index << ": " << level.Message();
      board::GridModelData record = flow::GridManager::GetGridModelDataFromFile(level.Value(), {});
      // The frame of cells two units wide, its rim standing towards the camera.
      flow::BoardView view;
      // A cell is two units wide, so the cell count is also the half extent: 6 columns reach from
      // -6 to 6.
      float w = float(record.width), h = float(record.height);
      flow::AddBoxCorners({-w, -h, -1}, {w, h, 0}, view.board);
      for (const board::GridGateModelData& data : record.gridGatesModelData) {
        // One gate object and one track are reused for all gates. The pose and the points must be
        // set before AddTrackRoom, which reads the track to add its room to the view's extras.
        gate.transform().SetPosition(data.position);
        gate.transform().SetRotation(EulerDegrees(0, 0, data.rotation.z));
        track.SetPoints(GateTrackPoints(data.trackOrientationType, data.matchedGateIds.size()));
        flow::AddTrackRoom(track, data.matchedGateIds.size(), view.extras);
      }
      flow::CameraFit fit = flow::FitViewToArea(view, camera.transform().Rotation(), camera.transform().Position(),
                                                size, free, cameras.minimumOrthographicSize);
      ASSERT_TRUE(fit.sized) << index;
      // The fit is applied before anything is projected; the checks below and the next layout's
      // fit both read the camera's pose.
      camera.transform().SetPosition(fit.position);
      camera.SetOrthographicSize(fit.orthographicSize);

      std::string where = fmt::format("layout {} at {}x{}", index, screen.width, screen.height);
      for (const auto* points : {&view.board, &view.extras})
        for (Vec3 p : *points) {
          Vec3 at = camera.WorldToScreen(p, screen.width, screen.height);
          // Half a pixel of slack lets a point that sits on the screen's edge pass despite
          // rounding.
          ASSERT_TRUE(at.x >= -0.5f && at.x <= size.x + 0.5f && at.y >= -0.5f && at.y <= size.y + 0.5f) << where;
          for (const Rect& bar : hud) ASSERT_FALSE(bar.Contains({at.x, at.y})) << where << " under the HUD";
        }
      // The origin and a point two units to its right are one cell apart, so their distance in
      // pixels is the cell's width on the screen. The smallest over all layouts is kept for the
      // check at the end.
      float cell = glm::length(Vec2(camera.WorldToScreen({2, 0, 0}, screen.width, screen.height)) -
                               Vec2(camera.WorldToScreen({0, 0, 0}, screen.width, screen.height)));
      screen.smallestCell = std::min(screen.smallestCell, cell);
    }
  }
  // The largest layouts still get cells a finger can aim at.
  for (const Screen& screen : screens) EXPECT_GE(screen.smallestCell, 30) << screen.height;
}

}  // namespace
}  // namespace content
