/*
 * Checks one banner slot on its own and as part of a scene file. The plain tests need no engine:
 * they set a slot's fields and compare the position and size it works out. The fixture tests use
 * the SDK, first to follow a slot that creates its view on demand, then to read slots from scene
 * JSON and check that bad input is refused with a message that leads to the faulty field.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/banner_class.h"
#include "ads_fixture.h"
#include "platform/ads/banner_view.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"

namespace {

using platform::AdPosition;
using platform::AdSize;

TEST(BannerClass, PositionFollowsTheTableAndFallsBackToTheCentre) {
  struct Case {
    int value;
    AdPosition position;
  };
  // The numbers are the enum's stored values, so changing its order breaks a row: 4, for example,
  // must stay BottomRight. The last three rows all end at Center, including -1, which the cast
  // lets through although it is no position in the table.
  const Case cases[] = {{0, AdPosition::Top},         {1, AdPosition::TopRight},   {2, AdPosition::TopLeft},
                        {3, AdPosition::Bottom},      {4, AdPosition::BottomRight}, {5, AdPosition::BottomLeft},
                        {6, AdPosition::Center},      {7, AdPosition::Center},     {-1, AdPosition::Center}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    BannerClass slot;
    slot.Banner_Sample_Position = static_cast<BannerSamplePositions>(c.value);
    EXPECT_EQ(slot.BannerPosition(), c.position);
  }
}

TEST(BannerClass, SizeIsThePresetOrTheCustomWidthAndHeight) {
  struct Case {
    bool use_preset;
    BannerSampleSizes preset;
    AdSize size;
  };
  const Case cases[] = {
      {true, BannerSampleSizes::StandardBanner320x50_Phone_Tablets, AdSize::Custom(320, 50)},
      {true, BannerSampleSizes::LargeBanner320x100_Phone_Tablets, AdSize::Custom(320, 100)},
      {true, BannerSampleSizes::MediumRectangle300x250_Phone_Tablets, AdSize::Custom(300, 250)},
      {true, BannerSampleSizes::AdaptiveBannerFullWidth, AdSize::AnchoredAdaptiveFullWidth()},
      // The preset is ignored for a custom size.
      {false, BannerSampleSizes::AdaptiveBannerFullWidth, AdSize::Custom(200, 40)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.preset));
    BannerClass slot;
    slot.UseBannerSampleSize = c.use_preset;
    slot.Banner_Sample_Sizes = c.preset;
    // Every row gets the same 200 by 40, so a preset row also shows that these two are ignored:
    // the first must give 320 by 50.
    slot.BannerWidth = 200;
    slot.BannerHeight = 40;
    EXPECT_EQ(slot.BannerSize(), c.size);
  }
}

class BannerSlotTest : public AdsFixture {};

TEST_F(BannerSlotTest, ShowWithoutAViewMakesOneFirst) {
  Load("Bare");
  // The bare scene has no manager to start the SDK, so the test does it before the slot asks for a
  // banner.
  sdk().Initialize(nullptr);
  BannerClass slot;
  slot.Id = "standalone";
  slot.HideBanner();
  slot.DestroyBanner();
  EXPECT_FALSE(slot.AdBanner);  // nothing to hide or destroy
  slot.ShowBanner();
  ASSERT_TRUE(slot.AdBanner);
  // Shown is true as soon as the call returns; visible follows after the load has been answered,
  // hence the wait before the next check.
  EXPECT_TRUE(slot.AdBanner->IsShown());
  Seconds(1);
  EXPECT_TRUE(slot.AdBanner->IsVisible());
  // A single request in total shows that hiding and destroying a slot without a view did not
  // create one.
  ASSERT_EQ(sdk().Requests().size(), 1u);
  EXPECT_EQ(sdk().Requests()[0].ad_unit_id, "standalone");
}

TEST_F(BannerSlotTest, SceneFilesDescribeSlotsAndFaultsNameTheField) {
  // The text around the slot is split in two so that each faulty slot below can be put into an
  // otherwise valid scene.
  const std::string head = R"({"objects": [{"name": "Ads", "components": [{"type": "AdsManager", "BannerHandler": [)";
  const std::string tail = R"(]}]}]})";
  auto roots = platform::ReadSceneJson(
      engine(),
      head + R"({"Name": "Top", "Id": "b1", "Banner_Sample_Position": "BottomRight", "UseBannerSampleSize": false,
                 "Banner_Sample_Sizes": "LargeBanner320x100_Phone_Tablets", "BannerWidth": 250, "BannerHeight": 60})" +
          tail,
      "slots.json");
  auto* manager = roots[0]->GetComponent<AdsManager>();
  ASSERT_EQ(manager->BannerHandler.size(), 1u);
  const BannerClass& slot = manager->BannerHandler[0];
  EXPECT_EQ(slot.Id, "b1");
  EXPECT_EQ(slot.Banner_Sample_Position, BannerSamplePositions::BottomRight);
  EXPECT_EQ(slot.BannerSize(), AdSize::Custom(250, 60));
  // Writing the slot back gives the preset by name, not by number, which matches the form that
  // reading accepts.
  EXPECT_EQ(platform::FieldCodec<BannerClass>::Write(slot)["Banner_Sample_Sizes"], "LargeBanner320x100_Phone_Tablets");

  struct Case {
    const char* slot;
    const char* mentions;
  };
  // An unknown key is an error, so a misspelt field is not silently skipped. The number 3 is
  // refused for the position although the enum has that value, because scene files must use the
  // names. A width of 0 is the first value below the allowed range.
  const Case faults[] = {
      {R"({"Id": "b", "Colour": "red"})", "unknown banner slot key \"Colour\""},
      {R"({"Banner_Sample_Position": "Top"})", "Banner_Sample_Position: expected one of TopCentre"},
      {R"({"Banner_Sample_Position": 3})", "Banner_Sample_Position"},
      {R"({"BannerWidth": 0})", "BannerWidth: expected a whole number above 0"},
      {R"({"Id": 7})", "Id: expected a string"},
      {R"("b1")", "expected a banner slot object"},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.slot);
    try {
      platform::ReadSceneJson(engine(), head + f.slot + tail, "slots.json");
      // Reached when reading did not throw. It records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "loaded";
    } catch (const platform::SceneError& e) {
      // The message has to lead an author from the file to the field and then to the exact fault,
      // so all three parts are looked for.
      const std::string what = e.what();
      EXPECT_NE(what.find("slots.json"), std::string::npos) << what;
      EXPECT_NE(what.find("BannerHandler"), std::string::npos) << what;
      EXPECT_NE(what.find(f.mentions), std::string::npos) << what;
    }
  }
}

}  // namespace
