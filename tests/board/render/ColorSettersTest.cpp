/*
 * Checks how colours, the warning and the outline reach the renderers through the setter
 * components. The colour tests set a value on a setter and read it back from the renderer, the
 * segment or the refresh count. The outline test follows a longer path: a setter moves its object
 * to the outline layer, and the camera's OutlineSettings counts the frames in which it draws.
 */
#include "board/render/ColorSetters.h"

#include "board/render/OutlineSettings.h"
#include "board/render/Renderers.h"
#include "core/CoreFixture.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace board {
namespace {

using namespace engine;

class ColorSettersTest : public core::testing::CoreTest {};

TEST_F(ColorSettersTest, ACupColourIsAppliedOnceAndOnlyWhenItChanges) {
  GameObject& object = GameObject::Create("cup");
  auto& renderer = object.Add<MeshRenderer>();
  auto& setter = object.Add<SetCupColor>();
  setter.meshRenderers = {renderer};
  setter.SetOffsetColorBox({1, 0, 0, 1});
  setter.SetOffsetColorBox({1, 0, 0, 1});
  // A difference of a millionth counts as the same colour, so neither this call nor the exact
  // repeat refreshes; the renderer's green stays at 0.
  setter.SetOffsetColorBox({1, 0.000001f, 0, 1});
  EXPECT_EQ(setter.RefreshCount(), 1);
  EXPECT_EQ(renderer.GetColor().r, 1);
  EXPECT_EQ(renderer.GetColor().g, 0);
  setter.SetEmblem(7);
  EXPECT_EQ(setter.Emblem(), 7);
}

TEST_F(ColorSettersTest, ABoxColourRefreshesAlwaysAndTheWarningDrawsItRed) {
  GameObject& object = GameObject::Create("box");
  auto& renderer = object.Add<MeshRenderer>();
  auto& setter = object.Add<SetBoxColor>();
  setter.blockVisual = {renderer};
  setter.SetOffsetColorBox({0, 0, 1, 1});
  Color plain = renderer.GetColor();
  setter.SetWarn(true);
  EXPECT_GT(renderer.GetColor().r, plain.r);
  setter.SetWarn(false);
  EXPECT_EQ(renderer.GetColor().r, plain.r);
}

TEST_F(ColorSettersTest, SegmentColoursIgnoreAnIndexOutsideTheSegments) {
  GameObject& object = GameObject::Create("box");
  auto& visual = object.Add<BlockRendererVisual>();
  auto& segment = GameObject::Create("segment", &object).Add<SetBoxColor>();
  visual.segments = {segment};
  visual.UpdateColorSegment(1, {1, 0, 0, 1});
  // Index 1 is past the only segment, so the call changes nothing and the segment still has its
  // starting value.
  EXPECT_EQ(segment.OffsetColorBox(), Vec4(1, 1, 0, 0));
  visual.UpdateColorSegment(0, {1, 0, 0, 1});
  EXPECT_EQ(segment.OffsetColorBox(), Vec4(1, 0, 0, 1));
  EXPECT_EQ(visual.GetBoxSegment(1), nullptr);
}

TEST_F(ColorSettersTest, TheOutlineDrawsWhileHeldAndOneFrameMoreAndNeverForAnUnseenLayer) {
  GameObject& cameraObject = GameObject::Create("camera");
  auto& camera = cameraObject.Add<Camera>();
  // The mask holds layer 0 and the outline layer only, which is what makes layer 5 unseen further
  // down.
  camera.SetCullingMask(1u << 0 | 1u << OutlineSettings::OutlineLayer);
  auto& outline = cameraObject.Add<OutlineSettings>();
  Frames(1);
  GameObject& box = GameObject::Create("box");
  auto& setter = box.Add<SetBoxColor>();
  setter.SetAddOutLine(true);
  EXPECT_EQ(box.Layer(), OutlineSettings::OutlineLayer);
  Frames(3);
  EXPECT_EQ(outline.FramesDrawn(), 3);
  setter.SetAddOutLine(false);
  EXPECT_EQ(box.Layer(), 0);
  Frames(3);
  // Three frames pass after the release but only the first draws: 3 + 1 = 4.
  EXPECT_EQ(outline.FramesDrawn(), 4) << "one empty frame clears the ring";

  GameObject& hidden = GameObject::Create("hidden");
  hidden.SetLayer(5);
  auto& unseen = hidden.Add<SetBoxColor>();
  unseen.SetAddOutLine(true);
  Frames(2);
  // The camera does not see layer 5, so the object is not moved to the outline layer and the count
  // stays at 4.
  EXPECT_EQ(hidden.Layer(), 5);
  EXPECT_EQ(outline.FramesDrawn(), 4);

  // A second instance removes itself.
  GameObject::Create("other").Add<OutlineSettings>();
  Frames(1);
  EXPECT_EQ(OutlineSettings::Instance(), &outline);
}

}  // namespace
}  // namespace board
