// Every HUD screen at several window shapes: each text fits its box, no two controls or texts
// of the screen cover each other, nothing reaches under the banner or off the screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "gameplay/hud_screens.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/font.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/steering_wheel.h"

namespace hud_test {
namespace {

// Bounds that start inside out, so the first Add sets both corners. Left empty, they overlap
// nothing and count as inside the screen, so a text without glyph quads passes those checks.
struct Rect {
  platform::Vec2 min{1e9f}, max{-1e9f};
  void Add(platform::Vec2 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  // More than a pixel of shared area.
  bool Overlaps(const Rect& o) const {
    // Both axes must share more than a pixel: spans 0 to 100 and 99 to 200 share exactly 1 and do
    // not count as overlapping.
    return std::min(max.x, o.max.x) - std::max(min.x, o.min.x) > 1.0f &&
           std::min(max.y, o.max.y) - std::max(min.y, o.min.y) > 1.0f;
  }
  bool Inside(platform::Vec2 screen) const {
    return min.x >= -1.0f && min.y >= -1.0f && max.x <= screen.x + 1.0f && max.y <= screen.y + 1.0f;
  }
};

struct Element {
  const platform::SceneObject* object;
  Rect rect;
};

// Maps all four corners, not two, so the bounds also hold if the node is rotated on the canvas.
Rect ScreenRect(const platform::UiFrame& frame, const platform::UiNode& node, platform::Vec2 min, platform::Vec2 max) {
  Rect r;
  for (platform::Vec2 p : {min, max, platform::Vec2(min.x, max.y), platform::Vec2(max.x, min.y)})
    r.Add(frame.ToScreen(node, node.to_canvas.Apply(p)));
  return r;
}

// The added slash keeps out a sibling whose name merely starts the same: root /A/Play does not
// take in /A/PlayPanel.
bool Under(const platform::SceneObject& object, const std::vector<std::string>& roots) {
  const std::string path = object.Path();
  for (const auto& root : roots)
    if (path == root || path.rfind(root + "/", 0) == 0) return true;
  return false;
}

class HudLayout : public HudScreenWalker, public ::testing::WithParamInterface<HudScreen> {
 protected:
  HudLayout() : font_(platform::kDefaultFontFile) {}
  platform::Font font_;
};

// The screen is reached once, and only the layout is rebuilt for each size, with no real window.
// Each pass gathers the rectangles of texts and controls, then checks them against the screen, the
// banner and each other.
TEST_P(HudLayout, ReadableAndClearAtEveryWindowShape) {
  const HudScreen& screen = GetParam();
  Show(screen);
  for (platform::Vec2 size : {platform::Vec2(1920, 1080), platform::Vec2(1280, 720), platform::Vec2(1024, 768),
                              platform::Vec2(2560, 1080)}) {
    SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
    const platform::UiFrame frame = platform::BuildUiFrame(engine(), size);
    std::vector<Element> elements;
    Rect banner;
    bool has_banner = false;
    for (const platform::UiNode& node : frame.nodes) {
      const platform::SceneObject& o = *node.object;
      // The banner lies outside the screen's roots, so it is picked up before the Under filter
      // drops it.
      if (o.Path().rfind("/AdSdk/Banners/Banner", 0) == 0) {
        banner = ScreenRect(frame, node, node.box.min, node.box.max);
        has_banner = true;
      }
      if (!Under(o, screen.roots)) continue;
      if (auto* text = o.GetComponent<platform::UiText>(); text && !text->text.empty()) {
        const auto layout = platform::LayoutText(font_, text->text, text->fontSize, node.box, text->align);
        EXPECT_LE(layout.width, node.box.Size().x + 0.5f) << o.Path() << " \"" << text->text << "\" is too wide";
        EXPECT_LE(layout.height, node.box.Size().y + 0.5f) << o.Path() << " \"" << text->text << "\" is too tall";
        // Bounds the drawn glyphs rather than the text box, so empty space in a wide box is no
        // collision.
        Rect glyphs;
        for (const auto& q : layout.quads) {
          const Rect r = ScreenRect(frame, node, q.min, q.max);
          glyphs.Add(r.min);
          glyphs.Add(r.max);
        }
        elements.push_back({&o, glyphs});
      }
      const bool control = o.GetComponent<platform::UiButton>() || o.GetComponent<platform::UiSlider>() ||
                           o.GetComponent<platform::SteeringWheel>();
      // An object with both a text and a control is listed twice; the same-object test below skips
      // that pair.
      if (control) elements.push_back({&o, ScreenRect(frame, node, node.box.min, node.box.max)});
    }
    ASSERT_FALSE(elements.empty());
    ASSERT_TRUE(has_banner) << "the banner is up in every screen";
    for (std::size_t i = 0; i < elements.size(); ++i) {
      const Element& a = elements[i];
      EXPECT_TRUE(a.rect.Inside(size)) << a.object->Path() << " leaves the screen";
      EXPECT_FALSE(a.rect.Overlaps(banner)) << a.object->Path() << " is under the banner";
      for (std::size_t j = i + 1; j < elements.size(); ++j) {
        const Element& b = elements[j];
        // A label on its own button is meant to overlap it, so an object is not compared with
        // itself or with one it is a child of.
        if (a.object == b.object || a.object->IsChildOf(*b.object) || b.object->IsChildOf(*a.object)) continue;
        EXPECT_FALSE(a.rect.Overlaps(b.rect)) << a.object->Path() << " overlaps " << b.object->Path();
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Hud, HudLayout, ::testing::ValuesIn(AllHudScreens()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace hud_test
