#pragma once
// Text for the UI: one TrueType font packed into an atlas (Latin-1) with stb_truetype, and the
// layout of a string into glyph quads inside a rect: word wrap at the rect's width, lines
// aligned left, centre or right, the block centred vertically. Code points outside Latin-1
// show as '?'.
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/base/image.h"
#include "platform/ui/widgets.h"

namespace platform {

inline constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class Font {
 public:
  struct Glyph {
    Vec2 min{0.0f}, max{0.0f};        // relative to the pen on the baseline, y up, at BaseSize()
    Vec2 uv_min{0.0f}, uv_max{0.0f};  // in the atlas, v up
    float advance = 0.0f;
  };

  // Throws std::runtime_error naming the file when it cannot be read, is not a font, or does
  // not fit the atlas.
  explicit Font(const std::filesystem::path& file, float base_size = 64.0f);

  const Image& Atlas() const { return atlas_; }
  float BaseSize() const { return base_size_; }
  float Ascent() const { return ascent_; }    // above the baseline, at BaseSize()
  float Descent() const { return descent_; }  // below it (positive)
  float LineHeight() const { return ascent_ + descent_ + line_gap_; }
  // The glyph of a Latin-1 code point; '?' for anything else.
  const Glyph& Find(std::uint32_t code_point) const;

 private:
  std::vector<Glyph> glyphs_;  // code points 0..255; the unprintable ones are empty
  Image atlas_;
  float base_size_;
  float ascent_ = 0.0f, descent_ = 0.0f, line_gap_ = 0.0f;
};

struct TextQuad {
  Vec2 min, max;        // canvas units, y up
  Vec2 uv_min, uv_max;
};

struct TextLayout {
  std::vector<TextQuad> quads;
  int lines = 0;
  float width = 0.0f;   // of the widest line
  float height = 0.0f;  // of the block
};

// Decodes UTF-8; malformed bytes read as '?'.
std::vector<std::uint32_t> DecodeUtf8(std::string_view text);

TextLayout LayoutText(const Font& font, std::string_view utf8, float font_size, const UiRect::Box& box, TextAlign align);

}  // namespace platform
