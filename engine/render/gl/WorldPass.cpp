/*
 * Draws one camera's view of a world: lit meshes, the sky, text labels and debug lines. Init has
 * to succeed first, since it makes the programs, buffers and primitive meshes that drawing binds.
 * Each frame ranks the lights into slots, culls renderers by frustum and then by occlusion, and
 * copies each survivor with its own lights into an instance record. Opaque records are sorted into
 * runs that share mesh and program, see-through ones follow, and all go up in one buffer. Opaque
 * runs are drawn first because the sky, labels, see-through objects and lines test against their
 * depth.
 */
#include "engine/render/gl/WorldPass.h"

#include "engine/core/DebugDraw.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/gl/Shaders.h"
#include "engine/render/gl/TextCache.h"

#include <algorithm>
#include <cstddef>

namespace engine::gl {

namespace {

// The primitives by mesh index; the curved ones also come with fewer segments, for objects
// that are small on screen (indices kPrimitiveCount and on, in the order of kLowDetail).
constexpr const char* kMeshNames[] = {"box", "sphere", "capsule", "cylinder", "plane", "quad", "cone"};
// Seven names, so full-detail meshes are 0 to 6 and the low-detail ones start at 7.
constexpr int kPrimitiveCount = int(std::size(kMeshNames));
// Sphere, capsule, cylinder and cone, as indices into kMeshNames. Their order fixes the low-detail
// slots: sphere 7, capsule 8, cylinder 9, cone 10.
constexpr int kLowDetail[] = {1, 2, 3, 6};

// Compares exactly, case included. An unknown name gives -1, which Draw logs once and skips.
int MeshIndex(const std::string& name) {
  for (int i = 0; i < kPrimitiveCount; ++i) {
    if (name == kMeshNames[i]) return i;
  }
  return -1;
}

// A mesh without a coarse version (box, plane, quad or a shared mesh) comes back unchanged, so the
// caller need not check the index first. Cylinder 3 is found at k = 2 and becomes 7 + 2 = 9.
int LowDetailIndex(int mesh) {
  for (int k = 0; k < int(std::size(kLowDetail)); ++k) {
    if (kLowDetail[k] == mesh) return kPrimitiveCount + k;
  }
  return mesh;
}

// Curved shapes smaller than this on screen (radius, pixels) use their low-detail mesh.
constexpr float kLowDetailPixels = 48.0f;

// Objects at least this large (bounding radius, metres: walls, floors, ceilings) are drawn
// before the others, strictly nearest first.
constexpr float kLargeRadius = 2.0f;

// Boxes whose two larger sides are at least this long (metres) hide what is behind them.
constexpr float kOccluderSize = 1.0f;

// CollectLights and ChooseLights branch on these numbers: 0 has no position or fall-off, 2 adds a
// cone. For -1, CollectLights warns and falls back to point.
int LightKind(const std::string& kind) {
  if (kind == "directional") return 0;
  if (kind == "point") return 1;
  if (kind == "spot") return 2;
  return -1;
}

// The six clip planes of a view-projection matrix, with normals pointing inwards. Each is the last
// row plus or minus another: r3 + r0, for example, is the left side, where x >= -w. The near plane
// r3 + r2 matches OpenGL's clip depth from -w to w.
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& m) {
    // glm stores columns first, so a row has to be gathered across the four columns.
    auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
      float len = glm::length(Vec3(p[i]));
      // With a unit normal, the dot product in SphereVisible is a distance in world units and can
      // be compared with a radius. A plane with almost no normal stays as it is, to avoid dividing
      // by zero.
      planes[i] = len > 1e-12f ? p[i] / len : p[i];
    }
  }
  // Rejects a sphere only when it lies wholly outside one plane. A sphere just past a corner may
  // still pass, which costs a needless draw but never loses a visible object.
  bool SphereVisible(const Vec3& c, float radius) const {
    for (const Vec4& p : planes) {
      if (glm::dot(Vec3(p), c) + p.w < -radius) return false;
    }
    return true;
  }
};

// Writes the matrix as three rows, with the translation in each row's fourth element. The bottom
// row of an affine matrix is 0, 0, 0, 1, so leaving it out saves a vertex attribute per instance.
void SetRows(const Mat4& m, float* r0, float* r1, float* r2) {
  for (int c = 0; c < 4; ++c) {
    r0[c] = m[c][0];
    r1[c] = m[c][1];
    r2[c] = m[c][2];
  }
}

}  // namespace

// Needs a current GL context, and stops at the first failure with the reason in error. The text
// cache is kept as a plain pointer, so it must outlive this pass; with a null one DrawLabels draws
// nothing.
bool WorldPass::Init(TextCache* textCache, std::string& error) {
  text = textCache;
  // epoxy reports the version as major * 10 + minor, so 42 means OpenGL 4.2, where base-instance
  // draws became core.
  haveBaseInstance = epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_base_instance");
  // Draw copies three lights per instance and PointInstances lays out nine vectors for them, both
  // as plain numbers, so another limit must fail to compile.
  static_assert(shaders::kMaxLightsPerObject == 3);
  static_assert(kProgramCount == shaders::kPatternCount * kLightCounts);
  // Two programs now, so a driver that cannot build them fails at start, not in the game.
  if (!Program(0, error) || !Program(kProgramCount - 1, error)) return false;
  // Has to exist before the first Upload, which ends by tying each mesh's instance attributes to
  // this buffer.
  instanceBuffer = GlBuffer::Create();
  static_assert(kMeshCount == kPrimitiveCount + int(std::size(kLowDetail)));
  for (int i = 0; i < kMeshCount; ++i) {
    // Slots past the primitives find their name through kLowDetail: slot 10 reads kLowDetail[3],
    // which is 6, "cone".
    const char* name = i < kPrimitiveCount ? kMeshNames[i] : kMeshNames[kLowDetail[i - kPrimitiveCount]];
    const PrimitiveMesh* source = i < kPrimitiveCount ? GetPrimitiveMesh(name) : GetPrimitiveMeshLowDetail(name);
    if (!source) {
      error = std::string("no primitive mesh ") + name;
      return false;
    }
    Upload(*source, meshes[size_t(i)]);
  }

  labelProgram = BuildProgram("label", shaders::kLabelVertex, shaders::kLabelFragment, error);
  if (!labelProgram) return false;
  uLabelViewProjection = glGetUniformLocation(labelProgram.Id(), "uViewProjection");
  uLabelColor = glGetUniformLocation(labelProgram.Id(), "uColor");
  uLabelCamera = glGetUniformLocation(labelProgram.Id(), "uCameraPosition");
  uLabelFogColor = glGetUniformLocation(labelProgram.Id(), "uFogColor");
  uLabelFogDensity = glGetUniformLocation(labelProgram.Id(), "uFogDensity");
  uLabelTexture = glGetUniformLocation(labelProgram.Id(), "uTexture");
  labelVao = GlVertexArray::Create();
  labelBuffer = GlBuffer::Create();
  glBindVertexArray(labelVao.Id());
  glBindBuffer(GL_ARRAY_BUFFER, labelBuffer.Id());
  // Room for one quad: four corners of position (3 floats) and texture coordinate (2), 80 bytes in
  // all. DrawLabels overwrites it for each label without allocating again.
  glBufferData(GL_ARRAY_BUFFER, 4 * 5 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));

  skyProgram = BuildProgram("sky", shaders::kSkyVertex, shaders::SkyFragmentSource().c_str(), error);
  if (!skyProgram) return false;
  // The list's type is deduced from the first entry, so only that one has to spell out std::pair.
  for (auto [uniform, name] : {std::pair{&uSkyInverse, "uInverseViewProjection"}, {&uSkyCamera, "uCameraPosition"},
                               {&uSkyZenith, "uZenith"}, {&uSkyHorizon, "uHorizon"}, {&uSkyStars, "uStars"},
                               {&uSkyMoonDirection, "uMoonDirection"}, {&uSkyMoonCos, "uMoonCos"},
                               {&uSkyMoonColor, "uMoonColor"}, {&uSkyExposure, "uExposure"},
                               {&uSkyViewport, "uViewport"}}) {
    *uniform = glGetUniformLocation(skyProgram.Id(), name);
  }
  // Has no attributes enabled. It exists because a core profile refuses to draw without a vertex
  // array bound.
  skyVao = GlVertexArray::Create();

  lineProgram = BuildProgram("lines", shaders::kLineVertex, shaders::kLineFragment, error);
  if (!lineProgram) return false;
  uLineViewProjection = glGetUniformLocation(lineProgram.Id(), "uViewProjection");
  lineVao = GlVertexArray::Create();
  lineBuffer = GlBuffer::Create();
  glBindVertexArray(lineVao.Id());
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer.Id());
  glEnableVertexAttribArray(0);
  // Seven floats per vertex: position, then colour with alpha at byte 12. DrawDebugLines must fill
  // its vertices in this order.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return true;
}

// Interleaves positions and normals, measures a bounding sphere and records the whole attribute
// layout in the mesh's vertex array, so drawing only has to bind that. The sphere is centred on
// the middle of the bounding box and reaches to the farthest vertex, so it holds every vertex even
// if it isn't the smallest possible.
void WorldPass::Upload(const PrimitiveMesh& source, Mesh& mesh) {
  std::vector<float> interleaved;
  interleaved.reserve(source.positions.size() * 6);
  Vec3 lo(kInfinity), hi(-kInfinity);
  for (size_t v = 0; v < source.positions.size(); ++v) {
    const Vec3& pos = source.positions[v];
    // A vertex without a normal gets one pointing up, which keeps the stride at six floats.
    const Vec3& n = v < source.normals.size() ? source.normals[v] : Vec3(0, 1, 0);
    interleaved.insert(interleaved.end(), {pos.x, pos.y, pos.z, n.x, n.y, n.z});
    lo = glm::min(lo, pos);
    hi = glm::max(hi, pos);
  }
  // With no positions, lo and hi are still opposite infinities and their sum would be NaN.
  mesh.centre = source.positions.empty() ? Vec3(0) : (lo + hi) * 0.5f;
  float radius = 0;
  for (const Vec3& pos : source.positions) radius = std::max(radius, Distance(pos, mesh.centre));
  mesh.radius = radius;
  mesh.indexCount = GLsizei(source.indices.size());
  mesh.vao = GlVertexArray::Create();
  mesh.vertices = GlBuffer::Create();
  mesh.indices = GlBuffer::Create();
  glBindVertexArray(mesh.vao.Id());
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices.Id());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  // The vertex array remembers its index buffer, so this binding must happen while the array is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.Id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(source.indices.size() * sizeof(uint32_t)), source.indices.data(),
               GL_STATIC_DRAW);
  // These advance once per instance, not per vertex: 2 to 4 hold the matrix rows, 5 the colour, 6
  // the emission and 7 to 15 the lights. Together with 0 and 1 they fill the 16 attributes that
  // OpenGL guarantees.
  for (GLuint a = 2; a <= 15; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  PointInstances(mesh, 0);
  glBindVertexArray(0);
}

// Uploads a shared mesh the first time it is seen and afterwards returns the same index, which
// starts at kMeshCount. Only a weak reference is kept, so the cache does not prolong the source's
// life. A mesh without indices gives -1 and takes no slot.
int WorldPass::SharedMeshIndex(const std::shared_ptr<const PrimitiveMesh>& source) {
  // Two pointers are the same here when they share ownership. Comparing addresses is not enough,
  // because a new mesh can be allocated where a dead one was; this test also works once the kept
  // pointer has expired.
  auto sameMesh = [&](const std::weak_ptr<const PrimitiveMesh>& kept) {
    return !kept.owner_before(source) && !source.owner_before(kept);
  };
  if (auto it = sharedSlots.find(source.get()); it != sharedSlots.end() && sameMesh(shared[size_t(it->second)].source)) {
    return kMeshCount + it->second;
  }
  if (source->indices.empty()) return -1;
  int slot = 0;
  while (slot < int(shared.size()) && shared[size_t(slot)].used) ++slot;
  if (slot == int(shared.size())) shared.emplace_back();
  SharedMesh& entry = shared[size_t(slot)];
  entry.used = true;
  entry.source = source;
  Upload(*source, entry.gpu);
  // Overwrites a stale entry when the address was used before. The old slot then has no entry left
  // and waits for ReleaseExpiredMeshes.
  sharedSlots[source.get()] = slot;
  return kMeshCount + slot;
}

// Resets slots whose source mesh is gone, so that SharedMeshIndex can hand them out again. The
// other slots keep their numbers, since the map refers to them by position.
void WorldPass::ReleaseExpiredMeshes() {
  for (size_t slot = 0; slot < shared.size(); ++slot) {
    SharedMesh& entry = shared[slot];
    if (!entry.used || !entry.source.expired()) continue;
    // Searched by slot, not by address: the address may already belong to a newer mesh in another
    // slot, and that entry must stay.
    for (auto it = sharedSlots.begin(); it != sharedSlots.end(); ++it) {
      if (it->second == int(slot)) {
        sharedSlots.erase(it);
        break;
      }
    }
    entry = SharedMesh{};
  }
}

// Built-in meshes fill indices 0 to 10 and shared ones follow, so index 13 is shared[2].
WorldPass::Mesh& WorldPass::MeshAt(int index) {
  return index < kMeshCount ? meshes[size_t(index)] : shared[size_t(index - kMeshCount)].gpu;
}

// Builds a program on first use and keeps it. A failure is remembered too: later calls return null
// at once and leave error untouched, so Draw logs the message once instead of compiling again
// every frame.
WorldPass::SurfaceProgram* WorldPass::Program(int index, std::string& error) {
  SurfaceProgram& sp = programs[size_t(index)];
  if (sp.program) return &sp;
  if (sp.failed) return nullptr;
  // Undoes the numbering used in Draw, pattern * kLightCounts + loop. Remainder 0 is the one-light
  // variant, the other has three.
  int pattern = index / kLightCounts, lights = index % kLightCounts == 0 ? 1 : 3;
  std::string vertex = shaders::WorldVertexSource(lights);
  std::string fragment = shaders::WorldFragmentSource(pattern, lights);
  sp.program = BuildProgram("world", vertex.c_str(), fragment.c_str(), error);
  if (!sp.program) {
    sp.failed = true;
    return nullptr;
  }
  GLuint p = sp.program.Id();
  // A uniform that the linked program does not use gives -1, and glUniform calls ignore that, so a
  // variant may lack some of these.
  sp.viewProjection = glGetUniformLocation(p, "uViewProjection");
  sp.cameraPosition = glGetUniformLocation(p, "uCameraPosition");
  sp.ambient = glGetUniformLocation(p, "uAmbient");
  sp.fogColor = glGetUniformLocation(p, "uFogColor");
  sp.fogDensity = glGetUniformLocation(p, "uFogDensity");
  sp.exposure = glGetUniformLocation(p, "uExposure");
  sp.time = glGetUniformLocation(p, "uTime");
  sp.viewport = glGetUniformLocation(p, "uViewport");
  sp.skyZenith = glGetUniformLocation(p, "uSkyZenith");
  sp.skyHorizon = glGetUniformLocation(p, "uSkyHorizon");
  return &sp;
}

// Each pointer call also records the array buffer bound at that moment, which is why the instance
// buffer is bound first. With first = 5, every offset moves on by five whole Instance records.
void WorldPass::PointInstances(Mesh& mesh, size_t first) {
  // The VAO is bound; its instance attributes read the stream from instance `first` on.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.Id());
  const GLsizei stride = sizeof(Instance);
  auto at = [&](size_t offset) { return reinterpret_cast<void*>(first * sizeof(Instance) + offset); };
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, row0)));
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, row1)));
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, row2)));
  glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, emission)));
  for (GLuint k = 0; k < 9; ++k) {
    // Three vectors per light: position, colour, direction. For k = 4, attribute 11 reads the
    // second light's colour, 64 bytes into lights.
    glVertexAttribPointer(7 + k, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, lights) + k * 4 * sizeof(float)));
  }
  (void)mesh;
}

// Draws count instances starting at record first of the uploaded stream. Both paths draw the same
// thing, but the fallback sets all 14 instance attributes twice per call.
void WorldPass::DrawInstances(Mesh& mesh, size_t first, size_t count) {
  glBindVertexArray(mesh.vao.Id());
  if (haveBaseInstance && baseInstanceDraws) {
    // The VAO reads the stream from its start; the draw says where this run begins.
    glDrawElementsInstancedBaseInstance(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count),
                                        GLuint(first));
    return;
  }
  PointInstances(mesh, first);
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
  // Back to the stream's start, as the base-instance path and a newly made VAO expect.
  PointInstances(mesh, 0);
}

// Ranks this world's lights for the camera and keeps the best kMaxLights. frameLights and
// lightBlock are filled in the same order, so an index into one is also the slot in the other;
// ChooseLights and Draw depend on that.
void WorldPass::CollectLights(const World& world, const Vec3& cameraPosition) {
  frameLights.clear();
  lightOrder.clear();
  const auto& all = Light::AllEnabled();
  for (int i = 0; i < int(all.size()); ++i) {
    const Light* l = all[size_t(i)];
    if (&l->GetWorld() != &world || !l->IsActiveAndEnabled() || l->intensity <= 0) continue;
    int kind = LightKind(l->kind);
    if (kind < 0) {
      Log::Once(LogLevel::Warning, "lightkind:" + l->kind,
                "light \"" + l->GetGameObject().Name() + "\": unknown kind \"" + l->kind + "\" (directional, point, spot); drawn as point");
      kind = 1;
    }
    float score;
    if (kind == 0) {
      // The large base puts directional lights ahead of local ones, since they reach everything.
      score = 1e9f + l->intensity;
    } else {
      // Counts only the distance by which the camera is outside the light's range. Intensity 2 and
      // range 10 score 20 from inside; at 13 metres, 3 beyond, the score drops to 20 / (1 + 9) =
      // 2.
      float beyond = std::max(0.0f, Distance(l->GetTransform().Position(), cameraPosition) - l->range);
      score = l->intensity * std::max(l->range, 0.1f) / (1.0f + beyond * beyond);
    }
    // Packs the list index into the low 16 bits and the kind above them: spot light 5 becomes
    // 0x20005. The loop below takes them apart again.
    lightOrder.push_back({score, i | (kind << 16)});
  }
  // Stable, so lights with equal scores keep their list order.
  std::stable_sort(lightOrder.begin(), lightOrder.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  if (lightOrder.size() > size_t(shaders::kMaxLights)) lightOrder.resize(shaders::kMaxLights);
  // Starts from a fresh block so that no light of an earlier frame lingers in an unused slot.
  lightBlock = LightBlock{};
  for (size_t slot = 0; slot < lightOrder.size(); ++slot) {
    const Light* l = all[size_t(lightOrder[slot].second & 0xFFFF)];
    int kind = lightOrder[slot].second >> 16;
    const Transform& t = l->GetTransform();
    Vec3 p = t.Position(), dir = Normalized(t.Forward());
    // The lower bound keeps the inverse square below finite, and ChooseLights can divide by the
    // stored range.
    float range = std::max(l->range, 0.01f);
    float* pos = lightBlock.position[slot];
    float* d = lightBlock.direction[slot];
    float* col = lightBlock.color[slot];
    d[0] = dir.x, d[1] = dir.y, d[2] = dir.z;
    if (kind == 0) {
      // Far away along its direction (seen from the camera), with no fall-off.
      Vec3 far = cameraPosition - dir * 1.0e4f;
      pos[0] = far.x, pos[1] = far.y, pos[2] = far.z, pos[3] = 0;
    } else {
      // The inverse squared range: 0.04 for 5 metres. Multiplied by a squared distance it reaches
      // 1 exactly at the edge of the range.
      pos[0] = p.x, pos[1] = p.y, pos[2] = p.z, pos[3] = 1.0f / (range * range);
    }
    if (kind == 2) {
      // The cone fades between 75% and 100% of its half angle, as cosine * scale + offset. For a
      // 60 degree spot, outer is cos 30 = 0.866 and inner is cos 22.5 = 0.924, so scale is about
      // 17.3 and offset about -15.0, giving 0 at the rim and 1 from the inner angle on.
      float half = std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * kDeg2Rad;
      float outer = std::cos(half), inner = std::cos(half * 0.75f);
      float scale = 1.0f / std::max(inner - outer, 1e-4f);
      d[3] = scale;
      col[3] = -outer * scale;
    } else {
      // Scale 0 and offset 1 make the same cone formula give 1 at every angle, so other kinds need
      // no special case.
      d[3] = 0;
      col[3] = 1;
    }
    col[0] = l->color.r * l->intensity, col[1] = l->color.g * l->intensity, col[2] = l->color.b * l->intensity;
    frameLights.push_back({p, range, kind, l->intensity});
  }
}

// Keeps the strongest few by replacing the weakest once the list is full, so the result is not
// sorted. A spot counts by its range alone, without regard to where its cone points. Returns how
// many lights were found and packs their slots into slots.
uint32_t WorldPass::ChooseLights(const Vec3& centre, float radius, uint32_t& slots) const {
  // The strongest lights that can reach the object's bounding sphere.
  float best[shaders::kMaxLightsPerObject];
  int index[shaders::kMaxLightsPerObject];
  int count = 0;
  for (int i = 0; i < int(frameLights.size()); ++i) {
    const FrameLight& l = frameLights[size_t(i)];
    float score;
    if (l.kind == 0) {
      score = 1e9f + l.strength;
    } else {
      // Distance from the light to the object's surface sphere, negative when the light is inside
      // it. With strength 2, range 10, the centre 7 metres away and radius 2, the gap is 5 and the
      // score 2 * (1 - 0.5) = 1.
      float gap = Distance(centre, l.position) - radius;
      if (gap > l.range) continue;
      score = l.strength * (1.0f - std::max(gap, 0.0f) / l.range);
    }
    int at = count < shaders::kMaxLightsPerObject ? count : -1;
    if (at < 0) {
      int weakest = 0;
      for (int k = 1; k < count; ++k) {
        if (best[k] < best[weakest]) weakest = k;
      }
      // On a tie the light already chosen stays, which is the one CollectLights ranked higher.
      if (best[weakest] >= score) continue;
      at = weakest;
    } else {
      ++count;
    }
    best[at] = score;
    index[at] = i;
  }
  // The slots past the object's lights read the dark one.
  slots = 0;
  // Four bits per slot, so slot numbers, the dark one included, must stay below 16. Lights 4 and 0
  // give 4 in the lowest bits, 0 in the next four and the dark slot above.
  for (int k = 0; k < shaders::kMaxLightsPerObject; ++k) {
    slots |= uint32_t(k < count ? index[k] : shaders::kDarkSlot) << (4 * k);
  }
  return uint32_t(count);
}

// Draws the world's objects on the layers in layerMask and adds to stats. The work lists are
// members, cleared here, so their memory is reused between calls. Depth writes are back on and
// blending is off when it returns.
void WorldPass::Draw(const World& world, const Camera& camera, unsigned layerMask, const SceneLighting& lighting,
                     float aspect, const Vec2& viewport, float time, WorldPassStats& stats) {
  const Mat4 projection = camera.ProjectionMatrix(aspect);
  const Mat4 viewProjection = projection * camera.ViewMatrix();
  // Screen pixels per metre of size at one metre away.
  const float pixelsPerMetre = std::fabs(projection[1][1]) * viewport.y * 0.5f;
  const Vec3 cameraPosition = camera.GetTransform().Position();
  const Frustum frustum(viewProjection);
  CollectLights(world, cameraPosition);
  stats.lights = int(frameLights.size());

  instances.clear();
  opaque.clear();
  transparent.clear();
  candidates.clear();
  // Cells of about ten pixels: enough to see past doorways, cheap to fill.
  const int cellsDown = 72;
  // An aspect of 16:9 gives 128 columns for the 72 rows; the clamp bounds the cost for extreme
  // window shapes.
  occlusion.Begin(viewProjection, std::clamp(int(std::lround(float(cellsDown) * aspect)), 16, 256), cellsDown);
  for (const MeshRenderer* r : MeshRenderer::AllEnabled()) {
    if (&r->GetWorld() != &world || !r->IsActiveAndEnabled()) continue;
    const GameObject& go = r->GetGameObject();
    if (!(layerMask & LayerBit(go.GetLayer()))) continue;
    // A shared mesh takes precedence over the mesh name.
    int mesh = r->sharedMesh ? SharedMeshIndex(r->sharedMesh) : MeshIndex(r->mesh);
    if (mesh < 0) {
      if (!r->sharedMesh) {
        Log::Once(LogLevel::Warning, "mesh:" + r->mesh, "object \"" + go.Name() + "\": unknown mesh \"" + r->mesh + "\"");
      }
      continue;
    }
    const Mat4& m = go.transform.LocalToWorld();
    const Mesh& shape = MeshAt(mesh);
    Vec3 centre(m * Vec4(shape.centre, 1.0f));
    // The lengths of the matrix columns are the object's scale along its own axes. The largest one
    // scales the bounding sphere, so uneven scaling cannot make it too small.
    Vec3 size(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
    float radius = shape.radius * std::max({size.x, size.y, size.z});
    if (!frustum.SphereVisible(centre, radius)) {
      ++stats.culled;
      continue;
    }
    // Walls, floors and other big solid boxes hide what is behind them.
    float middle = std::max(std::min(size.x, size.y), std::min(std::max(size.x, size.y), size.z));
    // middle is the second largest side. A wall of 4 x 3 x 0.2 gives 3 and qualifies, a pillar of
    // 0.3 x 4 x 0.3 gives 0.3 and does not. Only the box mesh counts, and it must be opaque, or
    // things seen through it would vanish.
    if (occlusionCulling && mesh == 0 && r->color.a >= 0.999f && middle >= kOccluderSize) occlusion.AddBox(m, cameraPosition);
    candidates.push_back({r, &m, mesh, centre, radius});
  }

  // A second loop, because every occluder must be in the grid before the first object is tested
  // against it.
  for (const Candidate& c : candidates) {
    if (occlusionCulling && occlusion.IsHidden(c.centre, c.radius)) {
      ++stats.occluded;
      continue;
    }
    const MeshRenderer* r = c.renderer;
    const GameObject& go = r->GetGameObject();
    const Mat4& m = *c.matrix;
    const Vec3& centre = c.centre;
    const float radius = c.radius;
    int mesh = c.mesh;
    int pattern = shaders::PatternId(r->pattern.c_str());
    if (pattern < 0) {
      Log::Once(LogLevel::Warning, "pattern:" + r->pattern, "object \"" + go.Name() + "\": unknown pattern \"" + r->pattern + "\"");
      pattern = 0;
    }
    Instance inst;
    SetRows(m, inst.row0, inst.row1, inst.row2);
    inst.color[0] = r->color.r, inst.color[1] = r->color.g, inst.color[2] = r->color.b, inst.color[3] = r->color.a;
    inst.emission[0] = r->emission.r, inst.emission[1] = r->emission.g, inst.emission[2] = r->emission.b;
    // The emission's spare fourth element carries the pattern scale; zero or less counts as 1.
    inst.emission[3] = r->patternScale > 0 ? r->patternScale : 1.0f;
    uint32_t slots = 0;
    uint32_t count = ChooseLights(centre, radius, slots);
    float distance = Distance(centre, cameraPosition);
    // Projected radius against the limit, multiplied out so that a distance of zero needs no
    // division. For a 60 degree view 1080 pixels high, pixelsPerMetre is about 935: a radius of
    // 0.5 at 10 metres gives 468 < 480 and takes the coarse mesh, at 9 metres it keeps the fine
    // one.
    if (radius * pixelsPerMetre < kLowDetailPixels * std::max(distance, 1e-3f)) mesh = LowDetailIndex(mesh);
    // The light data travels inside the instance, so objects lit by different lights can still
    // share one draw call.
    for (int k = 0; k < 3; ++k) {
      uint32_t slot = (slots >> (4 * k)) & 15u;
      std::copy_n(lightBlock.position[slot], 4, inst.lights[k][0]);
      std::copy_n(lightBlock.color[slot], 4, inst.lights[k][1]);
      std::copy_n(lightBlock.direction[slot], 4, inst.lights[k][2]);
    }
    int loop = count <= 1 ? 0 : 1;  // the program's loop: 1 or 3 slots
    // One number for mesh and program: dividing by kProgramCount gives back the mesh, the
    // remainder the program. Sorting by it brings together what one call can draw.
    uint64_t program = uint64_t(mesh) * kProgramCount + uint64_t(pattern * kLightCounts + loop);
    Item item{program, distance, uint32_t(instances.size()), radius >= kLargeRadius};
    instances.push_back(inst);
    // The same limit as for occluders, so an object drawn as see-through never hides others.
    if (r->color.a < 0.999f) transparent.push_back(item);
    else opaque.push_back(item);
  }

  // The large opaque objects first, strictly nearest first (a run for each stretch of them that
  // shares mesh and program): near walls and floors then hide the rooms behind them and the
  // depth test leaves those pixels unlit. Then the smaller ones grouped, each group's run
  // nearest first, so they cost few calls. Whole groups alone lit about two thirds of the
  // screen a second time in the house; every object in its own order costs a call each, which
  // a software driver pays on its one submitting thread.
  // See-through objects farthest first, one by one.
  std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
    if (a.large != b.large) return a.large;
    if (a.large || a.group == b.group) return a.distance < b.distance;
    return a.group < b.group;
  });
  upload.clear();
  runs.clear();
  for (const Item& item : opaque) {
    if (runs.empty() || runs.back().group != item.group || runs.back().large != item.large) {
      // Items arrive nearest first within a group, so the first one's distance is the run's
      // nearest.
      runs.push_back({item.group, upload.size(), 0, item.distance, item.large});
    }
    ++runs.back().count;
    upload.push_back(instances[item.instance]);
  }
  // Must be stable: the comparison treats all large runs as equal, and only a stable sort keeps
  // the nearest-first order they already have.
  std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
    if (a.large != b.large) return a.large;
    return !a.large && a.nearest < b.nearest;
  });
  std::sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
  // See-through records follow all the runs, so the k-th one sits at firstTransparent + k.
  size_t firstTransparent = upload.size();
  for (const Item& item : transparent) upload.push_back(instances[item.instance]);
  stats.objects += int(upload.size());

  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.Id());
  GLsizeiptr bytes = GLsizeiptr(std::max<size_t>(upload.size(), 1) * sizeof(Instance));
  // Passing no data gives the buffer new storage, so the driver need not wait for draws still
  // reading the old contents. The size is at least one record, even for an empty frame.
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
  if (!upload.empty()) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(upload.size() * sizeof(Instance)), upload.data());

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Our triangles wind so that cross(b - a, c - a) points out of the surface; in a left-handed
  // view that is clockwise on screen.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  // Kept per call, not per program lifetime, because the next call may bring another camera or
  // other lighting.
  std::array<bool, kProgramCount> prepared{};
  // Makes a group's program current (the frame's uniforms set once); false when it cannot be
  // built.
  auto useGroup = [&](uint64_t group) {
    int index = int(group % kProgramCount);
    std::string error;
    SurfaceProgram* sp = Program(index, error);
    if (!sp) {
      if (!error.empty()) Log::Error("drawing: " + error);
      return false;
    }
    glUseProgram(sp->program.Id());
    if (prepared[size_t(index)]) return true;
    prepared[size_t(index)] = true;
    glUniformMatrix4fv(sp->viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform3f(sp->cameraPosition, cameraPosition.x, cameraPosition.y, cameraPosition.z);
    glUniform3f(sp->ambient, lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
    glUniform3f(sp->fogColor, lighting.fogColor.r, lighting.fogColor.g, lighting.fogColor.b);
    glUniform1f(sp->fogDensity, lighting.fogDensity);
    glUniform1f(sp->exposure, lighting.exposure);
    glUniform1f(sp->time, time);
    glUniform2f(sp->viewport, viewport.x, viewport.y);
    // What water mirrors: the sky, or the fog where there is none.
    const Color& zenith = lighting.sky.enabled ? lighting.sky.zenith : lighting.fogColor;
    const Color& horizon = lighting.sky.enabled ? lighting.sky.horizon : lighting.fogColor;
    glUniform3f(sp->skyZenith, zenith.r, zenith.g, zenith.b);
    glUniform3f(sp->skyHorizon, horizon.r, horizon.g, horizon.b);
    return true;
  };
  auto meshOf = [&](uint64_t group) -> Mesh& { return MeshAt(int(group / kProgramCount)); };
  for (const Run& run : runs) {
    if (!useGroup(run.group)) continue;
    Mesh& mesh = meshOf(run.group);
    DrawInstances(mesh, run.first, run.count);
    ++stats.drawCalls;
    stats.triangles += int(mesh.indexCount / 3 * GLsizei(run.count));
  }

  // The sky where nothing opaque was drawn, before the see-through things in front of it.
  if (lighting.sky.enabled && !camera.overlay) DrawSky(viewProjection, cameraPosition, lighting, viewport, stats);

  DrawLabels(world, layerMask, viewProjection, cameraPosition, lighting, stats);

  if (!transparent.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The depth test stays on, so walls still cover see-through objects, but these write no depth
    // that would block one drawn later.
    glDepthMask(GL_FALSE);
    for (size_t k = 0; k < transparent.size(); ++k) {
      if (!useGroup(transparent[k].group)) continue;
      Mesh& mesh = meshOf(transparent[k].group);
      // One instance per call keeps the far-to-near order, which blending needs.
      DrawInstances(mesh, firstTransparent + k, 1);
      ++stats.drawCalls;
      stats.triangles += int(mesh.indexCount / 3);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  DrawDebugLines(viewProjection, stats);
  glBindVertexArray(0);
  // Comes after the last draw, so no slot is freed while this frame's groups still refer to it.
  ReleaseExpiredMeshes();
}

// Draws each text as a single textured quad in the world. GL state is set at the first label that
// has a texture and put back at the end only if that happened, so a scene without labels costs no
// state changes.
void WorldPass::DrawLabels(const World& world, unsigned layerMask, const Mat4& viewProjection,
                           const Vec3& cameraPosition, const SceneLighting& lighting, WorldPassStats& stats) {
  bool started = false;
  for (const TextMesh* label : TextMesh::AllEnabled()) {
    if (&label->GetWorld() != &world || !label->IsActiveAndEnabled() || label->text.empty()) continue;
    const GameObject& go = label->GetGameObject();
    if (!(layerMask & LayerBit(go.GetLayer()))) continue;
    TextStyle style;
    style.pixelSize = 64;
    // Anything other than "left" or "right" is centred.
    style.align = label->alignment == "left" ? 0 : label->alignment == "right" ? 2 : 1;
    const TextTexture* tex = text ? text->Get(label->text, style) : nullptr;
    if (!tex) continue;
    if (!started) {
      started = true;
      glUseProgram(labelProgram.Id());
      glUniformMatrix4fv(uLabelViewProjection, 1, GL_FALSE, &viewProjection[0][0]);
      glUniform3f(uLabelCamera, cameraPosition.x, cameraPosition.y, cameraPosition.z);
      glUniform3f(uLabelFogColor, lighting.fogColor.r, lighting.fogColor.g, lighting.fogColor.b);
      glUniform1f(uLabelFogDensity, lighting.fogDensity);
      glUniform1i(uLabelTexture, 0);
      glActiveTexture(GL_TEXTURE0);
      glBindVertexArray(labelVao.Id());
      glBindBuffer(GL_ARRAY_BUFFER, labelBuffer.Id());
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
    }
    // Sized so one line is characterSize metres high; it faces along the object's forward and
    // reads left to right for someone looking that way.
    const Transform& t = go.transform;
    Vec3 scale = t.LossyScale();
    // Metres per texture pixel. With characterSize 0.5 and a line height of 80 it is 0.00625, so a
    // texture 320 pixels wide spans 2 metres before scaling. The minimum of 1 avoids a division by
    // zero.
    float perPixel = label->characterSize / float(std::max(tex->lineHeight, 1));
    float w = float(tex->width) * perPixel * scale.x, h = float(tex->height) * perPixel * scale.y;
    // Where the left edge lies relative to the object's position, along its right axis. Vertically
    // the quad is always centred on that position.
    float left = style.align == 0 ? 0.0f : style.align == 1 ? -w * 0.5f : -w;
    Vec3 o = t.Position(), right = t.Right(), up = t.Up();
    Vec3 bl = o + right * left - up * (h * 0.5f), br = bl + right * w, tl = bl + up * h, tr = br + up * h;
    // Corners in triangle-strip order: bottom left, bottom right, top left, top right. v is 0 at
    // the top, so the texture's first row is the top of the text.
    float quad[20] = {bl.x, bl.y, bl.z, 0, 1, br.x, br.y, br.z, 1, 1, tl.x, tl.y, tl.z, 0, 0, tr.x, tr.y, tr.z, 1, 0};
    // Reusing the same 80 bytes is fine, as GL runs commands in order and earlier labels are drawn
    // with their own corners.
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(quad), quad);
    glUniform4f(uLabelColor, label->color.r, label->color.g, label->color.b, label->color.a);
    glBindTexture(GL_TEXTURE_2D, tex->texture);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++stats.drawCalls;
    ++stats.labels;
  }
  if (started) {
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
  }
}

// Covers the screen with one triangle that takes nothing from a buffer. The inverse matrix leads
// from screen positions back into the world. Depth and culling state are restored at the end
// because the label and see-through steps rely on what Draw set.
void WorldPass::DrawSky(const Mat4& viewProjection, const Vec3& cameraPosition, const SceneLighting& lighting,
                        const Vec2& viewport, WorldPassStats& stats) {
  const SkySettings& sky = lighting.sky;
  const Mat4 inverse = glm::inverse(viewProjection);
  glUseProgram(skyProgram.Id());
  glUniformMatrix4fv(uSkyInverse, 1, GL_FALSE, &inverse[0][0]);
  glUniform3f(uSkyCamera, cameraPosition.x, cameraPosition.y, cameraPosition.z);
  glUniform3f(uSkyZenith, sky.zenith.r, sky.zenith.g, sky.zenith.b);
  glUniform3f(uSkyHorizon, sky.horizon.r, sky.horizon.g, sky.horizon.b);
  glUniform1f(uSkyStars, sky.stars);
  Vec3 moon = Normalized(sky.moonDirection);
  glUniform3f(uSkyMoonDirection, moon.x, moon.y, moon.z);
  // Compares by the cosine of half the moon's angular size: a size of 4 degrees gives cos 2 =
  // 0.9994. No cosine exceeds 1, so 2 is a threshold no direction can reach and the moon stays
  // off.
  glUniform1f(uSkyMoonCos, sky.moon ? std::cos(sky.moonSize * 0.5f * kDeg2Rad) : 2.0f);
  glUniform3f(uSkyMoonColor, sky.moonColor.r, sky.moonColor.g, sky.moonColor.b);
  glUniform1f(uSkyExposure, lighting.exposure);
  glUniform2f(uSkyViewport, viewport.x, viewport.y);
  // At the far plane behind everything drawn: the depth test keeps it off covered pixels.
  glDepthFunc(GL_LEQUAL);
  // GL_LEQUAL is needed because a pixel at the far plane equals the cleared depth, which GL_LESS
  // would reject. Writing that depth would change nothing useful, so writes are off.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(skyVao.Id());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  ++stats.drawCalls;
}

// Rebuilds the vertex list on each call and leaves the debug lines themselves in place. The depth
// test is still on from Draw, so solid objects cover the lines behind them.
void WorldPass::DrawDebugLines(const Mat4& viewProjection, WorldPassStats& stats) {
  if (!DebugDraw::Enabled() || DebugDraw::Lines().empty()) return;
  lineVertices.clear();
  for (const DebugDraw::Line& l : DebugDraw::Lines()) {
    // Fourteen floats per line: two ends of seven, both with the line's colour.
    lineVertices.insert(lineVertices.end(), {l.from.x, l.from.y, l.from.z, l.color.r, l.color.g, l.color.b, l.color.a,
                                             l.to.x, l.to.y, l.to.z, l.color.r, l.color.g, l.color.b, l.color.a});
  }
  glUseProgram(lineProgram.Id());
  glUniformMatrix4fv(uLineViewProjection, 1, GL_FALSE, &viewProjection[0][0]);
  glBindVertexArray(lineVao.Id());
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer.Id());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(lineVertices.size() * sizeof(float)), lineVertices.data(), GL_STREAM_DRAW);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Seven floats make a vertex, so three lines give 42 floats and 6 vertices.
  glDrawArrays(GL_LINES, 0, GLsizei(lineVertices.size() / 7));
  glDisable(GL_BLEND);
  ++stats.drawCalls;
}

}  // namespace engine::gl
