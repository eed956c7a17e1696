#pragma once
// A linked GLSL ES 3.00 program. Vertex inputs use explicit `layout(location = n)`; see VertexSlot for the ones the
// engine's meshes feed.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Attribute locations of the engine's vertex layouts.
enum VertexSlot : uint32_t {
  SlotPosition = 0,
  SlotNormal = 1,
  SlotUv = 2,
  SlotColor = 3,
  SlotInstanceModel = 4,  // a mat4: slots 4 to 7
  SlotInstanceColor = 8,
  SlotInstanceExtra = 9,    // the renderer's texture transform: scale (x, y), offset (z, w)
  SlotInstanceCustom = 10,  // the renderer's custom vec4, free for a material's own use (a warning flag, a fill)
};

class Shader;

// A program or the compiler's or linker's log, prefixed with the shader's name and stage.
struct ShaderResult {
  std::shared_ptr<Shader> shader;
  std::string error;
  explicit operator bool() const { return shader != nullptr; }
};

class Shader {
 public:
  // Compiles and links; sources start with `#version 300 es`. Needs the render context current.
  static ShaderResult Compile(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);

  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  void Use() const;
  // Uniform location, -1 when the program has none of that name (an unused uniform is optimised away).
  // Look locations up once and keep them: this asks the driver.
  int Location(const char* uniform) const;
  // Location kept in this shader's cache under a slot number the caller chooses (small, dense, one name per slot),
  // so that a frame asks the driver nothing.
  int CachedLocation(size_t slot, const char* uniform) const;

  // Setters for the program in use; a location of -1 is ignored.
  static void Set(int location, float value);
  static void Set(int location, int value);
  static void Set(int location, IVec2 value);
  static void Set(int location, Vec2 value);
  static void Set(int location, Vec3 value);
  static void Set(int location, Vec4 value);
  static void Set(int location, const Mat4& value);

  uint32_t Id() const { return _program; }
  const std::string& Name() const { return _name; }

 private:
  Shader() = default;
  uint32_t _program = 0;
  std::string _name;
  mutable std::vector<int> _cache;  // by slot; -2: not looked up yet
};

}  // namespace engine
