#include "content/MeshPieces.h"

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

}  // namespace content
