/*
 * Packs the printable ASCII and Latin-1 glyphs of a font into one coverage atlas, then places
 * strings as textured quads. The Font constructor does the stb_truetype work once and keeps only
 * metrics, glyph boxes and the RGBA atlas, at base size with y and v pointing up. LayoutText
 * decodes the string, breaks it into ranges of code points and scales the stored glyphs by font
 * size over base size, so one atlas serves text of different sizes.
 */
#include "platform/ui/font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <stb_truetype.h>

namespace platform {
namespace {

constexpr int kAtlasSize = 1024;

std::vector<unsigned char> ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("font file " + file.string() + " cannot be read (install fonts-dejavu-core)");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Word {
  std::size_t begin, end;  // into the code points
  float width;
};

}  // namespace

Font::Font(const std::filesystem::path& file, float base_size) : glyphs_(256), base_size_(base_size) {
  const std::vector<unsigned char> data = ReadAll(file);
  stbtt_fontinfo info;
  // The empty check comes first because the offset lookup already reads the data. stb_truetype
  // keeps a pointer into these bytes, so they must outlive info.
  if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
    throw std::runtime_error("font file " + file.string() + " is not a TrueType font");
  const float scale = stbtt_ScaleForPixelHeight(&info, base_size);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  ascent_ = ascent * scale;
  // The font gives descent as a negative number below the baseline; it is stored positive so that
  // LineHeight can add it.
  descent_ = -descent * scale;
  line_gap_ = gap * scale;

  std::vector<unsigned char> coverage(static_cast<std::size_t>(kAtlasSize) * kAtlasSize);
  stbtt_pack_context pack;
  // Wide padding keeps neighbours apart in the smaller mip levels that small text reads.
  if (!stbtt_PackBegin(&pack, coverage.data(), kAtlasSize, kAtlasSize, 0, 4, nullptr))
    throw std::runtime_error("font atlas could not be started");
  std::vector<stbtt_packedchar> ascii(95), latin(96);
  stbtt_pack_range ranges[2] = {};
  ranges[0].font_size = base_size;
  ranges[0].first_unicode_codepoint_in_range = 32;
  ranges[0].num_chars = 95;
  ranges[0].chardata_for_range = ascii.data();
  ranges[1].font_size = base_size;
  ranges[1].first_unicode_codepoint_in_range = 160;
  ranges[1].num_chars = 96;
  ranges[1].chardata_for_range = latin.data();
  const int packed = stbtt_PackFontRanges(&pack, data.data(), 0, ranges, 2);
  // Ended before the result is tested, so the packer's own memory is released on the throwing path
  // too.
  stbtt_PackEnd(&pack);
  if (!packed) throw std::runtime_error("font " + file.string() + " does not fit a " + std::to_string(kAtlasSize) + " atlas");

  auto take = [&](const std::vector<stbtt_packedchar>& chars, int first) {
    for (int i = 0; i < static_cast<int>(chars.size()); ++i) {
      float x = 0, y = 0;
      stbtt_aligned_quad q;
      // The pen starts at 0, so x comes back as the advance and the quad is relative to the pen.
      // stb's y grows downwards, so top and bottom swap below: a quad from y -40 to 10 becomes min
      // -10, max 40.
      stbtt_GetPackedQuad(chars.data(), kAtlasSize, kAtlasSize, i, &x, &y, &q, 0);
      Glyph& g = glyphs_[static_cast<std::size_t>(first + i)];
      g.min = {q.x0, -q.y1};
      g.max = {q.x1, -q.y0};
      g.uv_min = {q.s0, 1.0f - q.t1};
      g.uv_max = {q.s1, 1.0f - q.t0};
      g.advance = x;
    }
  };
  take(ascii, 32);
  take(latin, 160);

  atlas_ = Image(kAtlasSize, kAtlasSize);
  for (std::size_t i = 0; i < coverage.size(); ++i) {
    std::uint8_t* p = &atlas_.rgba[i * 4];
    // Colour is white even where coverage is 0, so the glyph's shape lives in alpha alone.
    p[0] = p[1] = p[2] = 255;
    p[3] = coverage[i];
  }
}

const Font::Glyph& Font::Find(std::uint32_t c) const {
  // Covers the two control ranges that were not packed as well as everything past 255, so the
  // index stays inside the 256 glyphs.
  if (c < 32 || (c >= 127 && c < 160) || c > 255) c = '?';
  return glyphs_[c];
}

std::vector<std::uint32_t> DecodeUtf8(std::string_view text) {
  std::vector<std::uint32_t> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
    // cannot start a sequence.
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || (extra > 0 && i + extra >= text.size())) {
      out.push_back('?');
      ++i;
      continue;
    }
    // The mask drops the length bits. For C3 A9, C3 leaves 3, then 3 * 64 + 41 = 233, which is é.
    std::uint32_t c = extra == 0 ? b : b & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto n = static_cast<unsigned char>(text[i + k]);
      if ((n & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (n & 0x3F);
    }
    out.push_back(ok ? c : '?');
    // After a bad sequence only the lead byte is skipped, so a valid character right behind it is
    // still read.
    i += ok ? extra + 1 : 1;
  }
  return out;
}

TextLayout LayoutText(const Font& font, std::string_view utf8, float font_size, const UiRect::Box& box, TextAlign align) {
  TextLayout layout;
  if (font_size <= 0) return layout;
  const float k = font_size / font.BaseSize();
  const std::vector<std::uint32_t> text = DecodeUtf8(utf8);
  auto width_of = [&](std::size_t b, std::size_t e) {
    float w = 0;
    for (std::size_t i = b; i < e; ++i) w += font.Find(text[i]).advance * k;
    return w;
  };

  // Break into lines: at newlines, and between words where a line would pass the box width.
  const float max_width = box.Size().x;
  std::vector<std::pair<std::size_t, std::size_t>> lines;
  std::size_t line_begin = 0;
  // Runs one step past the end so the last paragraph is closed without a newline; empty text
  // therefore gives one empty line.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\n') continue;
    // [line_begin, i) is one paragraph.
    std::size_t start = line_begin, last_break = std::string::npos;
    for (std::size_t j = line_begin; j < i; ++j) {
      if (text[j] == ' ') last_break = j;
      // Breaks at the latest space, which is dropped from both lines. A word wider than the box
      // has no break to use and runs past the edge, and a space at the line's start does not
      // count, which avoids an empty line.
      if (width_of(start, j + 1) > max_width && last_break != std::string::npos && last_break > start) {
        lines.emplace_back(start, last_break);
        start = last_break + 1;
        last_break = std::string::npos;
      }
    }
    lines.emplace_back(start, i);
    line_begin = i + 1;
  }

  const float line_height = font.LineHeight() * k;
  layout.lines = static_cast<int>(lines.size());
  layout.height = line_height * layout.lines;
  // The block sits centred; the first baseline is one ascent below its top.
  const float top = box.Center().y + layout.height * 0.5f;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const auto [b, e] = lines[l];
    const float w = width_of(b, e);
    layout.width = std::max(layout.width, w);
    float x = align == TextAlign::Left ? box.min.x : align == TextAlign::Right ? box.max.x - w : box.Center().x - w * 0.5f;
    const float baseline = top - font.Ascent() * k - line_height * static_cast<float>(l);
    for (std::size_t i = b; i < e; ++i) {
      const Font::Glyph& g = font.Find(text[i]);
      // A space has no area and gets no quad, but still moves the pen.
      if (g.max.x > g.min.x && g.max.y > g.min.y)
        layout.quads.push_back({Vec2(x, baseline) + g.min * k, Vec2(x, baseline) + g.max * k, g.uv_min, g.uv_max});
      x += g.advance * k;
    }
  }
  return layout;
}

}  // namespace platform
