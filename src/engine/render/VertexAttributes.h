#pragma once
// Offsets into GL buffers, and vertex attributes read from the bound array buffer: the one way the renderers set up
// their vertex arrays.
#include <GLES3/gl3.h>

#include <cstddef>

namespace engine {

// GL takes an offset into a bound buffer in the place of a pointer. No object lives at the address, so the cast's
// lost provenance does not matter.
inline const void* BufferOffset(size_t bytes) {
  return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

// Enables attribute `slot` as `count` components of `type`, `offset` bytes into each `stride`-byte vertex of the
// bound GL_ARRAY_BUFFER. `normalized` maps integer components to 0..1.
inline void VertexAttribute(GLuint slot, GLint count, GLsizei stride, size_t offset, GLenum type = GL_FLOAT,
                            GLboolean normalized = GL_FALSE) {
  glEnableVertexAttribArray(slot);
  glVertexAttribPointer(slot, count, type, normalized, stride, BufferOffset(offset));
}

}  // namespace engine
