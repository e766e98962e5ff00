/*
 * Simulates particles on the CPU and loads their settings from data. Play starts a cycle through
 * Restart, and Simulate then advances it: it ages and moves the live particles, uses up the start
 * delay, and walks the remaining time through EmitOverCycle, which calls EmitOne for rate and
 * burst particles. Emission and particle life are separate, so a system that has stopped emitting
 * keeps simulating until its last particle dies, and only then does Finish apply the stop action.
 * Enabled systems are listed in a shared static vector of plain pointers, which OnDisable and the
 * destructor must keep free of dead entries.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Reflect.h"

// ---------------------------------------------------------------- modules

float MinMaxCurve::Random() const {
  return constantMin == constantMax ? constantMin : Random::Range(constantMin, constantMax);
}

Color MinMaxGradient::Random() const {
  switch (mode) {
    case ParticleSystemGradientMode::Color: return color;
    case ParticleSystemGradientMode::TwoColors: return Color::Lerp(colorMin, colorMax, Random::value());
    case ParticleSystemGradientMode::RandomColor: return gradient.Evaluate(Random::value());
  }
  return color;
}

void MinMaxGradient::Reflect(Reflector<MinMaxGradient>& r) {
  r.Field("mode", &MinMaxGradient::mode)
      .Field("color", &MinMaxGradient::color)
      .Field("colorMin", &MinMaxGradient::colorMin)
      .Field("colorMax", &MinMaxGradient::colorMax)
      .Field("gradient", &MinMaxGradient::gradient);
}

void ParticleMainModule::Reflect(Reflector<ParticleMainModule>& r) {
  using M = ParticleMainModule;
  r.Field("duration", &M::duration)
      .Field("loop", &M::loop)
      .Field("startDelay", &M::startDelay)
      .Field("startLifetime", &M::startLifetime)
      .Field("startSpeed", &M::startSpeed)
      .Field("startSize", &M::startSize)
      .Field("startRotation", &M::startRotation)
      .Field("startColor", &M::startColor)
      .Field("gravityModifier", &M::gravityModifier)
      .Field("simulationSpace", &M::simulationSpace)
      .Field("simulationSpeed", &M::simulationSpeed)
      .Field("useUnscaledTime", &M::useUnscaledTime)
      .Field("playOnAwake", &M::playOnAwake)
      .Field("maxParticles", &M::maxParticles)
      .Field("stopAction", &M::stopAction);
}

void ParticleBurst::Reflect(Reflector<ParticleBurst>& r) {
  r.Field("time", &ParticleBurst::time)
      .Field("count", &ParticleBurst::count)
      .Field("cycleCount", &ParticleBurst::cycleCount)
      .Field("repeatInterval", &ParticleBurst::repeatInterval)
      .Field("probability", &ParticleBurst::probability);
}

void ParticleEmissionModule::Reflect(Reflector<ParticleEmissionModule>& r) {
  r.Field("enabled", &ParticleEmissionModule::enabled)
      .Field("rateOverTime", &ParticleEmissionModule::rateOverTime)
      .Field("bursts", &ParticleEmissionModule::bursts);
}

void ParticleShapeModule::Reflect(Reflector<ParticleShapeModule>& r) {
  r.Field("enabled", &ParticleShapeModule::enabled)
      .Field("shapeType", &ParticleShapeModule::shapeType)
      .Field("angle", &ParticleShapeModule::angle)
      .Field("radius", &ParticleShapeModule::radius)
      .Field("scale", &ParticleShapeModule::scale)
      .Field("randomDirectionAmount", &ParticleShapeModule::randomDirectionAmount);
}

void ParticleColorOverLifetimeModule::Reflect(Reflector<ParticleColorOverLifetimeModule>& r) {
  r.Field("enabled", &ParticleColorOverLifetimeModule::enabled).Field("color", &ParticleColorOverLifetimeModule::color);
}

void ParticleSizeOverLifetimeModule::Reflect(Reflector<ParticleSizeOverLifetimeModule>& r) {
  r.Field("enabled", &ParticleSizeOverLifetimeModule::enabled).Field("size", &ParticleSizeOverLifetimeModule::size);
}

void ParticleRotationOverLifetimeModule::Reflect(Reflector<ParticleRotationOverLifetimeModule>& r) {
  r.Field("enabled", &ParticleRotationOverLifetimeModule::enabled)
      .Field("angularVelocity", &ParticleRotationOverLifetimeModule::angularVelocity);
}

void FieldCodec<MinMaxCurve, void>::Load(MinMaxCurve& v, const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_number()) {
    v = MinMaxCurve(j.get<float>());
    return;
  }
  float f[2] = {};
  hw_codec::FloatArray(j, ctx, f, 2, 2, "a number or [min, max]");
  v = MinMaxCurve(f[0], f[1]);
}

void FieldCodec<MinMaxGradient, void>::Load(MinMaxGradient& v, const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_object()) {
    hw_codec::LoadStruct(StructInfo<MinMaxGradient>(), &v, j, ctx);
    return;
  }
  // Resetting first puts the mode back to Color; with an earlier TwoColors mode the loaded colour
  // would be ignored.
  v = MinMaxGradient();
  FieldCodec<Color>::Load(v.color, j, ctx);
}

// ---------------------------------------------------------------- system

namespace {
std::vector<ParticleSystem*>& List() {
  // Built on first use, so the list exists whenever the first system needs it. It does not own the
  // systems.
  static std::vector<ParticleSystem*> list;
  return list;
}
// Also keeps the cycle loop in Simulate moving: with a duration of 0 a looping system would take
// steps of 0 and never use up its time.
constexpr float kMinDuration = 0.05f;
}  // namespace

void ParticleSystem::Reflect(Reflector<ParticleSystem>& r) {
  r.Base<Renderer>()
      .Field("main", &ParticleSystem::main)
      .Field("emission", &ParticleSystem::emission)
      .Field("shape", &ParticleSystem::shape)
      .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
      .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
      .Field("rotationOverLifetime", &ParticleSystem::rotationOverLifetime);
}
HW_REGISTER_COMPONENT(ParticleSystem)

const std::vector<ParticleSystem*>& ParticleSystem::All() { return List(); }

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  auto& list = List();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  // Starts this system alone; children have their own playOnAwake, handled when they are enabled.
  if (main.playOnAwake) Play(false);
}

// Covers a system destroyed while still listed; erasing one that is absent does nothing.
ParticleSystem::~ParticleSystem() { std::erase(List(), this); }

void ParticleSystem::OnDisable() {
  Renderer::OnDisable();
  std::erase(List(), this);
  // An effect switched off is gone; playing it again starts afresh.
  playing_ = paused_ = emitting_ = false;
  particles_.clear();
}

template <class F>
void ParticleSystem::ForTree(bool withChildren, F f) {
  if (!withChildren) {
    f(this);
    return;
  }
  for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>(true)) f(ps);
}

// Begins a new cycle with a newly drawn delay, where a negative draw counts as none. Particles
// left from an earlier run are not cleared and live on beside the new ones.
void ParticleSystem::Restart() {
  playing_ = emitting_ = true;
  paused_ = false;
  time_ = 0;
  rateCarry_ = 0;
  delayLeft_ = std::max(0.0f, main.startDelay.Random());
}

void ParticleSystem::Play(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem* ps) {
    // A paused system resumes where it was, one that is already playing is left alone, and only a
    // stopped one restarts.
    if (ps->paused_) ps->paused_ = false;
    else if (!ps->playing_) ps->Restart();
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  ForTree(withChildren, [behavior](ParticleSystem* ps) {
    // Simulate does not need playing_ to move particles, so with StopEmitting the remaining ones
    // fade out normally. Clearing paused_ matters here, because a paused system would hold them
    // frozen.
    ps->playing_ = ps->emitting_ = ps->paused_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps->particles_.clear();
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem* ps) {
    if (ps->IsAlive()) ps->paused_ = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem* ps) { ps->particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  // Local particles are stored relative to the object and follow it as it moves; world ones were
  // already converted at birth in EmitOne.
  return main.simulationSpace == ParticleSystemSimulationSpace::World ? p.position : transform()->TransformPoint(p.position);
}

void ParticleSystem::EmitOne() {
  // At the limit new particles are dropped; old ones are not replaced.
  if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
  const float lifetime = main.startLifetime.Random();
  if (lifetime <= 0) return;
  Vector3 pos, dir = Vector3::forward;
  if (shape.enabled) {
    switch (shape.shapeType) {
      case ParticleSystemShapeType::Sphere:
      case ParticleSystemShapeType::Hemisphere: {
        pos = Random::insideUnitSphere() * shape.radius;
        // Folding the lower half of the ball upwards keeps the points evenly spread.
        if (shape.shapeType == ParticleSystemShapeType::Hemisphere) pos.z = std::abs(pos.z);
        // Very near the centre there is no usable outward direction, so forward stands in.
        dir = pos.sqrMagnitude() > 1e-12f ? pos.normalized() : Vector3::forward;
        break;
      }
      case ParticleSystemShapeType::Cone: {
        const Vector2 d = Random::insideUnitCircle();
        pos = Vector3(d.x, d.y, 0) * shape.radius;
        // Tilt grows with distance from the axis: at angle 25 a particle on the rim leaves at 25
        // degrees, one halfway out at about 13, one in the centre straight ahead. The clamp stays
        // below 90, where the tangent has no finite value.
        const float spread = std::tan(Mathf::Clamp(shape.angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
        dir = Vector3(d.x * spread, d.y * spread, 1).normalized();
        break;
      }
      case ParticleSystemShapeType::Box:
        pos = Vector3::Scale(Vector3(Random::value() - 0.5f, Random::value() - 0.5f, Random::value() - 0.5f), shape.scale);
        break;
    }
    // Blending two unit vectors gives a shorter one, so the result is normalised again to leave
    // the speed to startSpeed alone.
    if (shape.randomDirectionAmount > 0)
      dir = Vector3::Lerp(dir, Random::onUnitSphere(), shape.randomDirectionAmount).normalized();
  }
  Particle p;
  p.lifetime = lifetime;
  Vector3 velocity = dir * main.startSpeed.Random();
  // The shape is laid out in local space. World particles are converted once, here, so later
  // movement of the object does not drag them along.
  if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
    pos = transform()->TransformPoint(pos);
    velocity = transform()->TransformDirection(velocity);
  }
  p.position = pos;
  p.velocity = velocity;
  p.startSize = p.size = main.startSize.Random();
  p.rotation = main.startRotation.Random();
  if (rotationOverLifetime.enabled) p.angularVelocity = rotationOverLifetime.angularVelocity.Random();
  p.startColor = p.color = main.startColor.Random();
  // Simulate moves live particles before it emits, so a newborn gets no update this step. The
  // lifetime colour and size at age 0 must therefore be applied here, or it would first appear
  // with its plain start values.
  if (colorOverLifetime.enabled) p.color = p.startColor * colorOverLifetime.color.Evaluate(0);
  if (sizeOverLifetime.enabled && sizeOverLifetime.size.length() > 0)
    p.size = p.startSize * sizeOverLifetime.size.Evaluate(0);
  particles_.push_back(p);
}

// Rate and burst emission for cycle time [from, to).
void ParticleSystem::EmitOverCycle(float from, float to) {
  if (!emission.enabled) return;
  // The fraction left over is carried to the next call. At rate 10 and steps of 0.016 s each call
  // adds 0.16, so the seventh reaches 1.12, emits one particle and keeps 0.12.
  rateCarry_ += std::max(0.0f, emission.rateOverTime.Random()) * (to - from);
  const int n = static_cast<int>(rateCarry_);
  rateCarry_ -= static_cast<float>(n);
  Emit(n);
  for (const ParticleBurst& b : emission.bursts) {
    // The large count stands for no limit; the break below ends the loop.
    const int cycles = b.cycleCount > 0 ? b.cycleCount : 1 << 30;
    // Without a floor, a zero interval would keep all repeats at the same time, and an unlimited
    // burst would not advance towards the end of the slice.
    const float interval = std::max(b.repeatInterval, 0.0001f);
    for (int c = 0; c < cycles; ++c) {
      const float at = b.time + interval * static_cast<float>(c);
      // The range is half-open so that adjoining slices do not fire a burst twice: one at 0.5 is
      // left out of [0.48, 0.5) and fires in [0.5, 0.52). Stopping here is right because later
      // repeats only come later.
      if (at >= to || (b.cycleCount <= 0 && at >= std::max(main.duration, kMinDuration))) break;
      if (at < from) continue;
      // Drawn separately for each repeat, so one burst may fire on some repeats and skip others.
      if (b.probability < 1 && Random::value() > b.probability) continue;
      Emit(static_cast<int>(std::lround(b.count.Random())));
    }
  }
}

void ParticleSystem::Finish() {
  // Cleared before the stop action, so the next Simulate does not take the natural-end branch
  // again.
  playing_ = emitting_ = false;
  switch (main.stopAction) {
    case ParticleSystemStopAction::None: break;
    case ParticleSystemStopAction::Disable: gameObject()->SetActive(false); break;
    case ParticleSystemStopAction::Destroy: Destroy(gameObject()); break;
  }
}

void ParticleSystem::Simulate(float deltaTime) {
  if (paused_ || deltaTime <= 0) return;
  // A negative speed counts as 0, which freezes the system rather than running it backwards.
  const float dt = deltaTime * std::max(0.0f, main.simulationSpeed);
  // Taken before ageing, since the pass below may remove the last particle.
  const bool wasAlive = IsAlive();

  // Live particles first, so the ones born this step start at age 0.
  const Vector3 pull = gravity * main.gravityModifier * dt;
  // The predicate also moves the particle, so ageing, motion and removal share one pass. Velocity
  // changes before position, so gravity already affects this step's move. Gravity is added in the
  // simulation space, meaning along the object's own axes for Local.
  std::erase_if(particles_, [&](Particle& p) {
    p.age += dt;
    if (p.age >= p.lifetime) return true;
    p.velocity += pull;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    const float t = p.normalizedAge();
    // Computed from startColor and not from the current colour, which would multiply the gradient
    // in again at each step.
    p.color = colorOverLifetime.enabled ? p.startColor * colorOverLifetime.color.Evaluate(t) : p.startColor;
    if (sizeOverLifetime.enabled && sizeOverLifetime.size.length() > 0)
      p.size = p.startSize * sizeOverLifetime.size.Evaluate(t);
    return false;
  });

  // Only time beyond the delay goes to emission: a delay of 0.3 and a step of 0.5 leave 0.2.
  float left = dt;
  if (emitting_ && delayLeft_ > 0) {
    const float used = std::min(delayLeft_, left);
    delayLeft_ -= used;
    left -= used;
  }
  const float duration = std::max(main.duration, kMinDuration);
  while (emitting_ && delayLeft_ <= 0 && left > 0) {
    // Cuts the step at the end of the cycle. With duration 5, time_ 4.9 and 0.3 left, a looping
    // system emits for 4.9 to 5 and then for 0 to 0.2, so bursts at time 0 fire again.
    const float step = std::min(left, duration - time_);
    EmitOverCycle(time_, time_ + step);
    time_ += step;
    left -= step;
    if (time_ >= duration) {
      if (main.loop) time_ = 0;
      else emitting_ = false;  // the cycle is over; the system ends once its particles are gone
    }
  }

  // The first case is a cycle that ran out by itself. The second follows Stop, which has already
  // cleared playing_; wasAlive limits it to a step that began alive, so the stop action is not
  // repeated on later steps.
  if (playing_ && !emitting_ && particles_.empty()) Finish();
  else if (!playing_ && wasAlive && particles_.empty() && main.stopAction != ParticleSystemStopAction::None) Finish();
}
