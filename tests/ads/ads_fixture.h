#pragma once
// An engine with the ad SDK stand-in and small scenes around the ads manager:
//   "Loading"  the configured AdsManager (two banner slots, ids, panel) and a GameManager
//   "Bare"     an empty scene
//   "MainMenu", "GamePlay", "Other"  a fake menu or level controller that records what the
//              rewarded video's result asked of it
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "ads/rewarded_video_hooks.h"
#include "platform/ads/ads_sdk.h"
#include "platform/engine/component.h"
#include "support/test_support.h"

class FakeMenu : public platform::Component, public RewardedVideoMenuHook {
 public:
  int earned = 0;
  int no_ad = 0;
  void ShowEarnedCoinsNotice() override { ++earned; }
  void ShowNoAdNotice() override { ++no_ad; }
};

class FakeLevel : public platform::Component, public RewardedVideoLevelHook {
 public:
  int doubled = 0;
  void GiveDoubleReward() override { ++doubled; }
};

class AdsFixture : public ::testing::Test {
 protected:
  explicit AdsFixture(platform::FillPolicy fill = platform::FillPolicy::Always());

  static std::filesystem::path Content();

  platform::Engine& engine() { return harness_.engine(); }
  platform::AdsSdk& sdk() { return *sdk_; }
  void Frames(int n) { harness_.Frames(n); }
  void Seconds(double s) { harness_.Seconds(s); }
  double Now() { return engine().Time().RealTime(); }
  void Load(const std::string& scene);
  AdsManager& Manager();

  // Requests of one format recorded from index `from` on.
  std::vector<platform::RecordedRequest> Requests(platform::AdFormat format, std::size_t from = 0) const;

  testing_support::EngineHarness harness_;
  platform::AdsSdk* sdk_ = nullptr;
};
