/*
 * Turns names into GL textures, uploading on first use and keeping the result for later calls.
 * PrepareTexture does the CPU work (flip and mip chain) without touching GL, and UploadPrepared
 * does the GL work, so the first can run on another thread while the second needs the current
 * context. TextureCache::Get tries its sources in a fixed order and falls back to a shared white
 * texel. Cubemap is a separate path with its own map. An upload leaves the new texture bound on
 * the active unit, so fetch ids before setting up bindings.
 */
#include "platform/render/base/texture_cache.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/render/base/builtin_textures.h"
#include "platform/render/base/procedural.h"

namespace platform::gfx {

namespace {

// The next mip level of RGBA rows: each texel the mean of up to four below it.
std::vector<std::uint8_t> HalfSize(const std::vector<std::uint8_t>& rgba, int width, int height, int& out_width,
                                   int& out_height) {
  // Sizes round down but stop at 1, as GL requires of a mip chain: 5x1 gives 2x1, then 1x1.
  out_width = std::max(1, width / 2);
  out_height = std::max(1, height / 2);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(out_width) * out_height * 4);
  for (int y = 0; y < out_height; ++y) {
    // The clamp matters when a side is already 1: both rows are then row 0, and the mean still
    // divides by four. With an odd height such as 5, the output has rows 0 and 1, which read rows
    // 0 to 3, and the last row is left out.
    const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
    for (int x = 0; x < out_width; ++x) {
      const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
      for (int c = 0; c < 4; ++c) {
        auto at = [&](int px, int py) { return rgba[(static_cast<std::size_t>(py) * width + px) * 4 + c]; };
        const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
        // Adding 2 rounds to nearest: 10, 10, 11 and 11 sum to 42, and 44 / 4 gives 11 where plain
        // division would give 10.
        out[(static_cast<std::size_t>(y) * out_width + x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
      }
    }
  }
  return out;
}

}  // namespace

PreparedTexture PrepareTexture(const Image& image, bool mipmaps) {
  PreparedTexture prepared;
  prepared.mipmaps = mipmaps;
  // Rows are stored top first; GL's t runs bottom up, so flip v at upload to keep (0,0) bottom left.
  Image flipped(image.width, image.height);
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y)
    std::copy_n(&image.rgba[static_cast<std::size_t>(image.height - 1 - y) * row], row, &flipped.rgba[static_cast<std::size_t>(y) * row]);
  prepared.levels.push_back(std::move(flipped));
  // Made here rather than by glGenerateMipmap: the software rasteriser does that with a
  // shader of its own, compiled on first use for a tenth of a second of start-up.
  while (mipmaps && (prepared.levels.back().width > 1 || prepared.levels.back().height > 1)) {
    // This reference is good only until the push_back below, which may move the vector's elements,
    // so the smaller level is finished first.
    const Image& above = prepared.levels.back();
    Image level;
    level.rgba = HalfSize(above.rgba, above.width, above.height, level.width, level.height);
    prepared.levels.push_back(std::move(level));
  }
  return prepared;
}

// Each entry of levels becomes the mip level of the same index, so the list must run from full
// size down without gaps.
GlTexture UploadPrepared(const PreparedTexture& prepared, bool repeat) {
  GlTexture texture = GlTexture::Create();
  glBindTexture(GL_TEXTURE_2D, texture.Id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (std::size_t i = 0; i < prepared.levels.size(); ++i) {
    const Image& level = prepared.levels[i];
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 level.rgba.data());
  }
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // A mipmap filter on a texture with only level 0 would make it incomplete, and it would not
  // sample properly; hence the plain filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, prepared.mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  return texture;
}

GlTexture UploadTexture(const Image& image, bool mipmaps, bool repeat) {
  return UploadPrepared(PrepareTexture(image, mipmaps), repeat);
}

// Made on first use, as it needs a GL context. One texel needs no mipmaps.
GLuint TextureCache::White() {
  if (!white_) {
    Image white(1, 1);
    white.Set(0, 0, Color(1.0f));
    white_ = UploadTexture(white, false);
  }
  return white_.Id();
}

// Looks at the sources without uploading, painting or logging anything, so asking is cheap and
// does not use up the single error line for a name.
bool TextureCache::Knows(std::string_view name) const {
  const std::string key(name);
  if (render_textures_.count(key) || (images_ && images_->Find(name))) return true;
  for (auto n : ProceduralTextureNames())
    if (n == name) return true;
  return false;
}

// Render textures win over images, and images over built-in textures, so a stored image can
// replace a built-in one of the same name. An empty name gives white without an error.
GLuint TextureCache::Get(std::string_view name) {
  if (name.empty()) return White();
  const std::string key(name);
  if (auto it = render_textures_.find(key); it != render_textures_.end()) return it->second;

  auto it = textures_.find(key);
  if (images_) {
    if (const Image* image = images_->Find(name)) {
      const std::uint64_t version = images_->Version(name);
      // Uploads again only when the store's version differs from the uploaded one; an unchanged
      // image costs two map lookups and the store's own.
      if (it == textures_.end() || it->second.version != version) {
        Uploaded& up = textures_[key];
        up.texture = UploadTexture(*image);
        up.version = version;
        // Returned through up, not it: the insertion may have rehashed the map, and it may be the
        // end iterator.
        return up.texture.Id();
      }
      return it->second.texture.Id();
    }
  }
  if (it != textures_.end()) return it->second.texture.Id();
  std::optional<PreparedTexture> built = builtins_ ? builtins_->Take(name) : std::nullopt;
  // Painted on this thread only when there is no builtins_; with one, its answer is final and an
  // empty result counts as unknown.
  if (!built && !builtins_)
    if (auto generated = MakeProceduralTexture(name)) built = PrepareTexture(*generated);
  if (built) {
    Uploaded& up = textures_[key];
    up.texture = UploadPrepared(*built);
    return up.texture.Id();
  }
  // insert reports true only the first time, so a bad name used every frame logs one line.
  if (reported_.insert(key).second)
    log_.Error("texture '" + key + "' is neither a loaded image, a render texture nor a built-in texture; drawing white");
  return White();
}

GLuint TextureCache::Cubemap(std::string_view name) {
  const std::string key(name);
  if (auto it = cubemaps_.find(key); it != cubemaps_.end()) return it->second.Id();
  auto faces = MakeProceduralSky(name);
  if (!faces) {
    // The prefix keeps sky names apart from texture names in the shared set, so each kind gets its
    // own error.
    if (reported_.insert("sky:" + key).second) log_.Error("cube sky '" + key + "' is not a built-in sky");
    return 0;
  }
  GlTexture texture = GlTexture::Create();
  glBindTexture(GL_TEXTURE_CUBE_MAP, texture.Id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (int f = 0; f < 6; ++f) {
    const Image& face = (*faces)[f];
    // The six face targets are consecutive enum values in the order MakeProceduralSky returns.
    // Faces go up as stored, without the flip that 2D textures get.
    glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, face.width, face.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, face.rgba.data());
  }
  // Only level 0 exists, so the filter must not ask for mipmaps; clamping keeps the opposite edge
  // of a face from bleeding in.
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
  // Read before the move below hands the texture to the map.
  const GLuint id = texture.Id();
  cubemaps_.emplace(key, std::move(texture));
  return id;
}

}  // namespace platform::gfx
