/*
 * Builds the error lines of a load and turns JSON references into objects and components. The path
 * segments pushed by Scope are joined into the location that Fail puts before its message, so an
 * error names the place being read when it is thrown. Object lookup is delegated to a callback,
 * and component lookup walks the object's own list.
 */
#include "engine/data/LoadContext.h"

#include "engine/core/Component.h"
#include "engine/data/JsonFile.h"
#include "engine/data/TypeRegistry.h"

std::string LoadContext::Where() const {
  std::string p;
  // With file "a.json" and path {"events", "3"} the result is "a.json: /events/3". Segments can be
  // keys from the file, so long ones are cut.
  for (const auto& s : path) p += "/" + JsonFile::Clip(s);
  if (p.empty()) p = "/";
  return file + ": " + p;
}

void LoadContext::Fail(const std::string& what) const { throw LoadError(Where() + ": " + what); }

GameObject* LoadContext::ResolveObject(const nlohmann::json& refJson) {
  // An unset callback means this load has no objects to refer to.
  if (!resolveObject) Fail("references are not allowed here");
  return resolveObject(refJson, *this);
}

Component* LoadContext::ResolveComponent(GameObject* go, const nlohmann::json& refJson,
                                         const std::function<bool(Component*)>& accept,
                                         const char* wantedKind) {
  if (refJson.is_object() && refJson.contains("component")) {
    const auto& cn = refJson["component"];
    if (!cn.is_string()) Fail("\"component\" must be a type name");
    std::string name = cn.get<std::string>();
    const TypeInfo* info = TypeRegistry::Find(name);
    if (!info) Fail("unknown component type \"" + name + "\"");
    for (auto& c : go->components())
      if (c->typeInfo() == info) {
        // The first component of the named type decides: if `accept` refuses it, the load fails
        // without trying later ones.
        if (!accept(c.get())) Fail("component " + name + " is not of the field's type");
        return c.get();
      }
    Fail("object '" + go->name + "' has no " + name + " component");
  }
  for (auto& c : go->components())
    if (accept(c.get())) return c.get();
  // Fail never returns, so no path leaves here without a component.
  Fail(std::string("object '") + go->name + "' has no " + wantedKind + " of the field's type");
}

std::string JsonKind(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return j.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: return "the number " + JsonFile::Clip(j.dump());
    case nlohmann::json::value_t::string: {
      std::string s = j.get<std::string>();
      s = JsonFile::Clip(s, 40);
      return "the text \"" + s + "\"";
    }
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::object: return "an object";
    default: return "a value";
  }
}
