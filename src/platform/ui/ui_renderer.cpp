/*
 * Draws the UI as batches of textured, coloured triangles in one vertex buffer. Layout may run
 * first to build the frame and report which screen areas are covered; Draw then takes over that
 * frame or builds its own. DrawNode turns widgets into Rect and Triangle calls, which move points
 * from canvas units to pixels and append vertices. Use starts a new batch when the texture
 * changes, and Flush sends the batch to GL. All vertices must be added between BeginBatch and
 * EndBatch, which set up and release the GL state.
 */
#include "platform/ui/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/ui/input_system.h"
#include "platform/ui/widgets.h"

namespace platform {
namespace {

// Maps pixels to clip space and turns y over: on a 1920x1080 screen (0, 0) becomes (-1, 1) and
// (960, 540) becomes (0, 0).
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;  // pixels, top left origin
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// A white texel leaves the vertex colour as it is, which lets plain rectangles share this shader
// with text and sprites.
constexpr const char* kFragment = R"(#version 330 core
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

constexpr float kPi = 3.14159265358979f;
constexpr int kWhitePatch = 4;  // texels, in the atlas's bottom right corner

// Clamps first, so the cast cannot overflow, then rounds to nearest: 0.5 becomes 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The button's tint for its state (the image colour is multiplied by it).
Color ButtonTint(const UiButton& b) {
  // The order is the priority: a disabled button ignores the rest, and a pressed or lit one does
  // not show its hover colour.
  if (!b.interactable) return b.disabledColor;
  if (b.Pressed() || b.Lit()) return b.pressedColor;
  if (b.Hovered()) return b.hoverColor;
  return b.normalColor;
}

// Where a ray from the box centre at angle a (clockwise from up) leaves the box.
Vec2 EdgePoint(const UiRect::Box& box, float a) {
  const Vec2 c = box.Center(), half = box.Size() * 0.5f;
  const Vec2 d(std::sin(a), std::cos(a));
  float t = 1e9f;
  // The nearer of the two edges decides. A direction almost parallel to an axis skips that axis's
  // division; with half extents (50, 20) and an angle of a quarter turn only x counts, and t is
  // 50.
  if (std::abs(d.x) > 1e-6f) t = std::min(t, half.x / std::abs(d.x));
  if (std::abs(d.y) > 1e-6f) t = std::min(t, half.y / std::abs(d.y));
  return c + d * t;
}

}  // namespace

UiFont UiFont::Make(Font font) {
  // Plain rectangles draw from a white patch of the atlas so they batch with text. The packer
  // fills rows from the top; the bottom right corner stays free at our glyph size.
  Image atlas = font.Atlas();
  // Image rows count from the top, so the largest x and y are the bottom right corner.
  const int x0 = atlas.width - kWhitePatch, y0 = atlas.height - kWhitePatch;
  for (int y = y0; y < y0 + kWhitePatch; ++y)
    for (int x = x0; x < atlas.width; ++x) {
      // Any alpha here means a glyph reaches into the corner. Overwriting it would damage that
      // glyph, so construction fails instead.
      if (atlas.Pixel(x, y)[3] != 0) throw std::runtime_error("font atlas has no free corner for the white patch");
      atlas.Set(x, y, Color(1.0f));
    }
  return UiFont{std::move(font), gfx::PrepareTexture(atlas)};
}

// The constructors chain from file to Font to UiFont and end in the one below, which does the GL
// work.
UiRenderer::UiRenderer(gfx::TextureCache& textures, const std::filesystem::path& font_file)
    : UiRenderer(textures, Font(font_file)) {}

UiRenderer::UiRenderer(gfx::TextureCache& textures, Font font) : UiRenderer(textures, UiFont::Make(std::move(font))) {}

// Creates GL objects, so a GL context must be current.
UiRenderer::UiRenderer(gfx::TextureCache& textures, UiFont font)
    : textures_(textures),
      font_(std::move(font.font)),
      shader_("ui", kVertex, kFragment),
      vao_(gfx::GlVertexArray::Create()),
      buffer_(gfx::GlBuffer::Create()) {
  const Image& atlas = font.atlas.levels.front();
  const int x0 = atlas.width - kWhitePatch, y0 = atlas.height - kWhitePatch;
  // Aims at the patch's middle, away from the neighbouring texels that filtering would mix in. v
  // is counted from the bottom: a 512x512 atlas gives (510/512, 1 - 510/512), about (0.996,
  // 0.004).
  white_uv_ = Vec2((x0 + kWhitePatch * 0.5f) / atlas.width, 1.0f - (y0 + kWhitePatch * 0.5f) / atlas.height);
  // The parameter calls that follow act on whichever texture is bound, so they depend on the atlas
  // still being bound after the upload.
  atlas_ = gfx::UploadPrepared(font.atlas, false);
  // Small text reads the atlas far below its size: mipmaps keep thin strokes from dropping out,
  // a slight bias keeps them sharp.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 3);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, -0.5f);

  // The vertex array remembers the attribute layout together with the buffer bound at each pointer
  // call, so BeginBatch needs to bind only the array. The offsets must follow the Vertex struct.
  glBindVertexArray(vao_.Id());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.Id());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  // Normalised, so the colour bytes 0 to 255 reach the shader as 0 to 1.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, r)));
  glBindVertexArray(0);
}

// The flush has to come before the assignment, because the waiting vertices belong to the old
// texture.
void UiRenderer::Use(GLuint texture) {
  if (texture != texture_) Flush();
  texture_ = texture;
}

void UiRenderer::Flush() {
  // An empty batch makes no GL call and is not counted in draw_calls_.
  if (vertices_.empty()) return;
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.Id());
  // The buffer's contents are replaced with each flush, so vertices need to last for one draw
  // only.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  ++draw_calls_;
  vertices_.clear();
}

// Points come in canvas units. The node's transform is applied first and the scale and y flip
// second, which lets rotated elements go through the same path as upright ones.
void UiRenderer::Triangle(const UiFrame& frame, const UiNode& node, const Vec2 (&p)[3], const Vec2 (&uv)[3], Color c,
                          GLuint texture) {
  Use(texture);
  for (int i = 0; i < 3; ++i) {
    const Vec2 s = frame.ToScreen(node, node.to_canvas.Apply(p[i]));
    vertices_.push_back({s.x, s.y, uv[i].x, uv[i].y, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
  }
}

void UiRenderer::Rect(const UiFrame& frame, const UiNode& node, Vec2 min, Vec2 max, Vec2 uv_min, Vec2 uv_max, Color c,
                      GLuint texture) {
  // Invisible and empty rectangles stop here, before they could break the batch by switching
  // texture.
  if (c.a <= 0.0f || max.x <= min.x || max.y <= min.y) return;
  // Corners run from the bottom left, since y points up in canvas units: a, b, d and a, d, e share
  // the diagonal.
  const Vec2 a = min, b(max.x, min.y), d = max, e(min.x, max.y);
  const Vec2 ua = uv_min, ub(uv_max.x, uv_min.y), ud = uv_max, ue(uv_min.x, uv_max.y);
  Triangle(frame, node, {a, b, d}, {ua, ub, ud}, c, texture);
  Triangle(frame, node, {a, d, e}, {ua, ud, ue}, c, texture);
}

void UiRenderer::DrawImage(const UiFrame& frame, const UiNode& node, const UiImage& image, Color color) {
  const UiRect::Box& box = node.box;
  const bool plain = image.sprite.empty();
  const GLuint texture = plain ? atlas_.Id() : textures_.Get(image.sprite);
  // Texture coordinates follow the position within the full box, so a partly filled sprite is cut
  // off and not squeezed: a quarter fill of a 200 wide box shows u from 0 to 0.25. A box without
  // extent gets 0 in place of a division by zero.
  auto uv = [&](Vec2 p) {
    if (plain) return white_uv_;
    const Vec2 size = box.Size();
    return Vec2(size.x > 0 ? (p.x - box.min.x) / size.x : 0.0f, size.y > 0 ? (p.y - box.min.y) / size.y : 0.0f);
  };
  const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (fill <= 0.0f || color.a <= 0.0f) return;
  switch (image.fillMethod) {
    case FillMethod::Horizontal: {
      const Vec2 max(box.min.x + box.Size().x * fill, box.max.y);
      Rect(frame, node, box.min, max, uv(box.min), uv(max), color, texture);
      break;
    }
    case FillMethod::Vertical: {
      const Vec2 max(box.max.x, box.min.y + box.Size().y * fill);
      Rect(frame, node, box.min, max, uv(box.min), uv(max), color, texture);
      break;
    }
    case FillMethod::Radial360: {
      // Clockwise from the top: a fan from the centre through the box's corners.
      const Vec2 half = box.Size() * 0.5f;
      // The angle from straight up to the top right corner, a quarter of pi for a square; the
      // other three corners follow by symmetry.
      const float corner = std::atan2(half.x, half.y);
      const float end = fill * 2.0f * kPi;
      std::vector<float> angles{0.0f};
      // Corners before the end angle become fan points, so that each triangle's outer side lies
      // along one box edge. Half a fill on a square gives 0, pi/4, 3pi/4 and pi, which makes three
      // triangles.
      for (float a : {corner, kPi - corner, kPi + corner, 2.0f * kPi - corner})
        if (a < end) angles.push_back(a);
      angles.push_back(end);
      const Vec2 c = box.Center();
      for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        const Vec2 p0 = EdgePoint(box, angles[i]), p1 = EdgePoint(box, angles[i + 1]);
        Triangle(frame, node, {c, p0, p1}, {uv(c), uv(p0), uv(p1)}, color, texture);
      }
      break;
    }
  }
}

void UiRenderer::DrawSlider(const UiFrame& frame, const UiNode& node, const UiSlider& slider) {
  const UiRect::Box& box = node.box;
  const Vec2 size = box.Size();
  // The minimum keeps the track visible on a very flat slider.
  const float track_half = std::max(size.y * 0.18f, 2.0f);
  const float cy = box.Center().y;
  const float knob = size.y;
  // The knob travels inside the track's ends.
  const float x0 = box.min.x + knob * 0.5f, x1 = box.max.x - knob * 0.5f;
  // In a 300x40 box the knob is 40 wide and its centre runs from 20 to 280, so a normalised value
  // of 0.5 puts it at 150.
  const float x = x0 + (x1 - x0) * std::clamp(slider.NormalizedValue(), 0.0f, 1.0f);
  const bool live = slider.interactable;
  Rect(frame, node, {box.min.x, cy - track_half}, {box.max.x, cy + track_half}, white_uv_, white_uv_,
       Color(0.12f, 0.13f, 0.16f, 0.9f), atlas_.Id());
  // Painted over the dark track, from the left end to the knob's centre; the knob drawn next hides
  // the seam.
  Rect(frame, node, {box.min.x, cy - track_half}, {x, cy + track_half}, white_uv_, white_uv_,
       live ? Color(0.20f, 0.62f, 1.0f, 1.0f) : Color(0.45f, 0.45f, 0.45f, 1.0f), atlas_.Id());
  Rect(frame, node, {x - knob * 0.5f, cy - knob * 0.5f}, {x + knob * 0.5f, cy + knob * 0.5f}, {0, 0}, {1, 1},
       live ? Color(1.0f) : Color(0.7f, 0.7f, 0.7f, 1.0f), textures_.Get("circle"));
}

void UiRenderer::DrawText(const UiFrame& frame, const UiNode& node, const UiText& text) {
  if (text.text.empty() || text.color.a <= 0.0f) return;
  const TextLayout layout = LayoutText(font_, text.text, text.fontSize, node.box, text.align);
  for (const TextQuad& q : layout.quads) Rect(frame, node, q.min, q.max, q.uv_min, q.uv_max, text.color, atlas_.Id());
}

// The order sets what lies on top when one object has several widgets: image, then slider, then
// text.
void UiRenderer::DrawNode(const UiFrame& frame, const UiNode& node) {
  const SceneObject& object = *node.object;
  if (auto* image = object.GetComponent<UiImage>(); image && image->Enabled()) {
    Color color = image->color;
    // The tint is applied through the image, so a button without an enabled image shows no state
    // of its own.
    if (auto* button = object.GetComponent<UiButton>(); button && button->Enabled()) color *= ButtonTint(*button);
    DrawImage(frame, node, *image, color);
  }
  if (auto* slider = object.GetComponent<UiSlider>(); slider && slider->Enabled()) DrawSlider(frame, node, *slider);
  if (auto* text = object.GetComponent<UiText>(); text && text->Enabled()) DrawText(frame, node, *text);
}

// Returns the screen rectangles that are sure to be covered by opaque plain images, and keeps the
// frame for the next Draw. The kept nodes point at live objects, so the scene must not lose
// objects between the two calls.
std::vector<UiRenderer::ScreenRect> UiRenderer::Layout(const Engine& engine, int width, int height) {
  laid_out_ = BuildUiFrame(engine, Vec2(static_cast<float>(width), static_cast<float>(height)));
  std::vector<ScreenRect> cover;
  for (const UiNode& node : laid_out_->nodes) {
    const SceneObject& object = *node.object;
    const auto* image = object.GetComponent<UiImage>();
    // Sprites are left out, as they may have transparent parts, and so are partly filled images.
    if (!image || !image->Enabled() || !image->sprite.empty() || image->fillAmount < 1.0f) continue;
    Color color = image->color;
    if (auto* button = object.GetComponent<UiButton>(); button && button->Enabled()) color *= ButtonTint(*button);
    if (color.a < 0.999f) continue;
    const UiRect::Box& box = node.box;
    // Three corners are enough: the first edge must stay level and the second upright for the
    // element to count as a screen rectangle.
    const Vec2 a = laid_out_->ToScreen(node, node.to_canvas.Apply(box.min));
    const Vec2 b = laid_out_->ToScreen(node, node.to_canvas.Apply(Vec2(box.max.x, box.min.y)));
    const Vec2 c = laid_out_->ToScreen(node, node.to_canvas.Apply(box.max));
    // Turned: its corners leave the axes.
    if (std::abs(a.y - b.y) > 0.01f || std::abs(b.x - c.x) > 0.01f) continue;
    // Screen y runs downwards, so the canvas minimum is usually the larger y on screen; min and
    // max put the corners in order, for mirrored elements too.
    const ScreenRect r{glm::min(a, c), glm::max(a, c)};
    if (r.max.x > r.min.x && r.max.y > r.min.y) cover.push_back(r);
  }
  return cover;
}

void UiRenderer::Draw(const Engine& engine, int width, int height) {
  // DrawOverlay does not reset this count, so an overlay drawn afterwards adds to it.
  draw_calls_ = 0;
  if (width <= 0 || height <= 0) return;
  const Vec2 screen(static_cast<float>(width), static_cast<float>(height));
  // The kept frame is used only if it was built for exactly this size.
  const UiFrame frame = laid_out_ && laid_out_->screen == screen ? std::move(*laid_out_) : BuildUiFrame(engine, screen);
  // Dropped after one use, so a later Draw without a new Layout does not work from old node
  // pointers.
  laid_out_.reset();
  if (frame.nodes.empty()) return;
  const auto* input = engine.GetSystem<InputSystem>();
  const SceneObject* focused = input ? input->Focus().Focused() : nullptr;
  BeginBatch(width, height);
  for (const UiNode& node : frame.nodes) {
    DrawNode(frame, node);
    // Drawn right after its own node, so elements later in the order can cover the focus frame.
    if (node.object == focused) DrawFocus(frame, node);
  }
  EndBatch();
}

void UiRenderer::DrawFocus(const UiFrame& frame, const UiNode& node) {
  // A bright frame just outside the widget with a dark edge inside it, seen on any colour.
  const UiRect::Box& b = node.box;
  // out is how far the ring's outer side lies beyond the box, and thickness runs inwards from
  // there. The side strips stop short of the top and bottom ones, so a translucent colour is not
  // blended twice at the corners.
  auto ring = [&](float out, float thickness, Color color) {
    const Vec2 lo = b.min - Vec2(out), hi = b.max + Vec2(out);
    Rect(frame, node, lo, {hi.x, lo.y + thickness}, white_uv_, white_uv_, color, atlas_.Id());
    Rect(frame, node, {lo.x, hi.y - thickness}, hi, white_uv_, white_uv_, color, atlas_.Id());
    Rect(frame, node, {lo.x, lo.y + thickness}, {lo.x + thickness, hi.y - thickness}, white_uv_, white_uv_, color,
         atlas_.Id());
    Rect(frame, node, {hi.x - thickness, lo.y + thickness}, {hi.x, hi.y - thickness}, white_uv_, white_uv_, color,
         atlas_.Id());
  };
  // Amber on an amber button would read as a bigger button: white there.
  const Color amber(1.0f, 0.84f, 0.2f, 1.0f), white(1.0f, 1.0f, 1.0f, 1.0f);
  Color bright = amber;
  if (const auto* image = node.object->GetComponent<UiImage>()) {
    const Color own = image->color;
    // Compares the largest channel difference. An image colour of (1, 0.7, 0.1) is at most 0.14
    // away from the amber, so its frame turns white.
    if (std::max({std::abs(own.r - amber.r), std::abs(own.g - amber.g), std::abs(own.b - amber.b)}) < 0.35f) bright = white;
  }
  // The two rings meet without overlapping: the bright one covers 14 to 5 units outside the box,
  // the dark one 5 to 1.
  ring(14.0f, 9.0f, bright);
  ring(5.0f, 4.0f, Color(0.05f, 0.05f, 0.08f, 0.85f));
}

// Sets the state the UI needs, whatever was drawn before. It expects no vertices waiting from an
// earlier batch.
void UiRenderer::BeginBatch(int width, int height) {
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Colour uses ordinary alpha blending. Alpha has a source factor of one, so the target's alpha
  // becomes a + old * (1 - a) and an opaque target stays opaque.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  shader_.Use();
  shader_.Set("uScreen", Vec2(static_cast<float>(width), static_cast<float>(height)));
  shader_.Set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_.Id());
  // Starts from the atlas, so a first rectangle or text joins the batch without a texture change.
  texture_ = atlas_.Id();
}

void UiRenderer::EndBatch() {
  // The last batch must go out while the vertex array and blending are still set.
  Flush();
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

// Stacks the lines down the top right corner, each on its own dark backing box.
void UiRenderer::DrawOverlay(const std::vector<std::string>& lines, int width, int height, float text_pixels) {
  if (lines.empty() || width <= 0 || height <= 0) return;
  // One node in plain pixels, y up from the bottom edge, as canvas nodes are.
  UiFrame frame;
  frame.screen = Vec2(static_cast<float>(width), static_cast<float>(height));
  // The default node has scale 1 and an identity transform, so its canvas units are pixels.
  UiNode node;
  const float pad = text_pixels * 0.35f, line = text_pixels * 1.5f;
  BeginBatch(width, height);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A trial layout in a box far wider than the text, starting at x 0, so the right edge of the
    // furthest glyph is the line's width.
    const TextLayout probe = LayoutText(font_, lines[i], text_pixels, UiRect::Box{{0, 0}, {1e5f, line}}, TextAlign::Left);
    float text_width = 0.0f;
    for (const TextQuad& q : probe.quads) text_width = std::max(text_width, q.max.x);
    // With 20 pixel text pad is 7 and line is 30, so on a screen 1080 high the first box has its
    // top at 1073 and the second at 1036.
    const float top = height - pad - i * (line + pad);
    // The box is the text's width plus two pads and ends one pad from the screen's right edge.
    const UiRect::Box box{{width - pad * 3 - text_width, top - line}, {width - pad, top}};
    Rect(frame, node, box.min, box.max, white_uv_, white_uv_, Color(0.0f, 0.0f, 0.0f, 0.6f), atlas_.Id());
    // Only the left side moves in; the width chosen above leaves the matching pad on the right.
    const UiRect::Box inner{{box.min.x + pad, box.min.y}, {box.max.x, box.max.y}};
    for (const TextQuad& q : LayoutText(font_, lines[i], text_pixels, inner, TextAlign::Left).quads)
      Rect(frame, node, q.min, q.max, q.uv_min, q.uv_max, Color(1.0f, 0.92f, 0.55f, 1.0f), atlas_.Id());
  }
  EndBatch();
}

}  // namespace platform
