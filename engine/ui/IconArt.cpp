/*
 * Turns a name into a square grid of 8-bit coverage values by evaluating a formula at the centre
 * of every pixel. Icons are built from signed distances, joined by minima and maxima, which Fill
 * turns into coverage with an outline smoothed over one pixel; frames return coverage directly.
 * Two tables, built on first use, map the names to the formulas and also supply the public name
 * lists. RasterizeIcon and RasterizeFrame look a name up and hand its formula to the shared
 * Rasterize, which checks the size and fills the caller's buffer.
 */
#include "engine/ui/IconArt.h"

#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace engine {

namespace {

// Signed distances in the icon's square, coordinates -1..1 with y up; negative inside.
float Circle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }

float Ring(Vec2 p, Vec2 c, float r, float halfWidth) { return std::fabs(glm::length(p - c) - r) - halfWidth; }

float Capsule(Vec2 p, Vec2 a, Vec2 b, float r) {
  Vec2 pa = p - a, ba = b - a;
  // h is the place along the segment nearest to p, held to 0..1 so that the ends come out round.
  // The floor on the divisor avoids 0/0 when a equals b; the capsule is then a circle.
  float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-9f), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}

// `half` already includes the rounding: adding r shrinks the box and the final subtraction grows
// it back with round corners. Keep r within the smaller half extent, or the box no longer reaches
// its stated size.
float RoundBox(Vec2 p, Vec2 c, Vec2 half, float r) {
  Vec2 q = glm::abs(p - c) - half + Vec2(r);
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Takes a closed outline in either winding, concave ones included. The list must not be empty, and
// neighbouring points must differ: a zero-length edge would divide zero by zero.
float Polygon(Vec2 p, std::initializer_list<Vec2> points) {
  const Vec2* v = points.begin();
  size_t n = points.size();
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    Vec2 e = v[j] - v[i], w = p - v[i];
    Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    // Each edge that crosses the horizontal line through p to the right of p flips the sign, so an
    // odd number of crossings means inside. The half-open test on y keeps a corner shared by two
    // edges from counting twice where the outline passes through it.
    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

float Union(float a, float b) { return std::min(a, b); }
// Intersects a with the outside of b. As with Union, the sign is exact but the size of the result
// may be only a bound away from the outline; that suffices because Fill only grades values within
// half a pixel of zero.
float Cut(float a, float b) { return std::max(a, -b); }

// Turns the sample point counterclockwise, so a shape evaluated at the result is drawn turned
// clockwise.
Vec2 Rotate(Vec2 p, float degrees) {
  float a = degrees * kDeg2Rad, c = std::cos(a), s = std::sin(a);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// The shaft starts 0.35 above the tip, inside the 0.45 tall head, so no seam shows. `length` runs
// from the tip to the centre of the shaft's round end.
float ArrowDown(Vec2 p, Vec2 tip, float length, float shaft) {
  float head = Polygon(p, {tip, tip + Vec2(-0.45f, 0.45f), tip + Vec2(0.45f, 0.45f)});
  return Union(head, Capsule(p, tip + Vec2(0, 0.35f), tip + Vec2(0, length), shaft));
}

// A figure from head, body and limbs as capsules.
float Figure(Vec2 p, Vec2 head, std::initializer_list<std::pair<Vec2, Vec2>> limbs, float width) {
  float d = Circle(p, head, 0.17f);
  for (auto& l : limbs) d = Union(d, Capsule(p, l.first, l.second, width));
  return d;
}

// Coverage 0..1 for a point (not a distance): lets shapes have see-through parts.
using Shape = std::function<float(Vec2 p, float pixel)>;

// Falls linearly from 1 to 0 across one pixel centred on the outline: d = 0 gives 0.5, half a
// pixel inside gives 1.
float Fill(float d, float pixel) { return std::clamp(0.5f - d / pixel, 0.0f, 1.0f); }

// The distance function is captured by value because the returned shape outlives the argument.
Shape Solid(std::function<float(Vec2)> sdf) {
  return [sdf](Vec2 p, float pixel) { return Fill(sdf(p), pixel); };
}

const std::map<std::string, Shape>& Shapes() {
  static const std::map<std::string, Shape> shapes = {
      {"icon:drop", Solid([](Vec2 p) {
         // An arrow down onto the floor.
         return Union(ArrowDown(p, Vec2(0, -0.35f), 1.15f, 0.11f), Capsule(p, Vec2(-0.7f, -0.72f), Vec2(0.7f, -0.72f), 0.09f));
       })},
      {"icon:crouch", Solid([](Vec2 p) {
         float figure = Figure(p, Vec2(-0.1f, 0.2f),
                               {{{-0.2f, 0.0f}, {-0.45f, -0.35f}},
                                {{-0.45f, -0.35f}, {0.0f, -0.45f}},
                                {{0.0f, -0.45f}, {-0.15f, -0.85f}},
                                {{-0.25f, -0.05f}, {0.15f, -0.2f}}},
                               0.1f);
         // Shifting the sample point moves the arrow to the right: its tip lands at (0.55, -0.55).
         float arrow = ArrowDown(p - Vec2(0.55f, 0), Vec2(0, -0.55f), 1.0f, 0.07f);
         return Union(figure, arrow);
       })},
      {"icon:stand", Solid([](Vec2 p) {
         float figure = Figure(p, Vec2(-0.2f, 0.62f),
                               {{{-0.2f, 0.4f}, {-0.2f, -0.2f}},
                                {{-0.2f, -0.2f}, {-0.38f, -0.85f}},
                                {{-0.2f, -0.2f}, {-0.02f, -0.85f}},
                                {{-0.2f, 0.3f}, {-0.5f, -0.1f}},
                                {{-0.2f, 0.3f}, {0.1f, -0.1f}}},
                               0.1f);
         Vec2 q = p - Vec2(0.55f, 0);
         // Negating y makes the arrow point up, with its tip at y 0.55 and its tail at -0.45.
         float arrow = ArrowDown(Vec2(q.x, -q.y), Vec2(0, -0.55f), 1.0f, 0.07f);
         return Union(figure, arrow);
       })},
      {"icon:shoot", Solid([](Vec2 p) {
         float d = Ring(p, Vec2(0), 0.55f, 0.07f);
         d = Union(d, Circle(p, Vec2(0), 0.11f));
         d = Union(d, Capsule(p, Vec2(0, 0.35f), Vec2(0, 0.92f), 0.06f));
         d = Union(d, Capsule(p, Vec2(0, -0.35f), Vec2(0, -0.92f), 0.06f));
         d = Union(d, Capsule(p, Vec2(0.35f, 0), Vec2(0.92f, 0), 0.06f));
         return Union(d, Capsule(p, Vec2(-0.35f, 0), Vec2(-0.92f, 0), 0.06f));
       })},
      {"icon:skull", Solid([](Vec2 p) {
         float d = Union(Circle(p, Vec2(0, 0.15f), 0.68f), RoundBox(p, Vec2(0, -0.5f), Vec2(0.38f, 0.3f), 0.1f));
         d = Cut(d, Circle(p, Vec2(-0.27f, 0.1f), 0.18f));
         d = Cut(d, Circle(p, Vec2(0.27f, 0.1f), 0.18f));
         d = Cut(d, Polygon(p, {{0, -0.1f}, {-0.09f, -0.28f}, {0.09f, -0.28f}}));
         for (float x : {-0.2f, 0.0f, 0.2f}) d = Cut(d, Capsule(p, Vec2(x, -0.55f), Vec2(x, -0.8f), 0.035f));
         return d;
       })},
      {"icon:ghost", Solid([](Vec2 p) {
         // The box is as wide as the circle and its top edge lies on the circle's centre line, so
         // the sides run straight on from the dome.
         float body = Union(Circle(p, Vec2(0, 0.2f), 0.62f), RoundBox(p, Vec2(0, -0.3f), Vec2(0.62f, 0.5f), 0.0f));
         for (float x : {-0.42f, 0.0f, 0.42f}) body = Cut(body, Circle(p, Vec2(x, -0.85f), 0.19f));
         body = Cut(body, Circle(p, Vec2(-0.22f, 0.25f), 0.12f));
         return Cut(body, Circle(p, Vec2(0.22f, 0.25f), 0.12f));
       })},
      {"icon:camera", Solid([](Vec2 p) {
         // A surveillance camera on its arm.
         Vec2 q = Rotate(p - Vec2(0.05f, 0.3f), 18.0f);
         float body = RoundBox(q, Vec2(0), Vec2(0.62f, 0.24f), 0.08f);
         body = Union(body, RoundBox(q, Vec2(-0.72f, 0), Vec2(0.1f, 0.16f), 0.03f));
         body = Cut(body, Circle(q, Vec2(-0.45f, 0), 0.09f));
         float arm = Union(Capsule(p, Vec2(0.35f, 0.05f), Vec2(0.55f, -0.45f), 0.07f),
                           RoundBox(p, Vec2(0.55f, -0.7f), Vec2(0.3f, 0.07f), 0.03f));
         return Union(body, arm);
       })},
      {"icon:energy", Solid([](Vec2 p) {
         return Polygon(p, {{0.2f, 0.95f}, {-0.5f, -0.1f}, {-0.05f, -0.1f}, {-0.25f, -0.95f}, {0.5f, 0.15f}, {0.05f, 0.15f}});
       })},
      {"icon:settings", Solid([](Vec2 p) {
         float d = Circle(p, Vec2(0), 0.6f);
         // One tooth is repeated every 45 degrees by turning the sample point; its inner edge at
         // 0.52 lies within the 0.6 disc, so no gap shows.
         for (int i = 0; i < 8; ++i) d = Union(d, RoundBox(Rotate(p, float(i) * 45.0f), Vec2(0, 0.72f), Vec2(0.14f, 0.2f), 0.04f));
         return Cut(d, Circle(p, Vec2(0), 0.26f));
       })},
      {"icon:pause", Solid([](Vec2 p) {
         return Union(RoundBox(p, Vec2(-0.3f, 0), Vec2(0.15f, 0.7f), 0.06f), RoundBox(p, Vec2(0.3f, 0), Vec2(0.15f, 0.7f), 0.06f));
       })},
      {"icon:play", Solid([](Vec2 p) { return Polygon(p, {{-0.45f, 0.7f}, {-0.45f, -0.7f}, {0.7f, 0}}); })},
      {"icon:check", Solid([](Vec2 p) {
         return Union(Capsule(p, Vec2(-0.62f, 0.0f), Vec2(-0.18f, -0.5f), 0.13f), Capsule(p, Vec2(-0.18f, -0.5f), Vec2(0.68f, 0.55f), 0.13f));
       })},
      {"icon:close", Solid([](Vec2 p) {
         return Union(Capsule(p, Vec2(-0.6f, -0.6f), Vec2(0.6f, 0.6f), 0.12f), Capsule(p, Vec2(-0.6f, 0.6f), Vec2(0.6f, -0.6f), 0.12f));
       })},
      {"icon:lock", Solid([](Vec2 p) {
         // Keeps the ring above y 0.1, which is the body's top edge (-0.35 + 0.45), so the shackle
         // ends where the body begins.
         float shackle = std::max(Ring(p, Vec2(0, 0.25f), 0.36f, 0.09f), -(p.y - 0.1f));
         float body = RoundBox(p, Vec2(0, -0.35f), Vec2(0.58f, 0.45f), 0.1f);
         body = Cut(body, Union(Circle(p, Vec2(0, -0.25f), 0.11f), Capsule(p, Vec2(0, -0.3f), Vec2(0, -0.55f), 0.05f)));
         return Union(shackle, body);
       })},
      {"icon:coin", Solid([](Vec2 p) {
         float d = Cut(Circle(p, Vec2(0), 0.85f), Ring(p, Vec2(0), 0.65f, 0.045f));
         return Cut(d, RoundBox(p, Vec2(0), Vec2(0.1f, 0.38f), 0.05f));
       })},
      {"icon:eye", Solid([](Vec2 p) {
         // The maximum intersects two circles, leaving a lens that reaches 0.4 above and below the
         // centre. The hole of radius 0.4 cut from it therefore just touches both lids.
         float almond = std::max(Circle(p, Vec2(0, -0.55f), 0.95f), Circle(p, Vec2(0, 0.55f), 0.95f));
         float iris = Ring(p, Vec2(0), 0.3f, 0.06f);
         return Union(Cut(almond, Circle(p, Vec2(0), 0.4f)), Union(iris, Circle(p, Vec2(0), 0.14f)));
       })},
      {"icon:back", Solid([](Vec2 p) {
         float head = Polygon(p, {{-0.75f, 0}, {-0.2f, 0.5f}, {-0.2f, -0.5f}});
         return Union(head, Capsule(p, Vec2(-0.3f, 0), Vec2(0.7f, 0), 0.13f));
       })},
      {"icon:home", Solid([](Vec2 p) {
         float roof = Polygon(p, {{0, 0.85f}, {-0.85f, 0.05f}, {0.85f, 0.05f}});
         float house = Union(roof, RoundBox(p, Vec2(0, -0.4f), Vec2(0.55f, 0.45f), 0.02f));
         return Cut(house, RoundBox(p, Vec2(0, -0.55f), Vec2(0.15f, 0.3f), 0.02f));
       })},
      {"icon:star", Solid([](Vec2 p) {
         auto pt = [](int i) {
           float a = (90.0f + float(i) * 36.0f) * kDeg2Rad;
           // Even corners are the star's points, odd ones the notches between them.
           float r = i % 2 == 0 ? 0.9f : 0.38f;
           return Vec2(std::cos(a) * r, std::sin(a) * r - 0.05f);
         };
         return Polygon(p, {pt(0), pt(1), pt(2), pt(3), pt(4), pt(5), pt(6), pt(7), pt(8), pt(9)});
       })},
      {"icon:offline", Solid([](Vec2 p) {
         // Three arcs of a wireless signal over a dot, struck through.
         float wedge = std::max(std::fabs(p.x) * 0.8f - (p.y + 0.55f) * 0.75f, -(p.y + 0.55f));
         float arcs = Union(Ring(p, Vec2(0, -0.55f), 1.05f, 0.09f),
                            Union(Ring(p, Vec2(0, -0.55f), 0.72f, 0.09f), Ring(p, Vec2(0, -0.55f), 0.4f, 0.09f)));
         float signal = Union(std::max(arcs, wedge), Circle(p, Vec2(0, -0.55f), 0.14f));
         float slash = Capsule(p, Vec2(-0.75f, 0.75f), Vec2(0.75f, -0.75f), 0.1f);
         // The signal is cut twice as wide as the slash, which leaves a clear gap of 0.1 along
         // both its sides.
         return Union(Cut(signal, Capsule(p, Vec2(-0.75f, 0.75f), Vec2(0.75f, -0.75f), 0.2f)), slash);
       })},
      {"icon:retry", Solid([](Vec2 p) {
         // A ring open at the top right, an arrow head on its upper end.
         float ring = Cut(Ring(p, Vec2(0), 0.6f, 0.12f), std::max(-p.x, -p.y));
         float head = Polygon(p, {{0.32f, 0.6f}, {-0.02f, 0.92f}, {-0.02f, 0.28f}});
         return Union(ring, head);
       })},
      {"joystick:base", [](Vec2 p, float pixel) {
         // A rim with a see-through middle.
         float rim = Fill(Ring(p, Vec2(0), 0.93f, 0.05f), pixel);
         float inside = Fill(Circle(p, Vec2(0), 0.9f), pixel) * 0.3f;
         return std::max(rim, inside);
       }},
      {"joystick:knob", [](Vec2 p, float pixel) {
         float disc = Fill(Circle(p, Vec2(0), 0.95f), pixel) * 0.85f;
         float rim = Fill(Ring(p, Vec2(0), 0.88f, 0.05f), pixel);
         return std::max(disc, rim);
       }},
  };
  return shapes;
}

// Frames: coverage from a point of the stretched square, -1..1 on both axes.
using FrameShape = std::function<float(Vec2 p)>;

float SmoothStep(float from, float to, float x) {
  float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// With the vignette's limits, the middle of an edge (length 1) gets about 0.61 and a corner
// (length 1.41) about 0.997.
const std::map<std::string, FrameShape>& FrameShapes() {
  static const std::map<std::string, FrameShape> shapes = {
      // Clear within about 40% of the way to the edges, full just beyond the corners.
      {"frame:vignette", [](Vec2 p) { return SmoothStep(0.4f, 1.45f, glm::length(p)); }},
  };
  return shapes;
}

// A refused size leaves `coverage` as it was; both callers clear it beforehand, so they hand it
// back empty.
bool Rasterize(int size, std::vector<uint8_t>& coverage, const std::function<float(Vec2, float)>& shape) {
  if (size < 1 || size > 2048) return false;
  coverage.resize(size_t(size) * size_t(size));
  const float pixel = 2.0f / float(size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Samples pixel centres and flips y to put row 0 at the top: for size 4 a pixel is 0.5 wide
      // and the first sample is (-0.75, 0.75).
      Vec2 p(-1.0f + (float(x) + 0.5f) * pixel, 1.0f - (float(y) + 0.5f) * pixel);
      float c = shape(p, pixel);
      // Clamping first keeps the value within a byte; a coverage of 0.5 is stored as 128.
      coverage[size_t(y) * size + x] = uint8_t(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
    }
  }
  return true;
}

// The names come out sorted, in the map's own order.
template <class Map>
std::vector<std::string> NamesOf(const Map& shapes) {
  std::vector<std::string> n;
  for (auto& [name, shape] : shapes) n.push_back(name);
  return n;
}

}  // namespace

const std::vector<std::string>& IconNames() {
  static const std::vector<std::string> names = NamesOf(Shapes());
  return names;
}

bool IsIconName(const std::string& name) { return Shapes().count(name) > 0; }

bool RasterizeIcon(const std::string& name, int size, std::vector<uint8_t>& coverage) {
  coverage.clear();
  auto it = Shapes().find(name);
  return it != Shapes().end() && Rasterize(size, coverage, it->second);
}

const std::vector<std::string>& FrameNames() {
  static const std::vector<std::string> names = NamesOf(FrameShapes());
  return names;
}

bool IsFrameName(const std::string& name) { return FrameShapes().count(name) > 0; }

bool RasterizeFrame(const std::string& name, int size, std::vector<uint8_t>& coverage) {
  coverage.clear();
  auto it = FrameShapes().find(name);
  if (it == FrameShapes().end()) return false;
  const FrameShape& shape = it->second;
  // Frames take no pixel size, so the adapter drops it.
  return Rasterize(size, coverage, [&shape](Vec2 p, float) { return shape(p); });
}

}  // namespace engine
