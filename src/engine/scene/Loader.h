#pragma once
// Builds detached object trees from JSON files. A template (or level) file holds one object; a
// scene file holds {"objects": [...]}. Objects:
//
//   {"name": "Boy", "tag": "Player", "layer": "Default", "active": true,
//    "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "Character", "speed": 3, "door": {"ref": "Door"}}],
//    "children": [ ... ]}
//
// A template instance: {"template": "rope", "name": "Rope1", "position": [...],
//   "override": {".": {"TQRope": {"segmentCount": 20}}, "End": {"position": [0, 2, 0]}},
//   "components": [...extra...], "children": [...extra...]}
//
// References: {"ref": "Path/Inside/This/File"} ("." is a template's root; in a scene the first
// segment names a top-level object), optionally with "component": "TypeName";
// {"template": "name"} points at a template itself.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class GameObject;

struct ObjectLoader {
  // Throws LoadError with one line "<file>: <json path>: <what>".
  static nlohmann::json ReadJson(const std::string& path, const std::string& displayName);
  static GameObject* LoadTemplateFile(const std::string& path, const std::string& displayName);
  static std::vector<GameObject*> LoadSceneFile(const std::string& path, const std::string& displayName);
};

// Templates by name: "rope" is content/templates/rope.json, "levels/level01" is
// content/levels/level01.json. Loaded once and kept (detached) for the whole run.
struct Templates {
  static GameObject* Get(const std::string& name);  // throws LoadError
  static GameObject* LoadFile(const std::string& path);  // a template outside content/
  static std::string PathOf(const std::string& name);
  static void Clear();
};

std::string ContentPath(const std::string& relative);
