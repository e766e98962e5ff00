/*
 * Turns JSON documents into detached GameObject trees in two passes. The first creates objects and
 * components and queues their fields and overrides as pointers into the document. The second runs
 * once the whole tree exists: it fills the queued fields, then applies the overrides, so a
 * reference may name an object that comes later in the file. Templates met on the way go through
 * the same steps in a nested loader, stay in a shared cache and are cloned for each instance. When
 * a build fails, the entry points destroy what was built so far and rethrow.
 */
#include "engine/scene/Loader.h"

#include <map>
#include <set>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/data/Codecs.h"
#include "engine/data/JsonFile.h"
#include "engine/data/LoadContext.h"
#include "engine/data/TypeRegistry.h"

using nlohmann::json;

// Application::contentPath is read on every call, so a change to it takes effect with the next
// path built.
std::string ContentPath(const std::string& relative) {
  std::string root = Application::contentPath.empty() ? std::string(HW_DEFAULT_CONTENT_DIR)
                                                      : Application::contentPath;
  return root + "/" + relative;
}

json ObjectLoader::ReadJson(const std::string& path, const std::string& displayName) {
  return JsonFile::Read(path, displayName);
}

namespace {

// Build refuses a key outside this set, so a misspelt "postion" is an error instead of being
// silently ignored. A new object key must be added here as well as handled in Build or
// ApplyObjectKeys.
const std::set<std::string> kObjectKeys = {"name",  "tag",   "layer",      "active",   "position",
                                           "rotation", "scale", "components", "children", "template",
                                           "override"};
// A file (with the templates it instantiates) builds at most this many objects; shipped levels
// build a few hundred.
constexpr size_t kMaxObjects = 20000;

// In an override patch, a key outside this set is taken as a component type. "children" or
// "components" in a patch is therefore looked up as a type name, not as an object key.
const std::set<std::string> kPatchKeys = {"name", "tag", "layer", "active", "position", "rotation", "scale"};

// Builds one document: the queues, roots and object count belong to that file. The JSON passed in
// must outlive the build and stay unmodified, because the queues point into it.
class FileLoader {
 public:
  FileLoader(std::string display) { ctx_.file = std::move(display); }

  GameObject* BuildTemplate(const json& doc) {
    if (!doc.is_object()) ctx_.Fail("a template file holds one object, got " + JsonKind(doc));
    GameObject* root = Build(doc, nullptr);
    // Must come before Finish, since Resolve looks up references from roots_.
    roots_.push_back(root);
    Finish();
    return root;
  }

  std::vector<GameObject*> BuildScene(const json& doc) {
    if (!doc.is_object()) ctx_.Fail("a scene file holds {\"objects\": [...]}, got " + JsonKind(doc));
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "objects" && it.key() != "name") {
        LoadContext::Scope s(ctx_, it.key());
        ctx_.Fail("unknown key \"" + it.key() + "\"");
      }
    if (!doc.contains("objects") || !doc["objects"].is_array()) ctx_.Fail("missing \"objects\" array");
    LoadContext::Scope s(ctx_, "objects");
    const json& objs = doc["objects"];
    for (size_t i = 0; i < objs.size(); ++i) {
      LoadContext::Scope si(ctx_, std::to_string(i));
      roots_.push_back(Build(objs[i], nullptr));
    }
    Finish();
    return roots_;
  }

  // On failure the half-built trees are freed.
  void Abandon() {
    // Works from created_ instead of roots_, because a root enters roots_ only after its Build has
    // returned. A tree that failed halfway is in created_ alone.
    for (GameObject* r : created_) World::DestroyNow(r);
  }

 private:
  // The path is a copy of the JSON path at queueing time. Finish puts it back so that an error in
  // the second pass still points at the right place in the file.
  struct PendingFields {
    Component* component;
    const json* fields;
    std::vector<std::string> path;
  };
  struct PendingPatch {
    GameObject* instance;
    std::string target;
    const json* patch;
    std::vector<std::string> path;
  };

  // Creates one object and, by recursion, its children. Keys are applied after cloning, so an
  // instance's own name or position replaces the template's, while absent keys keep the template's
  // values.
  GameObject* Build(const json& j, Transform* parent) {
    if (!j.is_object()) ctx_.Fail("expected an object, got " + JsonKind(j));
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!kObjectKeys.count(it.key())) {
        LoadContext::Scope s(ctx_, it.key());
        ctx_.Fail("unknown key \"" + JsonFile::Clip(it.key()) + "\"");
      }
    GameObject* go;
    if (j.contains("template")) {
      LoadContext::Scope s(ctx_, "template");
      if (!j["template"].is_string()) ctx_.Fail("expected a template name, got " + JsonKind(j["template"]));
      GameObject* tpl = Template(j["template"].get<std::string>(), ctx_);
      // Counted before cloning, so an instance that would pass the limit is refused before its
      // copies are made.
      Count(tpl->transform()->GetComponentsInChildren<Transform>(true).size());
      go = World::Clone(tpl);
    } else {
      Count(1);
      if (j.contains("override")) {
        LoadContext::Scope s(ctx_, "override");
        ctx_.Fail("\"override\" needs \"template\"");
      }
      go = World::NewDetached("GameObject");
    }
    if (parent) {
      // A child is attached at once, before anything further can fail, so it belongs to a tree
      // whose root is in created_ and needs no entry of its own.
      go->transform()->SetParent(parent, false);
    } else {
      created_.push_back(go);  // freed on failure
    }
    ApplyObjectKeys(go, j);
    if (j.contains("components")) {
      LoadContext::Scope s(ctx_, "components");
      const json& comps = j["components"];
      if (!comps.is_array()) ctx_.Fail("expected an array, got " + JsonKind(comps));
      for (size_t i = 0; i < comps.size(); ++i) {
        LoadContext::Scope si(ctx_, std::to_string(i));
        const json& c = comps[i];
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          ctx_.Fail("a component needs \"type\"");
        std::string type = c["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::Find(type);
        if (!info) ctx_.Fail("unknown component type \"" + JsonFile::Clip(type) + "\"");
        if (!info->create) ctx_.Fail("component type \"" + type + "\" cannot be created");
        Component* comp = go->AddComponent(type);
        // Only the component is created here. Its values wait for Finish, because a reference
        // among them may point at an object not built yet.
        fields_.push_back({comp, &c, ctx_.path});
      }
    }
    if (j.contains("children")) {
      LoadContext::Scope s(ctx_, "children");
      const json& kids = j["children"];
      if (!kids.is_array()) ctx_.Fail("expected an array, got " + JsonKind(kids));
      for (size_t i = 0; i < kids.size(); ++i) {
        LoadContext::Scope si(ctx_, std::to_string(i));
        Build(kids[i], go->transform());
      }
    }
    if (j.contains("override")) {
      LoadContext::Scope s(ctx_, "override");
      const json& ov = j["override"];
      if (!ov.is_object()) ctx_.Fail("expected an object of path: patch, got " + JsonKind(ov));
      for (auto it = ov.begin(); it != ov.end(); ++it) {
        LoadContext::Scope sp(ctx_, it.key());
        // Queued after the children were built, so patches from extra children come earlier in the
        // list. Where both set the same value, the outer override is applied last and wins.
        patches_.push_back({go, it.key(), &it.value(), ctx_.path});
      }
    }
    return go;
  }

  // A template used by this file; its own errors are told from where it is used.
  static GameObject* Template(const std::string& name, LoadContext& ctx) {
    // The nested error text is wrapped in an error at the place of use, so a chain of templates
    // reads from the outer file inwards. Fail does not return, hence no return value after the
    // catch.
    try {
      return Templates::Get(name);
    } catch (const LoadError& e) {
      ctx.Fail("in template \"" + JsonFile::Clip(name) + "\": " + e.what());
    }
  }

  // Exactly kMaxObjects passes. With a template of 150 objects and nothing else in the file, 133
  // instances make 19950, and the 134th brings 20100 and fails.
  void Count(size_t objects) {
    objects_ += objects;
    if (objects_ > kMaxObjects)
      ctx_.Fail("more than " + std::to_string(kMaxObjects) + " objects (counting those of templates)");
  }

  // Library errors (a value of the wrong kind deep in a codec) become load errors at the path.
  template <class F>
  void Guarded(F&& f) {
    try {
      f();
    } catch (const nlohmann::json::exception& e) {
      ctx_.Fail(JsonFile::Clip(e.what(), 160));
    }
  }

  // Applies the keys that are present, in this fixed order whatever their order in the file. It
  // serves both new objects and override patches. The contains test is required: operator[] on a
  // const json must not be given a missing key.
  void ApplyObjectKeys(GameObject* go, const json& j) {
    auto with = [&](const char* key, auto fn) {
      if (!j.contains(key)) return;
      LoadContext::Scope s(ctx_, key);
      Guarded([&] { fn(j[key]); });
    };
    with("name", [&](const json& v) { FieldCodec<std::string>::Load(go->name, v, ctx_); });
    with("tag", [&](const json& v) { FieldCodec<std::string>::Load(go->tag, v, ctx_); });
    with("layer", [&](const json& v) {
      if (v.is_number_integer()) {
        // The parser stores non-negative integers as unsigned and negative ones as signed, so each
        // is compared in its own type: 32 fails the first test, -1 the second. Checking before
        // get<int> matters, since 4294967296 would otherwise narrow to 0 and pass as a layer.
        const bool inRange = v.is_number_unsigned() ? v.get<unsigned long long>() <= 31
                                                    : v.get<long long>() >= 0 && v.get<long long>() <= 31;
        if (!inRange) ctx_.Fail("layer out of range: " + JsonFile::Clip(v.dump()));
        go->layer = v.get<int>();
      } else if (v.is_string()) {
        int l = LayerMask::NameToLayer(v.get<std::string>());
        if (l < 0) ctx_.Fail("unknown layer \"" + JsonFile::Clip(v.get<std::string>()) + "\"");
        go->layer = l;
      } else {
        ctx_.Fail("expected a layer name or number, got " + JsonKind(v));
      }
    });
    with("active", [&](const json& v) {
      bool b = true;
      FieldCodec<bool>::Load(b, v, ctx_);
      go->SetActive(b);
    });
    with("position", [&](const json& v) {
      Vector3 p;
      FieldCodec<Vector3>::Load(p, v, ctx_);
      go->transform()->SetLocalPosition(p);
    });
    with("rotation", [&](const json& v) {
      Quaternion q;
      FieldCodec<Quaternion>::Load(q, v, ctx_);
      go->transform()->SetLocalRotation(q);
    });
    with("scale", [&](const json& v) {
      Vector3 sc;
      FieldCodec<Vector3>::Load(sc, v, ctx_);
      go->transform()->SetLocalScale(sc);
    });
  }

  // Each key must match a field known to the component's type info. skipType is true for entries
  // of "components", where "type" chose the class, and false for patches, where "type" is treated
  // like any other field name.
  void LoadFields(Component* comp, const json& fields, bool skipType) {
    const TypeInfo* info = comp->typeInfo();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      if (skipType && it.key() == "type") continue;
      LoadContext::Scope s(ctx_, it.key());
      const FieldBase* f = info ? info->FindField(it.key()) : nullptr;
      if (!f) ctx_.Fail("unknown field \"" + JsonFile::Clip(it.key()) + "\" of " + (info ? info->name : "component"));
      Guarded([&] { f->Load(info->self(comp), it.value(), ctx_); });
    }
  }

  // "Type" or "Type#2" (the second of that type on the object).
  Component* FindComponent(GameObject* go, const std::string& key) {
    std::string type = key;
    int nth = 1;
    if (auto h = key.find('#'); h != std::string::npos) {
      type = key.substr(0, h);
      nth = std::atoi(key.c_str() + h + 1);
    }
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info) ctx_.Fail("unknown component type \"" + JsonFile::Clip(type) + "\"");
    // nth drops only on a component of the wanted type, because the type test comes first. For
    // "TQRope#2" the first TQRope lowers nth from 2 to 1 and the second lowers it to 0 and is
    // returned. "#0" goes straight to -1 and ends in the error below.
    for (auto& c : go->components())
      if (c->typeInfo() == info && --nth == 0) return c.get();
    ctx_.Fail("object '" + JsonFile::Clip(go->name) + "' has no " + JsonFile::Clip(key) + " component to override");
  }

  // Needs the complete tree and roots_. Fields are loaded before patches, so an override also wins
  // over values given in "components", and references in those fields are resolved by the names
  // objects had before any patch renamed them.
  void Finish() {
    ctx_.resolveObject = [this](const json& refJson, LoadContext& ctx) { return Resolve(refJson, ctx); };
    for (auto& p : fields_) {
      auto saved = ctx_.path;
      ctx_.path = p.path;
      LoadFields(p.component, *p.fields, true);
      ctx_.path = saved;
    }
    for (auto& p : patches_) {
      auto saved = ctx_.path;
      ctx_.path = p.path;
      GameObject* target = p.instance;
      // "." is the instance itself; other targets are child paths below it, which may also lead to
      // extra children, since these are attached by now.
      if (p.target != ".") {
        Transform* t = p.instance->transform()->Find(p.target);
        if (!t) ctx_.Fail("no child \"" + JsonFile::Clip(p.target) + "\" in the template instance");
        target = t->gameObject();
      }
      if (!p.patch->is_object()) ctx_.Fail("expected an object, got " + JsonKind(*p.patch));
      // Object keys are gathered and applied after the patch's component fields. A reference in
      // the same patch is thus resolved before the patch's own "name" takes effect.
      json objectKeys = json::object();
      for (auto it = p.patch->begin(); it != p.patch->end(); ++it) {
        if (kPatchKeys.count(it.key())) {
          objectKeys[it.key()] = it.value();
          continue;
        }
        LoadContext::Scope s(ctx_, it.key());
        Component* c = FindComponent(target, it.key());
        if (!it.value().is_object()) ctx_.Fail("expected an object of fields, got " + JsonKind(it.value()));
        LoadFields(c, it.value(), false);
      }
      ApplyObjectKeys(target, objectKeys);
      ctx_.path = saved;
    }
  }

  GameObject* Resolve(const json& refJson, LoadContext& ctx) {
    if (refJson.contains("template")) {
      if (!refJson["template"].is_string()) ctx.Fail("expected a template name");
      // Gives the cached template itself, not a clone, so everything that refers to this name
      // shares one object.
      return Template(refJson["template"].get<std::string>(), ctx);
    }
    const json& r = refJson["ref"];
    if (!r.is_string()) ctx.Fail("expected a path in \"ref\", got " + JsonKind(r));
    std::string path = r.get<std::string>();
    if (path.empty()) ctx.Fail(isScene_ ? "empty reference" : "empty reference (\".\" is the template's root)");
    GameObject* found = nullptr;
    if (isScene_) {
      // "Door/Frame/Handle" splits into the root name "Door" and the rest "Frame/Handle". Roots
      // may share a name: if the rest is not found under one, the search goes on to the next, and
      // the first full match wins.
      std::string first = path.substr(0, path.find('/'));
      std::string rest = path.size() > first.size() ? path.substr(first.size() + 1) : "";
      for (GameObject* root : roots_)
        if (root->name == first) {
          if (rest.empty()) {
            found = root;
          } else if (Transform* t = root->transform()->Find(rest)) {
            found = t->gameObject();
          }
          if (found) break;
        }
    } else if (!roots_.empty()) {
      if (path == ".") {
        found = roots_[0];
      } else if (Transform* t = roots_[0]->transform()->Find(path)) {
        found = t->gameObject();
      }
    }
    if (!found) ctx.Fail("dangling reference \"" + JsonFile::Clip(path) + "\"");
    return found;
  }

 public:
  // Selects how Resolve reads paths: from top-level names in a scene, from the single root in a
  // template. Set it before building.
  bool isScene_ = false;

 private:
  LoadContext ctx_;
  std::vector<GameObject*> roots_;
  // Parentless objects in order of creation, recorded as soon as they exist so that Abandon can
  // reach them.
  std::vector<GameObject*> created_;
  size_t objects_ = 0;
  std::vector<PendingFields> fields_;
  std::vector<PendingPatch> patches_;
};

std::map<std::string, Ref<GameObject>>& Cache() {
  static std::map<std::string, Ref<GameObject>> c;
  return c;
}
// Names of templates being loaded right now. It is shared because each nested template has its own
// FileLoader, so no single loader could notice a cycle.
std::set<std::string>& Loading() {
  static std::set<std::string> s;
  return s;
}

}  // namespace

GameObject* ObjectLoader::LoadTemplateFile(const std::string& path, const std::string& displayName) {
  // doc is declared before loader and lives through the whole build, which the queued pointers
  // depend on. The loader stands outside the try block so that the handler can still reach it.
  json doc = ReadJson(path, displayName);
  FileLoader loader(displayName);
  try {
    return loader.BuildTemplate(doc);
  } catch (...) {
    loader.Abandon();
    throw;
  }
}

std::vector<GameObject*> ObjectLoader::LoadSceneFile(const std::string& path, const std::string& displayName) {
  json doc = ReadJson(path, displayName);
  FileLoader loader(displayName);
  loader.isScene_ = true;
  try {
    return loader.BuildScene(doc);
  } catch (...) {
    loader.Abandon();
    throw;
  }
}

std::string Templates::PathOf(const std::string& name) {
  std::string rel = name.find('/') == std::string::npos ? "templates/" + name : name;
  return ContentPath(rel + ".json");
}

GameObject* Templates::Get(const std::string& name) {
  auto& cache = Cache();
  // An entry whose reference no longer holds an object counts as missing; the template is then
  // loaded again and the entry replaced.
  if (auto it = cache.find(name); it != cache.end() && it->second) return it->second;
  // Names come from data files: keep them inside content/.
  if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos ||
      name.find('\\') != std::string::npos)
    throw LoadError("bad template name \"" + name + "\"");
  // If a uses b and b uses a, loading a marks a, then b, and the second request for a stops here.
  // It cannot come from the cache, because an entry is stored only after its load has finished.
  if (Loading().count(name)) throw LoadError("template \"" + name + "\" contains itself");
  Loading().insert(name);
  std::string rel = (name.find('/') == std::string::npos ? "templates/" + name : name) + ".json";
  GameObject* root = nullptr;
  try {
    root = ObjectLoader::LoadTemplateFile(PathOf(name), "content/" + rel);
  } catch (...) {
    // Without this, a later attempt after a failed load would be reported as a template containing
    // itself.
    Loading().erase(name);
    throw;
  }
  Loading().erase(name);
  cache[name] = root;
  return root;
}

GameObject* Templates::LoadFile(const std::string& path) {
  auto& cache = Cache();
  // The prefix keeps a file path "rope" from sharing a cache entry with the template named "rope".
  std::string key = "file:" + path;
  if (auto it = cache.find(key); it != cache.end() && it->second) return it->second;
  GameObject* root = ObjectLoader::LoadTemplateFile(path, path);
  cache[key] = root;
  return root;
}

// Pointers handed out earlier by Get and LoadFile must not be used after this; the next request
// loads from the file again.
void Templates::Clear() {
  for (auto& [_, ref] : Cache())
    if (ref) World::DestroyNow(ref);
  Cache().clear();
}
