#pragma once
// What a surface is made of: a shader and its properties. Materials are shared between renderers; a renderer's own
// colour and texture transform are kept on the renderer (see MeshRenderer) so that changing them copies nothing.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

// Renderers hold materials by pointer and the renderer cannot see a field change: after editing a material in use,
// call RenderSystem::MarkDirty.
struct Material {
  // Null: the engine's lit shader. A custom shader reads the same attributes and uniforms (see RenderSystem.cpp).
  std::shared_ptr<Shader> shader;
  Color color = Color::White();
  std::shared_ptr<Texture> texture;  // null: white
  float rim = 0.35f;                 // strength of the rim highlight
  float gloss = 0.25f;               // strength of the soft specular highlight
  float emission = 0;                // 1 ignores lighting entirely
  // Blended by its alpha (colour, texture and renderer colour) after the opaque meshes, far to near, without
  // writing depth: frosted ice, glass. Casts no contact shadow.
  bool translucent = false;
};

}  // namespace engine
