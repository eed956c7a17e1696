#pragma once
// One coloured mesh placed as a child: the brick that the board's art, its galleries and the samples are built of.
#include <memory>
#include <span>

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace content {

// A new object named `name` under parent (none: a root) at the local position, drawing mesh with material tinted
// by color; contactShadow puts a soft shadow under it.
engine::MeshRenderer& PlaceMesh(engine::GameObject* parent, std::shared_ptr<engine::Mesh> mesh,
                                std::shared_ptr<engine::Material> material, engine::Vec3 position, engine::Color color,
                                bool contactShadow, const char* name = "Piece");

// A flat badge: the outline (in the x-y plane, every point seen from the origin, counter-clockwise) raised `depth`
// along -z, towards the camera, with its face and its sides; no back, which is never seen.
std::shared_ptr<engine::Mesh> PrismMesh(std::span<const engine::Vec2> outline, float depth);

}  // namespace content
