// The gate key on real padlocked gates: it opens every gate of its id in the grid's order and then those gates hand
// out cups again; a gate of another id stays locked.
#include <gtest/gtest.h>

#include "board/gate/GateFixture.h"
#include "board/mechanics/BlockGateKeyObject.h"
#include "board/mechanics/MechanicsBoardLink.h"
#include "engine/async/Scheduler.h"

namespace board {
namespace {

class GateKeyOnGates : public testing::GateTest {};

TEST_F(GateKeyOnGates, OpensEveryPadlockOfItsIdInOrder) {
  std::vector<engine::Weak<engine::GameObject>> gates;
  std::vector<GridGateEntity*> made;
  for (auto [x, lockId] : {std::pair{2, 1}, std::pair{4, 2}, std::pair{6, 1}}) {
    GridGateModelData record = DownGate(x, {3});
    record.isLocked = true;
    record.lockId = lockId;
    GridGateEntity& gate = MakeGate(record);
    gates.push_back(gate.gameObject());
    made.push_back(&gate);
  }
  engine::GameObject& box = engine::GameObject::Create("Box");
  auto& carrier = box.Add<BlockGateKeyObject>();
  carrier.keyParent = box;
  carrier.keyPivot = engine::GameObject::Create("KeyPivot", &box);

  engine::Spawn(carrier.FlyToTheGate(1, GateKeyLocksOf(gates), level.Token()), level.Token());
  Seconds(1.4f);
  EXPECT_FALSE(made[0]->OwnerModel().IsLocked);
  EXPECT_TRUE(made[2]->OwnerModel().IsLocked) << "one after another";
  Seconds(1.4f);
  EXPECT_FALSE(made[2]->OwnerModel().IsLocked);
  EXPECT_TRUE(made[1]->OwnerModel().IsLocked) << "another id stays locked";
  EXPECT_TRUE(carrier.keyPivot->IsChildOf(made[2]->gameObject())) << "the key rests in the last padlock";
}

}  // namespace
}  // namespace board
