#pragma once
// MeshRenderer: draws one procedural mesh with its own look (colour, main texture, tiling) or
// with a shared Material. The mesh is scaled by size, then by the object's transform.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"

namespace platform {

class MeshRenderer : public Component {
 public:
  MeshKind mesh = MeshKind::Box;
  Vec3 size{1.0f};     // metres along x, y, z (a cylinder's diameter is size.x)
  int segments = 24;   // around a cylinder, cone or sphere

  // A shared material; when set, its colour, texture, emission and specular are drawn instead
  // of the ones below, and its tiling multiplies this tiling.
  Ref<Material> material;

  // Own look.
  Color color{1.0f};       // multiplies the texture; alpha below 1 draws blended
  std::string texture;     // main texture name; empty: plain colour
  Vec2 tiling{1.0f, 1.0f}; // texture repeats across the mesh
  Color emission{0.0f};    // added light, for glows and lamps
  float specular = 0.15f;  // highlight strength, 0..1

  bool castShadows = true;
  bool receiveShadows = true;
};

}  // namespace platform
