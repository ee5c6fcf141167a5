#pragma once
// Draws the world as seen by a camera: the mesh renderers of its culling layers, lit per pixel
// by up to 15 lights a frame and the 3 strongest on each object, fogged; then the scene's sky
// where nothing was drawn (world cameras only), 3D text labels, see-through objects far to
// near, and debug lines. Opaque objects are instanced, one draw call for each run of objects
// that share a mesh, pattern and number of lights: the large ones (walls, floors) first,
// strictly nearest first, then the others grouped, each group's run nearest first.
#include "engine/math/Math.h"
#include "engine/render/OcclusionBuffer.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/gl/GlObjects.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Camera;
class MeshRenderer;
struct PrimitiveMesh;
class World;
}  // namespace engine

namespace engine::gl {

class TextCache;

struct WorldPassStats {
  int drawCalls = 0;
  int objects = 0;   // drawn
  int culled = 0;    // outside the view
  int occluded = 0;  // in the view, behind walls
  int triangles = 0;
  int lights = 0;
  int labels = 0;
};

class WorldPass {
 public:
  bool occlusionCulling = true;
  // Draws that start at any object of the stream, where the driver has them (OpenGL 4.2 or
  // ARB_base_instance); off, or without them, each run points the instance attributes at its
  // first object.
  bool baseInstanceDraws = true;

  bool Init(TextCache* text, std::string& error);
  // Draws for `camera` into the current framebuffer (viewport already set). `lighting` is the
  // scene's mood; `time` animates water.
  void Draw(const World& world, const Camera& camera, unsigned layerMask, const SceneLighting& lighting,
            float aspect, const Vec2& viewport, float time, WorldPassStats& stats);
  // Meshes built by code that have a copy on the GPU now (released once nobody holds them).
  int SharedMeshCount() const { return int(sharedSlots.size()); }

 private:
  // The seven primitives, then low-detail sphere, capsule, cylinder and cone for small ones.
  // Meshes built by code follow from index kMeshCount on, one slot each while they live.
  static constexpr int kMeshCount = 11;
  struct Mesh {
    GlVertexArray vao;
    GlBuffer vertices;
    GlBuffer indices;
    GLsizei indexCount = 0;
    Vec3 centre{0};    // bounding sphere of the unscaled mesh
    float radius = 1;
  };
  struct SharedMesh {
    bool used = false;
    std::weak_ptr<const PrimitiveMesh> source;
    Mesh gpu;
  };
  struct Instance {  // the per-object stream, 224 bytes
    float row0[4], row1[4], row2[4];
    float color[4];
    float emission[4];  // rgb, a = pattern scale
    float lights[3][3][4];  // per light slot: position, colour, direction (as in the block)
  };
  // An object to draw: its group (mesh, program, light set) and distance.
  struct Item {
    uint64_t group;  // mesh × programs + program
    float distance;
    uint32_t instance;
    bool large;  // walls, floors, ceilings: drawn first, strictly nearest first
  };
  // A run of items of one group, drawn with one call.
  struct Run {
    uint64_t group;
    size_t first, count;
    float nearest;
    bool large;
  };
  // The frame's lights as the programs read them; slot 15 stays dark.
  struct LightBlock {
    float position[16][4];   // xyz, w = 1 / range² (0: no fall-off)
    float color[16][4];      // rgb × intensity, w = cone offset
    float direction[16][4];  // xyz = where it shines, w = cone scale
  };
  // One program per pattern and light count, with its uniforms; built when first needed.
  struct SurfaceProgram {
    GlProgram program;
    bool failed = false;
    GLint viewProjection = -1, cameraPosition = -1, ambient = -1, fogColor = -1, fogDensity = -1, exposure = -1,
          time = -1, viewport = -1, skyZenith = -1, skyHorizon = -1;
  };
  // Programs loop over 1 or 3 light slots (the slots an object does not fill read the dark
  // one): few programs keep the driver's compiled code small (on a software rasteriser about
  // half a megabyte each).
  static constexpr int kLightCounts = 2;
  static constexpr int kProgramCount = 10 * kLightCounts;    // pattern × light loop
  SurfaceProgram* Program(int program, std::string& error);
  struct FrameLight {
    Vec3 position;
    float range;
    int kind;  // 0 directional, 1 point, 2 spot
    float strength;
  };

  void Upload(const PrimitiveMesh& source, Mesh& mesh);
  // The mesh index of a mesh built by code, uploaded the first time it is seen; -1 when empty.
  int SharedMeshIndex(const std::shared_ptr<const PrimitiveMesh>& source);
  // Frees the GPU copies of meshes nobody holds any more.
  void ReleaseExpiredMeshes();
  Mesh& MeshAt(int index);
  void CollectLights(const World& world, const Vec3& cameraPosition);
  uint32_t ChooseLights(const Vec3& centre, float radius, uint32_t& slots) const;
  void PointInstances(Mesh& mesh, size_t firstInstance);
  // Draws `count` objects of the frame's stream from `first` on with `mesh` (program set).
  void DrawInstances(Mesh& mesh, size_t first, size_t count);
  void DrawLabels(const World& world, unsigned layerMask, const Mat4& viewProjection, const Vec3& cameraPosition,
                  const SceneLighting& lighting, WorldPassStats& stats);
  void DrawSky(const Mat4& viewProjection, const Vec3& cameraPosition, const SceneLighting& lighting,
               const Vec2& viewport, WorldPassStats& stats);
  void DrawDebugLines(const Mat4& viewProjection, WorldPassStats& stats);

  TextCache* text = nullptr;
  std::array<Mesh, kMeshCount> meshes;
  std::vector<SharedMesh> shared;
  std::unordered_map<const PrimitiveMesh*, int> sharedSlots;
  std::array<SurfaceProgram, kProgramCount> programs;
  GlBuffer instanceBuffer;
  bool haveBaseInstance = false;  // the driver's

  GlProgram labelProgram;
  GlVertexArray labelVao;
  GlBuffer labelBuffer;
  GLint uLabelViewProjection = -1, uLabelColor = -1, uLabelCamera = -1, uLabelFogColor = -1, uLabelFogDensity = -1,
        uLabelTexture = -1;

  GlProgram skyProgram;
  GlVertexArray skyVao;
  GLint uSkyInverse = -1, uSkyCamera = -1, uSkyZenith = -1, uSkyHorizon = -1, uSkyStars = -1, uSkyMoonDirection = -1,
        uSkyMoonCos = -1, uSkyMoonColor = -1, uSkyExposure = -1, uSkyViewport = -1;

  GlProgram lineProgram;
  GlVertexArray lineVao;
  GlBuffer lineBuffer;
  GLint uLineViewProjection = -1;

  // An object in the view, before the test against the walls.
  struct Candidate {
    const MeshRenderer* renderer;
    const Mat4* matrix;  // its object's, unchanged while the frame is drawn
    int mesh;
    Vec3 centre;
    float radius;
  };

  // Reused every frame (no allocations once they have grown).
  OcclusionBuffer occlusion;
  std::vector<Candidate> candidates;
  std::vector<Instance> instances;
  std::vector<Item> opaque;
  std::vector<Item> transparent;
  std::vector<Run> runs;
  std::vector<Instance> upload;
  std::vector<FrameLight> frameLights;
  std::vector<std::pair<float, int>> lightOrder;  // score, light index | kind << 16
  LightBlock lightBlock{};
  std::vector<float> lineVertices;
};

}  // namespace engine::gl
