#pragma once
// Replays pointer and key events from a JSON file, for headless runs and tests:
//
//   {"events": [
//     {"t": 0.5, "type": "down", "x": 100, "y": 200},
//     {"t": 0.6, "type": "move", "x": 140, "y": 200},
//     {"t": 0.7, "type": "up", "x": 180, "y": 200},
//     {"t": 1.0, "type": "tap", "world": [0, 2, 0]},
//     {"t": 2.0, "type": "swipe", "from": [-3, 4, 0], "to": [3, 4, 0], "duration": 0.2},
//     {"t": 3.0, "type": "key_down", "key": "Escape"}, {"t": 3.1, "type": "key_up", "key": "Escape"}]}
//
// "t" counts unscaled seconds from the first frame the script is polled in; an event takes
// effect in the first frame at or after its time. Points are screen pixels from the bottom-left
// ("x"/"y", or two numbers) or world points ("world", or three numbers) projected through
// worldToScreen when they are replayed. A swipe presses at "from", moves every frame along the
// way and releases at "to" after "duration" seconds (default 0.2). "tap" presses and releases
// (the release lands a frame later). "pointer" picks a finger other than 0.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/input/InputBackend.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class ScriptedInput final : public InputBackend {
 public:
  // Set by whoever owns the main camera; world points cannot be replayed without it.
  static inline std::function<Vector2(const Vector3&)> worldToScreen;

  // Both throw LoadError with one line "<file>: <json path>: <what>".
  static std::unique_ptr<ScriptedInput> FromFile(const std::string& path);
  static std::unique_ptr<ScriptedInput> FromText(const std::string& text, const std::string& fileName);

  void Poll() override;
  // Every event replayed and every swipe ended.
  bool finished() const { return next_ >= events_.size() && swipes_.empty(); }
  double time() const { return clock_; }

  struct Point {
    Vector3 value;
    bool world = false;
  };
  struct Event {
    enum class Kind { Down, Move, Up, Tap, Swipe, KeyDown, KeyUp };
    double t = 0;
    Kind kind = Kind::Down;
    int pointer = 0;
    Point a, b;  // the point; a swipe's from and to
    double duration = 0.2;
    KeyCode key = KeyCode::None;
    std::string where;  // "<file>: <json path>" for messages while replaying
  };
  const std::vector<Event>& events() const { return events_; }

 private:
  static std::unique_ptr<ScriptedInput> FromJson(const nlohmann::json& doc, const std::string& fileName);
  bool Resolve(const Event& e, const Point& p, Vector2& out) const;
  void Start(const Event& e);
  struct Swipe {
    const Event* e;
    bool fresh;  // pressed this frame
  };
  std::vector<Event> events_;  // by time
  size_t next_ = 0;
  std::vector<Swipe> swipes_;
  double clock_ = 0;
  bool polled_ = false;
};
