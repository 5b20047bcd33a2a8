/*
 * Checks the particle simulation through its counts, ages and positions, with a null renderer so
 * that no pixels are involved. A test builds a fresh Rain, runs simulated time through the harness
 * and reads the live particles back from the effect. The expected counts are rate times elapsed
 * time until a lifetime has passed, so a change to the numbers set in Rain shifts them.
 */
#include <gtest/gtest.h>

#include "platform/render/install.h"
#include "platform/render/particle_effect.h"
#include "support/test_support.h"

using namespace platform;

namespace {

struct Rain {
  testing_support::EngineHarness h;
  SceneObject* truck = nullptr;
  ParticleEffect* rain = nullptr;
  Rain() {
    InstallNullRenderer(h.engine());
    truck = &h.engine().CreateObject("Truck");
    SceneObject& o = h.engine().CreateObject("Rain", truck);
    o.SetLocalPosition({0, 10, 0});
    rain = &o.AddComponent<ParticleEffect>();
    // At 100 births a second and a life of 1 s the count settles near 100. The box, 20 wide and
    // centred on the object, keeps x within 10 either side, and a fall of 10 a second ends about
    // 10 below the start.
    rain->rate = 100;
    rain->lifetime = 1.0f;
    rain->shape = ParticleShape::Box;
    rain->shapeSize = {20, 0, 20};
    rain->velocity = {0, -10, 0};
    rain->look = ParticleLook::Streak;
  }
};

}  // namespace

TEST(ParticleEffect, BirthsAtItsRateAndEachLivesItsLifetime) {
  Rain r;
  r.h.Seconds(0.5);
  EXPECT_NEAR(r.rain->ParticleCount(), 50, 2);
  r.h.Seconds(1.5);
  EXPECT_NEAR(r.rain->ParticleCount(), 100, 2) << "as many born as die, once a lifetime has passed";
  for (const Particle& p : r.rain->Particles()) {
    EXPECT_LT(p.age, p.lifetime);
    EXPECT_LE(std::abs(p.position.x), 10.0f);
    EXPECT_GE(p.position.y, -10.5f) << "ten metres a second for at most a second";
  }
}

TEST(ParticleEffect, StoppedItFinishesWhatLivesAndBirthsNoMore) {
  Rain r;
  r.h.Seconds(1.0);
  r.rain->Stop();
  EXPECT_FALSE(r.rain->Emitting());
  r.h.Seconds(0.5);
  // Those born in the last half second before the stop are still alive, about 50; the wide bounds
  // allow for frame steps.
  EXPECT_GT(r.rain->ParticleCount(), 20);
  EXPECT_LT(r.rain->ParticleCount(), 70);
  // Now 1.1 s have passed since the last birth, longer than the 1 s lifetime.
  r.h.Seconds(0.6);
  EXPECT_EQ(r.rain->ParticleCount(), 0);
  r.rain->Play();
  r.h.Seconds(0.2);
  EXPECT_NEAR(r.rain->ParticleCount(), 20, 2);
}

TEST(ParticleEffect, LocalParticlesTravelWithTheObjectWorldOnesStay) {
  for (bool world : {false, true}) {
    SCOPED_TRACE(world ? "world space" : "object space");
    Rain r;
    r.rain->worldSpace = world;
    r.h.Seconds(0.5);
    Vec3 mean(0.0f);
    for (const Particle& p : r.rain->Particles()) mean += r.rain->WorldPosition(p);
    mean /= static_cast<float>(r.rain->ParticleCount());
    // Stopping first keeps the same particles in both means. Births after the move would start at
    // the truck's new place and pull the world-space mean along.
    r.rain->Stop();
    r.truck->SetLocalPosition({100, 0, 0});
    r.h.Frames(1);
    Vec3 moved(0.0f);
    for (const Particle& p : r.rain->Particles()) moved += r.rain->WorldPosition(p);
    moved /= static_cast<float>(r.rain->ParticleCount());
    EXPECT_NEAR(moved.x - mean.x, world ? 0.0f : 100.0f, 1.0f);
  }
}

TEST(ParticleEffect, APausedGameHoldsItStill) {
  Rain r;
  r.h.Seconds(0.5);
  const std::vector<Particle> before = r.rain->Particles();
  r.h.engine().Time().SetTimeScale(0.0f);
  r.h.Seconds(1.0);
  // Must stop the test on a mismatch, since the loop below uses one index for both lists.
  ASSERT_EQ(r.rain->ParticleCount(), static_cast<int>(before.size()));
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(r.rain->Particles()[i].position, before[i].position);
}

TEST(ParticleEffect, ShowingStartsItFullWhenPrewarmedHidingClearsIt) {
  Rain r;
  r.rain->prewarm = true;
  r.rain->Object().SetActive(false);
  EXPECT_EQ(r.rain->ParticleCount(), 0);
  r.rain->Object().SetActive(true);
  EXPECT_NEAR(r.rain->ParticleCount(), 100, 4) << "a whole lifetime of rain at once";
  float lowest = 0.0f;
  for (const Particle& p : r.rain->Particles()) lowest = std::min(lowest, p.position.y);
  EXPECT_LT(lowest, -8.0f) << "spread over the whole fall, not a sheet at the top";
}

TEST(ParticleEffect, CapsBurstsFloorsAndSeeds) {
  auto run = [](int seed) {
    Rain r;
    // Uncapped, the rate and lifetime would hold about 100 alive, so the cap is what gives 30.
    r.rain->maxParticles = 30;
    r.rain->gravity = 1.0f;
    r.rain->floor = -5.0f;
    r.rain->worldSpace = true;
    r.rain->seed = seed;
    r.h.Seconds(2.0);
    EXPECT_EQ(r.rain->ParticleCount(), 30) << "births wait while the cap is reached";
    std::vector<Vec3> out;
    for (const Particle& p : r.rain->Particles()) out.push_back(r.rain->WorldPosition(p));
    r.rain->Clear();
    r.rain->Stop();
    r.rain->Emit(12);
    EXPECT_EQ(r.rain->ParticleCount(), 12) << "a burst while stopped";
    return out;
  };
  const std::vector<Vec3> a = run(1), b = run(1), c = run(2);
  // The floor is measured from the object: it sits at height 10, so a floor of -5 lies at world
  // height 5.
  for (const Vec3& p : a) EXPECT_GE(p.y, 5.0f - 1e-3f) << "nothing falls through the floor";
  EXPECT_EQ(a, b) << "the same seed, the same rain";
  EXPECT_NE(a, c);
}
