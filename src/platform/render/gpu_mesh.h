#pragma once
// A mesh in GPU buffers, drawn instanced: per-instance model matrix, normal matrix, colour and
// material values come from one shared instance buffer that the renderer fills once a frame.
#include <cstddef>

#include "platform/render/base/gl_handles.h"
#include "platform/render/mesh_builder.h"

namespace platform::gfx {

// One instance, as the lit and shadow shaders read it (attribute locations 3..12).
struct InstanceData {
  static constexpr std::size_t kModel = 0;      // 16 floats, column-major
  static constexpr std::size_t kNormal = 16;    // 9 floats, column-major 3x3
  static constexpr std::size_t kColor = 25;     // 4
  static constexpr std::size_t kParams = 29;    // tiling x, tiling y, receives shadows (0/1), specular
  static constexpr std::size_t kEmission = 33;  // 4
  float values[37];
};

class GpuMesh {
 public:
  explicit GpuMesh(const MeshData& data);

  // Points the instance attributes at instances starting at first in the buffer.
  void BindInstances(GLuint instance_buffer, std::size_t first) const;
  // Binds without instance arrays: the shaders read the current generic attribute values
  // (set with SetSingleInstance), for meshes drawn once such as terrain.
  void BindSingle() const;
  void DrawInstanced(std::size_t count) const;
  void Draw() const;
  void DrawRange(std::size_t first_index, std::size_t index_count) const;
  std::size_t TriangleCount() const { return index_count_ / 3; }

 private:
  GlVertexArray vao_;
  GlBuffer vertices_;
  GlBuffer indices_;
  GLsizei index_count_ = 0;
};

// Sets the generic (non-array) instance attributes for a draw without an instance buffer.
void SetSingleInstance(const InstanceData& instance);

}  // namespace platform::gfx
