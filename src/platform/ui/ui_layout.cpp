/*
 * Builds the flat list of UI nodes that drawing and hit tests share. BuildUiFrame picks the
 * outermost active canvases, sorts them, fixes each one's size and scale, and lets Walk descend
 * through the children. Walk hands down the parent's box and the accumulated transform, so each
 * node can be placed without its parents. UiFrame's methods then convert between canvas and screen
 * points using the scale stored in the node.
 */
#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace platform {
namespace {

// A canvas below another is not laid out as a root; Walk reaches it as an ordinary object of the
// outer canvas.
bool HasCanvasAncestor(const SceneObject& object) {
  for (const SceneObject* p = object.Parent(); p; p = p->Parent())
    if (p->GetComponent<UiCanvas>()) return true;
  return false;
}

// The object's own transform about pivot_point, in canvas units.
UiAffine LocalTransform(const SceneObject& object, Vec2 pivot_point) {
  // Only the x and y parts of the 3D rotation's first two columns are kept, which is the view
  // straight along z.
  const glm::mat3 rotation = glm::mat3_cast(object.LocalRotation());
  const Vec3 s = object.LocalScale();
  const glm::mat2 linear = glm::mat2(Vec2(rotation[0]), Vec2(rotation[1])) * glm::mat2(s.x, 0.0f, 0.0f, s.y);
  // Chosen so that the pivot lands on itself plus the local position. With scale 2 about (100, 50)
  // and no position, the offset is (-100, -50) and (100, 50) maps back to (100, 50).
  const Vec2 offset = pivot_point + Vec2(object.LocalPosition()) - linear * pivot_point;
  return {linear, offset};
}

void Walk(SceneObject& object, UiCanvas& canvas, const UiRect::Box& parent_box, const UiAffine& parent_to_canvas,
          float scale, int depth, std::vector<UiNode>& out) {
  // An inactive object takes its whole subtree with it.
  if (!object.ActiveInHierarchy()) return;
  UiNode node;
  node.object = &object;
  node.canvas = &canvas;
  node.scale = scale;
  node.depth = depth;
  const UiRect* rect = object.GetComponent<UiRect>();
  // Objects without a rect pass their parent's box on unchanged, so plain grouping objects do not
  // disturb the layout.
  node.box = rect ? rect->Layout(parent_box) : parent_box;
  const Vec2 pivot = rect ? rect->pivot : Vec2(0.5f);
  node.to_canvas = parent_to_canvas * LocalTransform(object, node.box.min + node.box.Size() * pivot);
  out.push_back(node);
  const UiRect::Box box = node.box;
  const UiAffine to_canvas = node.to_canvas;
  for (std::size_t i = 0; i < object.ChildCount(); ++i)
    Walk(object.Child(i), canvas, box, to_canvas, scale, depth + 1, out);
}

}  // namespace

float CanvasScale(Vec2 reference, Vec2 screen) {
  // The fallback of 1 also keeps CanvasSizeOn from dividing by zero.
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  // A 1920x1080 reference on a 1280x1024 screen gives min(0.667, 0.948) = 0.667, and so a canvas
  // of 1920x1536 units.
  return std::min(screen.x / reference.x, screen.y / reference.y);
}

Vec2 CanvasSizeOn(Vec2 reference, Vec2 screen) { return screen / CanvasScale(reference, screen); }

std::optional<UiAffine> UiAffine::Inverse() const {
  // A zero scale or an edge-on turn flattens the element and cannot be undone. Contains then
  // reports no hit.
  if (std::abs(glm::determinant(linear)) < 1e-9f) return std::nullopt;
  const glm::mat2 inv = glm::inverse(linear);
  return UiAffine{inv, -(inv * offset)};
}

// Turns y over: at scale 0.5 on a screen 1080 high, canvas y 100 shows at 1080 - 50 = 1030.
Vec2 UiFrame::ToScreen(const UiNode& node, Vec2 p) const { return {p.x * node.scale, screen.y - p.y * node.scale}; }

Vec2 UiFrame::ToCanvas(const UiNode& node, Vec2 s) const { return {s.x / node.scale, (screen.y - s.y) / node.scale}; }

bool UiFrame::Contains(const UiNode& node, Vec2 screen_point) const {
  const auto inverse = node.to_canvas.Inverse();
  if (!inverse) return false;
  // Takes the point back into the untransformed box, so rotated and scaled elements need only a
  // plain box test.
  return node.box.Contains(inverse->Apply(ToCanvas(node, screen_point)));
}

const UiNode* UiFrame::Find(const SceneObject& object) const {
  for (const UiNode& n : nodes)
    if (n.object == &object) return &n;
  return nullptr;
}

UiFrame BuildUiFrame(const Engine& engine, Vec2 screen) {
  UiFrame frame;
  frame.screen = screen;
  // In hierarchy order: where each sits among its siblings, from its root down.
  const std::vector<SceneObject*> roots = engine.Roots();
  // The key lists sibling positions from the root down, such as {0, 2, 1}. Comparing keys as
  // vectors then gives hierarchy order.
  auto place = [&roots](const SceneObject& object) {
    std::vector<std::size_t> key;
    const SceneObject* o = &object;
    for (; o->Parent(); o = o->Parent()) {
      const SceneObject& parent = *o->Parent();
      std::size_t i = 0;
      while (i < parent.ChildCount() && &parent.Child(i) != o) ++i;
      key.push_back(i);
    }
    key.push_back(static_cast<std::size_t>(std::find(roots.begin(), roots.end(), o) - roots.begin()));
    std::reverse(key.begin(), key.end());
    return key;
  };
  std::vector<std::pair<std::vector<std::size_t>, UiCanvas*>> found;
  if (const auto* list = engine.GetSystem<UiCanvasList>())
    for (UiCanvas* c : list->Canvases())
      if (c->Enabled() && c->Object().ActiveInHierarchy() && !HasCanvasAncestor(c->Object()))
        found.emplace_back(place(c->Object()), c);
  std::sort(found.begin(), found.end());
  std::vector<UiCanvas*> canvases;
  for (auto& [key, c] : found) canvases.push_back(c);
  // Has to be stable and come after the first sort, so that canvases of equal sortOrder stay in
  // hierarchy order.
  std::stable_sort(canvases.begin(), canvases.end(), [](const UiCanvas* a, const UiCanvas* b) { return a->sortOrder < b->sortOrder; });
  for (UiCanvas* canvas : canvases) {
    const Vec2 size = CanvasSizeOn(canvas->referenceResolution, screen);
    // Recorded before the walk, so the canvas already has this screen's size when its children are
    // laid out.
    canvas->SetSize(size);
    UiRect::Box box;
    box.max = size;
    UiNode root;
    root.object = &canvas->Object();
    root.canvas = canvas;
    root.box = box;
    root.scale = CanvasScale(canvas->referenceResolution, screen);
    // The canvas object comes ahead of its children with an identity transform, so its own
    // position, rotation and scale have no effect.
    frame.nodes.push_back(root);
    for (std::size_t i = 0; i < canvas->Object().ChildCount(); ++i)
      Walk(canvas->Object().Child(i), *canvas, box, UiAffine{}, root.scale, 1, frame.nodes);
  }
  return frame;
}

}  // namespace platform
