#pragma once
// A position-based rope chain beside a PhysicsWorld: segments are particles tied by distance
// constraints (XPBD, a few substeps of one iteration each) and mirrored into the world as
// kinematic spheres, so casts find them and they push dynamic bodies; a dynamic body of the world
// (the boy) takes part in the solve through the links that tie him and stays the world's body
// for everything else. Ten times cheaper than a chain of jointed bodies at under 1 % stretch
// (bench/rope_models_bench). The benchmark's reference; the game's ropes are solved the same way
// inside the world (WorldChains.cpp).
#include <cstdint>
#include <vector>

#include "physics/bullet/WorldTypes.h"

namespace hw::phys {

class PhysicsWorld;

struct RopeChainSettings {
  int substeps = 20;
  int iterations = 1;         // constraint sweeps per substep
  float compliance = 1e-8f;   // m/N; 0 is rigid
  float drag = 0.1f;          // per second, as BodyDesc::drag, on the particles only
  Vector3 minVelocity{-5.0f, -19.62f, -5.0f};  // per axis, once a step
  Vector3 maxVelocity{5.0f, 5.0f, 5.0f};
  float radius = 0.05f;       // particles and their proxy spheres
  int layer = 0;              // the proxies' layer
  float friction = 0.5f;      // share of a substep's sideways move lost while touching
};

// The world makes no contacts between kinematic and static bodies, so the particles meet these
// boxes themselves.
struct RopeObstacle {
  Pose pose;
  Vector3 halfExtents;
};

class RopeChainXpbd {
 public:
  explicit RopeChainXpbd(PhysicsWorld& world, const RopeChainSettings& settings = {});
  ~RopeChainXpbd();  // removes the proxies from the world
  RopeChainXpbd(const RopeChainXpbd&) = delete;
  RopeChainXpbd& operator=(const RopeChainXpbd&) = delete;

  // mass <= 0 pins the particle (a hook). withProxy: mirror it into the world.
  int AddParticle(Vector3 at, float mass, bool withProxy = true);
  // A dynamic body of the world, solved at its centre of mass while links tie it.
  int AddBody(BodyId body);
  int AddLink(int a, int b, float restLength = -1.0f);  // < 0: their distance now
  void Cut(int link);
  bool IsLinked(int link) const;
  void SetPinned(int particle, bool pinned);  // the kinematic switch: held where it is
  bool IsPinned(int particle) const;
  void AddObstacle(const RopeObstacle& box);

  Vector3 Position(int particle) const;
  Vector3 Velocity(int particle) const;
  void SetVelocity(int particle, Vector3 v);
  bool Touched(int particle) const;  // met an obstacle in the last step
  BodyId Proxy(int particle) const;  // 0 for none
  float Stretch(int link) const;     // length over rest length, less one

  // One fixed step of dt: solves, hands the tied bodies back so the world's own step ends
  // where the solve left them, and moves the proxies. Call right before PhysicsWorld::Step().
  void Step(float dt);

 private:
  struct Particle {
    Vector3 x, previous, v;
    float inverseMass = 0.0f;
    float mass = 0.0f;  // kept while pinned
    BodyId proxy = 0;
    BodyId body = 0;    // set for a world body
    bool touched = false;
  };
  struct Link {
    int a, b;
    float rest;
    bool alive;
  };

  void Collide(Particle& p) const;
  void HandBack(const Particle& p, float dt) const;

  PhysicsWorld& world_;
  RopeChainSettings settings_;
  std::vector<Particle> particles_;
  std::vector<Link> links_;
  struct Obstacle {
    RopeObstacle box;
    Quaternion toLocal;
    Vector3 reach;  // half size of its world box grown by the radius: nothing outside touches it
  };
  std::vector<Obstacle> obstacles_;
  std::vector<char> tied_;  // per particle, rebuilt every step
};

}  // namespace hw::phys
