// Segment chains holding a heavier body, straight on the world API with its default tuning: as
// Bullet joints and on the chain solver the game uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "physics/bullet/PhysicsWorld.h"

using namespace hw::phys;

namespace {

struct ChainCase {
  int segments;
  float segmentMass;
  float bodyMass;
  bool horizontal;  // built sideways and dropped: the chain whips down into a swing
  int chainSubsteps = 0;  // > 0: on the chain solver with these substeps
};

WorldSettings SettingsFor(int chainSubsteps) {
  WorldSettings s;
  s.chainSubsteps = chainSubsteps;
  return s;
}

struct Chain {
  BodyId top = 0;
  std::vector<BodyId> bodies;  // segments, then the hanging body
  std::vector<JointId> joints;
  float length = 0.0f;         // rest length of the segment links
};

constexpr float kSpacing = 0.12f;

Chain BuildChain(PhysicsWorld& w, const ChainCase& c) {
  Chain chain;
  BodyDesc anchor;
  anchor.type = BodyType::Kinematic;
  anchor.pose.position = {0.0f, 10.0f, 0.0f};
  chain.top = w.CreateBody(anchor);
  ShapeDesc sphere;
  sphere.radius = 0.05f;
  w.AddShape(chain.top, sphere);
  const Vector3 step = c.horizontal ? Vector3(kSpacing, 0, 0) : Vector3(0, -kSpacing, 0);
  BodyId prev = chain.top;
  for (int i = 0; i < c.segments; ++i) {
    BodyDesc d;
    d.mass = c.segmentMass;
    d.pose.position = anchor.pose.position + step * static_cast<float>(i + 1);
    const BodyId b = w.CreateBody(d);
    w.AddShape(b, sphere);
    JointDesc j;
    j.body = b;
    j.connected = prev;
    j.axis = {0, 0, 1};
    for (Motion& m : j.linear) m = Motion::Locked;
    chain.joints.push_back(w.CreateJoint(j));
    chain.bodies.push_back(b);
    prev = b;
  }
  chain.length = kSpacing * static_cast<float>(c.segments);
  // The body hangs by its top face from the last segment.
  BodyDesc d;
  d.mass = c.bodyMass;
  d.pose.position = w.GetPose(prev).position + Vector3(0, -0.3f, 0);
  const BodyId body = w.CreateBody(d);
  ShapeDesc box;
  box.kind = ShapeKind::Box;
  box.halfExtents = {0.2f, 0.2f, 0.2f};
  w.AddShape(body, box);
  JointDesc j;
  j.body = body;
  j.connected = prev;
  j.anchor = {0, 0.3f, 0};
  for (Motion& m : j.linear) m = Motion::Locked;
  chain.joints.push_back(w.CreateJoint(j));
  chain.bodies.push_back(body);
  return chain;
}

float Stretch(const PhysicsWorld& w, const Chain& chain) {
  float gaps = 0.0f;
  for (JointId j : chain.joints) gaps += w.JointError(j);
  return gaps / chain.length;
}

float MaxSpeed(const PhysicsWorld& w, const Chain& chain, bool bodyOnly = false) {
  float v = 0.0f;
  for (BodyId b : chain.bodies)
    if (!bodyOnly || b == chain.bodies.back()) v = std::max(v, w.GetVelocity(b).magnitude());
  return v;
}

class RopeChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(RopeChain, HoldsItsLengthAndComesToRest) {
  const ChainCase c = GetParam();
  PhysicsWorld w(SettingsFor(c.chainSubsteps));
  const Chain chain = BuildChain(w, c);
  float peak = 0.0f, fastest = 0.0f;
  for (int i = 0; i < 60 * 6; ++i) {
    w.Step();
    peak = std::max(peak, Stretch(w, chain));
    // A position-based whip flicks its light segments far faster (the rope component clamps
    // their speed in the game); the body at its end stays within the bound.
    const float v = MaxSpeed(w, chain, c.chainSubsteps > 0 && c.horizontal);
    ASSERT_TRUE(std::isfinite(v)) << "step " << i;
    fastest = std::max(fastest, v);
  }
  EXPECT_LT(peak, c.chainSubsteps > 0 && !c.horizontal ? 0.02f : 0.10f);
  // A whip from horizontal is fast but bounded by free fall over the chain's length.
  EXPECT_LT(fastest, c.horizontal ? 25.0f : 2.0f);
  if (c.horizontal) return;  // a pendulum without drag keeps swinging

  // At rest: no creeping and no jitter over the last of a few more seconds.
  for (int i = 0; i < 60 * 4; ++i) w.Step();
  float restless = 0.0f;
  for (int i = 0; i < 60; ++i) {
    w.Step();
    restless = std::max(restless, MaxSpeed(w, chain));
  }
  EXPECT_LT(restless, 0.01f);
  EXPECT_LT(Stretch(w, chain), 0.02f);
  EXPECT_TRUE(w.IsSleeping(chain.bodies.back()));
}

INSTANTIATE_TEST_SUITE_P(Chains, RopeChain,
                         ::testing::Values(ChainCase{10, 0.1f, 1.0f, false},
                                           ChainCase{30, 0.1f, 1.0f, false},
                                           ChainCase{60, 0.1f, 1.0f, false},
                                           ChainCase{60, 0.05f, 2.0f, false},
                                           ChainCase{30, 0.1f, 1.0f, true},
                                           ChainCase{60, 0.1f, 1.0f, true},
                                           ChainCase{10, 0.1f, 1.0f, false, 20},
                                           ChainCase{30, 0.1f, 1.0f, false, 20},
                                           ChainCase{60, 0.1f, 1.0f, false, 20},
                                           // A 40:1 load needs more substeps to settle.
                                           ChainCase{60, 0.05f, 2.0f, false, 30},
                                           ChainCase{30, 0.1f, 1.0f, true, 20},
                                           ChainCase{60, 0.1f, 1.0f, true, 20}));

// The hanging boy bobs his mass every frame. That must neither wake a settled chain nor keep an
// awake one from settling, and a real push still wakes it.
class RopeChainSleep : public ::testing::TestWithParam<bool> {};

TEST_P(RopeChainSleep, MassWritesNeitherWakeNorKeepAwake) {
  PhysicsWorld w(SettingsFor(GetParam() ? 20 : 0));
  const Chain chain = BuildChain(w, ChainCase{20, 0.1f, 1.0f, false, GetParam() ? 20 : 0});
  const BodyId body = chain.bodies.back();
  int step = 0;
  auto bob = [&] { w.SetMass(body, 0.9f + 0.1f * static_cast<float>(step % 20) / 20.0f); };
  for (; step < 60 * 10 && !w.IsSleeping(body); ++step) {
    bob();
    w.Step();
  }
  ASSERT_TRUE(w.IsSleeping(body)) << "a chain whose body bobs its mass never settles";
  for (int i = 0; i < 30; ++i, ++step) {
    bob();
    w.Step();
    ASSERT_TRUE(w.IsSleeping(body)) << "woken by a mass write at step " << i;
    ASSERT_TRUE(w.IsSleeping(chain.bodies.front()));
  }
  EXPECT_FLOAT_EQ(w.GetDesc(body).mass, 0.9f + 0.1f * static_cast<float>((step - 1) % 20) / 20.0f);
  w.SetVelocity(body, {1.0f, 0.0f, 0.0f});
  w.Step();
  EXPECT_FALSE(w.IsSleeping(body));
}

INSTANTIATE_TEST_SUITE_P(BulletJointsAndChains, RopeChainSleep, ::testing::Bool());

}  // namespace
