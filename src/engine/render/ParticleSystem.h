#pragma once
// Simple particles: emitted by rate and bursts from a shape, moved by their speed and gravity,
// coloured and sized over their life. The simulation uses the global Random, so a seeded run
// gives the same particles. The render system advances every enabled system once per frame.
#include <vector>

#include "engine/render/ParticleModules.h"
#include "engine/render/Renderer.h"

struct Particle {
  Vector3 position;  // in the simulation space
  Vector3 velocity;
  float age = 0;
  float lifetime = 1;
  float startSize = 1;
  float size = 1;
  float rotation = 0;  // degrees
  float angularVelocity = 0;
  Color startColor = Color::white;
  Color color = Color::white;
  float normalizedAge() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

class ParticleSystem : public Renderer {
 public:
  ParticleMainModule main;
  ParticleEmissionModule emission;
  ParticleShapeModule shape;
  ParticleColorOverLifetimeModule colorOverLifetime;
  ParticleSizeOverLifetimeModule sizeOverLifetime;
  ParticleRotationOverLifetimeModule rotationOverLifetime;

  // World gravity used by gravityModifier; the physics layer may keep it in step with its own.
  static inline Vector3 gravity{0, -9.81f, 0};

  static void Reflect(Reflector<ParticleSystem>& r);
  void OnEnable() override;
  void OnDisable() override;
  ~ParticleSystem() override;

  // Starts (or resumes when paused); a playing system keeps playing. With children: the
  // particle systems below this object too.
  void Play(bool withChildren = true);
  // Ends emission; with StopEmitting the live particles finish their lives.
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Emits `count` particles now, playing or not.
  void Emit(int count);
  // Advances by `deltaTime` seconds (before simulationSpeed).
  void Simulate(float deltaTime);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_; }
  bool isEmitting() const { return emitting_ && !paused_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }
  Vector3 WorldPosition(const Particle& p) const;

  // Enabled systems on active objects.
  static const std::vector<ParticleSystem*>& All();

 private:
  void Restart();
  void EmitOne();
  void EmitOverCycle(float from, float to);
  void Finish();
  template <class F>
  void ForTree(bool withChildren, F f);

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool paused_ = false;
  bool emitting_ = false;
  float time_ = 0;        // seconds into the current cycle
  float delayLeft_ = 0;
  float rateCarry_ = 0;   // fractional particles owed by the rate
};
