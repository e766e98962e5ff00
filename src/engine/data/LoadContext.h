#pragma once
// Where a loader is (file and JSON path) and how it resolves references. Every error is one
// line: "<file>: <json path>: <what was wrong>".
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class GameObject;
class Component;

class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LoadContext {
 public:
  std::string file;
  std::vector<std::string> path;

  std::string Where() const;
  [[noreturn]] void Fail(const std::string& what) const;

  struct Scope {
    LoadContext& ctx;
    Scope(LoadContext& c, std::string seg) : ctx(c) { ctx.path.push_back(std::move(seg)); }
    ~Scope() { ctx.path.pop_back(); }
  };

  // Resolves {"ref": "A/B"} inside the file being loaded or {"template": "name"}.
  std::function<GameObject*(const nlohmann::json& refJson, LoadContext& ctx)> resolveObject;

  GameObject* ResolveObject(const nlohmann::json& refJson);
  // The component named by refJson["component"] (a registered type name) or, without it, the
  // first component accepted by `accept`.
  Component* ResolveComponent(GameObject* go, const nlohmann::json& refJson,
                              const std::function<bool(Component*)>& accept,
                              const char* wantedKind);
};

std::string JsonKind(const nlohmann::json& j);
