#pragma once
// The GPU side of named textures. A name resolves, in order, to a render texture that a camera
// draws into, an image in the ImageStore (uploaded again when it changes), or a built-in
// procedural texture. An unknown name is logged once and draws white.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/log.h"
#include "platform/render/base/gl_handles.h"
#include "platform/render/base/image.h"

namespace platform::gfx {

class BuiltinTextures;

// An image made ready for upload on any thread: rows in GL's bottom-up order and, when
// mipmapped, every smaller level down to 1x1, so the GL thread only copies.
struct PreparedTexture {
  std::vector<Image> levels;  // the full size first
  bool mipmaps = false;
};
PreparedTexture PrepareTexture(const Image& image, bool mipmaps = true);
GlTexture UploadPrepared(const PreparedTexture& prepared, bool repeat = true);

// Uploads an image as a mipmapped, repeating RGBA8 texture.
GlTexture UploadTexture(const Image& image, bool mipmaps = true, bool repeat = true);

class TextureCache {
 public:
  // With builtins, built-in textures come from its workers instead of being painted here.
  TextureCache(const ImageStore* images, LogSink& log, BuiltinTextures* builtins = nullptr)
      : images_(images), log_(log), builtins_(builtins) {}

  // The texture for a name; empty names and unknown ones give White().
  GLuint Get(std::string_view name);
  GLuint White();
  // A cube sky by procedural name; 0 (and one log line) when unknown.
  GLuint Cubemap(std::string_view name);
  // Whether the name resolves to something other than the fallback.
  bool Knows(std::string_view name) const;

  // Render textures are owned by the renderer; the cache only hands out their colour texture.
  void SetRenderTexture(const std::string& name, GLuint texture) { render_textures_[name] = texture; }
  void ClearRenderTextures() { render_textures_.clear(); }

 private:
  struct Uploaded {
    GlTexture texture;
    std::uint64_t version = 0;
  };
  const ImageStore* images_;
  LogSink& log_;
  BuiltinTextures* builtins_;
  std::unordered_map<std::string, GLuint> render_textures_;
  std::unordered_map<std::string, Uploaded> textures_;
  std::unordered_map<std::string, GlTexture> cubemaps_;
  std::unordered_set<std::string> reported_;
  GlTexture white_;
};

}  // namespace platform::gfx
