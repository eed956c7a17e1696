/*
 * PlaceMesh wraps a mesh in a new scene object, and PrismMesh builds badge geometry that can be
 * handed to it.
 */
#include "content/MeshPieces.h"

#include <glm/geometric.hpp>

namespace content {

engine::MeshRenderer& PlaceMesh(engine::GameObject* parent, std::shared_ptr<engine::Mesh> mesh,
                                std::shared_ptr<engine::Material> material, engine::Vec3 position, engine::Color color,
                                bool contactShadow, const char* name) {
  engine::GameObject& object = engine::GameObject::Create(name, parent);
  object.transform().SetLocalPosition(position);
  auto& renderer = object.Add<engine::MeshRenderer>();
  renderer.SetMesh(std::move(mesh));
  renderer.SetMaterial(std::move(material));
  renderer.SetColor(color);
  renderer.SetContactShadow(contactShadow);
  return renderer;
}

std::shared_ptr<engine::Mesh> PrismMesh(std::span<const engine::Vec2> outline, float depth) {
  auto mesh = std::make_shared<engine::Mesh>();
  // The face: a fan around the origin.
  mesh->positions.push_back({0, 0, -depth});
  mesh->normals.push_back({0, 0, -1});
  auto count = uint32_t(outline.size());
  for (engine::Vec2 p : outline) {
    mesh->positions.push_back({p, -depth});
    mesh->normals.push_back({0, 0, -1});
  }
  // Vertex 0 is the centre, so outline point i is vertex 1 + i, and the modulo closes the fan:
  // with four points the last triangle is 0, 1, 4. The next point comes before the current one,
  // which turns the face towards -z.
  for (uint32_t i = 0; i < count; ++i) mesh->indices.insert(mesh->indices.end(), {0, 1 + (i + 1) % count, 1 + i});
  for (uint32_t i = 0; i < count; ++i) {
    engine::Vec2 a = outline[i], b = outline[(i + 1) % count];
    engine::Vec2 edge = b - a;
    // The edge turned a quarter clockwise points outwards on a counter-clockwise outline: a bottom
    // edge (1, 0) gives (0, -1). Two equal neighbouring points would leave no length to normalize.
    engine::Vec3 normal = glm::normalize(engine::Vec3(edge.y, -edge.x, 0));
    // Sides get four vertices of their own, since sharing corners would force one normal on two
    // faces. A square ends with 21 vertices and 36 indices.
    auto base = uint32_t(mesh->positions.size());
    for (engine::Vec3 corner :
         {engine::Vec3(a, -depth), engine::Vec3(b, -depth), engine::Vec3(b, 0), engine::Vec3(a, 0)}) {
      mesh->positions.push_back(corner);
      mesh->normals.push_back(normal);
    }
    mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  mesh->MarkChanged();
  return mesh;
}

}  // namespace content
