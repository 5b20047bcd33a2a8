/*
 * Builds the GLSL text of the 3D renderer's shaders. Those that depend on a ShadingVariant start
 * with Preamble's defines, add the shared chunks they need and end with their own main; the others
 * start with a bare version line. Chunk order matters: Shade in kLighting calls LocalLight from
 * kLocalLights, and GLSL wants a function declared before its use. Lit and terrain surfaces both
 * run Shade and then Fog. The out and in variables of a vertex and fragment pair are linked by
 * name and type, so they must change together.
 */
#include "platform/render/scene_shaders.h"


namespace platform::gfx {
namespace {

// The version directive may follow only blanks and comments, so this text goes first in a shader.
// The bools become 1 or 0 because GLSL's #if takes integers. The default variant yields
// SHADOW_TAPS 1, LAYERS 1 and zeros for the rest. A new field of ShadingVariant needs its define
// here, or variants that differ in it get the same source.
std::string Preamble(const ShadingVariant& v) {
  return "#version 330 core\n#define SHADOW_MODE " + std::to_string(v.shadow_mode) + "\n#define SHADOW_TAPS " +
         std::to_string(v.shadow_taps) + "\n#define LAYERS " + std::to_string(v.layers) + "\n#define CUBE_SKY " +
         (v.cube_sky ? "1" : "0") + "\n#define LOCAL_LIGHTS " + std::to_string(v.local_lights) +
         "\n#define STREAKS " + (v.streaks ? "1" : "0") + "\n#define TEXTURED " + (v.textured ? "1" : "0") + "\n";
}

// A matrix attribute takes one location per column: iModel fills 3 to 6 and iNormalMatrix 7 to 9,
// so iColor starts at 10. iParams holds the uv scale in xy, how far the instance takes shadows in
// z and its highlight strength in w. The lit and depth shaders share these locations, so the
// attribute setup must use the same numbers.
constexpr const char* kInstanceInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in mat3 iNormalMatrix;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iParams;
layout(location = 12) in vec4 iEmission;
)";

// Point and spot lights: a smooth window falloff to their range and a soft cone edge (a point
// light's cone holds every direction). The loop has the draw's light count built in, so the
// software rasteriser unrolls it with fixed uniform indices.
constexpr const char* kLocalLights = R"(
#if LOCAL_LIGHTS > 0
uniform vec4 uLocalPos[LOCAL_LIGHTS];    // xyz position, w 1 / range²
uniform vec4 uLocalColor[LOCAL_LIGHTS];  // rgb colour × intensity, w cone offset
uniform vec4 uLocalSpot[LOCAL_LIGHTS];   // xyz where it points, w cone scale (0: a point light)
// How much of light i reaches along d (to the light); l: the unit direction.
float Reach(int i, vec3 d, out vec3 l) {
  float d2 = dot(d, d);
  l = d * inversesqrt(max(d2, 1e-4));
  float fall = clamp(1.0 - d2 * uLocalPos[i].w, 0.0, 1.0);
  float cone = clamp(-dot(l, uLocalSpot[i].xyz) * uLocalSpot[i].w + uLocalColor[i].w, 0.0, 1.0);
  return fall * fall * cone * cone * (3.0 - 2.0 * cone);
}
vec3 LocalLight(vec3 n, vec3 world) {
  vec3 sum = vec3(0.0);
  for (int i = 0; i < LOCAL_LIGHTS; ++i) {
    vec3 l;
    float reach = Reach(i, uLocalPos[i].xyz - world, l);
    sum += uLocalColor[i].rgb * (max(dot(n, l), 0.0) * reach);
  }
  return sum;
}
#endif
)";

// Direct light with shadows, hemisphere ambient, a Blinn highlight and distance fog.
constexpr const char* kLighting = R"(
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform vec3 uLightDir;         // the way the light travels
uniform vec3 uLightColor;       // colour times intensity; black without a light
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;   // start, end; without fog the start lies beyond any distance

float ShadowLight(vec4 lightPos) {
#if SHADOW_MODE == 0
  return 1.0;
#else
  vec3 p = lightPos.xyz / lightPos.w * 0.5 + 0.5;
  // Outside the map: lit. (The map's border texels are cleared to the far depth as well.)
  float inside = step(0.0, p.x) * step(p.x, 1.0) * step(0.0, p.y) * step(p.y, 1.0) * step(p.z, 1.0);
#if SHADOW_MODE == 1 || SHADOW_TAPS <= 1
  float light = texture(uShadowMap, p);
#elif SHADOW_TAPS == 2
  // Two filtered lookups a texel and a half apart across the diagonal: a soft edge for half
  // the price of four.
  float light = 0.5 * (texture(uShadowMap, vec3(p.xy + vec2(-0.75, 0.25) * uShadowTexel, p.z)) +
                       texture(uShadowMap, vec3(p.xy + vec2(0.75, -0.25) * uShadowTexel, p.z)));
#elif SHADOW_TAPS <= 4
  // Each lookup filters four texels; four of them spread over about three texels.
  float light = 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-0.75, -0.75) * uShadowTexel, p.z)) +
                        texture(uShadowMap, vec3(p.xy + vec2(0.75, -0.75) * uShadowTexel, p.z)) +
                        texture(uShadowMap, vec3(p.xy + vec2(-0.75, 0.75) * uShadowTexel, p.z)) +
                        texture(uShadowMap, vec3(p.xy + vec2(0.75, 0.75) * uShadowTexel, p.z)));
#else
  float light = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      light += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z));
  light /= 9.0;
#endif
  return mix(1.0, light, inside);
#endif
}

vec3 Shade(vec3 albedo, vec3 n, vec3 world, float receive, float specular, vec4 lightPos) {
  vec3 l = -uLightDir;
  float ndl = max(dot(n, l), 0.0);
  float lit = mix(1.0, ShadowLight(lightPos), uShadowStrength * receive);
  vec3 v = normalize(uEye - world);
  vec3 h = normalize(l + v);
  // x^32 by squaring: the software rasteriser's pow() costs several times more.
  float x = max(dot(n, h), 0.0);
  x *= x; x *= x; x *= x; x *= x; x *= x;
  float highlight = specular * x * step(0.0001, ndl);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 direct = uLightColor * ndl * lit;
#if LOCAL_LIGHTS > 0
  direct += LocalLight(n, world);
#endif
  return albedo * (ambient + direct) + uLightColor * highlight * lit;
}

vec3 Fog(vec3 colour, vec3 world) {
  float d = distance(world, uEye);
  float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
  return mix(colour, uFogColor, f);
}
)";

}  // namespace

// Only the shadow lookup uses the position moved along the normal; gl_Position keeps the true one.
// The normal is normalised for that move so that uNormalOffset stays a world distance under a
// scaling normal matrix. vNormal goes out as it is, because the fragment shader normalises it
// after interpolation.
std::string LitVertexShader() {
  return std::string("#version 330 core\n") + kInstanceInputs + R"(
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
out vec4 vLightPos;
flat out vec2 vMaterial;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = iNormalMatrix * aNormal;
  vUv = aUv * iParams.xy;
  vColor = iColor;
  vEmission = iEmission.rgb;
  vMaterial = iParams.zw;
  // Offsetting along the normal keeps lit faces from shadowing themselves (acne).
  vLightPos = uLightViewProj * vec4(world.xyz + normalize(vNormal) * uNormalOffset, 1.0);
  gl_Position = uViewProj * world;
}
)";
}

// Emission is added after Shade, so shadow does not dim it, and before Fog, so distance still
// hides it. Shadow acts on the directional light alone: with uShadowStrength 0.8, a receive of 1
// and a lookup of 0, lit is 0.2, while a receive of 0 keeps it at 1. A local light halfway to its
// range has fall 1 - 0.25 = 0.75, squared to about 0.56.
std::string LitFragmentShader(const ShadingVariant& variant) {
  return Preamble(variant) + kLocalLights + kLighting + R"(
uniform sampler2D uTexture;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
in vec4 vLightPos;
flat in vec2 vMaterial;
out vec4 fragColor;
void main() {
  vec4 texel = texture(uTexture, vUv);
  vec3 albedo = texel.rgb * vColor.rgb;
  vec3 colour = Shade(albedo, normalize(vNormal), vWorld, vMaterial.x, vMaterial.y, vLightPos) + vEmission;
  fragColor = vec4(Fog(colour, vWorld), vColor.a * texel.a);
}
)";
}

// For a weight map 4 texels wide, a scale of 0.75 and an offset of 0.125 take the grid's 0 and 1
// to the centres of the first and last texel. Each row of uLayerPick selects one channel: a 1 in
// the third column of the first row puts the third layer's weight in vWeights.x, to go with
// uLayer0. textureLod names the level because a vertex shader has no derivatives to choose one.
std::string TerrainVertexShader(const ShadingVariant& variant) {
  return Preamble(variant) + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
uniform vec2 uWeightUv;    // scale and offset from the grid's 0..1 onto the weight texels' centres
uniform mat4 uLayerPick;   // the weights of the draw's layers, in the order of its samplers
out vec3 vWorld;
out vec3 vNormal;
out vec2 vLocal;
uniform sampler2D uWeights;  // one layer's weight per channel
out vec4 vWeights;
out vec4 vLightPos;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vLocal = aPosition.xz;
  // The weights change slowly across the grid: read at the vertices, one lookup less per pixel.
  vWeights = uLayerPick * textureLod(uWeights, aUv * uWeightUv.x + uWeightUv.y, 0.0);
  vLightPos = uLightViewProj * vec4(world.xyz + normalize(vNormal) * uNormalOffset, 1.0);
  gl_Position = uViewProj * world;
}
)";
}

// The weighted colours are summed without dividing by their total, so the weights of the draw's
// layers must add up to 1 to keep the brightness. A single layer ignores its weight and covers
// fully. Tiling follows object space: at vLocal.x 10 a tile of 4 gives u 2.5, so a used layer's
// tile must not be zero.
std::string TerrainFragmentShader(const ShadingVariant& variant) {
  return Preamble(variant) + kLocalLights + kLighting + R"(
uniform sampler2D uLayer0;
uniform sampler2D uLayer1;
uniform sampler2D uLayer2;
uniform sampler2D uLayer3;
uniform vec4 uLayerTile;     // metres per repeat of each layer
in vec3 vWorld;
in vec3 vNormal;
in vec2 vLocal;
in vec4 vWeights;
in vec4 vLightPos;
out vec4 fragColor;
void main() {
#if LAYERS > 1
  vec4 w = vWeights;
  vec3 albedo = texture(uLayer0, vLocal / uLayerTile.x).rgb * w.x + texture(uLayer1, vLocal / uLayerTile.y).rgb * w.y;
#if LAYERS > 2
  albedo += texture(uLayer2, vLocal / uLayerTile.z).rgb * w.z;
#endif
#if LAYERS > 3
  albedo += texture(uLayer3, vLocal / uLayerTile.w).rgb * w.w;
#endif
#else
  vec3 albedo = texture(uLayer0, vLocal / uLayerTile.x).rgb;
#endif
  vec3 colour = Shade(albedo, normalize(vNormal), vWorld, 1.0, 0.05, vLightPos);
  fragColor = vec4(Fog(colour, vWorld), 1.0);
}
)";
}

// Takes the same light matrix as the shading pass, or the stored depths would not match its
// lookups. The normal offset is left out here, since the lookup side applies it.
std::string DepthVertexShader() {
  return std::string("#version 330 core\n") + kInstanceInputs + R"(
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (iModel * vec4(aPosition, 1.0)); }
)";
}

// Depth is written without any fragment output. No texture is read either, so a mesh casts the
// shadow of its whole geometry, transparent texels included.
std::string DepthFragmentShader() {
  return R"(#version 330 core
void main() {}
)";
}

// A streak's side vector is perpendicular to both its axis and the line to the eye, which turns
// the quad about the axis to face the camera. Seen end on, the cross product vanishes, and
// uCameraRight replaces it to avoid dividing by zero. An axis of length 2 reaches 1 to either side
// of the centre. Local lights are taken at the centre, so the corners of a particle agree on its
// colour.
std::string ParticleVertexShader(const ShadingVariant& variant) {
  return Preamble(variant) + kLocalLights + R"(
layout(location = 0) in vec2 aCorner;   // -1..1 across and along
layout(location = 1) in vec4 iCentre;   // world position, width
layout(location = 2) in vec4 iAxis;     // streak: world span along the velocity; w: alpha
layout(location = 3) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uLit;                      // ambient and sun on a particle
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
  float half_width = iCentre.w * 0.5;
  vec3 p = iCentre.xyz;
#if STREAKS
  vec3 side = cross(iAxis.xyz, uEye - p);
  float s = length(side);
  side = s > 1e-6 ? side / s : uCameraRight;
  vec3 world = p + iAxis.xyz * (0.5 * aCorner.y) + side * (half_width * aCorner.x);
#else
  vec3 world = p + uCameraRight * (half_width * aCorner.x) + uCameraUp * (half_width * aCorner.y);
#endif
  vec3 light = uLit;
#if LOCAL_LIGHTS > 0
  // Lit as a face turned to each light: rain shows in the headlights' beams.
  for (int i = 0; i < LOCAL_LIGHTS; ++i) {
    vec3 l;
    light += uLocalColor[i].rgb * Reach(i, uLocalPos[i].xyz - p, l);
  }
#endif
  vCorner = aCorner;
  vColor = vec4(iColor.rgb * light, iColor.a * iAxis.w);
  vWorld = world;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";
}

// A dot is at full strength until the squared radius passes 2/3, then fades to 0 at radius 1,
// which cuts off the quad's corners. A streak halfway to its edge has shape 0.75. The fog lines
// repeat Fog() of kLighting and must stay in step with it, or particles would fade differently
// from the surfaces behind them.
std::string ParticleFragmentShader(const ShadingVariant& variant) {
  return Preamble(variant) + R"(
uniform sampler2D uTexture;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
void main() {
#if STREAKS
  // Thin at the edges and the ends.
  float shape = (1.0 - vCorner.x * vCorner.x) * (1.0 - vCorner.y * vCorner.y);
#else
  float shape = clamp((1.0 - dot(vCorner, vCorner)) * 3.0, 0.0, 1.0);
#endif
#if TEXTURED
  vec4 texel = texture(uTexture, vCorner * 0.5 + 0.5);
#else
  vec4 texel = vec4(1.0);
#endif
  float d = distance(vWorld, uEye);
  float fog = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
  fragColor = vec4(mix(vColor.rgb * texel.rgb, uFogColor, fog), vColor.a * texel.a * shape);
}
)";
}

// Vertex ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), so the draw needs three vertices and
// no attributes. Depth comes out as exactly 1, so the depth test must accept equality where the
// buffer is cleared to 1.
std::string SkyVertexShader() {
  return R"(#version 330 core
uniform mat4 uInverseViewProj;  // of the view without translation
out vec3 vDirection;
void main() {
  // One triangle covering the screen, on the far plane.
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vec4 world = uInverseViewProj * vec4(p, 1.0, 1.0);
  vDirection = world.xyz / world.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";
}

// Both halves of the gradient equal uHorizon at d.y 0, so no seam shows there. Above, d.y 0.25 is
// already half uTop; below, uBottom is reached at -0.15. Clamping s before the squarings keeps a
// second glow from appearing opposite the sun. uSunEdge.x must be less than uSunEdge.y, as
// smoothstep is undefined otherwise. A cube sky skips the gradient and the sun.
std::string SkyFragmentShader(const ShadingVariant& variant) {
  return Preamble(variant) + R"(
uniform samplerCube uSkyCube;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSunDir;    // towards the sun
uniform vec3 uSunColor;
uniform vec2 uSunEdge;   // cosines of the sun disc's outer and inner radius
uniform float uSunStrength;  // 0: no sun
in vec3 vDirection;
out vec4 fragColor;
void main() {
  vec3 d = normalize(vDirection);
#if CUBE_SKY
  vec3 c = texture(uSkyCube, d).rgb;
#else
  // sqrt for the zenith blend, powers by squaring: cheap on the software rasteriser.
  vec3 up = mix(uHorizon, uTop, sqrt(max(d.y, 0.0)));
  vec3 down = mix(uHorizon, uBottom, smoothstep(0.0, 0.15, -d.y));
  vec3 c = mix(down, up, step(0.0, d.y));
  float s = dot(d, uSunDir);
  float glow = max(s, 0.0);
  glow *= glow; glow *= glow; glow *= glow; glow *= glow; glow *= glow;
  c = mix(c, uSunColor, smoothstep(uSunEdge.x, uSunEdge.y, s) * uSunStrength) + uSunColor * (0.2 * glow * uSunStrength);
#endif
  fragColor = vec4(c, 1.0);
}
)";
}

}  // namespace platform::gfx
