#include "platform/render/scene_shaders.h"

namespace platform::gfx {
namespace {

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

// Direct light with shadows, hemisphere ambient, a Blinn highlight and distance fog.
constexpr const char* kLighting = R"(
uniform sampler2DShadow uShadowMap;
uniform int uShadowMode;        // 0 none, 1 hard, 2 soft
uniform int uShadowTaps;        // soft: 1, 4 or 9 filtered lookups
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform vec3 uLightDir;         // the way the light travels
uniform vec3 uLightColor;       // colour times intensity; black without a light
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uEye;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;

float ShadowLight(vec4 lightPos) {
  if (uShadowMode == 0) return 1.0;
  vec3 p = lightPos.xyz / lightPos.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  if (uShadowMode == 1) return texture(uShadowMap, p);
  // Each lookup already filters four texels; the taps spread that over about three texels.
  float sum = 0.0;
  if (uShadowTaps <= 1) return texture(uShadowMap, p);
  if (uShadowTaps <= 4) {
    for (int i = 0; i < 4; ++i) {
      vec2 o = vec2((i & 1) == 0 ? -0.75 : 0.75, i < 2 ? -0.75 : 0.75);
      sum += texture(uShadowMap, vec3(p.xy + o * uShadowTexel, p.z));
    }
    return sum * 0.25;
  }
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z));
  return sum / 9.0;
}

vec3 Shade(vec3 albedo, vec3 n, vec3 world, float receive, float specular, vec4 lightPos) {
  vec3 l = -uLightDir;
  float ndl = max(dot(n, l), 0.0);
  float lit = 1.0;
  if (ndl > 0.0 && receive > 0.5) lit = mix(1.0, ShadowLight(lightPos), uShadowStrength);
  vec3 v = normalize(uEye - world);
  vec3 h = normalize(l + v);
  // x^32 by squaring: the software rasteriser's pow() costs several times more.
  float x = max(dot(n, h), 0.0);
  x *= x; x *= x; x *= x; x *= x; x *= x;
  float highlight = ndl > 0.0 ? specular * x : 0.0;
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  return albedo * (ambient + uLightColor * ndl * lit) + uLightColor * highlight * lit;
}

vec3 Fog(vec3 colour, vec3 world) {
  if (uFog == 0) return colour;
  float d = distance(world, uEye);
  float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
  return mix(colour, uFogColor, f);
}
)";

}  // namespace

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

std::string LitFragmentShader() {
  return std::string("#version 330 core\n") + kLighting + R"(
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

std::string TerrainVertexShader() {
  return R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
uniform float uHeight;
uniform int uLayerCount;
uniform vec4 uLayerFrom;   // 0..1 height where each layer starts
out vec3 vWorld;
out vec3 vNormal;
out vec2 vLocal;
out vec3 vCover;           // how much layers 1..3 cover what is below them
out vec4 vLightPos;
float Cover(float from, float h) { return smoothstep(from - 0.04, from + 0.04, h); }
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vLocal = aPosition.xz;
  float h = uHeight > 0.0 ? aPosition.y / uHeight : 0.0;
  vCover = vec3(uLayerCount > 1 ? Cover(uLayerFrom.y, h) : 0.0, uLayerCount > 2 ? Cover(uLayerFrom.z, h) : 0.0,
                uLayerCount > 3 ? Cover(uLayerFrom.w, h) : 0.0);
  vLightPos = uLightViewProj * vec4(world.xyz + normalize(vNormal) * uNormalOffset, 1.0);
  gl_Position = uViewProj * world;
}
)";
}

std::string TerrainFragmentShader() {
  return std::string("#version 330 core\n") + kLighting + R"(
uniform sampler2D uLayer0;
uniform sampler2D uLayer1;
uniform sampler2D uLayer2;
uniform sampler2D uLayer3;
uniform vec4 uLayerTile;   // metres per repeat of each layer
in vec3 vWorld;
in vec3 vNormal;
in vec2 vLocal;
in vec3 vCover;
in vec4 vLightPos;
out vec4 fragColor;
void main() {
  // A layer wholly covered by a later one is not sampled. Gradients taken outside the branches
  // keep mip selection right where neighbouring pixels take different branches.
  vec2 dx = dFdx(vLocal), dy = dFdy(vLocal);
  vec3 albedo = vec3(0.0);
  if (vCover.x < 0.999 && vCover.y < 0.999 && vCover.z < 0.999)
    albedo = textureGrad(uLayer0, vLocal / uLayerTile.x, dx / uLayerTile.x, dy / uLayerTile.x).rgb;
  if (vCover.x > 0.001 && vCover.y < 0.999 && vCover.z < 0.999)
    albedo = mix(albedo, textureGrad(uLayer1, vLocal / uLayerTile.y, dx / uLayerTile.y, dy / uLayerTile.y).rgb, vCover.x);
  if (vCover.y > 0.001 && vCover.z < 0.999)
    albedo = mix(albedo, textureGrad(uLayer2, vLocal / uLayerTile.z, dx / uLayerTile.z, dy / uLayerTile.z).rgb, vCover.y);
  if (vCover.z > 0.001)
    albedo = mix(albedo, textureGrad(uLayer3, vLocal / uLayerTile.w, dx / uLayerTile.w, dy / uLayerTile.w).rgb, vCover.z);
  vec3 colour = Shade(albedo, normalize(vNormal), vWorld, 1.0, 0.05, vLightPos);
  fragColor = vec4(Fog(colour, vWorld), 1.0);
}
)";
}

std::string DepthVertexShader() {
  return std::string("#version 330 core\n") + kInstanceInputs + R"(
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (iModel * vec4(aPosition, 1.0)); }
)";
}

std::string DepthFragmentShader() {
  return R"(#version 330 core
void main() {}
)";
}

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

std::string SkyFragmentShader() {
  return R"(#version 330 core
uniform int uSkyKind;  // 0 gradient, 1 cube
uniform samplerCube uSkyCube;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSunDir;    // towards the sun
uniform vec3 uSunColor;
uniform vec2 uSunEdge;   // cosines of the sun disc's outer and inner radius; x > 1: no sun
in vec3 vDirection;
out vec4 fragColor;
void main() {
  vec3 d = normalize(vDirection);
  vec3 c;
  if (uSkyKind == 1) {
    c = texture(uSkyCube, d).rgb;
  } else {
    // sqrt for the zenith blend, powers by squaring: cheap on the software rasteriser.
    c = d.y >= 0.0 ? mix(uHorizon, uTop, sqrt(d.y)) : mix(uHorizon, uBottom, smoothstep(0.0, 0.15, -d.y));
    if (uSunEdge.x <= 1.0) {
      float s = dot(d, uSunDir);
      float glow = max(s, 0.0);
      glow *= glow; glow *= glow; glow *= glow; glow *= glow; glow *= glow;
      c = mix(c, uSunColor, smoothstep(uSunEdge.x, uSunEdge.y, s)) + uSunColor * 0.2 * glow;
    }
  }
  fragColor = vec4(c, 1.0);
}
)";
}

}  // namespace platform::gfx
