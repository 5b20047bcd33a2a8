#pragma once
// Draws the UI over the bound framebuffer: every canvas in sort order, each element in
// hierarchy order (an object's image, then its slider, then its text), through one vertex
// stream. Plain rectangles and text share the font atlas (it holds a white patch), so a panel
// of rects and labels costs one draw call; a sprite costs one more.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/base/shader.h"
#include "platform/render/base/texture_cache.h"
#include "platform/ui/font.h"
#include "platform/ui/ui_layout.h"

namespace platform {

class Engine;

// The UI's font with its atlas ready for upload (a white patch added, mipmapped): made on any
// thread, so the atlas's few megabytes are processed while the window opens.
struct UiFont {
  Font font;
  gfx::PreparedTexture atlas;
  // Throws std::runtime_error when the font cannot be loaded or its atlas has no free corner.
  static UiFont Make(Font font);
};

class UiRenderer {
 public:
  // Throws std::runtime_error when the font cannot be loaded.
  UiRenderer(gfx::TextureCache& textures, const std::filesystem::path& font_file = kDefaultFontFile);
  // With a font already made (on another thread, while the window opened).
  UiRenderer(gfx::TextureCache& textures, Font font);
  UiRenderer(gfx::TextureCache& textures, UiFont font);
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // A screen rectangle in pixels, top left origin.
  struct ScreenRect {
    Vec2 min, max;
  };
  // Lays the UI out for this frame (Draw then uses that layout) and returns where it paints
  // the screen fully opaque: plain, unturned, wholly filled images. The 3D view need not
  // shade what lies under them.
  std::vector<ScreenRect> Layout(const Engine& engine, int width, int height);
  // Lays out (unless Layout did for this size) and draws the engine's UI for a framebuffer of
  // width x height pixels.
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
  std::optional<UiFrame> laid_out_;  // from Layout, for the next Draw
  GLuint texture_ = 0;
  int draw_calls_ = 0;
};

}  // namespace platform
