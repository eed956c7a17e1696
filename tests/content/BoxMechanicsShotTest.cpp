// Real box templates set up from records with every mechanic, drawn through the real renderer and saved for a
// person to look at. Set VANTOREL_BOX_MECHANICS_SHOT to choose the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "board/box/BlockBoard.h"
#include "board/box/BlockEntity.h"
#include "board/box/BlockShapes.h"
#include "board/mechanics/BlockKeyVisualObject.h"
#include "board/mechanics/BlockMoveBasedBombObject.h"
#include "board/mechanics/BlockScrewSetVisual.h"
#include "board/mechanics/BlockScrewdriverVisualObject.h"
#include "board/mechanics/BoosterVisuals.h"
#include "board/mechanics/MechanicFeedback.h"
#include "content/board/BoxTemplates.h"
#include "content/board/MechanicArt.h"
#include "core/pool/PoolManager.h"
#include "data/definitions/Constant.h"
#include "engine/async/Scheduler.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/TextRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "flow/GameDirector.h"
#include "flow/GameEventDispatcher.h"
#include "util/Utilities.h"

namespace {

using namespace engine;
using data::BlockElementType;

// Reads the whole file as bytes; the empty braces are the end-of-stream iterator. A file that
// cannot be opened gives an empty vector.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Holds what both tests need to bring pooled objects to life. Make turns a shape, a cell and a set
// of mechanics into a record, takes the matching box from the pool and initialises it, stepping
// the runtime by hand because both calls finish only over frames.
class BoxMechanicsShot : public engine::testing::RenderTest {
 protected:
  BoxMechanicsShot() {
    width = 540;
    height = 960;
    samples = 4;
  }
  // Six columns and eight rows of 2-unit cells centred on the origin; at is the lowest-left cell.
  board::BlockEntity* Make(data::BlockType shape, IVec2 at, int color, BlockElementType elements,
                           const std::function<void(board::BlockModelData&)>& more = {}) {
    board::BlockModelData data;
    data.shapeType = shape;
    data.matchedGateId = color;
    data.elementData.blockElementType = elements;
    // The caller's changes come after the shape, colour and mechanics are filled in, so they may
    // override them, but before the position, which is worked out from the arguments and not from
    // the record.
    if (more) more(data);
    const board::BlockShape& s = board::GetBlockShape(shape);
    // Gives the centre of the shape: twice the lowest-left cell, plus half the shape's size in
    // units, minus half the board's. A shape one cell wide and high at {2, 7} lands at (4 + 1 - 6,
    // 14 + 1 - 8) = (-1, 7).
    data.position = Vec3(Vec2(at) * 2.0f + Vec2(s.width, s.height) - Vec2(6, 8), 0);
    auto get =
        core::PoolManager::Instance().Get(data::Constant::GetAddressableBlockEntityKey(shape, false), level.Token());
    // The loop gives the pool at most five frames; Result is read straight after it, so the object
    // must have arrived by then.
    for (int i = 0; i < 5 && !get.IsDone(); ++i) runtime->Step(1.0f / 60);
    auto* box = get.Result()->Get<board::BlockEntity>();
    // Each box gets the next uid, and the level's token ties its work to the fixture's level.
    auto init = box->InitializeAsync(uid++, int32_t(shape), data, data.position, level.Token());
    for (int i = 0; i < 20 && !init.IsDone(); ++i) runtime->Step(1.0f / 60);
    EXPECT_TRUE(init.IsDone());
    return box;
  }
  // The source of the token behind each box made here; cancelling it ends what they still have
  // running.
  CancellationSource level;
  uint32_t uid = 1;
};

// Every pooled object a box asks for exists and comes with the parts its code drives.
TEST_F(BoxMechanicsShot, EveryMechanicTemplateBuildsItsParts) {
  runtime->AddSystem<TweenSystem>();
  content::RegisterMechanicTemplates(runtime->world());
  // Takes one object from the pool by key, stepping up to five frames for it. A late one is
  // reported under its key and returned as null.
  auto take = [&](const char* key) -> GameObject* {
    auto get = core::PoolManager::Instance().Get(key);
    for (int i = 0; i < 5 && !get.IsDone(); ++i) runtime->Step(1.0f / 60);
    EXPECT_TRUE(get.IsDone()) << key;
    return get.IsDone() ? get.Result() : nullptr;
  };
  for (const char* key : {"BlockIceCounterText", "BlockLockedCounterText", "BlockBombCounterText"})
    EXPECT_NE(take(key)->GetInChildren<TextRenderer>(), nullptr) << key;
  EXPECT_NE(take("BlockKeyObject")->Get<board::BlockKeyVisualObject>(), nullptr);
  auto* screwdriver = take("BlockScrewdriverObject")->Get<board::BlockScrewdriverVisualObject>();
  ASSERT_NE(screwdriver, nullptr);
  EXPECT_TRUE(screwdriver->handleRenderer && screwdriver->trimRenderer);
  auto* bomb = take("MoveBasedBomb")->Get<board::BlockMoveBasedBombObject>();
  ASSERT_NE(bomb, nullptr);
  EXPECT_TRUE(bomb->countText && bomb->rootVisual && bomb->smokeVfx && bomb->explosedVfx);
  // The key is copied into a string because take wants a terminated C string, which a string_view
  // does not promise. The copy lives until the whole expression is done.
  for (std::string_view effect : {board::effects::IceLightBreak, board::effects::IceBreak, board::effects::LockBreak,
                                  board::effects::BombHammerBreak, board::effects::BombTimeEndExploded,
                                  board::effects::KeyCleared, board::effects::ScrewdriverCleared})
    EXPECT_NE(take(std::string(effect).c_str())->Get<core::AutoReturnToPool>(), nullptr) << effect;
  EXPECT_NE(take("vfx_box_break")->GetInChildren<ParticleSystem>(), nullptr);
  // A box's own hit and fly effects stay on it: they wait stopped and play only when asked, the trail until stopped.
  for (const char* key : {"vfx_box_hit", "vfx_box_fly"}) {
    SCOPED_TRACE(key);
    GameObject* effect = take(key);
    ASSERT_NE(effect, nullptr);
    ParticleSystem* system = effect->GetInChildren<ParticleSystem>();
    ASSERT_NE(system, nullptr);
    // A stopped system must emit nothing by itself, so ten frames without a call to Play leave it
    // empty.
    for (int i = 0; i < 10; ++i) runtime->Step(1.0f / 60);
    EXPECT_EQ(system->AliveCount(), 0);
    system->Play();
    for (int i = 0; i < 6; ++i) runtime->Step(1.0f / 60);
    EXPECT_GT(system->AliveCount(), 0);
    // Another 1.5 s is longer than the hit's burst lasts, so only the trail still has particles.
    for (int i = 0; i < 90; ++i) runtime->Step(1.0f / 60);
    EXPECT_EQ(system->AliveCount() > 0, std::string_view(key) == "vfx_box_fly") << "only the trail streams on";
    system->Stop();
    // Stop ends the emission but lets live particles fade, so a second passes before the count is
    // expected to be zero.
    for (int i = 0; i < 60; ++i) runtime->Step(1.0f / 60);
    EXPECT_EQ(system->AliveCount(), 0);
    EXPECT_TRUE(effect->ActiveSelf()) << "it is the box's, not the pool's, to put away";
  }
  // Built directly on a new object and not taken from the pool as the others were.
  board::BoosterVisuals& boosters = content::BuildBoosterVisuals(GameObject::Create("Boosters"));
  EXPECT_TRUE(boosters.hammerObject && boosters.bomberObject && boosters.rocketObject);
  EXPECT_TRUE(boosters.hammerVfx && boosters.bomberVfx && boosters.rocketVfx && boosters.boxBreakVfx);
  EXPECT_FALSE(boosters.hammerObject->ActiveSelf()) << "the models wait hidden";
}

// Lays out ten boxes that between them carry each mechanic, one of them ice and lock together, and
// saves the drawn frame. The checks cover only that each box finishes its set-up and that the
// picture is written; how it looks is left to the viewer.
TEST_F(BoxMechanicsShot, Screenshot) {
  std::string fonts = std::string(VANTOREL_SOURCE_DIR) + "/assets/fonts/";
  // The fonts, the other systems and the event dispatcher are all in place before the first box is
  // made, because its set-up already runs frames.
  runtime->AddSystem<WorldFonts>().AddFont("fredoka", ReadFile(fonts + "Fredoka-SemiBold.ttf"),
                                           ReadFile(fonts + "Fredoka-Bold.ttf"));
  runtime->AddSystem<util::Utilities>();
  runtime->AddSystem<TweenSystem>();
  board::ConfigureBoardPhysicsLayers(runtime->AddSystem<PhysicsWorld>());
  flow::CreateEventDispatcher();
  content::RegisterBoxTemplates(runtime->world());
  content::RegisterMechanicTemplates(runtime->world());
  camera->SetBackgroundColor(Color::Hex(0x8FD3F8));
  AimCamera(*camera, tilt, 11);

  Make(data::BlockType::Two, {0, 6}, 2, BlockElementType::Ice, [](auto& d) { d.elementData.iceCount = 3; });
  Make(data::BlockType::One, {2, 7}, 4, BlockElementType::Lock, [](auto& d) { d.elementData.lockedCount = 2; });
  Make(data::BlockType::One, {3, 7}, 0, BlockElementType::Key);
  Make(data::BlockType::TwoSquare, {4, 6}, 7, BlockElementType::Ropes,
       [](auto& d) { d.elementData.screwsMatchedData = {{0, 5}, {1, 5}, {2, 3}}; });
  // Carries id 5, the second number in two of the three entries of the rope box above.
  board::BlockEntity* driver = Make(data::BlockType::Three, {0, 3}, 1, BlockElementType::Scissors,
                                    [](auto& d) { d.elementData.screwdriverId = 5; });
  Make(data::BlockType::Two, {1, 4}, 5, BlockElementType::TimerBomb,
       [](auto& d) { d.elementData.bombTriggerDuration = 7.5f; });
  Make(data::BlockType::TwoSquare, {3, 3}, 3, BlockElementType::MoveBasedBomb,
       [](auto& d) { d.elementData.bombTriggerMoveCount = 3; });
  Make(data::BlockType::One, {5, 3}, 6, BlockElementType::GateKey, [](auto& d) { d.elementData.gateKeyId = 2; });
  // The element types are flags, so one box can combine them, and each of the two has its own
  // count to fill in.
  Make(data::BlockType::L, {1, 0}, 8, BlockElementType::Ice | BlockElementType::Lock, [](auto& d) {
    d.elementData.iceCount = 1;
    d.elementData.lockedCount = 1;
  });
  Make(data::BlockType::Rectangle, {3, 0}, 9, BlockElementType::None);
  (void)driver;
  // Lets a third of a second pass so that the boxes are drawn after their set-up has settled.
  for (int i = 0; i < 20; ++i) runtime->Step(1.0f / 60);
  const char* out = std::getenv("VANTOREL_BOX_MECHANICS_SHOT");
  std::string path = out ? out : ::testing::TempDir() + "box-mechanics.png";
  EXPECT_EQ(render->CaptureToPng(path), "");
  // Ends whatever the boxes still have running under this token before the fixture is torn down.
  level.Cancel();
}

}  // namespace
