#pragma once
// Triangle meshes of the primitives, shared by the renderer, mesh colliders and the
// navigation bake. Sizes (before the object's scale): box 1×1×1; sphere radius 0.5; capsule
// radius 0.5, height 2 along y; cylinder radius 0.5, height 2 along y; cone radius 0.5 at the
// base, height 2 along y, point up; plane 1×1 in x/z facing +y; quad 1×1 in x/y facing -z.
// All centred on the origin.
//
// The same type holds meshes that code builds (the terrain's pieces): those are shared
// through std::shared_ptr, and whoever draws or collides with one keeps it alive meanwhile.
#include "engine/math/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct PrimitiveMesh {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;            // metres along the surface, for patterns
  std::vector<uint32_t> indices;    // triangles; cross(b - a, c - a) points outward
};

// The mesh by name, or null for an unknown name. Built once and kept.
const PrimitiveMesh* GetPrimitiveMesh(const std::string& name);
// The same shape with fewer segments (spheres, capsules, cylinders, cones; the flat ones are
// the same), for drawing objects that are small on screen.
const PrimitiveMesh* GetPrimitiveMeshLowDetail(const std::string& name);

}  // namespace engine
