/*
 * Puts a mesh into a vertex array with interleaved vertices and 32-bit indices, and draws it
 * either with per-instance arrays or with one set of constant attributes. The draw methods bind
 * nothing, so BindInstances or BindSingle of the same mesh must come first. BindInstances leaves
 * the instance arrays enabled in the vertex array and BindSingle turns them off again, so a mesh
 * can switch between the two.
 */
#include "platform/render/gpu_mesh.h"

#include <cstdint>
#include <vector>

namespace platform::gfx {
namespace {

// These two must span the locations in the table below, 3 to 12, or BindSingle would leave some
// arrays enabled.
constexpr GLuint kFirstInstanceLocation = 3;
constexpr GLuint kInstanceLocationCount = 10;

// Location, component count and offset (in floats) of each instance attribute.
struct InstanceAttribute {
  GLuint location;
  GLint components;
  std::size_t offset;
};
// A matrix attribute takes one location per column, hence four rows for the model and three for
// the normal matrix. Offsets must agree with the constants in InstanceData; the last entry ends at
// 33 + 4 = 37 floats, its full size.
constexpr InstanceAttribute kInstanceAttributes[] = {
    {3, 4, 0}, {4, 4, 4}, {5, 4, 8}, {6, 4, 12},  // model matrix columns
    {7, 3, 16}, {8, 3, 19}, {9, 3, 22},            // normal matrix columns
    {10, 4, 25},                                   // colour
    {11, 4, 29},                                   // params
    {12, 4, 33},                                   // emission
};

}  // namespace

GpuMesh::GpuMesh(const MeshData& data)
    : vao_(GlVertexArray::Create()), vertices_(GlBuffer::Create()), indices_(GlBuffer::Create()) {
  std::vector<float> interleaved;
  interleaved.reserve(data.positions.size() * 8);
  // Normals and uvs are read with the position's index, so the three arrays must be equally long.
  for (std::size_t i = 0; i < data.positions.size(); ++i) {
    const Vec3& p = data.positions[i];
    const Vec3& n = data.normals[i];
    const Vec2& uv = data.uvs[i];
    interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
  }
  index_count_ = static_cast<GLsizei>(data.indices.size());
  glBindVertexArray(vao_.Id());
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.Id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
  // The vertex array records this binding, so it must be bound by now; draws then find their
  // indices without binding the buffer again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.Id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  // Eight floats, 32 bytes: position at byte 0, normal at 12, uv at 24.
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
  // Divisor 1 advances these attributes once per instance instead of once per vertex. It is vertex
  // array state, so setting it once is enough.
  for (const auto& a : kInstanceAttributes) glVertexAttribDivisor(a.location, 1);
  glBindVertexArray(0);
}

void GpuMesh::BindInstances(GLuint instance_buffer, std::size_t first) const {
  glBindVertexArray(vao_.Id());
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer);
  // The start goes into the pointers, as the draw call has no first-instance argument. An
  // InstanceData is 148 bytes, so with first = 2 the base is 296 and the colour, at float 25,
  // starts at byte 396.
  const std::size_t base = first * sizeof(InstanceData);
  for (const auto& a : kInstanceAttributes) {
    glEnableVertexAttribArray(a.location);
    glVertexAttribPointer(a.location, a.components, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(base + a.offset * sizeof(float)));
  }
}

void GpuMesh::BindSingle() const {
  glBindVertexArray(vao_.Id());
  for (GLuint i = 0; i < kInstanceLocationCount; ++i) glDisableVertexAttribArray(kFirstInstanceLocation + i);
}

void GpuMesh::DrawInstanced(std::size_t count) const {
  glDrawElementsInstanced(GL_TRIANGLES, index_count_, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
}

void GpuMesh::Draw() const { glDrawElements(GL_TRIANGLES, index_count_, GL_UNSIGNED_INT, nullptr); }

// first_index counts indices, not bytes or triangles: 6 skips two triangles and starts at byte 24.
void GpuMesh::DrawRange(std::size_t first_index, std::size_t index_count) const {
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(index_count), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(first_index * sizeof(std::uint32_t)));
}

// These values belong to the context, not to a vertex array, and a draw reads them only where the
// array is disabled, as after BindSingle.
void SetSingleInstance(const InstanceData& instance) {
  for (const auto& a : kInstanceAttributes) {
    const float* v = &instance.values[a.offset];
    if (a.components == 4) glVertexAttrib4f(a.location, v[0], v[1], v[2], v[3]);
    else glVertexAttrib3f(a.location, v[0], v[1], v[2]);
  }
}

}  // namespace platform::gfx
