/*
 * Checks how an item grows while it is inside an ad zone and shrinks back after leaving. Tests
 * place zones and items on one canvas, move an item by its anchored position and run frames. In
 * each frame the items ease toward their target first; the zones then report entries and exits,
 * which log the item's name and set the target. A new target therefore shows in the scale one
 * frame later. The last test builds the same setup from a scene file.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ads/game_ads.h"
#include "ads/game_ads_scaling.h"
#include "ads/register_ad_highlight.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"
#include "platform/ui/trigger2d.h"
#include "platform/ui/widgets.h"
#include "support/test_support.h"

namespace {

using platform::BoxCollider2D;
using platform::SceneObject;
using platform::UiRect;
using platform::Vec2;
using platform::Vec3;
using testing_support::EngineHarness;

class AdHighlightTest : public ::testing::Test {
 protected:
  AdHighlightTest() {
    canvas = &engine.CreateObject("Canvas");
    canvas->AddComponent<platform::UiCanvas>();
  }

  // The trigger flag makes this a zone: plain colliders do not report each other. At 200 units a
  // side, a zone at the origin reaches 100 units each way.
  SceneObject& Zone(const char* name, Vec2 at) {
    SceneObject& zone = engine.CreateObject(name, canvas);
    auto& rect = zone.AddComponent<UiRect>();
    rect.anchoredPosition = at;
    rect.sizeDelta = Vec2(200.0f, 200.0f);
    zone.AddComponent<BoxCollider2D>().isTrigger = true;
    zone.AddComponent<GameAds>();
    return zone;
  }

  // With `scaling` false the item still has a collider but lacks the component that holds the
  // target, so a zone can do no more than log it.
  SceneObject& Item(const char* name, Vec2 at, bool scaling = true) {
    SceneObject& item = engine.CreateObject(name, canvas);
    auto& rect = item.AddComponent<UiRect>();
    rect.anchoredPosition = at;
    rect.sizeDelta = Vec2(50.0f, 50.0f);
    item.AddComponent<BoxCollider2D>();
    if (scaling) item.AddComponent<GameAdsScaling>();
    return item;
  }

  static void MoveTo(SceneObject& o, Vec2 at) { o.GetComponent<UiRect>()->anchoredPosition = at; }
  static float Target(SceneObject& o) { return o.GetComponent<GameAdsScaling>()->LerpValue; }

  EngineHarness harness;
  // Bound to the harness above it. Members are initialised in the order they are declared, so the
  // harness has to stay first.
  platform::Engine& engine = harness.engine();
  SceneObject* canvas = nullptr;
};

const Vec2 kInside{0.0f, 0.0f};
const Vec2 kOutside{1000.0f, 0.0f};

TEST_F(AdHighlightTest, AnItemGrowsInTheZoneAndShrinksBackAfterLeaving) {
  Zone("Zone", kInside);
  SceneObject& item = Item("Banner", kOutside);
  harness.Frames(1);
  EXPECT_EQ(item.LocalScale(), Vec3(1.0f, 1.0f, 0.0f)) << "flat from its first frame";

  MoveTo(item, kInside);
  harness.Frames(1);  // the zone reports the entry after this frame's updates
  EXPECT_EQ(Target(item), 1.1f);
  EXPECT_TRUE(engine.Log().Contains("Banner"));
  // The gap at the start is 0.1. After 20 frames 0.95^20, about 0.358, of it is left, so the scale
  // is near 1.1 - 0.036 = 1.064. The entry frame does not count, because its update ran before the
  // target changed.
  harness.Frames(20);
  // Per frame the item covers 5 % of what remains: after n frames 0.95^n of the gap is left.
  EXPECT_NEAR(item.LocalScale().x, 1.1f - 0.1f * std::pow(0.95f, 20), 1e-5f);
  EXPECT_EQ(item.LocalScale().x, item.LocalScale().y);

  // Leaving half way reverses the easing from the current size.
  const float reached = item.LocalScale().x;
  MoveTo(item, kOutside);
  harness.Frames(1);
  EXPECT_EQ(Target(item), 1.0f);
  // One line for the entry and one for the exit.
  EXPECT_EQ(engine.Log().Count("Banner"), 2u);
  // That frame's update still eased toward 1.1; the exit came after it.
  const float turned = reached + (1.1f - reached) * 0.05f;
  EXPECT_NEAR(item.LocalScale().x, turned, 1e-6f);
  // The turn happens near 1.066. After 30 frames about 0.215 of that 0.066 is left, which gives a
  // scale near 1.014.
  harness.Frames(30);
  EXPECT_NEAR(item.LocalScale().x, 1.0f + (turned - 1.0f) * std::pow(0.95f, 30), 1e-5f);
  EXPECT_EQ(item.LocalScale().z, 0.0f);
}

TEST_F(AdHighlightTest, EasingFollowsFramesNotSeconds) {
  SceneObject& item = Item("Banner", kOutside);
  // Set by hand, as no zone is present to change it. The gap is 1.0 from the start, so ten frames
  // leave 0.95^10, about 0.599, and a scale near 1.401; the very first frame already takes a step.
  item.GetComponent<GameAdsScaling>()->LerpValue = 2.0f;
  harness.Frames(10);
  EXPECT_NEAR(item.LocalScale().x, 2.0f - std::pow(0.95f, 10), 1e-5f);
  engine.Time().SetTimeScale(0.0f);  // a pause changes nothing: the step is per frame
  harness.Frames(10);
  EXPECT_NEAR(item.LocalScale().x, 2.0f - std::pow(0.95f, 20), 1e-5f);
}

TEST_F(AdHighlightTest, AColliderWithoutScalingIsOnlyLogged) {
  Zone("Zone", kInside);
  SceneObject& plain = Item("Plain", kOutside, false);
  harness.Frames(1);
  MoveTo(plain, kInside);
  harness.Frames(1);
  MoveTo(plain, kOutside);
  harness.Frames(1);
  EXPECT_EQ(engine.Log().Count("Plain"), 2u);
  // The depth is still 1 too: the flattening seen on other items comes from the scaling component,
  // which this one lacks.
  EXPECT_EQ(plain.LocalScale(), Vec3(1.0f));
}

TEST_F(AdHighlightTest, WithTwoZonesTheLastReportSetsTheTarget) {
  // With rects centred on their positions, this zone covers x from -180 to 20 and the right one
  // from -20 to 180. An item 50 wide at 0 touches both; at 150 it spans 125 to 175 and is in the
  // right one alone.
  Zone("Left", Vec2(-80.0f, 0.0f));
  Zone("Right", Vec2(80.0f, 0.0f));
  SceneObject& item = Item("Banner", kOutside);
  harness.Frames(1);
  MoveTo(item, Vec2(0.0f, 0.0f));  // inside both
  harness.Frames(1);
  EXPECT_EQ(Target(item), 1.1f);
  MoveTo(item, Vec2(150.0f, 0.0f));  // out of the left one only
  harness.Frames(1);
  // The target is a single value with no count of zones, so one exit resets it even while another
  // zone still holds the item.
  EXPECT_EQ(Target(item), 1.0f) << "the left zone's exit came last, though the item is still in the right one";
}

TEST_F(AdHighlightTest, ItemsDoNotTriggerEachOther) {
  // Both items sit on the same spot, so a missing report cannot be explained by distance.
  SceneObject& a = Item("A", kInside);
  SceneObject& b = Item("B", kInside);
  a.GetComponent<GameAdsScaling>()->LerpValue = 1.0f;
  a.AddComponent<GameAds>();  // would report b if plain colliders met
  harness.Frames(2);
  EXPECT_EQ(engine.Log().Count("B"), 0u);
  EXPECT_EQ(Target(b), 1.0f);
}

TEST(AdHighlightScene, ZoneAndItemsComeFromASceneFile) {
  testing_support::TempDir content;
  testing_support::WriteFile(content.Path() / "scenes" / "Ads.json", R"({"objects": [
    {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
      {"name": "Zone", "components": [{"type": "UiRect", "sizeDelta": [300, 300]},
                                      {"type": "BoxCollider2D", "isTrigger": true}, {"type": "GameAds"}]},
      {"name": "Item", "components": [{"type": "UiRect"}, {"type": "BoxCollider2D"},
                                      {"type": "GameAdsScaling", "LerpValue": 0.5}]}]}]})");
  EngineHarness harness(content.Path());
  // Types named in a scene file must be registered before the load. The tests above add components
  // directly and do not need this.
  auto& registry = harness.engine().Registry();
  platform::RegisterUiWidgets(registry);
  platform::RegisterTrigger2DComponents(registry);
  RegisterAdHighlightComponents(registry);
  harness.engine().LoadSceneNow("Ads");
  auto* item = harness.engine().FindByPath("/Canvas/Item")->GetComponent<GameAdsScaling>();
  // Read before any frame has run, so this is the value from the file; the zone overwrites it in
  // the first frame.
  EXPECT_EQ(item->LerpValue, 0.5f);
  harness.Frames(1);  // it starts inside the zone
  EXPECT_EQ(item->LerpValue, 1.1f);
  EXPECT_TRUE(harness.engine().Log().Contains("Item"));
}

}  // namespace
