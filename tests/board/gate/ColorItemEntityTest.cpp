/*
 * Checks that a cup gets its look from its colour id, and that a cup disposed while shrunk or
 * hidden is whole again once set up anew. Cups come from the fixture board's CreateColorItem. The
 * reuse tests then call Dispose, SetActive(true) and InitializeAsync on the same object in that
 * order, standing in for a second trip through the pool.
 */
#include "board/gate/ColorItemEntity.h"

#include "GateFixture.h"
#include "board/render/ColorLookup.h"

namespace board {
namespace {

using namespace engine;

class ColorItemTest : public testing::GateTest {
 protected:
  ColorItemEntity& MakeCup(int color) {
    Task<ColorItemEntity*> made = board.CreateColorItem(color, Vec3(0), {});
    Finish(made);
    return *made.Result();
  }
};

TEST_F(ColorItemTest, ACupTakesItsColourAndEmblemFromItsId) {
  ColorItemEntity& cup = MakeCup(4);
  auto& table = data::ConfigDataManager::Instance().BlockEntityColorsInfo();
  EXPECT_EQ(cup.colorSetter->OffsetColorBox(), ToVector(table.colorItemEnityColorData.colors[4]));
  EXPECT_EQ(cup.OwnerModel().EntityType(), data::EntityType::Item);
  EXPECT_EQ(cup.transform().LocalScale(), ColorItemEntity::CupScale);
}

TEST_F(ColorItemTest, ABrokenCupComesBackFromThePoolAtFullSize) {
  ColorItemEntity& cup = MakeCup(1);
  Task<> broken = cup.CupBreak({});
  Finish(broken, 120);
  ASSERT_TRUE(broken.IsDone());
  // Breaking leaves the visual at scale 0, which the next InitializeAsync has to undo.
  EXPECT_EQ(cup.visualHolder->transform().LocalScale(), Vec3(0));
  cup.Dispose();
  cup.gameObject().SetActive(true);
  Task<> again = cup.InitializeAsync(2, 2000, {.colorId = 3}, Vec3(0), {});
  Finish(again);
  EXPECT_EQ(cup.visualHolder->transform().LocalScale(), Vec3(1));
  EXPECT_EQ(cup.colorSetter->OffsetColorBox(), CupColorVector(3));
}

TEST_F(ColorItemTest, ACupThatWaitedOutOfSightComesBackFromThePoolShown) {
  ColorItemEntity& cup = MakeCup(1);
  cup.ShowOnTrack(0.5f);
  EXPECT_EQ(cup.visualHolder->transform().LocalScale(), Vec3(0.5f));
  // Zero switches the visual object off, where 0.5 only scaled it, so reuse has to restore the
  // active flag as well as the scale.
  cup.ShowOnTrack(0);
  EXPECT_FALSE(cup.visualHolder->ActiveSelf());
  cup.Dispose();
  cup.gameObject().SetActive(true);
  Task<> again = cup.InitializeAsync(2, 2000, {.colorId = 3}, Vec3(0), {});
  Finish(again);
  EXPECT_TRUE(cup.visualHolder->ActiveSelf());
  EXPECT_EQ(cup.ShownOnTrack(), 1);
  EXPECT_EQ(cup.visualHolder->transform().LocalScale(), Vec3(1));
}

}  // namespace
}  // namespace board
