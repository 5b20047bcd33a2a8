/*
 * Checks text from bytes to quads: decoding UTF-8, finding glyphs, laying out lines in a box and
 * preparing the atlas for the UI. The tests that need a font share one, loaded on first use, and
 * lay text out in boxes whose lower corner is left at its default. Layout results are judged by
 * their extents and line counts, with some tolerance, and not by exact glyph positions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/ui/font.h"
#include "platform/ui/ui_renderer.h"

using namespace platform;

namespace {

// Returns a reference to a single instance, which also lets the glyph test compare addresses.
const Font& TheFont() {
  static const Font font(kDefaultFontFile);
  return font;
}

UiRect::Box BoxOf(float w, float h) {
  UiRect::Box b;
  b.max = {w, h};
  return b;
}

}  // namespace

TEST(Font, DecodesUtf8AndMarksWhatItCannotRead) {
  struct Case {
    const char* text;
    std::vector<std::uint32_t> code_points;
  };
  // Worked through for the valid ones: C3 A9 carries the bits 3 and 0x29, giving 0xC0 + 0x29 =
  // 0xE9; E2 82 AC gives 0x2000 + 0x80 + 0x2C = 0x20AC. A bad byte costs one question mark, and
  // decoding resumes with the next byte, so the "(" after a lone C3 is kept.
  const Case cases[] = {
      {"ab", {'a', 'b'}},
      {"caf\xC3\xA9", {'c', 'a', 'f', 0xE9}},
      {"\xE2\x82\xAC", {0x20AC}},
      {"\xC3", {'?'}},               // cut short
      {"\x80x", {'?', 'x'}},         // a stray continuation byte
      {"\xC3(", {'?', '('}},         // not followed by a continuation
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.code_points) << c.text;
}

TEST(Font, Latin1HasGlyphsAndTheRestShowsAsQuestionMarks) {
  const Font& font = TheFont();
  const Font::Glyph& e_acute = font.Find(0xE9);
  EXPECT_GT(e_acute.max.x, e_acute.min.x);
  // Compares addresses: the accented letter has its own glyph, while a code point without one gets
  // the very glyph of the question mark.
  EXPECT_NE(&e_acute, &font.Find('?'));
  EXPECT_EQ(&font.Find(0x20AC), &font.Find('?'));
}

TEST(Font, WrapsWordsInsideTheRect) {
  const Font& font = TheFont();
  const UiRect::Box box = BoxOf(300, 400);
  const TextLayout one = LayoutText(font, "short", 36, box, TextAlign::Left);
  EXPECT_EQ(one.lines, 1);
  const TextLayout many = LayoutText(font, "a line of words that is much wider than the box", 36, box, TextAlign::Left);
  EXPECT_GT(many.lines, 2);
  EXPECT_LE(many.width, 300.0f);
  // The half pixel of slack allows a glyph's quad to reach slightly past the measured width.
  for (const TextQuad& q : many.quads) EXPECT_LE(q.max.x, 300.5f);
  EXPECT_EQ(LayoutText(font, "one\ntwo", 36, box, TextAlign::Left).lines, 2);
}

TEST(Font, AlignsEachLine) {
  const Font& font = TheFont();
  const UiRect::Box box = BoxOf(600, 100);
  auto extent = [&](TextAlign align) {
    const TextLayout t = LayoutText(font, "Play", 40, box, align);
    // Starts inverted, so the first quad sets both ends.
    float lo = 1e9f, hi = -1e9f;
    for (const TextQuad& q : t.quads) {
      lo = std::min(lo, q.min.x);
      hi = std::max(hi, q.max.x);
    }
    return std::pair{lo, hi};
  };
  const auto left = extent(TextAlign::Left), centre = extent(TextAlign::Center), right = extent(TextAlign::Right);
  EXPECT_LT(left.first, 10.0f);
  EXPECT_GT(right.second, 590.0f);
  EXPECT_NEAR((centre.first + centre.second) * 0.5f, 300.0f, 6.0f);
  // Vertically the block is centred in the rect.
  const TextLayout t = LayoutText(font, "Play", 40, box, TextAlign::Center);
  float lo = 1e9f, hi = -1e9f;
  for (const TextQuad& q : t.quads) {
    lo = std::min(lo, q.min.y);
    hi = std::max(hi, q.max.y);
  }
  EXPECT_GT(lo, 20.0f);
  EXPECT_LT(hi, 80.0f);
}

TEST(Font, TheUiAtlasIsTheFontsWithAWhiteCornerReadyForUpload) {
  const Font& font = TheFont();
  const UiFont ui = UiFont::Make(font);
  const Image& atlas = font.Atlas();
  ASSERT_TRUE(ui.atlas.mipmaps);
  ASSERT_GT(ui.atlas.levels.size(), 4u);
  const Image& base = ui.atlas.levels.front();
  ASSERT_EQ(base.width, atlas.width);
  ASSERT_EQ(base.height, atlas.height);
  // Rows bottom first: the white patch of the bottom right corner is in the first rows.
  for (int y = 0; y < 4; ++y)
    for (int x = base.width - 4; x < base.width; ++x) EXPECT_EQ(base.Pixel(x, y)[3], 255) << x << "," << y;
  int differing = 0;
  // The UI atlas is stored upside down relative to the font's, so row y is compared with row
  // height - 1 - y. The patch is 4 by 4 pixels, hence the 16 differences.
  for (int y = 0; y < atlas.height; ++y)
    for (int x = 0; x < atlas.width; ++x)
      differing += std::memcmp(base.Pixel(x, atlas.height - 1 - y), atlas.Pixel(x, y), 4) != 0;
  EXPECT_EQ(differing, 16) << "only the patch differs from the font's own atlas";
  EXPECT_EQ(ui.font.LineHeight(), font.LineHeight());
}
