/*
 * Builds the scene objects that ads are drawn with and hands them out as Refs, leaving showing,
 * filling and closing them to the ad objects. Banner strips go under one shared canvas, while a
 * full-screen ad gets a canvas of its own. Both hang from a root that is made on first use and
 * made again if the old one has been destroyed. The small helpers at the top set anchors, sizes
 * and colours for both kinds.
 */
#include "platform/ads/ad_screens.h"

#include "platform/ads/ads_sdk.h"
#include "platform/engine/engine.h"
#include "platform/ui/key_shortcut.h"
#include "platform/ui/widgets.h"

namespace platform::detail {
namespace {

const Color kBannerFill{0.93f, 0.94f, 0.96f, 1.0f};
const Color kBannerText{0.16f, 0.18f, 0.22f, 1.0f};
const Color kShade{0.03f, 0.04f, 0.06f, 1.0f};
const Color kCard{0.14f, 0.17f, 0.23f, 1.0f};
const Color kTitle{1.0f, 1.0f, 1.0f, 1.0f};
const Color kDetail{0.72f, 0.76f, 0.82f, 1.0f};
const Color kButton{0.96f, 0.96f, 0.96f, 1.0f};
const Color kButtonText{0.1f, 0.1f, 0.12f, 1.0f};
const Color kAccent{0.98f, 0.74f, 0.18f, 1.0f};

// Anchors on the parent's opposite corners plus a zero size delta make the rect follow the
// parent's size, so no pixel size is needed.
UiRect& Stretch(SceneObject& object) {
  auto& rect = object.AddComponent<UiRect>();
  rect.anchorMin = Vec2(0.0f);
  rect.anchorMax = Vec2(1.0f);
  rect.sizeDelta = Vec2(0.0f);
  return rect;
}

// Anchor and pivot are the same point, so position is the offset from that point of the parent to
// the same point of the object. Anchor (1, 1) with position (-40, -40) puts the object's top right
// corner 40 units in from the parent's.
UiRect& Place(SceneObject& object, Vec2 anchor, Vec2 position, Vec2 size) {
  auto& rect = object.AddComponent<UiRect>();
  rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return rect;
}

UiText& AddText(Engine& engine, SceneObject& parent, const std::string& name, const std::string& text, float size,
                Color color) {
  SceneObject& object = engine.CreateObject(name, &parent);
  Stretch(object);
  auto& label = object.AddComponent<UiText>();
  label.text = text;
  label.fontSize = size;
  label.color = color;
  return label;
}

// The label is 45 % of the button's height, so a height of 110 gives a font size of 49.5. Its
// colour is fixed and dark, so fill has to be a light colour for the label to be readable.
UiButton& AddButton(Engine& engine, SceneObject& parent, const std::string& name, const std::string& label,
                    Vec2 anchor, Vec2 position, Vec2 size, Color fill) {
  SceneObject& object = engine.CreateObject(name, &parent);
  Place(object, anchor, position, size);
  object.AddComponent<UiImage>().color = fill;
  auto& button = object.AddComponent<UiButton>();
  AddText(engine, object, "Label", label, size.y * 0.45f, kButtonText);
  return button;
}

// y runs from 0 at the bottom to 1 at the top. Place uses the result as the pivot too, which keeps
// a strip flush with its edge or corner instead of half outside it.
Vec2 AnchorOf(AdPosition position) {
  switch (position) {
    case AdPosition::Top: return {0.5f, 1.0f};
    case AdPosition::TopLeft: return {0.0f, 1.0f};
    case AdPosition::TopRight: return {1.0f, 1.0f};
    case AdPosition::Bottom: return {0.5f, 0.0f};
    case AdPosition::BottomLeft: return {0.0f, 0.0f};
    case AdPosition::BottomRight: return {1.0f, 0.0f};
    case AdPosition::Center: return {0.5f, 0.5f};
  }
  return {0.5f, 0.5f};
}

}  // namespace

AdScreens::~AdScreens() {
  // Gone already when the engine shuts down before the SDK.
  if (auto* root = root_.Get(); root && !root->IsDestroyPending()) engine_.Destroy(*root);
}

// A root that is waiting to be destroyed counts as gone, since anything built under it would go
// with it.
SceneObject& AdScreens::Root() {
  if (!root_ || root_->IsDestroyPending()) {
    SceneObject& root = engine_.CreateObject("AdSdk");
    engine_.KeepAcrossSceneLoads(root);
    root_ = &root;
    // The old canvas belonged to the old root. Without this reset BannerCanvas could go on handing
    // out a canvas that is on its way out.
    banner_canvas_.Reset();
  }
  return *root_;
}

SceneObject& AdScreens::BannerCanvas() {
  // Root has to run before banner_canvas_ is tested, because it clears that Ref when it makes a
  // new root.
  SceneObject& root = Root();
  if (!banner_canvas_) {
    SceneObject& canvas = engine_.CreateObject("Banners", &root);
    auto& c = canvas.AddComponent<UiCanvas>();
    c.referenceResolution = options_.reference_resolution;
    c.sortOrder = options_.banner_sort_order;
    banner_canvas_ = &canvas;
  }
  return *banner_canvas_;
}

Ref<SceneObject> AdScreens::MakeBannerStrip(const std::string& ad_unit_id, const AdSize& size, Vec2 size_px,
                                            AdPosition position) {
  SceneObject& strip = engine_.CreateObject("Banner " + ad_unit_id, &BannerCanvas());
  // BannerView::Refresh switches the strip on once an ad has loaded and the view is shown.
  strip.SetActive(false);
  auto& rect = Place(strip, AnchorOf(position), Vec2(0.0f), size_px);
  // The horizontal anchors are spread over the whole canvas and the width delta is zeroed, so the
  // width comes from the canvas. The height and the vertical anchor from Place stay as they are.
  if (size.full_width_adaptive) {
    rect.anchorMin.x = 0.0f;
    rect.anchorMax.x = 1.0f;
    rect.sizeDelta.x = 0.0f;
  }
  strip.AddComponent<UiImage>().color = kBannerFill;
  // An adaptive size carries 0 for width and height, so the word stands in for a meaningless
  // "0x0".
  const std::string dims = size.full_width_adaptive
                               ? "adaptive"
                               : std::to_string(size.width) + "x" + std::to_string(size.height);
  AddText(engine_, strip, "Label", "Test Ad  " + dims, size_px.y * 0.4f, kBannerText);
  return &strip;
}

FullScreenParts AdScreens::MakeFullScreen(const std::string& name, const std::string& title,
                                          const std::string& detail) {
  SceneObject& overlay = engine_.CreateObject(name, &Root());
  auto& canvas = overlay.AddComponent<UiCanvas>();
  canvas.referenceResolution = options_.reference_resolution;
  canvas.sortOrder = options_.overlay_sort_order;

  // The shade takes every pointer, so nothing under the ad can be pressed.
  SceneObject& shade = engine_.CreateObject("Background", &overlay);
  Stretch(shade);
  shade.AddComponent<UiImage>().color = kShade;

  // The card and the text widths scale with the reference resolution: at 1920x1080 the card is
  // 1152x594 and the text areas are 1056 wide, which leaves a margin inside the card. Text heights
  // and font sizes are fixed.
  const Vec2 screen = options_.reference_resolution;
  SceneObject& card = engine_.CreateObject("Card", &overlay);
  Place(card, Vec2(0.5f), Vec2(0.0f), Vec2(screen.x * 0.6f, screen.y * 0.55f));
  card.AddComponent<UiImage>().color = kCard;
  SceneObject& title_area = engine_.CreateObject("Title", &card);
  Place(title_area, Vec2(0.5f, 0.75f), Vec2(0.0f), Vec2(screen.x * 0.55f, 120.0f));
  auto& title_text = title_area.AddComponent<UiText>();
  title_text.text = title;
  title_text.fontSize = 72.0f;
  title_text.color = kTitle;
  SceneObject& detail_area = engine_.CreateObject("Detail", &card);
  Place(detail_area, Vec2(0.5f, 0.5f), Vec2(0.0f), Vec2(screen.x * 0.55f, 80.0f));
  auto& detail_text = detail_area.AddComponent<UiText>();
  detail_text.text = detail;
  detail_text.fontSize = 40.0f;
  detail_text.color = kDetail;
  SceneObject& status_area = engine_.CreateObject("Status", &card);
  Place(status_area, Vec2(0.5f, 0.3f), Vec2(0.0f), Vec2(screen.x * 0.55f, 80.0f));
  // No text is set here; the component goes out in the returned parts for the caller to fill in.
  auto& status_text = status_area.AddComponent<UiText>();
  status_text.fontSize = 48.0f;
  status_text.color = kAccent;

  FullScreenParts parts;
  parts.root = &overlay;
  parts.status = &status_text;
  // The button's parent is the overlay, not the card, so it sits in the corner of the screen.
  parts.close = &AddButton(engine_, overlay, "Close", "Close", Vec2(1.0f, 1.0f), Vec2(-40.0f, -40.0f),
                           Vec2(240.0f, 110.0f), kButton);
  // Escape and B close the overlay, as they close the game's own panels.
  auto& close_keys = parts.close->Object().AddComponent<KeyShortcut>();
  close_keys.keys = {Key::Escape};
  close_keys.padButtons = {GamepadButton::East};
  parts.learn_more = &AddButton(engine_, card, "Learn More", "Learn more", Vec2(0.5f, 0.08f), Vec2(0.0f),
                                Vec2(420.0f, 110.0f), kAccent);
  return parts;
}

// An empty Ref, or an object already waiting to be destroyed, is skipped, so removing the same
// object twice does no harm.
void AdScreens::Remove(const Ref<SceneObject>& object) {
  if (auto* o = object.Get(); o && !o->IsDestroyPending()) engine_.Destroy(*o);
}

}  // namespace platform::detail
