#pragma once
// Draws a mesh with a material at its object's transform. Renderers sharing a mesh and a material are drawn
// together in one instanced call; their own colour and texture transform travel per instance.
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  // By reference: the renderer reads them for every object every frame, and a copy costs two atomic operations.
  const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
  void SetMesh(std::shared_ptr<Mesh> mesh);
  const std::shared_ptr<Material>& GetMaterial() const { return _material; }
  void SetMaterial(std::shared_ptr<Material> material);

  // Multiplies the material colour, for this renderer only.
  Color GetColor() const { return _color; }
  void SetColor(Color color);
  // Scale (x, y) and offset (z, w) of the texture coordinates, for this renderer only; (1, 1, 0, 0) by default.
  Vec4 TextureTransform() const { return _textureTransform; }
  void SetTextureTransform(Vec4 scaleOffset);
  // Four numbers for a custom shader, read per instance as `layout(location = 10) in vec4 aCustom`; zero by default.
  Vec4 CustomData() const { return _custom; }
  void SetCustomData(Vec4 data);
  // A soft darkened blob on the floor under the mesh's footprint.
  bool CastsContactShadow() const { return _shadow; }
  void SetContactShadow(bool shadow);

  // World-space bounds of the mesh at the current transform.
  void WorldBounds(Vec3& min, Vec3& max) const;
  // Bumped by every setter that changes a value; the renderer compares it to see a change.
  uint32_t Version() const { return _version; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Changed() { ++_version; }
  std::shared_ptr<Mesh> _mesh;
  std::shared_ptr<Material> _material;
  Color _color = Color::White();
  Vec4 _textureTransform{1, 1, 0, 0};
  Vec4 _custom{0};
  bool _shadow = true;
  uint32_t _version = 1;
};

}  // namespace engine
