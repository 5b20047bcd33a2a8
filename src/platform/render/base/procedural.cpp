/*
 * Computes textures and sky cubemaps from formulas over pixel position or direction. A table maps
 * each texture name to a function that paints a whole image; many of them blend two colours by
 * layered noise plus per-pixel grain, then lay masks such as snow, pebbles or tracks on top. Sky
 * colour depends only on the style and the direction, so cube faces and single colour queries
 * agree. Seeds are fixed and randomness comes from hashing coordinates, so a name gives the same
 * picture on each call.
 */
#include "platform/render/base/procedural.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include <stb_perlin.h>

namespace platform {
namespace {

constexpr int kSize = 256;

// fBm of tileable Perlin noise over a kSize image; base_frequency cells across, in 0..1.
float TileNoise(int x, int y, int base_frequency, int octaves, float seed) {
  float sum = 0.0f, amplitude = 0.5f, norm = 0.0f;
  int frequency = base_frequency;
  // The wrap arguments of stb_perlin_noise3 must be powers of two up to 256, so base_frequency
  // must be one too. The loop stops early rather than pass 256: a base of 64 has room for 64, 128
  // and 256 only.
  for (int o = 0; o < octaves && frequency <= 256; ++o) {
    const float fx = static_cast<float>(x) * frequency / kSize;
    const float fy = static_cast<float>(y) * frequency / kSize;
    // Wrapping at frequency makes the right edge run on into the left and the bottom into the top.
    // The third coordinate gives each octave its own slice of the noise, so their patterns do not
    // line up.
    sum += amplitude * stb_perlin_noise3(fx, fy, seed + o * 7.31f, frequency, frequency, 0);
    norm += amplitude;
    amplitude *= 0.5f;
    frequency *= 2;
  }
  // Dividing by norm keeps the range the same for any number of octaves. The 1.6 stretches
  // contrast and the clamp catches the overshoot: a ratio of 0.5 gives 0.9, and 0.7 would give
  // 1.06.
  return std::clamp(0.5f + 0.5f * sum / norm * 1.6f, 0.0f, 1.0f);
}

std::uint32_t Hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
// Unsigned arithmetic lets negative coordinates and large products wrap without undefined
// behaviour. The low 24 bits over 16777215 give 0 to 1, both ends included.
float Hash01(int x, int y) { return (Hash(static_cast<std::uint32_t>(x) * 73856093U ^ static_cast<std::uint32_t>(y) * 19349663U) & 0xffffff) / 16777215.0f; }

Color Mix(const Color& a, const Color& b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
float SmoothStep(float e0, float e1, float x) {
  // The two edges must differ, or this divides by zero.
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

using Painter = std::function<Color(int x, int y)>;

Image Paint(int size, const Painter& paint) {
  Image image(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) image.Set(x, y, paint(x, y));
  return image;
}

Color Speckled(const Color& dark, const Color& light, int x, int y, int frequency, float seed, float grain) {
  const float n = TileNoise(x, y, frequency, 5, seed);
  // Grain is centred on zero, so it does not shift the average: 0.2 moves the blend by at most 0.1
  // either way, and Mix clamps the result.
  return Mix(dark, light, n + (Hash01(x, y) - 0.5f) * grain);
}

// A disc or ring in a square sprite; alpha falls off over one pixel for a clean edge.
Color Disc(int x, int y, int size, float inner) {
  // Serves as both the centre and the radius, 63.5 for a 128-pixel sprite, so size must match the
  // one given to Paint.
  const float c = (size - 1) * 0.5f;
  const float r = std::hypot(x - c, y - c) / c;
  // Multiplying by c turns the normalised distance back into pixels: 63 pixels from the centre
  // leaves half a pixel to the rim, hence alpha 0.5.
  float a = std::clamp((1.0f - r) * c, 0.0f, 1.0f);
  if (inner > 0) a *= std::clamp((r - inner) * c, 0.0f, 1.0f);
  return Color(1.0f, 1.0f, 1.0f, a);
}

struct NamedTexture {
  std::string_view name;
  std::function<Image()> make;
};

// Built once, on the first call, and the language makes that safe when several threads arrive
// together, as texture workers can. The painters capture nothing mutable, so they can run side by
// side. Table order is also the order ProceduralTextureNames reports.
const std::vector<NamedTexture>& Textures() {
  static const std::vector<NamedTexture> textures = {
      {"white", [] { return Paint(4, [](int, int) { return Color(1.0f); }); }},
      {"checker", [] {
         // Eight 32-pixel squares fit across, an even number, so the pattern continues unbroken
         // when the texture repeats.
         return Paint(kSize, [](int x, int y) { return ((x / 32 + y / 32) % 2) ? Color(1.0f) : Color(0.55f, 0.55f, 0.55f, 1.0f); });
       }},
      {"grid", [] {
         return Paint(kSize, [](int x, int y) {
           const bool line = x % 64 < 3 || y % 64 < 3;
           return line ? Color(0.25f, 0.25f, 0.25f, 1.0f) : Color(0.92f, 0.92f, 0.92f, 1.0f);
         });
       }},
      {"noise", [] { return Paint(kSize, [](int x, int y) { float n = TileNoise(x, y, 8, 5, 1.0f); return Color(n, n, n, 1.0f); }); }},
      {"asphalt", [] {
         return Paint(kSize, [](int x, int y) { return Speckled({0.17f, 0.17f, 0.18f, 1}, {0.32f, 0.32f, 0.33f, 1}, x, y, 16, 2.0f, 0.35f); });
       }},
      {"road", [] {
         return Paint(kSize, [](int x, int y) {
           // The arguments are the same as for "asphalt", so the two surfaces match pixel for
           // pixel away from the markings.
           Color c = Speckled({0.17f, 0.17f, 0.18f, 1}, {0.32f, 0.32f, 0.33f, 1}, x, y, 16, 2.0f, 0.35f);
           const bool edge = (x > 12 && x < 20) || (x > 236 && x < 244);
           // Each 128 rows hold a dash of 72 and a gap of 56, so two whole dashes fit the image
           // and repeat evenly.
           const bool centre = x > 124 && x < 132 && (y % 128) < 72;
           if (edge) c = Color(0.9f, 0.9f, 0.88f, 1);
           if (centre) c = Color(0.95f, 0.8f, 0.2f, 1);
           return c;
         });
       }},
      {"grass", [] {
         return Paint(kSize, [](int x, int y) { return Speckled({0.16f, 0.34f, 0.10f, 1}, {0.40f, 0.62f, 0.22f, 1}, x, y, 8, 3.0f, 0.45f); });
       }},
      {"dirt", [] {
         return Paint(kSize, [](int x, int y) { return Speckled({0.30f, 0.21f, 0.13f, 1}, {0.55f, 0.42f, 0.28f, 1}, x, y, 8, 4.0f, 0.3f); });
       }},
      {"sand", [] {
         return Paint(kSize, [](int x, int y) { return Speckled({0.72f, 0.63f, 0.44f, 1}, {0.90f, 0.83f, 0.63f, 1}, x, y, 16, 5.0f, 0.25f); });
       }},
      {"rock", [] {
         return Paint(kSize, [](int x, int y) { return Speckled({0.30f, 0.29f, 0.28f, 1}, {0.62f, 0.60f, 0.57f, 1}, x, y, 4, 6.0f, 0.2f); });
       }},
      {"concrete", [] {
         return Paint(kSize, [](int x, int y) { return Speckled({0.55f, 0.55f, 0.53f, 1}, {0.75f, 0.75f, 0.73f, 1}, x, y, 16, 7.0f, 0.2f); });
       }},
      {"water", [] {
         return Paint(kSize, [](int x, int y) {
           const float n = TileNoise(x, y, 4, 4, 8.0f);
           // The wave repeats every 32 rows, eight times over the image, so it meets itself at the
           // edge; the noise shifts it by up to 60 rows to bend the crests.
           const float wave = 0.5f + 0.5f * std::sin((y + n * 60.0f) * 6.2831853f / 32.0f);
           return Mix({0.05f, 0.22f, 0.38f, 1}, {0.18f, 0.45f, 0.65f, 1}, wave * 0.6f + n * 0.4f);
         });
       }},
      {"wood", [] {
         return Paint(kSize, [](int x, int y) {
           const float n = TileNoise(x, y, 4, 3, 9.0f);
           const float grain = 0.5f + 0.5f * std::sin((x + n * 40.0f) * 6.2831853f / 16.0f);
           return Mix({0.36f, 0.22f, 0.11f, 1}, {0.62f, 0.43f, 0.24f, 1}, grain);
         });
       }},
      {"bricks", [] {
         return Paint(kSize, [](int x, int y) {
           const int row = y / 32;
           // Odd rows slide by half a 64-pixel brick. There are eight rows, so the alternation
           // holds when the texture repeats vertically.
           const int bx = (x + (row % 2) * 32) % 64;
           const bool mortar = y % 32 < 3 || bx < 3;
           if (mortar) return Color(0.75f, 0.73f, 0.68f, 1);
           // The hash takes the brick's column and row, not the pixel, so the tint is even across
           // a brick: in row 1, x = 40 falls in column (40 + 32) / 64 = 1.
           const float tint = Hash01((x + (row % 2) * 32) / 64, row) * 0.25f;
           return Speckled({0.45f + tint, 0.17f, 0.12f, 1}, {0.62f + tint, 0.28f, 0.2f, 1}, x, y, 16, 10.0f, 0.2f);
         });
       }},
      {"stripes", [] {
         return Paint(kSize, [](int x, int y) {
           return ((x + y) / 32) % 2 ? Color(0.1f, 0.1f, 0.1f, 1) : Color(0.95f, 0.75f, 0.1f, 1);
         });
       }},
      {"metal", [] {
         return Paint(kSize, [](int x, int y) {
           // Integer division holds the noise for 16 rows at a time, which draws it out into
           // streaks along y.
           const float n = TileNoise(x, y / 16, 32, 3, 11.0f);
           return Mix({0.55f, 0.57f, 0.6f, 1}, {0.8f, 0.82f, 0.85f, 1}, n);
         });
       }},
      // Snowy and plain variants for the level looks, and the snow terrain layers.
      {"rock_snow", [] {
         return Paint(kSize, [](int x, int y) {
           const Color rock = Speckled({0.30f, 0.29f, 0.28f, 1}, {0.62f, 0.60f, 0.57f, 1}, x, y, 4, 6.0f, 0.2f);
           const float drift = TileNoise(x, y, 4, 5, 21.0f);
           // Drift up to 0.42 leaves bare rock, 0.52 and above is all snow, and 0.47 is an even
           // mix.
           return Mix(rock, Speckled({0.82f, 0.86f, 0.92f, 1}, {0.97f, 0.98f, 1.0f, 1}, x, y, 16, 22.0f, 0.1f),
                      SmoothStep(0.42f, 0.52f, drift));
         });
       }},
      {"road_snow", [] {
         return Paint(kSize, [](int x, int y) {
           Color c = Speckled({0.78f, 0.81f, 0.86f, 1}, {0.93f, 0.95f, 0.98f, 1}, x, y, 16, 23.0f, 0.15f);
           // Two pairs of tyre tracks pressed grey into the snow.
           for (int track : {56, 88, 168, 200}) {
             const float d = std::abs(static_cast<float>(x - track)) / 10.0f;
             // The track has its full 0.8 strength within 5 pixels of its centre line and fades to
             // nothing at 10.
             c = Mix(c, Speckled({0.30f, 0.31f, 0.33f, 1}, {0.52f, 0.53f, 0.56f, 1}, x, y, 16, 2.0f, 0.3f), 0.8f * (1.0f - SmoothStep(0.5f, 1.0f, d)));
           }
           return c;
         });
       }},
      {"road_side", [] {
         return Paint(kSize, [](int x, int y) {
           const float pebble = TileNoise(x, y, 32, 2, 24.0f);
           const Color ground = Speckled({0.33f, 0.29f, 0.23f, 1}, {0.52f, 0.48f, 0.41f, 1}, x, y, 16, 25.0f, 0.35f);
           return Mix(ground, {0.62f, 0.60f, 0.56f, 1}, SmoothStep(0.62f, 0.7f, pebble));
         });
       }},
      {"road_side_snow", [] {
         return Paint(kSize, [](int x, int y) {
           const float pebble = TileNoise(x, y, 32, 2, 24.0f);
           const Color snow = Speckled({0.80f, 0.84f, 0.90f, 1}, {0.96f, 0.97f, 1.0f, 1}, x, y, 16, 26.0f, 0.1f);
           // The pebble noise has the same seed as in "road_side", so stones lie in the same
           // places; the higher threshold lets only their peaks show through the snow.
           return Mix(snow, {0.42f, 0.40f, 0.37f, 1}, SmoothStep(0.7f, 0.76f, pebble));
         });
       }},
      {"snow", [] {
         return Paint(kSize, [](int x, int y) { return Speckled({0.80f, 0.84f, 0.91f, 1}, {0.97f, 0.98f, 1.0f, 1}, x, y, 8, 27.0f, 0.12f); });
       }},
      {"snow_dirt", [] {
         return Paint(kSize, [](int x, int y) {
           const Color mud = Speckled({0.28f, 0.23f, 0.18f, 1}, {0.45f, 0.40f, 0.34f, 1}, x, y, 8, 28.0f, 0.3f);
           const Color snow = Speckled({0.72f, 0.75f, 0.80f, 1}, {0.90f, 0.92f, 0.95f, 1}, x, y, 16, 29.0f, 0.15f);
           return Mix(mud, snow, SmoothStep(0.45f, 0.6f, TileNoise(x, y, 8, 4, 30.0f)));
         });
       }},
      {"snow_grass", [] {
         return Paint(kSize, [](int x, int y) {
           const Color grass = Speckled({0.18f, 0.30f, 0.14f, 1}, {0.35f, 0.45f, 0.25f, 1}, x, y, 8, 31.0f, 0.45f);
           const Color snow = Speckled({0.82f, 0.86f, 0.92f, 1}, {0.97f, 0.98f, 1.0f, 1}, x, y, 8, 32.0f, 0.1f);
           return Mix(grass, snow, SmoothStep(0.38f, 0.5f, TileNoise(x, y, 16, 4, 33.0f)));
         });
       }},
      {"meadow", [] {
         return Paint(kSize, [](int x, int y) {
           const Color c = Speckled({0.28f, 0.48f, 0.16f, 1}, {0.52f, 0.70f, 0.28f, 1}, x, y, 8, 34.0f, 0.45f);
           // Dividing by 3 gives each 3 by 3 block one hash value, so a flower is a small square;
           // about 1.5% of blocks get one.
           return Hash01(x / 3, y / 3) > 0.985f ? Color(0.95f, 0.85f, 0.3f, 1) : c;  // small flowers
         });
       }},
      {"circle", [] { return Paint(128, [](int x, int y) { return Disc(x, y, 128, 0.0f); }); }},
      {"ring", [] { return Paint(128, [](int x, int y) { return Disc(x, y, 128, 0.8f); }); }},
  };
  return textures;
}

// The sun vector must have unit length, because SkyColour compares its dot product with cosines.
// The cloud colour comes last so that a style can leave it out and get the near-white default.
struct SkyStyle {
  std::string_view name;
  Color zenith, horizon, ground;
  Vec3 sun;  // towards the sun
  Color sun_colour;
  float clouds;  // 0..1 cover
  bool stars;
  Color cloud{0.97f, 0.97f, 0.98f, 1};
};

const std::vector<SkyStyle>& SkyStyles() {
  static const std::vector<SkyStyle> styles = {
      {"Clouds", {0.22f, 0.45f, 0.82f, 1}, {0.72f, 0.84f, 0.95f, 1}, {0.35f, 0.36f, 0.35f, 1},
       glm::normalize(Vec3(0.4f, 0.6f, 0.5f)), {1.0f, 0.97f, 0.85f, 1}, 0.55f, false},
      {"Sunset", {0.12f, 0.16f, 0.38f, 1}, {0.98f, 0.55f, 0.25f, 1}, {0.18f, 0.12f, 0.12f, 1},
       glm::normalize(Vec3(0.0f, 0.08f, 1.0f)), {1.0f, 0.75f, 0.35f, 1}, 0.3f, false},
      {"Night", {0.01f, 0.02f, 0.07f, 1}, {0.07f, 0.10f, 0.20f, 1}, {0.02f, 0.02f, 0.03f, 1},
       glm::normalize(Vec3(-0.3f, 0.5f, 0.6f)), {0.85f, 0.9f, 1.0f, 1}, 0.0f, true},
      {"Winter", {0.50f, 0.62f, 0.78f, 1}, {0.86f, 0.90f, 0.95f, 1}, {0.80f, 0.84f, 0.90f, 1},
       glm::normalize(Vec3(0.5f, 0.35f, 0.6f)), {1.0f, 0.98f, 0.92f, 1}, 0.65f, false},
      {"Storm", {0.22f, 0.24f, 0.28f, 1}, {0.45f, 0.48f, 0.52f, 1}, {0.20f, 0.21f, 0.22f, 1},
       glm::normalize(Vec3(0.3f, 0.7f, 0.4f)), {0.55f, 0.57f, 0.6f, 1}, 0.95f, false, {0.36f, 0.38f, 0.41f, 1}},
  };
  return styles;
}

// The result points into a static table, so it stays valid and must not be freed; an unknown name
// gives null.
const SkyStyle* FindSky(std::string_view name) {
  for (auto& s : SkyStyles())
    if (s.name == name) return &s;
  return nullptr;
}

Color SkyColour(const SkyStyle& s, Vec3 d) {
  d = glm::normalize(d);
  // The power below 1 brings in the zenith colour quickly: at a height of 0.1 the blend is already
  // about 0.25. Below the horizon the ground colour is complete at -0.15.
  Color c = d.y >= 0 ? Mix(s.horizon, s.zenith, std::pow(d.y, 0.6f)) : Mix(s.horizon, s.ground, SmoothStep(0.0f, 0.15f, -d.y));
  const float sun = glm::dot(d, s.sun);
  // The thresholds are cosines: the disc is solid within about 1.8 degrees of the sun and gone by
  // 2.6. Without the max, the even power would put a second glow opposite the sun.
  c = Mix(c, s.sun_colour, SmoothStep(0.9990f, 0.9995f, sun) + 0.25f * std::pow(std::max(sun, 0.0f), 24.0f));
  if (s.clouds > 0 && d.y > 0.02f) {
    // Dividing by height projects the direction onto a flat layer overhead; the added 0.25 keeps
    // the coordinates bounded near the horizon.
    const Vec3 p = d / (d.y + 0.25f) * 2.0f;  // clouds thin out towards the horizon
    const float n = 0.5f + 0.5f * stb_perlin_fbm_noise3(p.x, p.z, 0.5f, 2.0f, 0.5f, 5);
    // Cover sets the noise threshold: 0.55 starts clouds at 0.45 and makes them full at 0.75,
    // while 0.95 starts them at 0.05. The second factor fades them in above the horizon.
    const float cover = SmoothStep(1.0f - s.clouds, 1.0f - s.clouds + 0.3f, n) * SmoothStep(0.02f, 0.2f, d.y);
    c = Mix(c, s.cloud, cover * 0.9f);
  }
  if (s.stars && d.y > 0.05f) {
    // Stars belong to cells of direction, not to pixels, so they stay in place whatever the face
    // size.
    const Vec3 cell = glm::floor(d * 180.0f);
    const float h = Hash01(static_cast<int>(cell.x) * 131 + static_cast<int>(cell.z), static_cast<int>(cell.y));
    // About 0.4% of cells pass, and the excess sets the brightness: 0.998 gives a star at half
    // strength.
    if (h > 0.996f) c = Mix(c, Color(1.0f), (h - 0.996f) / 0.004f);
  }
  c.a = 1.0f;
  return c;
}

// The direction through texel (u, v in -1..1, v down) of a cube face, as OpenGL lays them out.
Vec3 FaceDirection(int face, float u, float v) {
  // Faces run +X, -X, +Y, -Y, +Z, -Z. The vectors are not unit length away from the face centre,
  // so SkyColour normalises them.
  switch (face) {
    case 0: return {1.0f, -v, -u};
    case 1: return {-1.0f, -v, u};
    case 2: return {u, 1.0f, v};
    case 3: return {u, -1.0f, -v};
    case 4: return {u, -v, 1.0f};
    default: return {-u, -v, -1.0f};
  }
}

}  // namespace

const std::vector<std::string_view>& ProceduralTextureNames() {
  // The views refer to names held by the static table, so they remain valid after this returns.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> out;
    for (auto& t : Textures()) out.push_back(t.name);
    return out;
  }();
  return names;
}

std::optional<Image> MakeProceduralTexture(std::string_view name) {
  // Each call paints a new image, so a caller that needs it again should keep it.
  for (auto& t : Textures())
    if (t.name == name) return t.make();
  return std::nullopt;
}

const std::vector<std::string_view>& ProceduralSkyNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> out;
    for (auto& s : SkyStyles()) out.push_back(s.name);
    return out;
  }();
  return names;
}

Color ProceduralSkyColor(std::string_view name, const Vec3& direction) {
  const SkyStyle* style = FindSky(name);
  // An unknown style gives zero alpha, whereas a known one has alpha 1, so the two can be told
  // apart.
  return style ? SkyColour(*style, direction) : Color(0.0f);
}

std::optional<std::array<Image, 6>> MakeProceduralSky(std::string_view name, int face_size) {
  const SkyStyle* style = FindSky(name);
  if (!style || face_size <= 0) return std::nullopt;
  std::array<Image, 6> faces;
  for (int f = 0; f < 6; ++f) {
    faces[f] = Image(face_size, face_size);
    for (int y = 0; y < face_size; ++y)
      for (int x = 0; x < face_size; ++x) {
        // Half a texel is added to sample at centres: with a face size of 4, the columns fall at
        // -0.75, -0.25, 0.25 and 0.75.
        const float u = 2.0f * (x + 0.5f) / face_size - 1.0f;
        const float v = 2.0f * (y + 0.5f) / face_size - 1.0f;
        faces[f].Set(x, y, SkyColour(*style, FaceDirection(f, u, v)));
      }
  }
  return faces;
}

}  // namespace platform
