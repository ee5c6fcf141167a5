/*
 * Holds the GLSL text of the renderer's programs and completes the pieces that cannot compile as
 * they stand. The world texts get a version line, a pattern number and a light count in front, so
 * one text yields a separate program for each combination; the sky's fragment text gets a version
 * line and the noise functions. The label, line and interface texts, and the sky's vertex text,
 * carry their own version line and go to the compiler unchanged. Each vertex text hands its
 * outputs to the fragment text of the same name, so declarations on both sides have to change
 * together.
 */
#include "engine/render/gl/Shaders.h"

#include <cstring>

namespace engine::gl::shaders {

// Looks the name up by exact, case-sensitive comparison and returns its place in the table:
// "brick" gives 8 and the empty name 0. An unknown name gives -1, which is no valid PATTERN value,
// so a caller has to check before using the result as an index. The name must not be null, since
// strcmp reads it.
int PatternId(const char* name) {
  // The order is the numbering: each entry's index must equal the PATTERN branch in kWorldFragment
  // that draws it, and the ten entries must agree with kPatternCount. A new pattern belongs at the
  // end, with its own branch there; inserting one in the middle would shift the later names to the
  // wrong surfaces.
  static const char* const names[] = {"", "wood", "tiles", "wallpaper", "grass", "water", "metal", "fabric", "brick", "dirt"};
  for (int i = 0; i < int(sizeof(names) / sizeof(names[0])); ++i) {
    if (std::strcmp(names[i], name) == 0) return i;
  }
  return -1;
}

namespace {
// Builds the lines that go before a world text. GLSL accepts #version only ahead of all other
// code, and each directive ends at its line break, so both the order and the newlines matter.
// Defines(8, 3) gives the version line, then PATTERN 8, then LIGHTS 3.
std::string Defines(int pattern, int lights) {
  return "#version 330 core\n#define PATTERN " + std::to_string(pattern) + "\n#define LIGHTS " +
         std::to_string(lights) + "\n";
}

// Value noise, shared by the surfaces' patterns and the sky.
const char* const kNoise = R"(
float Hash(vec2 p) {
  p = fract(p * vec2(123.34, 456.21));
  p += dot(p, p + 45.32);
  return fract(p.x * p.y);
}

float Noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x), u.y);
}
)";

}  // namespace

// Passes pattern 0 because the vertex text never reads PATTERN, so one vertex source serves all
// patterns of a light count. It has to be linked with a fragment source made for the same count,
// as the light arrays passed between the two are sized by LIGHTS. More than 3 lights would index
// past iLights[9], which holds three vectors per light.
std::string WorldVertexSource(int lights) { return Defines(0, lights) + kWorldVertex; }

// The noise goes between the defines and the body because GLSL needs a function declared before it
// is called. With 0 lights the light inputs and the loop drop out, leaving ambient light and
// emission.
std::string WorldFragmentSource(int pattern, int lights) { return Defines(pattern, lights) + kNoise + kWorldFragment; }

// Needs no defines, since the sky text reads neither PATTERN nor LIGHTS, but its stars and moon
// call Hash and Noise, so the noise has to come first.
std::string SkyFragmentSource() { return std::string("#version 330 core\n") + kNoise + kSkyFragment; }

// The matrix arrives as rows and is reassembled into columns, whose lengths are the object's
// scale. Dividing the normal by the squared scale before applying the matrix keeps it
// perpendicular under uneven scaling, provided the columns are at right angles: with scale (2, 1,
// 1), normal (1, 1, 0) becomes (0.25, 1, 0) and then (0.5, 1, 0), still perpendicular to the
// stretched edge (2, -1, 0). The 1e-8 floor avoids dividing by zero on a flattened axis. The
// normal leaves unnormalised; the fragment program normalises it. iLights fills locations 7 to 15.
const char* const kWorldVertex = R"(
// LIGHTS (1 or 3 slots) is defined in front of this text. The object's lights come with
// the object (instance attributes) and are handed on unchanged (flat).
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iRow0;       // the object's matrix, rows of the 3×4 affine part
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
layout(location = 5) in vec4 iColor;
layout(location = 6) in vec4 iEmission;   // rgb emission, a = pattern repeats per metre
layout(location = 7) in vec4 iLights[9];  // per light: position, colour, direction

uniform mat4 uViewProjection;

out vec3 vWorldPosition;
out vec3 vWorldNormal;
out vec3 vSurface;        // object-space position in metres (patterns stay on the object)
out vec3 vObjectNormal;
flat out vec4 vColor;
flat out vec4 vEmission;

#if LIGHTS > 0
flat out vec4 vLightPosition[LIGHTS];
flat out vec4 vLightColor[LIGHTS];
flat out vec4 vLightDirection[LIGHTS];
#endif

void main() {
  vec3 c0 = vec3(iRow0.x, iRow1.x, iRow2.x);
  vec3 c1 = vec3(iRow0.y, iRow1.y, iRow2.y);
  vec3 c2 = vec3(iRow0.z, iRow1.z, iRow2.z);
  mat3 linear = mat3(c0, c1, c2);
  vec3 scale = vec3(length(c0), length(c1), length(c2));
  vec3 world = linear * aPosition + vec3(iRow0.w, iRow1.w, iRow2.w);
  vWorldPosition = world;
  vWorldNormal = linear * (aNormal / max(scale * scale, vec3(1e-8)));
  vSurface = aPosition * scale;
  vObjectNormal = aNormal;
  vColor = iColor;
  vEmission = iEmission;
#if LIGHTS > 0
  for (int i = 0; i < LIGHTS; ++i) {
    vLightPosition[i] = iLights[3 * i];
    vLightColor[i] = iLights[3 * i + 1];
    vLightDirection[i] = iLights[3 * i + 2];
  }
#endif
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// SHINY must list exactly the patterns that set a highlight strength, or their highlight is never
// computed. At half a light's range the window is 1 - 0.25 = 0.75, squared 0.5625; at the range it
// is 0. The step on lambert keeps highlights off faces turned away from the light. Emission is
// added after exposure, so exposure does not change it. The fog constant is 1 / ln 2, which makes
// exp2 equal exp(-x²), the labels' curve: density 0.02 at 50 m leaves about 37% of the surface
// colour. The final darkening reaches 0.775 in the corners.
const char* const kWorldFragment = R"(
// PATTERN (0 plain, 1 wood, ... 9 dirt) and LIGHTS (how many light slots the loop reads) are
// defined in front of this text: one program per pattern and light count, so a pixel runs
// only its own pattern's code and a loop of fixed length (a software rasteriser runs every
// branch of an if, and unrolled loops run fastest). The lights come flat from the vertex
// program: every pixel of an object reads the same values, with no per-pixel lookups.
in vec3 vWorldPosition;
in vec3 vWorldNormal;
in vec3 vSurface;
in vec3 vObjectNormal;
flat in vec4 vColor;
flat in vec4 vEmission;

// Every light is a point light here: a directional one sits very far away along its
// direction, and the cone factor clamp(dot(-l, direction) * scale + offset) is 1 for lights
// without a cone.
#if LIGHTS > 0
flat in vec4 vLightPosition[LIGHTS];    // xyz, w = 1 / range²
flat in vec4 vLightColor[LIGHTS];       // rgb × intensity, w = cone offset
flat in vec4 vLightDirection[LIGHTS];   // xyz = where it shines, w = cone scale
#endif

uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uExposure;
uniform float uTime;
uniform vec2 uViewport;
uniform vec3 uSkyZenith;   // what water mirrors: the sky overhead and at the horizon
uniform vec3 uSkyHorizon;

out vec4 fragColor;


// Metres along the surface: the object-space plane across the normal's main axis, with the
// second coordinate running up on walls.
vec2 SurfaceUv() {
  vec3 n = abs(vObjectNormal);
  if (n.y >= n.x && n.y >= n.z) return vSurface.xz;
  if (n.x >= n.z) return vSurface.zy;
  return vSurface.xy;
}

#if PATTERN == 2 || PATTERN == 5 || PATTERN == 6
#define SHINY 1
#else
#define SHINY 0
#endif

// The surface colour, and for shiny ones the highlight's strength and tightness.
vec3 Pattern(vec2 uv, vec3 base, out float specular, out float shininess) {
  specular = 0.0;
  shininess = 16.0;
#if PATTERN == 1  // wood: planks along u, grain and rings, dark seams
  float plank = floor(uv.y / 0.18);
  float along = fract(uv.y / 0.18);
  float grain = Noise(vec2(uv.x * 1.5, uv.y * 12.0) + plank * 7.0);
  float rings = 0.5 + 0.5 * sin(uv.y * 45.0 + grain * 6.0);
  float seam = smoothstep(0.0, 0.04, along) * smoothstep(0.0, 0.04, 1.0 - along);
  float tone = 0.8 + 0.25 * Hash(vec2(plank, 3.1));
  return base * tone * (0.85 + 0.15 * rings) * mix(0.55, 1.0, seam);
#elif PATTERN == 2  // tiles of 30 cm with grout
  vec2 cell = floor(uv / 0.3);
  vec2 f = fract(uv / 0.3);
  float tile = step(0.035, f.x) * step(0.035, f.y);
  specular = 0.3 * tile;
  shininess = 48.0;
  return mix(vec3(0.45), base * (0.92 + 0.12 * Hash(cell)), tile);
#elif PATTERN == 3  // wallpaper: stripes with a small dot motif
  float stripe = step(0.5, fract(uv.x / 0.16));
  vec2 d = fract(uv / 0.16) - 0.5;
  float motif = 1.0 - smoothstep(0.05, 0.07, length(d));
  return base * (0.88 + 0.12 * stripe) * (1.0 - 0.18 * motif * (1.0 - stripe));
#elif PATTERN == 4  // grass
  float n = Noise(uv * 3.0) * 0.6 + Noise(uv * 17.0) * 0.4;
  return base * (0.65 + 0.55 * n);
#elif PATTERN == 5  // water, moving: its ripples tilt the normal in main()
  vec2 p = uv * 1.5;
  float n = Noise(p + vec2(uTime * 0.35, uTime * 0.2)) * 0.5 + Noise(p * 2.7 - vec2(uTime * 0.3, -uTime * 0.45)) * 0.5;
  specular = 1.2;
  shininess = 120.0;
  return base * (0.8 + 0.3 * n);
#elif PATTERN == 6  // brushed metal
  specular = 0.6;
  shininess = 40.0;
  return base * (0.85 + 0.2 * Noise(vec2(uv.x * 2.0, uv.y * 300.0)));
#elif PATTERN == 7  // woven fabric
  float weave = sin(uv.x * 600.0) * sin(uv.y * 600.0);
  return base * (0.9 + 0.08 * weave);
#elif PATTERN == 8  // brick courses with mortar
  float row = floor(uv.y / 0.075);
  float x = uv.x / 0.225 + 0.5 * mod(row, 2.0);
  vec2 f = vec2(fract(x), fract(uv.y / 0.075));
  float brick = step(0.05, f.x) * step(0.12, f.y);
  float tone = 0.8 + 0.3 * Hash(vec2(floor(x), row));
  return mix(vec3(0.6, 0.58, 0.54), base * tone, brick);
#elif PATTERN == 9  // dirt
  float n = Noise(uv * 2.0) * 0.6 + Noise(uv * 9.0) * 0.4;
  return base * (0.6 + 0.6 * n);
#else
  return base;
#endif
}

#if PATTERN == 5
// Two trains of ripples drifting across each other: the slope of the surface at uv.
vec2 Ripples(vec2 uv) {
  vec2 a = uv * 0.9 + vec2(uTime * 0.25, uTime * 0.11);
  vec2 b = uv * 2.3 - vec2(uTime * 0.19, -uTime * 0.31);
  const float e = 0.15;
  float na = Noise(a), nb = Noise(b);
  return vec2(Noise(a + vec2(e, 0.0)) - na, Noise(a + vec2(0.0, e)) - na) * 0.6 +
         vec2(Noise(b + vec2(e, 0.0)) - nb, Noise(b + vec2(0.0, e)) - nb) * 0.4;
}
#endif

void main() {
  vec3 n = normalize(vWorldNormal);
  vec3 toCamera = uCameraPosition - vWorldPosition;
  float distance = length(toCamera);
  vec3 v = toCamera / max(distance, 1e-4);
#if PATTERN == 5
  // Rippled water: a tilted normal for the glints, and the sky mirrored more at a low angle.
  vec2 slope = Ripples(SurfaceUv() * vEmission.a) * (2.2 / max(1.0, distance * 0.04));
  n = normalize(n + vec3(slope.x, 0.0, slope.y));
  vec3 mirrored = reflect(-v, n);
  vec3 skyColor = mix(uSkyHorizon, uSkyZenith, sqrt(clamp(mirrored.y, 0.0, 1.0)));
  float fresnel = 0.04 + 0.96 * pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 5.0);
#endif
  float specularStrength, shininess;
#if PATTERN == 0
  vec3 albedo = Pattern(vec2(0.0), vColor.rgb, specularStrength, shininess);
#else
  vec3 albedo = Pattern(SurfaceUv() * vEmission.a, vColor.rgb, specularStrength, shininess);
#endif

  vec3 diffuse = uAmbient * (0.8 + 0.2 * n.y);
  vec3 specular = vec3(0.0);
#if LIGHTS > 0
  for (int i = 0; i < LIGHTS; ++i) {
    vec4 position = vLightPosition[i];
    vec4 direction = vLightDirection[i];
    vec4 color = vLightColor[i];
    vec3 d = position.xyz - vWorldPosition;
    float distance2 = dot(d, d) + 1e-6;
    float inverse = inversesqrt(distance2);
    // Smooth fall-off to nothing at the range, (1 - (d / range)²)², and the cone's edge.
    float window = clamp(1.0 - distance2 * position.w, 0.0, 1.0);
    float cone = clamp(dot(d, direction.xyz) * (-inverse * direction.w) + color.w, 0.0, 1.0);
    float lambert = max(dot(n, d) * inverse, 0.0);
    vec3 light = color.rgb * (window * window * cone);
    diffuse += light * lambert;
#if SHINY
    vec3 h = normalize(d * inverse + v);
    specular += light * (pow(max(dot(n, h), 0.0), shininess) * step(1e-4, lambert));
#endif
  }
#endif
  vec3 result = (albedo * diffuse + specular * specularStrength) * uExposure + vEmission.rgb;
#if PATTERN == 5
  result = mix(result, skyColor * uExposure, fresnel * 0.85);
#endif
  float fogDepth = uFogDensity * distance;
  result = mix(uFogColor, result, exp2(-1.442695 * fogDepth * fogDepth));
  vec2 q = gl_FragCoord.xy / uViewport - 0.5;
  result *= 1.0 - 0.45 * dot(q, q);
  fragColor = vec4(result, vColor.a);
}
)";

// There is no object matrix: the corners must already be in world space. The position is also
// passed on so that fog can be worked out from each pixel's own distance to the camera.
const char* const kLabelVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec3 vWorldPosition;
void main() {
  vUv = aUv;
  vWorldPosition = aPosition;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The texture's red channel is coverage and the colour comes from uColor, so one texture serves
// any tint. Pixels with alpha under 0.01 are discarded and so write neither colour nor depth,
// which keeps the empty parts of the quad from hiding things behind them. Fog changes the colour
// but not the alpha, so a distant label turns fog-coloured instead of fading out. Exposure and
// corner darkening are not applied.
const char* const kLabelFragment = R"(#version 330 core
in vec2 vUv;
in vec3 vWorldPosition;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
  float a = texture(uTexture, vUv).r * uColor.a;
  if (a < 0.01) discard;
  float distance = length(uCameraPosition - vWorldPosition);
  float fog = exp(-(uFogDensity * distance) * (uFogDensity * distance));
  fragColor = vec4(mix(uFogColor, uColor.rgb, fog), a);
}
)";

// Made from gl_VertexID alone, so it is drawn as three vertices without attributes. The corners
// (-1, -1), (3, -1) and (-1, 3) cover the screen because the long edge passes through (1, 1). With
// z equal to w the depth is 1, so against a depth buffer cleared to 1 the test must accept equal
// values, or no sky appears. The rays end on the far plane and interpolate linearly; the fragment
// program normalises them.
const char* const kSkyVertex = R"(#version 330 core
// One triangle over the whole screen, at the far plane; each corner carries its view ray.
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vDirection;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vDirection = far.xyz / far.w - uCameraPosition;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// A cell holds a star when its hash reaches 1 - 0.16 * uStars: about 16% of cells at 1, 8% at 0.5,
// none at 0. Star centres stay within 0.2 to 0.8 of the cell and radii below 0.16, so no star is
// cut off at a cell edge. The side offset gives the cube's faces different cells. uMoonDirection
// must have length 1 for the dot product to be a cosine; a real cosine never exceeds 1, which lets
// 2 mean no moon. The corner darkening matches the world's, so no step shows where sky meets
// surface.
const char* const kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform float uStars;          // 0 to 1
uniform vec3 uMoonDirection;
uniform float uMoonCos;        // cosine of the moon's apparent radius; 2 for no moon
uniform vec3 uMoonColor;
uniform float uExposure;
uniform vec2 uViewport;
out vec4 fragColor;


// Stars sit in the cells of a grid on a cube round the viewer: a few cells hold one, each at
// its own place in the cell, of its own size and brightness.
float Stars(vec3 d) {
  vec3 a = abs(d);
  vec2 face;
  float side;
  if (a.x >= a.y && a.x >= a.z) { face = d.yz / a.x; side = sign(d.x); }
  else if (a.y >= a.z) { face = d.xz / a.y; side = 3.0 + sign(d.y); }
  else { face = d.xy / a.z; side = 6.0 + sign(d.z); }
  vec2 grid = face * 110.0 + side * 53.0;
  vec2 cell = floor(grid);
  float h = Hash(cell);
  if (h < 1.0 - 0.16 * uStars) return 0.0;
  vec2 at = vec2(Hash(cell + 7.1), Hash(cell + 3.3)) * 0.6 + 0.2;
  float size = 0.07 + 0.09 * Hash(cell + 1.7);
  float r = length(fract(grid) - at);
  return (1.0 - smoothstep(size * 0.4, size, r)) * (0.35 + 0.65 * fract(h * 37.0));
}

void main() {
  vec3 d = normalize(vDirection);
  float up = clamp(d.y, 0.0, 1.0);
  vec3 sky = mix(uHorizon, uZenith, sqrt(up));
  // Haze swallows the stars near the horizon.
  sky += vec3(0.8, 0.85, 1.0) * (Stars(d) * uStars * smoothstep(0.03, 0.3, d.y));
  float c = dot(d, uMoonDirection);
  if (uMoonCos < 1.5) {
    float edge = (1.0 - uMoonCos) * 0.06;
    float disc = smoothstep(uMoonCos - edge, uMoonCos + edge, c);
    // Darker seas on its face, and a glow round it.
    vec2 face = (d - uMoonDirection * c).xy / sqrt(max(1.0 - uMoonCos * uMoonCos, 1e-8));
    float seas = 0.78 + 0.22 * Noise(face * 2.2 + 5.0);
    float glow = pow(max(c, 0.0), 900.0) * 0.25 + pow(max(c, 0.0), 40.0) * 0.05;
    sky = mix(sky, uMoonColor * seas, disc) + uMoonColor * glow * (1.0 - disc);
  }
  vec2 q = gl_FragCoord.xy / uViewport - 0.5;
  fragColor = vec4(sky * uExposure * (1.0 - 0.45 * dot(q, q)), 1.0);
}
)";

// Takes end points in world space. The colour is not flat, so a line whose ends differ in colour
// blends from one to the other.
const char* const kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Writes the colour as given, without exposure, fog or corner darkening, so a debug line keeps its
// colour at any distance. Its alpha has an effect only while blending is on.
const char* const kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Maps pixels to clip space: on a screen 1920 wide, x = 480 becomes 0.25 * 2 - 1 = -0.5. The
// locations must match the attribute pointers set in UiPass::Init. The shape can be flat because
// all six vertices of a quad carry the same values.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;  // screen pixels, origin bottom left
layout(location = 1) in vec2 aLocal;     // pixels from the shape's centre
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;     // half size, corner radius, mode
layout(location = 4) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vShape;
out vec2 vUv;
void main() {
  vLocal = aLocal;
  vColor = aColor;
  vShape = aShape;
  vUv = aUv;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The thresholds lie halfway between the modes 0 to 3, so the float comparison is robust. d is the
// signed distance to the rounded edge, negative inside. For half size (50, 20) and radius 8, the
// local point (50, 0) gives q = (8, -12), d = 0 and coverage 0.5; one pixel further in, coverage
// is 1. The outline multiplies by a second ramp: with a 5 pixel rim, coverage is 0.5 at d = -5 and
// 0 at d = -6. The colour is not multiplied by alpha, which the blending in UiPass::Draw expects.
const char* const kUiFragment = R"(#version 330 core
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vShape;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  float coverage = 1.0;
  if (vShape.w > 2.5) {
    coverage = texture(uTexture, vUv).r;  // icons and text
  } else if (vShape.w > 1.5) {
    // The rim of a rounded rectangle, vUv.x pixels wide inside its edge (the focus frame).
    vec2 q = abs(vLocal) - vShape.xy + vShape.z;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    coverage = clamp(0.5 - d, 0.0, 1.0) * clamp(0.5 + d + vUv.x, 0.0, 1.0);
  } else if (vShape.w > 0.5) {
    // Rounded rectangle (a circle is one with the largest radius), smooth at the edge.
    vec2 q = abs(vLocal) - vShape.xy + vShape.z;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    coverage = clamp(0.5 - d, 0.0, 1.0);
  }
  fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

}  // namespace engine::gl::shaders
