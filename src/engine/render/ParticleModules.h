#pragma once
// Settings of a particle system, grouped as in data files:
//   {"type": "ParticleSystem", "main": {"duration": 1, "loop": false, "startSpeed": [2, 5]},
//    "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 40}]},
//    "shape": {"shapeType": "Cone", "angle": 30, "radius": 0.2},
//    "colorOverLifetime": {"enabled": true, "color": {"colorKeys": [...], "alphaKeys": [...]}}}
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/data/EnumTraits.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/render/Gradient.h"

class LoadContext;
struct CloneMap;
template <class T, class Enable>
struct FieldCodec;

// A constant, or uniformly random between two constants. Data: 3 or [1, 4].
struct MinMaxCurve {
  float constantMin = 0;
  float constantMax = 0;
  MinMaxCurve() = default;
  MinMaxCurve(float c) : constantMin(c), constantMax(c) {}
  MinMaxCurve(float a, float b) : constantMin(a), constantMax(b) {}
  float Evaluate(float lerp) const { return constantMin + (constantMax - constantMin) * lerp; }
  float Random() const;  // draws from the global Random only when min != max
};

enum class ParticleSystemGradientMode { Color = 0, TwoColors = 1, RandomColor = 2 };
HW_ENUM_NAMES(ParticleSystemGradientMode, {"Color", 0}, {"TwoColors", 1}, {"RandomColor", 2})

// A colour, random between two colours, or a random point of a gradient (use a Fixed gradient
// to pick from a palette). Data: a colour, or an object of these fields.
struct MinMaxGradient {
  ParticleSystemGradientMode mode = ParticleSystemGradientMode::Color;
  Color color = Color::white;
  Color colorMin = Color::white;
  Color colorMax = Color::white;
  Gradient gradient;
  static void Reflect(Reflector<MinMaxGradient>& r);
  Color Random() const;
};

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
HW_ENUM_NAMES(ParticleSystemSimulationSpace, {"Local", 0}, {"World", 1})
// What happens once a stopped (or finished) system has no particles left.
enum class ParticleSystemStopAction { None = 0, Disable = 1, Destroy = 2 };
HW_ENUM_NAMES(ParticleSystemStopAction, {"None", 0}, {"Disable", 1}, {"Destroy", 2})
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
// Volumes emit from inside; directions: outward (sphere, hemisphere along +z), within `angle` of
// +z (cone, from a disc of `radius`), +z (box of size `scale`).
enum class ParticleSystemShapeType { Sphere = 0, Hemisphere = 1, Cone = 2, Box = 3 };
HW_ENUM_NAMES(ParticleSystemShapeType, {"Sphere", 0}, {"Hemisphere", 1}, {"Cone", 2}, {"Box", 3})

struct ParticleMainModule {
  float duration = 5;  // seconds of one cycle (at least 0.05)
  bool loop = true;
  MinMaxCurve startDelay = 0;
  MinMaxCurve startLifetime = 5;
  MinMaxCurve startSpeed = 5;
  MinMaxCurve startSize = 1;
  MinMaxCurve startRotation = 0;  // degrees about the view axis
  MinMaxGradient startColor;
  float gravityModifier = 0;  // times ParticleSystem::gravity
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
  float simulationSpeed = 1;
  bool useUnscaledTime = false;
  bool playOnAwake = true;
  int maxParticles = 1000;
  ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
  static void Reflect(Reflector<ParticleMainModule>& r);
};

struct ParticleBurst {
  float time = 0;          // seconds into the cycle
  MinMaxCurve count = 30;  // rounded to whole particles
  int cycleCount = 1;      // 0: repeat for the rest of the cycle
  float repeatInterval = 0.01f;
  float probability = 1;
  static void Reflect(Reflector<ParticleBurst>& r);
};

struct ParticleEmissionModule {
  bool enabled = true;
  MinMaxCurve rateOverTime = 10;  // particles per second
  std::vector<ParticleBurst> bursts;
  static void Reflect(Reflector<ParticleEmissionModule>& r);
};

struct ParticleShapeModule {
  bool enabled = true;
  ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
  float angle = 25;  // cone half-angle, degrees
  float radius = 1;
  Vector3 scale = Vector3::one;      // box size
  float randomDirectionAmount = 0;   // 0..1 towards a random direction
  static void Reflect(Reflector<ParticleShapeModule>& r);
};

struct ParticleColorOverLifetimeModule {
  bool enabled = false;
  Gradient color;  // multiplies the start colour
  static void Reflect(Reflector<ParticleColorOverLifetimeModule>& r);
};

struct ParticleSizeOverLifetimeModule {
  bool enabled = false;
  AnimationCurve size;  // multiplies the start size over normalised age
  static void Reflect(Reflector<ParticleSizeOverLifetimeModule>& r);
};

struct ParticleRotationOverLifetimeModule {
  bool enabled = false;
  MinMaxCurve angularVelocity = 45;  // degrees per second, drawn per particle
  static void Reflect(Reflector<ParticleRotationOverLifetimeModule>& r);
};

template <>
struct FieldCodec<MinMaxCurve, void> {
  static void Load(MinMaxCurve& v, const nlohmann::json& j, LoadContext& ctx);
  static void Remap(MinMaxCurve&, const CloneMap&) {}
  static std::string Kind() { return "a number or [min, max]"; }
};
template <>
struct FieldCodec<MinMaxGradient, void> {
  static void Load(MinMaxGradient& v, const nlohmann::json& j, LoadContext& ctx);
  static void Remap(MinMaxGradient&, const CloneMap&) {}
  static std::string Kind() { return "a colour or {\"mode\": ..., \"colorMin\": ..., ...}"; }
};
