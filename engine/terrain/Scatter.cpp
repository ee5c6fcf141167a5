/*
 * Places copies by rejection: Spread draws a spot, turn and size, tests the spot against the
 * ground, the height limits, the keep-out circles and the copies already placed, and builds the
 * prefab at the first spot that passes. A private generator supplies the draws, so other users of
 * random numbers do not disturb them. Spread does its work once, through a direct call or through
 * Awake.
 */
#include "engine/terrain/Scatter.h"

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/terrain/Terrain.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

constexpr int kTriesPerCopy = 30;

// A small generator of its own, so the places depend on the fields alone (not on the run's seed).
class Draws {
 public:
  // Seed 0 also starts from a nonzero state, which matters because the shifts in Unit would keep a
  // zero state at zero.
  explicit Draws(int seed) : state(uint64_t(uint32_t(seed)) * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  float Unit() {  // [0, 1)
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    // The top 24 bits over 2^24, which a float holds exactly, so the result stays below 1.
    return float((state * 0x2545F4914F6CDD1Dull) >> 40) / float(1ull << 24);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

 private:
  uint64_t state;
};

void MarkStatic(GameObject& obj) {
  obj.SetStatic(true);
  for (Transform* child : obj.transform.Children()) MarkStatic(child->GetGameObject());
}

}  // namespace

void Scatter::Bind(TypeBuilder<Scatter>& t) {
  t.Field("prefab", &Scatter::prefab)
      .Field("count", &Scatter::count)
      .Field("seed", &Scatter::seed)
      .Field("area", &Scatter::area)
      .Field("spacing", &Scatter::spacing)
      .Field("scale", &Scatter::scale)
      .Field("keepOut", &Scatter::keepOut)
      .Field("minHeight", &Scatter::minHeight)
      .Field("maxHeight", &Scatter::maxHeight);
}

void Scatter::Awake() {
  if (!spread) Spread(Terrain::InWorld(GetWorld()));
}

int Scatter::Spread(const std::vector<const Terrain*>& terrains) {
  if (spread) return 0;
  // Set before the checks, so a call without content or prefab also uses up the one chance.
  spread = true;
  World& world = GetWorld();
  GameObject& self = GetGameObject();
  Content* content = world.GetContent();
  if (!content || prefab.empty()) {
    Log::Once(LogLevel::Warning, "scatter:" + self.Name(), "scatter \"" + self.Name() + "\": no prefab to spread");
    return 0;
  }
  Draws draws(seed);
  const Vec3 middle = GetTransform().Position();
  std::vector<Vec2> placed;
  world.BeginBatch();  // the copies wake together, after all of them exist
  for (int n = 0; n < count; ++n) {
    for (int attempt = 0; attempt < kTriesPerCopy; ++attempt) {
      Vec2 p(middle.x + draws.Range(-0.5f, 0.5f) * area.x, middle.z + draws.Range(-0.5f, 0.5f) * area.y);
      float yaw = draws.Range(0.0f, 360.0f);
      // Accepts scale with its two ends in either order.
      float size = draws.Range(std::min(scale.x, scale.y), std::max(scale.x, scale.y));
      float ground = middle.y;
      // Without terrains the copies stand at this object's height; with some, a spot that none of
      // them covers is refused.
      if (!terrains.empty() && !Terrain::GroundHeight(terrains, p.x, p.y, ground)) continue;
      if (ground < minHeight || ground > maxHeight) continue;
      bool clear = std::none_of(keepOut.begin(), keepOut.end(), [&](const Vec3& c) {
        return glm::length(p - Vec2(c.x, c.y)) < c.z;
      });
      clear = clear && std::none_of(placed.begin(), placed.end(), [&](const Vec2& q) { return glm::length(p - q) < spacing; });
      if (!clear) continue;
      GameObject* copy = content->BuildPrefab(world, prefab, false);  // part of the scene: no "(Clone)"
      if (!copy) {
        // The batch must be closed on this way out too.
        world.EndBatch();
        return int(placed.size());  // the content loader said why
      }
      copy->transform.SetPosition(Vec3(p.x, ground, p.y));
      copy->transform.SetRotation(AngleAxis(yaw, vec3::up));
      copy->transform.SetParent(&self.transform, true);
      // Multiplies the prefab's own scale, so its proportions stay.
      copy->transform.SetLocalScale(copy->transform.LocalScale() * size);
      if (self.IsStatic()) MarkStatic(*copy);
      placed.push_back(p);
      break;
    }
  }
  world.EndBatch();
  return int(placed.size());
}

}  // namespace engine
