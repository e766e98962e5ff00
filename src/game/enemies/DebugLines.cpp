#include "game/enemies/DebugLines.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "physics/PhysicsSystem.h"

namespace {

struct TimedLine {
  Vector3 from, to;
  Color color;
  float until = 0;  // game time
};

// Hands the live lines to the physics debug sink every frame before the draw, and forgets the
// expired ones.
class DebugLineSystem final : public EngineSystem {
 public:
  int order() const override { return 900; }  // before the renderer takes the frame
  void OnRender() override {
    std::erase_if(lines, [](const TimedLine& l) { return l.until < Time::time; });
    const auto& sink = PhysicsSystem::debugLineSink;
    if (!sink) return;
    for (const TimedLine& l : lines) sink(l.from, l.to, l.color);
  }
  std::vector<TimedLine> lines;
};

DebugLineSystem* System() { return World::GetSystem<DebugLineSystem>(); }

const bool registered =
    (World::RegisterSystemFactory([] { return std::make_unique<DebugLineSystem>(); }), true);

}  // namespace

namespace DebugLines {

void DrawLine(const Vector3& from, const Vector3& to, const Color& color, float seconds) {
  if (!PhysicsSystem::debugLineSink) return;  // nothing would draw it: spare the system lookup
  DebugLineSystem* system = System();
  if (!system) return;
  system->lines.push_back({from, to, color, Time::time + seconds});
}

void DrawRay(const Vector3& from, const Vector3& direction, const Color& color, float seconds) {
  DrawLine(from, from + direction, color, seconds);
}

int Count() {
  DebugLineSystem* system = System();
  return system ? static_cast<int>(system->lines.size()) : 0;
}

}  // namespace DebugLines
