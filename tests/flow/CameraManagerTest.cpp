#include "flow/CameraManager.h"

#include "board/render/OutlineSettings.h"
#include "core/CoreFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace flow {
namespace {

using namespace engine;

TEST(CameraFit, TheNarrowerSideOfThePaddedBoardDecidesTheSize) {
  const Vec3 forward{0, 0, 1}, up{0, 1, 0}, position{0, 0, -40};
  struct Case {
    const char* name;
    Vec3 low, high;
    float aspect;
    Vec2 padding;
    float size;
  } cases[] = {
      // 20 + 4 wide, 24 + 15 high.
      {"tall screen, wide board: the width", {-10, -12, 0}, {10, 12, 0}, 0.4f, {4, 15}, 24 / (2 * 0.4f)},
      {"wide screen: the height", {-10, -12, 0}, {10, 12, 0}, 1.5f, {4, 15}, 39 / 2.0f},
      {"tiny board: the minimum", {-1, -1, 0}, {1, 1, 0}, 1, {1, 1}, 8},
  };
  for (const Case& c : cases) {
    CameraFit fit = FitCameraToBox(c.low, c.high, position, forward, up, c.aspect, c.padding, 8);
    EXPECT_TRUE(fit.sized) << c.name;
    EXPECT_NEAR(fit.orthographicSize, c.size, 1e-4f) << c.name;
  }
  CameraFit empty = FitCameraToBox(Vec3(0), Vec3(0), position, forward, up, 1, {0, 0}, 8);
  EXPECT_FALSE(empty.sized);
}

TEST(CameraFit, TheCameraCentresOnTheBoardKeepingItsDepthWithTheBoardOneUnitHigh) {
  CameraFit fit = FitCameraToBox({0, 0, 0}, {10, 6, 0}, {0, 0, -40}, {0, 0, 1}, {0, 1, 0}, 0.5f, {4, 15}, 8);
  EXPECT_NEAR(fit.position.x, 5, 1e-5f);
  EXPECT_NEAR(fit.position.y, 3 - 1, 1e-5f);
  EXPECT_NEAR(fit.position.z, -40, 1e-5f);
}

// A flat camera (no tilt) over boxes in the board's plane: view units equal world units.
TEST(CameraFit, TheViewFillsTheFreeAreaWithTheBoardCentredWhereTheTracksAllow) {
  const Vec2 screen{500, 1000};
  const Rect free{0, 200, 500, 600};  // the HUD takes 200 pixels at the top and the bottom
  struct Case {
    const char* name;
    Vec3 boardLow, boardHigh;
    std::vector<Vec3> extras;
    float size;     // half the visible height
    Vec2 position;  // of the camera
  } cases[] = {
      // 10 wide on 500 pixels of a 1000-pixel-high screen: 10 units span 0.5 of the height's 2 sizes.
      {"a wide board: its width decides", {-5, -2, 0}, {5, 2, 0}, {}, 10, {0, 0}},
      // 30 high in a free band of 0.6 of the screen: 2 sizes = 30 / 0.6.
      {"a tall board: the free band's height decides", {-2, -15, 0}, {2, 15, 0}, {}, 25, {0, 0}},
      // A track 4 units out to the left: the board moves right to make room, the size as wide as both.
      {"a track on one side", {-5, -2, 0}, {5, 2, 0}, {{-9, 0, 0}}, 14, {-2, 0}},
      // A track above in a tall free band: room to spare, so the board stays in the middle.
      {"a track above with room", {-5, -2, 0}, {5, 2, 0}, {{0, 6, 0}}, 10, {0, 0}},
      {"a tiny board: the minimum", {-1, -1, 0}, {1, 1, 0}, {}, 8, {0, 0}},
  };
  for (const Case& c : cases) {
    BoardView view;
    AddBoxCorners(c.boardLow, c.boardHigh, view.board);
    view.extras = c.extras;
    CameraFit fit = FitViewToArea(view, Quat(1, 0, 0, 0), {3, 4, -40}, screen, free, 8);
    ASSERT_TRUE(fit.sized) << c.name;
    EXPECT_NEAR(fit.orthographicSize, c.size, 1e-3f) << c.name;
    EXPECT_NEAR(fit.position.x, c.position.x, 1e-3f) << c.name;
    EXPECT_NEAR(fit.position.y, c.position.y, 1e-3f) << c.name;
    EXPECT_EQ(fit.position.z, -40) << c.name;
  }
  EXPECT_FALSE(FitViewToArea({}, Quat(1, 0, 0, 0), {0, 0, -40}, screen, free, 8).sized);
}

class CameraManagerTest : public core::testing::CoreTest {
 protected:
  CameraManagerTest() {
    GameObject& cameraObject = GameObject::Create("camera");
    camera = &cameraObject.Add<Camera>();
    cameraObject.transform().SetRotation(EulerDegrees(-18, 0, 0));
    cameraObject.transform().SetPosition(-(EulerDegrees(-18, 0, 0) * Vec3(0, 0, 1)) * 40.0f);
    manager = &GameObject::Create("manager").Add<CameraManager>();
    manager->_ownerCamera = *camera;
  }
  Camera* camera = nullptr;
  CameraManager* manager = nullptr;
};

TEST_F(CameraManagerTest, AViewMuchTallerThanTheFreeBandFillsItEndToEnd) {
  // An uneven free band: 100 pixels of HUD at the top, 300 at the bottom. The tall board fills it exactly.
  BoardView view;
  AddBoxCorners({-1, -12, 0}, {1, 12, 0}, view.board);
  CameraFit fit = FitViewToArea(view, Quat(1, 0, 0, 0), {0, 0, -40}, {500, 1000}, {0, 100, 500, 600}, 1);
  auto& camera = GameObject::Create("camera").Add<Camera>();
  camera.transform().SetPosition(fit.position);
  camera.SetOrthographicSize(fit.orthographicSize);
  EXPECT_NEAR(camera.WorldToScreen({0, 12, 0}, 500, 1000).y, 100, 0.05f);
  EXPECT_NEAR(camera.WorldToScreen({0, -12, 0}, 500, 1000).y, 700, 0.05f);
}

TEST_F(CameraManagerTest, FramingTwiceLeavesTheCameraWhereTheFirstPutIt) {
  GameObject& borders = GameObject::Create("borders");
  auto& piece = GameObject::Create("piece", &borders).Add<MeshRenderer>();
  piece.SetMesh(RoundedBoxMesh({2, 2, 1}, 0.2f, 0.1f));
  piece.transform().SetPosition({12, 9, 0});  // wholly off to one side: framed together with the origin
  manager->boardBordersHolder = borders;
  manager->UpdateOrthoByLevel();
  Vec3 first = camera->transform().Position();
  float size = camera->OrthographicSize();
  manager->UpdateOrthoByLevel();
  EXPECT_NEAR(glm::length(camera->transform().Position() - first), 0, 1e-4f);
  EXPECT_EQ(camera->OrthographicSize(), size);
  EXPECT_GE(size, 8);
}

TEST_F(CameraManagerTest, FramingTiltsAFlatCameraAndGivesItTheOutline) {
  camera->transform().SetRotation(Quat(1, 0, 0, 0));
  manager->UpdateOrthoByLevel();
  EXPECT_NEAR(glm::abs(glm::dot(camera->transform().Rotation(), EulerDegrees(-18, 0, 0))), 1, 1e-5f);
  EXPECT_NE(camera->gameObject().Get<board::OutlineSettings>(), nullptr);
  EXPECT_LT(camera->WorldToScreen(Vec3(0), 540, 960).z, camera->Far());
}

TEST_F(CameraManagerTest, PauseHoldsThePictureAndContinueRestoresIt) {
  manager->cameraMask = 0xFF;
  manager->groundMask = 0x1;
  Task<> pause = manager->PauseRender();
  EXPECT_EQ(camera->GetClearMode(), ClearMode::Nothing);
  Finish(pause);
  EXPECT_EQ(camera->CullingMask(), 0x1u);
  manager->ContinueRender();
  EXPECT_EQ(camera->CullingMask(), 0xFFu);
  EXPECT_EQ(camera->GetClearMode(), ClearMode::Color);
  EXPECT_FALSE(camera->HoldsPicture());
}

TEST_F(CameraManagerTest, HitsAddTraumaHeldAtOne) {
  manager->OnHammerShake();
  EXPECT_NEAR(camera->gameObject().Get<CameraShake>()->Trauma(), 0.6f, 1e-5f);
  manager->OnBomberShake();
  EXPECT_EQ(camera->gameObject().Get<CameraShake>()->Trauma(), 1);
}

}  // namespace
}  // namespace flow
