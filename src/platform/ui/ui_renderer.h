#pragma once
// Draws the UI over the bound framebuffer: every canvas in sort order, each element in
// hierarchy order (an object's image, then its slider, then its text), through one vertex
// stream. Plain rectangles and text share the font atlas (it holds a white patch), so a panel
// of rects and labels costs one draw call; a sprite costs one more.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/base/shader.h"
#include "platform/render/base/texture_cache.h"
#include "platform/ui/font.h"
#include "platform/ui/ui_layout.h"

namespace platform {

class Engine;

class UiRenderer {
 public:
  // Throws std::runtime_error when the font cannot be loaded.
  UiRenderer(gfx::TextureCache& textures, const std::filesystem::path& font_file = kDefaultFontFile);
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Lays out and draws the engine's UI for a framebuffer of width x height pixels.
  void Draw(const Engine& engine, int width, int height);
  // Lines of text on a dark strip each, over everything, at the top right corner (the frame
  // rate, a saved screenshot's place). Sizes in pixels.
  void DrawOverlay(const std::vector<std::string>& lines, int width, int height, float text_pixels);
  int LastDrawCalls() const { return draw_calls_; }
  const Font& GetFont() const { return font_; }

 private:
  struct Vertex {
    float x, y, u, v;
    std::uint8_t r, g, b, a;
  };
  void DrawNode(const UiFrame& frame, const UiNode& node);
  void DrawImage(const UiFrame& frame, const UiNode& node, const UiImage& image, Color color);
  void DrawSlider(const UiFrame& frame, const UiNode& node, const UiSlider& slider);
  void DrawText(const UiFrame& frame, const UiNode& node, const UiText& text);
  void DrawFocus(const UiFrame& frame, const UiNode& node);
  // A rectangle of the node's box space with its atlas or sprite coordinates.
  void Rect(const UiFrame& frame, const UiNode& node, Vec2 min, Vec2 max, Vec2 uv_min, Vec2 uv_max, Color c, GLuint texture);
  void Triangle(const UiFrame& frame, const UiNode& node, const Vec2 (&p)[3], const Vec2 (&uv)[3], Color c, GLuint texture);
  void Use(GLuint texture);
  void Flush();
  void BeginBatch(int width, int height);
  void EndBatch();

  gfx::TextureCache& textures_;
  Font font_;
  gfx::GlTexture atlas_;
  Vec2 white_uv_{0.0f};     // a texel of the atlas that is opaque white
  gfx::ShaderProgram shader_;
  gfx::GlVertexArray vao_;
  gfx::GlBuffer buffer_;
  std::vector<Vertex> vertices_;
  GLuint texture_ = 0;
  int draw_calls_ = 0;
};

}  // namespace platform
