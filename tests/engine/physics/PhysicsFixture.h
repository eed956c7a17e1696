#pragma once
// A runtime with a physics world, stepped one fixed step per frame, and builders for board-like bodies.
#include <gtest/gtest.h>

#include <span>

#include "engine/EngineFixture.h"
#include "engine/Runtime.h"
#include "engine/physics/CellCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace engine::testing {

inline constexpr float CellSize = 2.0f;

class PhysicsFixture : public EngineTest {
 protected:
  PhysicsWorld& physics = runtime.AddSystem<PhysicsWorld>();

  // A dragged box as the board makes it: a dynamic body with fixed rotation and one child cell collider per cell,
  // each shrunk and chamfered like the obstacles, frictionless.
  static Rigidbody2D& MakeBox(std::span<const IVec2> cells, Vec2 position) {
    GameObject& box = GameObject::Create("box");
    box.transform().SetPosition({position, 0});
    auto& body = box.Add<Rigidbody2D>();
    body.SetType(BodyType2D::Dynamic);
    body.SetFixedRotation(true);
    body.SetBullet(true);
    for (IVec2 cell : cells) {
      GameObject& child = GameObject::Create("cell", &box);
      child.transform().SetLocalPosition({Vec2(cell) * CellSize, 0});
      auto& collider = child.Add<BoxCollider2D>();
      collider.SetSize(Vec2(CellSize - 0.06f));
      collider.SetChamfer(0.3f);
      collider.SetMaterial({.friction = 0});
    }
    return body;
  }

  static CellCollider2D& MakeWall(std::span<const IVec2> cells) {
    GameObject& wall = GameObject::Create("wall");
    auto& collider = wall.Add<CellCollider2D>();
    collider.SetMaterial({.friction = 0});
    collider.SetCells(cells);
    return collider;
  }
};

}  // namespace engine::testing
