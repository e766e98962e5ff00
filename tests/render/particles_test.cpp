/*
 * Checks particle emission, ageing, stopping, motion, seeding and rendering by driving real
 * systems and comparing particle counts and values. Most tests build a system in code through the
 * fixture's Make(), start it with Play() and advance the engine with Frames(), counting 60 frames
 * to the second. The motion test instead calls Emit() and Simulate() directly, so its step size is
 * its own, and the seeding test loads its system from a JSON template. Time::timeScale and the
 * random state are global, so the tests that depend on them set them explicitly.
 */
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Loader.h"
#include "math/MathExpect.h"
#include "support/EngineFixture.h"

namespace {

class ParticlesTest : public EngineTest {
 protected:
  // Turns playOnAwake off so that emission time counts from the test's own Play() call. Settings
  // not passed here keep their defaults until the test changes them.
  ParticleSystem* Make(float duration, bool loop, float lifetime, float rate, std::vector<ParticleBurst> bursts) {
    auto* ps = GameObject::Create("Fx")->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.duration = duration;
    ps->main.loop = loop;
    ps->main.startLifetime = lifetime;
    ps->emission.rateOverTime = rate;
    ps->emission.bursts = std::move(bursts);
    return ps;
  }
  static ParticleBurst Burst(float time, float count, int cycles = 1, float interval = 0.01f) {
    ParticleBurst b;
    b.time = time;
    b.count = count;
    b.cycleCount = cycles;
    b.repeatInterval = interval;
    return b;
  }
};

TEST_F(ParticlesTest, BurstsAndRateEmitTheirCountsOverACycle) {
  struct Case {
    const char* name;
    float duration;
    bool loop;
    float rate;
    std::vector<ParticleBurst> bursts;
    float seconds;
    int expected;
  };
  // Worked counts: the repeated burst fires at 0.1, 0.3 and 0.5 s, giving 3 x 5 = 15. The looping
  // burst fires at 0, 1 and 2 s within 2.5 s, giving 21. The non-looping case emits 10 whole
  // particles from 10.5 per second over its 1 s cycle, plus 3 from the burst.
  const Case cases[] = {
      {"one burst at start", 2, false, 0, {Burst(0, 40)}, 0.3f, 40},
      {"two bursts, second not yet", 2, false, 0, {Burst(0, 40), Burst(0.505f, 10)}, 0.4f, 40},
      {"two bursts", 2, false, 0, {Burst(0, 40), Burst(0.505f, 10)}, 0.6f, 50},
      {"repeated burst", 2, false, 0, {Burst(0.1f, 5, 3, 0.2f)}, 1.0f, 15},
      {"rate over time", 5, false, 10, {}, 1.05f, 10},
      {"looping burst", 1, true, 0, {Burst(0, 7)}, 2.5f, 21},
      {"non-looping ends emission", 1, false, 10.5f, {Burst(0, 3)}, 3.0f, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A lifetime of 100 s outlasts every case, so the live count equals the total emitted.
    ParticleSystem* ps = Make(c.duration, c.loop, 100, c.rate, c.bursts);
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    // Adding 0.5 rounds to the nearest frame; plain truncation could lose one when the product
    // lands just under a whole number.
    const int frames = static_cast<int>(c.seconds * 60.0f + 0.5f);
    Frames(frames);
    EXPECT_EQ(ps->particleCount(), c.expected);
    Object::DestroyImmediate(ps->gameObject());
  }
}

TEST_F(ParticlesTest, ParticlesExpireAfterTheirLifetimeAndTheSystemStops) {
  ParticleSystem* ps = Make(0.5f, false, 1.0f, 0, {Burst(0, 20)});
  ps->Play();
  Frames(1);
  ASSERT_EQ(ps->particleCount(), 20);
  for (const Particle& p : ps->particles()) EXPECT_NEAR(p.age, 0, 1e-6f);  // born this frame
  // The particles were born at age 0 in the first frame, so they are now 58/60 s old, just short
  // of their 1 s lifetime; three more frames take them past it.
  Frames(58);
  EXPECT_EQ(ps->particleCount(), 20);
  EXPECT_TRUE(ps->isPlaying());  // the cycle is over, but particles still live
  EXPECT_FALSE(ps->isEmitting());
  Frames(3);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());

  // With a stop action the finished effect removes its object.
  ps->main.stopAction = ParticleSystemStopAction::Destroy;
  // The Ref turns false once the object is destroyed, whereas ps would dangle, so only the Ref is
  // used after the last frames.
  Ref<GameObject> go = ps->gameObject();
  ps->Play();
  Frames(59);
  ASSERT_TRUE(go);
  Frames(3);
  EXPECT_FALSE(go);
}

TEST_F(ParticlesTest, StopLetsParticlesFinishOrClearsThem) {
  ParticleSystem* ps = Make(5, true, 2, 30, {});
  ps->Play();
  Frames(30);
  const int live = ps->particleCount();
  EXPECT_GT(live, 10);
  ps->Stop();
  // Unlike a cycle that runs out by itself, an explicit Stop() ends isPlaying at once; IsAlive()
  // still reports the remaining particles.
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->IsAlive());
  Frames(10);
  EXPECT_LE(ps->particleCount(), live);
  EXPECT_GT(ps->particleCount(), 0);
  Frames(120);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());

  ps->Play();
  Frames(30);
  ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);
  // Time scale 0 freezes a game-time system; an unscaled one keeps going.
  ps->Play();
  Time::timeScale = 0;
  Frames(10);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->main.useUnscaledTime = true;
  Frames(10);
  EXPECT_GT(ps->particleCount(), 0);
  // The scale is global, so it is put back before the test ends.
  Time::timeScale = 1;
}

TEST_F(ParticlesTest, GravitySpeedColourAndSizeFollowTheModules) {
  ParticleSystem* ps = Make(5, false, 2, 0, {});
  ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
  ps->main.gravityModifier = 1;
  ps->main.startSpeed = 3;
  ps->shape.shapeType = ParticleSystemShapeType::Cone;
  // Zero angle and radius leave no spread, so the particle starts exactly at the object and its
  // path can be predicted.
  ps->shape.angle = 0;
  ps->shape.radius = 0;
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.color.colorKeys = {{Color::white, 0}, {Color::red, 1}};
  ps->colorOverLifetime.color.alphaKeys = {{1, 0}, {0, 1}};
  ps->sizeOverLifetime.enabled = true;
  ps->sizeOverLifetime.size = AnimationCurve::Linear(0, 1, 1, 0);
  ps->transform()->SetPosition({0, 10, 0});
  ps->transform()->LookAt(Vector3{1, 10, 0});  // emit along +x
  ps->Emit(1);
  const float dt = 0.01f;
  for (int i = 0; i < 100; ++i) ps->Simulate(dt);
  ASSERT_EQ(ps->particleCount(), 1);
  const Particle& p = ps->particles()[0];
  // Semi-implicit steps: v += g dt, then p += v dt.
  const float g = ParticleSystem::gravity.y;
  ExpectNear(p.velocity, {3, g * 1.0f, 0}, 1e-3f);
  // After k steps the fall speed is g dt k, so 100 steps sum to g dt² x 5050 = 0.505 g, not the
  // 0.5 g of the continuous formula.
  ExpectNear(p.position, {3, 10 + g * dt * dt * 100 * 101 / 2, 0}, 1e-3f);
  EXPECT_NEAR(p.normalizedAge(), 0.5f, 1e-4f);
  // At half its life the particle is midway from white to red and from alpha 1 to 0.
  EXPECT_EQ(p.color, Color(1, 0.5f, 0.5f, 0.5f));
  EXPECT_NEAR(p.size, 0.5f, 1e-3f);
}

TEST_F(ParticlesTest, SameSeedSameParticlesAndDataLoads) {
  Write("templates/sparks.json", R"({"name": "Sparks", "components": [{"type": "ParticleSystem",
      "main": {"duration": 1, "loop": false, "startLifetime": [0.5, 1.5], "startSpeed": [2, 6],
               "startColor": {"mode": "RandomColor", "gradient": {"mode": "Fixed",
                  "colorKeys": [{"color": "#FF0000", "time": 0.5}, {"color": "#00FF00", "time": 1}]}},
               "simulationSpace": "World", "playOnAwake": true},
      "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": [20, 30]}]},
      "shape": {"shapeType": "Sphere", "radius": 0.5}}]})");
  auto run = [&] {
    // Reseeding before the instantiation makes both runs draw the same random sequence.
    Random::InitState(7);
    GameObject* go = Object::Instantiate(Templates::Get("sparks"));
    Frames(3);
    // Copied out because the object is destroyed before the lambda returns.
    std::vector<Particle> out = go->GetComponent<ParticleSystem>()->particles();
    Object::DestroyImmediate(go);
    return out;
  };
  const auto a = run(), b = run();
  // Three frames are far shorter than the 0.5 s minimum lifetime, so the whole burst of 20 to 30
  // is still there.
  ASSERT_GE(a.size(), 20u);
  ASSERT_LE(a.size(), 30u);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_GE(a[i].lifetime, 0.5f);
    EXPECT_LE(a[i].lifetime, 1.5f);
    // The Fixed gradient does not blend its keys, so only pure red or green can appear.
    EXPECT_TRUE(a[i].startColor == Color::red || a[i].startColor == Color::green);
  }
}

TEST_F(ParticlesTest, RenderSystemHandsEnabledRenderersToTheBackend) {
  // With no rate and no bursts nothing is emitted, yet the enabled renderer is still collected.
  ParticleSystem* ps = Make(1, true, 1, 0, {});
  ps->Play();
  Frames(1);
  const long long before = RenderSystem::nullBackend().framesDrawn;
  Frames(2);
  EXPECT_EQ(RenderSystem::nullBackend().framesDrawn, before + 2);
  EXPECT_EQ(RenderSystem::CollectFrame().renderers.size(), 1u);
  ps->gameObject()->SetActive(false);
  Frames(1);
  EXPECT_EQ(RenderSystem::CollectFrame().renderers.size(), 0u);
  EXPECT_FALSE(ps->isPlaying());
}

}  // namespace
