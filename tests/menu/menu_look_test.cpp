// What a player sees of the menu beyond the layout rules: solid headers and tiles, a level's
// number clear of its padlock, the LOCKED tag clear of the model, and nothing thin rising
// behind the stand from anywhere on the showroom camera's orbit.
#include <algorithm>

#include "menu_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/font.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/widgets.h"

using menu_test::MenuFixture;
using platform::Vec2;
using platform::Vec3;

namespace {

// A rect starts inside out, with min at 1e9 and max at -1e9, so the first Add sets both corners to
// that point. Until then Empty is true; a single point already counts as not empty.
struct Rect {
  Vec2 min{1e9f}, max{-1e9f};
  void Add(Vec2 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  bool Empty() const { return min.x > max.x; }
  // The gap between two rects along x when they share rows, else a large number.
  float GapX(const Rect& o) const {
    // Rects whose rows merely touch count as not sharing any, and the large result then passes
    // every minimum-gap check.
    if (std::min(max.y, o.max.y) <= std::max(min.y, o.min.y)) return 1e9f;
    // One of the two differences is the gap, whichever rect is on the left. For 10 to 30 against
    // 42 to 60 they are 12 and -50, giving 12; a negative result means the rects overlap along x.
    return std::max(o.min.x - max.x, min.x - o.max.x);
  }
  bool Overlaps(const Rect& o) const {
    // The comparisons are strict, so rects that share only an edge do not overlap.
    return std::min(max.x, o.max.x) > std::max(min.x, o.min.x) && std::min(max.y, o.max.y) > std::max(min.y, o.min.y);
  }
};

// The sizes cover 16:9 at two scales, the narrower 4:3 and an ultra-wide shape, since a layout may
// hold at one aspect and collide at another.
const Vec2 kScreens[] = {{1920, 1080}, {1280, 720}, {1024, 768}, {2560, 1080}};

class MenuLook : public MenuFixture {
 protected:
  // A UI object's box on the screen, or its text's glyphs when glyphs is set.
  Rect OnScreen(const platform::UiFrame& frame, const std::string& path, bool glyphs = false) {
    const platform::UiNode* node = frame.Find(At(path));
    // EXPECT is used because ASSERT cannot be used in a function that returns a value. The empty
    // rect returned below would pass the gap and overlap checks, so this failure is what marks a
    // missing node.
    EXPECT_NE(node, nullptr) << path;
    Rect r;
    if (!node) return r;
    auto add = [&](Vec2 a, Vec2 b) {
      // All four corners go through the transform, because under a rotation two opposite corners
      // would not bound the box.
      for (Vec2 p : {a, b, Vec2(a.x, b.y), Vec2(b.x, a.y)}) r.Add(frame.ToScreen(*node, node->to_canvas.Apply(p)));
    };
    if (!glyphs) {
      add(node->box.min, node->box.max);
      return r;
    }
    const auto& text = *At(path).GetComponent<platform::UiText>();
    // The text is laid out again in the node's box and the glyph quads are measured, since the box
    // itself may be much wider than the characters in it.
    for (const auto& q : platform::LayoutText(font_, text.text, text.fontSize, node->box, text.align).quads)
      add(q.min, q.max);
    return r;
  }

  // Where the shown camera draws a world-space box of the object's mesh, in top-left pixels.
  static Rect Projected(const platform::Camera& camera, const platform::MeshRenderer& mesh, Vec2 screen) {
    const platform::SceneObject& o = mesh.Object();
    Rect r;
    for (int corner = 0; corner < 8; ++corner) {
      // The three low bits of corner choose the sign on x, y and z; corner 5, binary 101, is (0.5,
      // -0.5, 0.5).
      const Vec3 local(corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f);
      // The unit corner is scaled first, then rotated, then moved; another order would skew or
      // displace a rotated box.
      const Vec3 world = o.WorldPosition() + o.WorldRotation() * (o.WorldScale() * mesh.size * local);
      const Vec3 v = camera.WorldToViewportPoint(world, screen.x / screen.y);
      // A box with all eight corners behind yields an empty rect, which the callers check for. One
      // that straddles the camera is bounded by its front corners alone.
      if (v.z <= 0) continue;  // behind the camera
      // Viewport y grows upwards and screen y downwards, hence the flip. At 1280 by 720, viewport
      // (0.5, 0.75) becomes (640, 180).
      r.Add(Vec2(v.x * screen.x, (1.0f - v.y) * screen.y));
    }
    return r;
  }
  static Rect ModelOnScreen(const platform::Camera& camera, platform::SceneObject& model, Vec2 screen) {
    Rect r;
    std::vector<platform::MeshRenderer*> meshes;
    model.CollectComponentsInChildren(meshes);
    for (auto* mesh : meshes) {
      const Rect part = Projected(camera, *mesh, screen);
      // Adding the inverted corners of an empty part would stretch the result to 1e9 in every
      // direction and make it overlap everything.
      if (part.Empty()) continue;
      r.Add(part.min);
      r.Add(part.max);
    }
    return r;
  }

  platform::Font font_{platform::kDefaultFontFile};
};

}  // namespace

TEST_F(MenuLook, HeadersAndLevelTilesAreSolid) {
  OpenMenu();
  std::vector<std::string> headers;
  for (const char* panel : {"TruckSelectionPanel", "TrailerSelectionPanel", "ModeSelectionPanel", "HillLevelsPanel",
                            "OffroadLevelsPanel", "CityLevelsPanel", "ParkingLevelsPanel"})
    headers.push_back(std::string("/Canvas/") + panel + "/Header");
  for (const auto& path : headers) EXPECT_FLOAT_EQ(At(path).GetComponent<platform::UiImage>()->color.a, 1.0f) << path;
  for (const char* mode : {"Hill", "Offroad", "City", "Parking"})
    for (int n = 1; n <= 15; ++n) {
      const std::string path = std::string("/Canvas/") + mode + "LevelsPanel/Grid/Level" + std::to_string(n);
      const auto& tile = *At(path).GetComponent<platform::UiImage>();
      const auto& button = *At(path).GetComponent<platform::UiButton>();
      // The visible opacity is taken as the image's alpha times the button's tint. Both tints are
      // checked for each tile, so no level has to be unlocked first.
      EXPECT_FLOAT_EQ(tile.color.a * button.normalColor.a, 1.0f) << path;
      EXPECT_FLOAT_EQ(tile.color.a * button.disabledColor.a, 1.0f) << path << " locked";
    }
}

TEST_F(MenuLook, ALevelNumberKeepsClearOfItsPadlock) {
  OpenMenu();
  for (Vec2 screen : kScreens) {
    const platform::UiFrame frame = platform::BuildUiFrame(engine(), screen);
    // The required gap scales with the height: 12 pixels at 1080 become 8 at 720.
    const float unit = screen.y / 1080.0f;  // canvas pixels to screen pixels, about
    for (int n = 10; n <= 15; ++n) {  // the widest numbers; every one is locked on a first start
      const std::string level = "/Canvas/HillLevelsPanel/Grid/Level" + std::to_string(n);
      const float gap = OnScreen(frame, level + "/Number", true).GapX(OnScreen(frame, level + "/Lock"));
      EXPECT_GE(gap, 12.0f * unit) << level << " at " << screen.x << "x" << screen.y;
    }
  }
}

TEST_F(MenuLook, TheLockedTagLeavesEveryLockedModelClear) {
  OpenMenu();
  Tap("/Canvas/MainMenuPanel/Play");
  auto* camera = platform::ActiveCamera(engine());
  ASSERT_NE(camera, nullptr);
  struct Shown {
    const char* panel;
    const char* models;
    // count ends the loop over the models and also tells the two rows apart when the sign's path
    // is built below.
    int count;
  };
  for (const Shown& s : {Shown{"TruckSelectionPanel", "Trucks/Truck", 5}, Shown{"TrailerSelectionPanel", "Trailers/Trailer", 3}}) {
    if (std::string(s.panel) == "TrailerSelectionPanel") {
      // Truck3 is unlocked only now because the truck pass before it expects trucks 2 to 5 to be
      // locked. Index 2 is that truck counted from 0, and as a tractor it leads on to the
      // trailers.
      SetKey("Truck3IsLocked", 0);
      Menu().SelectedTruckIndex = 2;
      Menu().OnTruckSelectionPlayClick();
      Settle();
    }
    for (int id = 2; id <= s.count; ++id) {  // the first of each is unlocked
      // Each tap moves one model on from the first, so after the tap the stand should show model
      // id.
      Tap(std::string("/Canvas/") + s.panel + "/RightArrow");
      Settle();
      const std::string sign = std::string("/Canvas/") + s.panel + "/Buy" + (s.count == 5 ? "Truck" : "Trailer") +
                               "/LockedSign";
      // Without a visible sign the overlap checks below would prove nothing.
      ASSERT_TRUE(Active(sign)) << s.models << id;
      auto& model = At(std::string("/Showroom/Models/") + s.models + std::to_string(id));
      for (Vec2 screen : kScreens) {
        const platform::UiFrame frame = platform::BuildUiFrame(engine(), screen);
        const Rect shown = ModelOnScreen(*platform::ActiveCamera(engine()), model, screen);
        // An empty rect overlaps nothing, so a model outside the view would otherwise pass
        // unnoticed.
        ASSERT_FALSE(shown.Empty());
        EXPECT_FALSE(OnScreen(frame, sign).Overlaps(shown)) << model.Path() << " at " << screen.x << "x" << screen.y;
      }
    }
  }
}

TEST_F(MenuLook, NothingThinRisesBehindTheStandFromAnywhereOnTheOrbit) {
  OpenMenu();
  Tap("/Canvas/MainMenuPanel/Play");
  auto& orbit = At("/RotatingCamera");
  auto* camera = orbit.GetComponent<platform::Camera>();
  ASSERT_TRUE(orbit.ActiveInHierarchy());
  const Vec3 pivot = At("/Showroom/StandCenter").WorldPosition();
  // The offset is taken once and each angle is applied to it afresh, so rounding does not build up
  // from step to step.
  const Vec3 offset = orbit.WorldPosition() - pivot;
  auto& model = At("/Showroom/Models/Trucks/Truck1");
  std::vector<platform::MeshRenderer*> poles;  // narrow and tall: what reads as an antenna
  std::vector<platform::MeshRenderer*> yard;
  At("/Yard").CollectComponentsInChildren(yard);
  for (auto* mesh : yard) {
    const Vec3 size = mesh->Object().WorldScale() * mesh->size;
    // The limits are in world units after scaling: under 1 wide and deep, over 3 tall. The
    // object's rotation is not considered.
    if (size.x < 1.0f && size.z < 1.0f && size.y > 3.0f) poles.push_back(mesh);
  }
  const Vec2 screen(1280, 720);
  // Steps of 5 degrees give 72 camera positions; at 0 the camera stands where the scene put it.
  for (int degrees = 0; degrees < 360; degrees += 5) {
    const Vec3 at = pivot + glm::angleAxis(glm::radians(float(degrees)), Vec3(0, 1, 0)) * offset;
    orbit.SetWorldPosition(at);
    // The camera is turned back to the pivot after each move, otherwise the truck would leave the
    // view as the orbit goes round.
    orbit.SetWorldRotation(glm::quatLookAtLH(glm::normalize(pivot - at), Vec3(0, 1, 0)));
    const Rect truck = ModelOnScreen(*camera, model, screen);
    for (auto* pole : poles) {
      const Rect p = Projected(*camera, *pole, screen);
      if (p.Empty()) continue;
      // Smaller y is higher on the screen. With the truck at x 400 to 880 and its top at y 300, a
      // pole at x 600 to 610 with its top at y 250 counts as rising behind it. Depth is not
      // compared, so a pole in front would count as well.
      const bool behind = p.max.x > truck.min.x && p.min.x < truck.max.x && p.min.y < truck.min.y;
      EXPECT_FALSE(behind) << pole->Object().Path() << " rises behind the truck at " << degrees << " degrees";
    }
  }
}
