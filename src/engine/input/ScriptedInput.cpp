/*
 * Replays a JSON list of timed pointer and key events as if a device had produced them. Loading
 * checks every event strictly and sorts the list by time; afterwards each Poll advances a clock,
 * starts the events that are due and moves the swipes in progress, all through Input::Queue. World
 * points stay unprojected until they are queued, so they follow the camera. Running swipes point
 * into the event list, which must therefore not change during replay.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/data/Codecs.h"
#include "engine/data/JsonFile.h"
#include "engine/data/LoadContext.h"
#include "engine/input/Input.h"

using nlohmann::json;

namespace {

// With it, an event at 0.3 still starts on a frame whose clock reads 0.2999995.
constexpr double kEpsilon = 1e-6;  // frame times are sums of floats

constexpr int kMaxPointer = 9;  // fingers 0..9

double Number(const json& j, LoadContext& ctx, double min) {
  if (!j.is_number()) ctx.Fail("expected a number, got " + JsonKind(j));
  const double v = j.get<double>();
  if (v < min) ctx.Fail("must be at least " + fmt::format("{}", min) + ", got " + JsonFile::Clip(j.dump()));
  return v;
}

// Times and durations: finite; the run ends long before the largest ones come due.
double Seconds(const json& j, LoadContext& ctx) {
  const double v = Number(j, ctx, 0);
  if (v > 1e9) ctx.Fail("at most 1e9 seconds, got " + JsonFile::Clip(j.dump()));
  return v;
}

ScriptedInput::Point PointFrom(const json& j, LoadContext& ctx) {
  // The length picks the meaning: two numbers are a screen point, three a world point.
  if (!j.is_array() || (j.size() != 2 && j.size() != 3))
    ctx.Fail("expected [x, y] in screen pixels or [x, y, z] in the world, got " + JsonKind(j));
  float f[3] = {};
  for (size_t i = 0; i < j.size(); ++i) {
    LoadContext::Scope s(ctx, std::to_string(i));
    f[i] = hw_codec::Number(j[i], ctx);
  }
  return {Vector3(f[0], f[1], f[2]), j.size() == 3};
}

// "x"/"y" or "world".
ScriptedInput::Point PositionOf(const json& e, LoadContext& ctx) {
  // One of the two is enough to count as a screen position, so a lone "x" beside "world" is
  // refused instead of ignored.
  const bool screen = e.contains("x") || e.contains("y");
  if (screen && e.contains("world")) ctx.Fail("give either \"x\"/\"y\" or \"world\", not both");
  if (e.contains("world")) {
    LoadContext::Scope s(ctx, "world");
    // Checked here because PointFrom would accept two numbers and take them for screen pixels.
    if (!e["world"].is_array() || e["world"].size() != 3) ctx.Fail("expected [x, y, z], got " + JsonKind(e["world"]));
    return PointFrom(e["world"], ctx);
  }
  if (!e.contains("x") || !e.contains("y")) ctx.Fail("needs \"x\" and \"y\" (screen pixels) or \"world\"");
  float xy[2];
  for (int i = 0; i < 2; ++i) {
    const char* k = i == 0 ? "x" : "y";
    LoadContext::Scope s(ctx, k);
    xy[i] = hw_codec::Number(e[k], ctx);
  }
  return {Vector3(xy[0], xy[1], 0), false};
}

using Kind = ScriptedInput::Event::Kind;

struct TypeName {
  const char* name;
  Kind kind;
};
constexpr TypeName kTypes[] = {{"down", Kind::Down},   {"move", Kind::Move},        {"up", Kind::Up},
                               {"tap", Kind::Tap},     {"swipe", Kind::Swipe},      {"key_down", Kind::KeyDown},
                               {"key_up", Kind::KeyUp}};

ScriptedInput::Event ParseEvent(const json& e, LoadContext& ctx) {
  if (!e.is_object()) ctx.Fail("expected an event object, got " + JsonKind(e));
  ScriptedInput::Event ev;
  // Kept as text because the context is gone by the time Resolve may have to report an error in
  // this event.
  ev.where = ctx.Where();
  if (!e.contains("t")) ctx.Fail("missing \"t\" (seconds)");
  {
    LoadContext::Scope s(ctx, "t");
    ev.t = Seconds(e["t"], ctx);
  }
  if (!e.contains("type")) ctx.Fail("missing \"type\"");
  {
    LoadContext::Scope s(ctx, "type");
    const json& t = e["type"];
    const TypeName* found = nullptr;
    if (t.is_string())
      for (const auto& tn : kTypes)
        if (t.get<std::string>() == tn.name) found = &tn;
    if (!found)
      ctx.Fail("unknown event type " + (t.is_string() ? "\"" + JsonFile::Clip(t.get<std::string>()) + "\"" : JsonKind(t)) +
               " (expected down, move, up, tap, swipe, key_down or key_up)");
    ev.kind = found->kind;
  }
  const bool key = ev.kind == Kind::KeyDown || ev.kind == Kind::KeyUp;
  // Grows with the fields this kind understands; the loop at the end refuses the rest, so a
  // "duration" on a tap is an error.
  std::vector<std::string> allowed = {"t", "type"};
  if (key) {
    allowed.push_back("key");
    if (!e.contains("key")) ctx.Fail("missing \"key\"");
    LoadContext::Scope s(ctx, "key");
    const json& k = e["key"];
    // KeyCode::None is refused even when given by name, since it stands for no key.
    if (!k.is_string() || !EnumFromName(k.get<std::string>(), ev.key) || ev.key == KeyCode::None)
      ctx.Fail("unknown key " + JsonKind(k) + " (key names: Space, Escape, Return, A..Z, Alpha0..Alpha9, UpArrow, ...)");
  } else {
    allowed.push_back("pointer");
    if (e.contains("pointer")) {
      LoadContext::Scope s(ctx, "pointer");
      const json& p = e["pointer"];
      // The range is tested at full width before narrowing to int; otherwise 4294967297 could turn
      // into finger 1. The library stores signed and unsigned integers apart, hence the two
      // branches.
      const bool ok = p.is_number_integer() && (p.is_number_unsigned() ? p.get<unsigned long long>() <= kMaxPointer
                                                                     : p.get<long long>() >= 0 && p.get<long long>() <= kMaxPointer);
      if (!ok) ctx.Fail("expected a finger number 0 to " + std::to_string(kMaxPointer) + ", got " + JsonKind(p));
      ev.pointer = p.get<int>();
    }
    if (ev.kind == Kind::Swipe) {
      allowed.insert(allowed.end(), {"from", "to", "duration"});
      for (const char* k : {"from", "to"}) {
        if (!e.contains(k)) ctx.Fail(std::string("missing \"") + k + "\"");
        // "from" goes to `a` and "to" to `b`; each may be a screen or a world point independently
        // of the other.
        LoadContext::Scope s(ctx, k);
        (k[0] == 'f' ? ev.a : ev.b) = PointFrom(e[k], ctx);
      }
      if (e.contains("duration")) {
        LoadContext::Scope s(ctx, "duration");
        ev.duration = Seconds(e["duration"], ctx);
      }
    } else {
      allowed.insert(allowed.end(), {"x", "y", "world"});
      ev.a = PositionOf(e, ctx);
    }
  }
  // Runs last, when "type" is already known to be a string that the message can quote.
  for (const auto& [k, v] : e.items())
    if (std::find(allowed.begin(), allowed.end(), k) == allowed.end()) {
      LoadContext::Scope s(ctx, k);
      ctx.Fail("unknown field for a \"" + e["type"].get<std::string>() + "\" event");
    }
  return ev;
}

}  // namespace

// The path doubles as the name shown in errors.
std::unique_ptr<ScriptedInput> ScriptedInput::FromFile(const std::string& path) {
  return FromJson(JsonFile::Read(path, path), path);
}

std::unique_ptr<ScriptedInput> ScriptedInput::FromText(const std::string& text, const std::string& fileName) {
  return FromJson(JsonFile::Parse(text, fileName), fileName);
}

std::unique_ptr<ScriptedInput> ScriptedInput::FromJson(const json& doc, const std::string& fileName) {
  LoadContext ctx;
  ctx.file = fileName;
  if (!doc.is_object()) ctx.Fail("expected {\"events\": [...]}, got " + JsonKind(doc));
  for (const auto& [k, v] : doc.items())
    if (k != "events" && k != "expect") {  // "expect": what a level replay checks, not input
      LoadContext::Scope s(ctx, k);
      ctx.Fail("unknown field (a script holds only \"events\")");
    }
  if (!doc.contains("events")) ctx.Fail("missing \"events\"");
  LoadContext::Scope s(ctx, "events");
  const json& list = doc["events"];
  if (!list.is_array()) ctx.Fail("expected an array, got " + JsonKind(list));
  auto script = std::make_unique<ScriptedInput>();
  for (size_t i = 0; i < list.size(); ++i) {
    LoadContext::Scope is(ctx, std::to_string(i));
    // Library exceptions become a LoadError placed at this event. Errors raised by Fail are of
    // another type and pass through with their more exact path.
    try {
      script->events_.push_back(ParseEvent(list[i], ctx));
    } catch (const json::exception& e) {
      ctx.Fail(JsonFile::Clip(e.what(), 160));
    }
  }
  // Poll stops at the first event not yet due, so the order must be by time. Being stable, the
  // sort keeps a "down" and an "up" at the same second in their written order.
  std::stable_sort(script->events_.begin(), script->events_.end(),
                   [](const Event& a, const Event& b) { return a.t < b.t; });
  return script;
}

// Gives the pixel position, or logs and returns false with `out` untouched; callers then queue
// nothing at that point.
bool ScriptedInput::Resolve(const Event& e, const Point& p, Vector2& out) const {
  if (!p.world) {
    out = Vector2(p.value.x, p.value.y);
    return true;
  }
  if (!worldToScreen) {
    Debug::LogError(e.where + ": a world point needs a world-to-screen projection and none is set");
    return false;
  }
  out = worldToScreen(p.value);
  return true;
}

void ScriptedInput::Start(const Event& e) {
  Vector2 p;
  switch (e.kind) {
    case Event::Kind::Down:
      if (Resolve(e, e.a, p)) Input::Queue(InputEvent::PointerDown(e.pointer, p));
      break;
    case Event::Kind::Move:
      if (Resolve(e, e.a, p)) Input::Queue(InputEvent::PointerMove(e.pointer, p));
      break;
    case Event::Kind::Up:
      if (Resolve(e, e.a, p)) Input::Queue(InputEvent::PointerUp(e.pointer, p));
      break;
    case Event::Kind::Tap:
      if (Resolve(e, e.a, p)) {
        // Both go out in one poll; Input holds the release back until the next frame, so the press
        // is still seen.
        Input::Queue(InputEvent::PointerDown(e.pointer, p));
        Input::Queue(InputEvent::PointerUp(e.pointer, p));
      }
      break;
    case Event::Kind::Swipe:
      // Both ends must resolve before the press is queued, so a swipe that cannot be projected
      // never begins. `q` itself is not used further.
      if (Vector2 q; Resolve(e, e.a, p) && Resolve(e, e.b, q)) {
        Input::Queue(InputEvent::PointerDown(e.pointer, p));
        // `e` is an element of events_, not a copy, so the pointer stays good while that vector is
        // left alone.
        swipes_.push_back({&e, true});
      }
      break;
    case Event::Kind::KeyDown: Input::Queue(InputEvent::KeyDown(e.key)); break;
    case Event::Kind::KeyUp: Input::Queue(InputEvent::KeyUp(e.key)); break;
  }
}

void ScriptedInput::Poll() {
  // The first poll leaves the clock where it is, so events at time 0 belong to the first frame
  // whatever its delta.
  if (polled_) clock_ += Time::unscaledDeltaTime;
  polled_ = true;
  while (next_ < events_.size() && events_[next_].t <= clock_ + kEpsilon) Start(events_[next_++]);

  for (auto it = swipes_.begin(); it != swipes_.end();) {
    // A swipe started by the loop above gets its first move on the next poll, even with a duration
    // of 0.
    if (it->fresh) {  // the press frame shows the start point
      it->fresh = false;
      ++it;
      continue;
    }
    const Event& e = *it->e;
    const bool done = clock_ + kEpsilon >= e.t + e.duration;
    // For a swipe at 1 lasting 0.5, clock 1.25 gives 0.5. Once done it is exactly 1, so a late
    // frame at 1.6 ends on the target instead of overshooting to 1.2, and a zero duration never
    // divides.
    const float k = done || e.duration <= 0 ? 1.0f : static_cast<float>((clock_ - e.t) / e.duration);
    Vector2 p;
    bool ok;
    if (e.a.world && e.b.world) {  // along the world line, seen by the camera as it is now
      ok = Resolve(e, {Vector3::LerpUnclamped(e.a.value, e.b.value, k), true}, p);
    } else {
      // With a screen point at either end, both are projected first and the line is drawn in
      // pixels.
      Vector2 from, to;
      ok = Resolve(e, e.a, from) && Resolve(e, e.b, to);
      p = Vector2::LerpUnclamped(from, to, k);
    }
    if (ok) Input::Queue(InputEvent::PointerMove(e.pointer, p));
    // The last move is queued before the release, so the pointer is at the end point when it goes
    // up. If projection fails midway, a cancel ends the press instead of leaving the finger down.
    if (done || !ok) {
      if (ok) Input::Queue(InputEvent::PointerUp(e.pointer, p));
      else Input::Queue(InputEvent::PointerCancel(e.pointer));
      // erase returns the next swipe, so the iterator must not be advanced as well.
      it = swipes_.erase(it);
    } else {
      ++it;
    }
  }
}
