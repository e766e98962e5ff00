// content/config/physics.json:
//   {"gravity": [0, -9.81, 0], "fixedTimestep": 0.0166667, "maxStepsPerFrame": 8,
//    "substeps": 4, "solverIterations": 20, "chainSubsteps": 20, "queriesHitTriggers": true,
//    "layerCollisions": {"Obstacle Transparent": ["Ground"]}}
// Every key is optional. A layer listed under "layerCollisions" collides only with the layers in
// its list; unlisted layers collide with everything that allows them.
#include <filesystem>

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/data/Codecs.h"
#include "engine/scene/Loader.h"
#include "physics/PhysicsSystem.h"

namespace {

// Turns a JSON layer name into its index. The result is used as a shift count and a matrix row, so
// an unknown name, which comes back negative, has to end in ctx.Fail.
int LayerIndex(const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_string()) ctx.Fail("expected a layer name, got " + JsonKind(j));
  const int layer = LayerMask::NameToLayer(j.get<std::string>());
  if (layer < 0) ctx.Fail("unknown layer \"" + j.get<std::string>() + "\"");
  return layer;
}

// Accepts integers from lo to hi, both included. A value written as 4.0 is rejected because JSON
// holds it as a float, and the range is tested on long long before the value is narrowed to int.
int WholeNumber(const nlohmann::json& j, LoadContext& ctx, int lo, int hi) {
  if (!j.is_number_integer() || j.get<long long>() < lo || j.get<long long>() > hi)
    ctx.Fail("expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
  return j.get<int>();
}

}  // namespace

void PhysicsSystem::LoadSettings() {
  // Set before the file is read, and here as well as in EnsureSettings, so a direct call also
  // counts as the one attempt and a file that throws is not read again by the next step.
  settingsTried_ = true;
  const std::string rel = "config/physics.json";
  const std::string path = ContentPath(rel);
  if (!std::filesystem::exists(path)) return;
  const nlohmann::json doc = ObjectLoader::ReadJson(path, "content/" + rel);
  LoadContext ctx;
  ctx.file = "content/" + rel;
  if (!doc.is_object()) ctx.Fail("expected an object of settings, got " + JsonKind(doc));

  // Starting from the world's current settings means keys absent from the file keep their present
  // values.
  hw::phys::WorldSettings s = world_.Settings();
  std::vector<std::pair<int, std::uint32_t>> onlyWith;  // layer, the layers it may touch
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    LoadContext::Scope scope(ctx, it.key());
    const nlohmann::json& v = it.value();
    const std::string& key = it.key();
    if (key == "gravity") {
      float g[3];
      hw_codec::FloatArray(v, ctx, g, 3, 3, "[x, y, z]");
      Physics::gravity = Vector3(g[0], g[1], g[2]);
    } else if (key == "fixedTimestep") {
      const float dt = hw_codec::Number(v, ctx);
      // Written as a negated range test so that NaN, for which both comparisons are false, fails
      // too.
      if (!(dt >= 0.001f && dt <= 0.1f)) ctx.Fail("expected seconds from 0.001 to 0.1");
      Time::fixedDeltaTime = dt;
      s.fixedDeltaTime = dt;
    } else if (key == "maxStepsPerFrame") {
      Time::maxStepsPerFrame = WholeNumber(v, ctx, 1, 100);
    } else if (key == "substeps") {
      s.substeps = WholeNumber(v, ctx, 1, 32);
    } else if (key == "solverIterations") {
      s.solverIterations = WholeNumber(v, ctx, 1, 500);
    } else if (key == "chainSubsteps") {
      s.chainSubsteps = WholeNumber(v, ctx, 0, 200);
    } else if (key == "queriesHitTriggers") {
      if (!v.is_boolean()) ctx.Fail("expected a boolean, got " + JsonKind(v));
      Physics::queriesHitTriggers = v.get<bool>();
    } else if (key == "layerCollisions") {
      if (!v.is_object()) ctx.Fail("expected {\"Layer\": [\"Other\", ...]}, got " + JsonKind(v));
      for (auto e = v.begin(); e != v.end(); ++e) {
        LoadContext::Scope inner(ctx, e.key());
        const int layer = LayerIndex(nlohmann::json(e.key()), ctx);
        if (!e.value().is_array()) ctx.Fail("expected an array of layer names, got " + JsonKind(e.value()));
        std::uint32_t allowed = 0;
        for (std::size_t i = 0; i < e.value().size(); ++i) {
          LoadContext::Scope item(ctx, std::to_string(i));
          allowed |= 1u << LayerIndex(e.value()[i], ctx);
        }
        // Held back until the whole file has been read, so an error in a later key leaves the
        // layer matrix untouched.
        onlyWith.emplace_back(layer, allowed);
      }
    } else {
      ctx.Fail("unknown setting");
    }
  }
  world_.SetSettings(s);
  // Pairs are switched off here and none are switched on, so the order of the entries does not
  // matter. If Ground were layer 8, its list gives allowed = 256 and the listed layer loses its
  // pair with every other index, its own included unless named. When both layers of a pair are
  // listed, each must name the other for them to collide.
  for (const auto& [layer, allowed] : onlyWith)
    for (int other = 0; other < Layers::kCount; ++other)
      if (!((allowed >> other) & 1u)) world_.SetLayersCollide(layer, other, false);
}
