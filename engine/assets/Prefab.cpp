/*
 * Turns JSON descriptions into live scene objects and writes live trees back as JSON. Building has
 * two steps inside one World batch: Builder first creates the objects and components, queueing the
 * components' fields, and ApplyFields then sets them, when the references have a finished tree to
 * look in. A nested prefab is built first and the outer description laid over it. The queue points
 * into JSON held by the prefabs, so they must stay alive until the fields are applied. Writing
 * walks the tree and reaches component fields through the same VisitFields call.
 */
#include "engine/assets/Prefab.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/JsonGlm.h"

namespace Engine {

using nlohmann::json;

namespace {

// A static inside a function exists from the first call on, so the hook can be installed even
// while other globals are still being set up.
std::function<int(std::string_view)>& LayerResolver() {
  static std::function<int(std::string_view)> resolver;
  return resolver;
}

// Nested prefab instances deeper than this are a loop in the files.
constexpr int kMaxNesting = 16;

// Where references of a part of the tree are resolved: the root of the prefab (or nested
// instance) it belongs to, or a scene's roots by name.
struct Scope {
  // One entry for a prefab. For a scene it grows as each root is finished, so lookups have to wait
  // until the last root is built.
  std::vector<Ref<SceneObject>> roots;
  bool byRootName = false;
};

struct PendingFields {
  Ref<Component> component;
  // Not owned: points into a Prefab's roots, which Builder keeps alive for nested prefabs.
  const json* fields;
  std::shared_ptr<Scope> scope;
  std::string typeName;
};

std::string PathOf(SceneObject* o) {
  std::string path = o->Name();
  for (SceneObject* p = o->Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
  return path;
}

Component* FindComponentByName(SceneObject* o, const std::string& typeName) {
  for (const auto& c : o->Components())
    if (!c->IsDestroying() && ComponentRegistry::NameOf(*c) == typeName) return c.get();
  return nullptr;
}

// Sets one component's fields from its JSON object. A field whose key is absent keeps its value,
// which lets an override name just the fields it changes. A bad field is logged and the visit goes
// on to the next.
class FieldReader final : public FieldVisitor {
 public:
  FieldReader(const PendingFields& p, const std::string& prefab) : p_(p), prefab_(prefab) {}

  void Value(const char* name, void* field, const FieldType& type) override {
    auto it = p_.fields->find(name);
    if (it == p_.fields->end()) return;
    try {
      type.read(field, *it);
    } catch (const std::exception& e) {
      Fail(name, e.what());
    }
  }
  void Reference(const char* name, RefSlot& slot) override {
    auto it = p_.fields->find(name);
    if (it == p_.fields->end()) return;
    Assign(name, slot, *it);
  }
  void ReferenceList(const char* name, size_t& count, const std::function<RefSlot&(size_t)>& at,
                     const std::function<void(size_t)>& resize) override {
    auto it = p_.fields->find(name);
    if (it == p_.fields->end()) return;
    if (!it->is_array()) {
      Fail(name, "a reference list must be an array");
      return;
    }
    // All resizing is done before the first at(i), as that returns a reference to a slot in the
    // list.
    resize(it->size());
    count = it->size();
    for (size_t i = 0; i < it->size(); ++i)
      Assign((std::string(name) + "[" + std::to_string(i) + "]").c_str(), at(i), (*it)[i]);
  }

 private:
  // A null clears the slot, while every failure before Set leaves it as it was.
  void Assign(const char* name, RefSlot& slot, const json& v) {
    if (v.is_null()) {
      slot.Set(nullptr);
      return;
    }
    std::string path, typeName;
    if (v.is_string()) {
      path = v.get<std::string>();
    } else if (v.is_object() && v.contains("path") && v["path"].is_string()) {
      path = v["path"].get<std::string>();
      if (auto c = v.find("component"); c != v.end() && c->is_string()) typeName = *c;
    } else {
      Fail(name, "a reference is a path or {\"path\", \"component\"}");
      return;
    }
    SceneObject* target = Resolve(path);
    if (!target) {
      Fail(name, "nothing at '" + path + "'");
      return;
    }
    // A named component type decides first; without one, a slot for components searches the target
    // with FindOn, and a slot for objects takes the target itself.
    Object* chosen = target;
    if (!typeName.empty()) {
      chosen = FindComponentByName(target, typeName);
      if (!chosen) {
        Fail(name, "no " + typeName + " on '" + path + "'");
        return;
      }
    } else if (!slot.WantsSceneObject()) {
      chosen = slot.FindOn(target);
      if (!chosen) {
        Fail(name, "no component of the wanted type on '" + path + "'");
        return;
      }
    }
    if (!slot.Set(chosen)) Fail(name, "'" + path + "' is not of the wanted type");
  }

  // The path . and those beginning with ./ start at the component's own object. The others start
  // at the scope's root, whose own name is not part of the path, or in a scene with the name of a
  // root, as in Floor/Lamp.
  SceneObject* Resolve(std::string_view path) const {
    SceneObject* own = p_.component->GetSceneObject();
    if (path == ".") return own;
    if (path.substr(0, 2) == "./") {
      Transform* t = own->GetTransform().Find(path.substr(2));
      return t ? t->GetSceneObject() : nullptr;
    }
    const Scope& s = *p_.scope;
    if (!s.byRootName) {
      if (s.roots.empty() || !s.roots[0]) return nullptr;
      Transform* t = s.roots[0]->GetTransform().Find(path);
      return t ? t->GetSceneObject() : nullptr;
    }
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    for (const auto& r : s.roots) {
      if (!r || r->Name() != first) continue;
      // Roots may share a name, so a miss here moves on to the next one.
      if (Transform* t = r->GetTransform().Find(rest)) return t->GetSceneObject();
    }
    return nullptr;
  }

  void Fail(const char* field, const std::string& why) {
    Log::ErrorF("Prefab {}: {} on {}: field {}: {}", prefab_, p_.typeName,
                PathOf(p_.component->GetSceneObject()), field, why);
  }

  const PendingFields& p_;
  const std::string& prefab_;
};

class Builder {
 public:
  explicit Builder(const std::string& prefab) : prefab_(prefab) {}

  // Builds one object description (or nested instance) under parent.
  SceneObject* Build(const json& node, SceneObject* parent, std::shared_ptr<Scope> scope,
                     int nesting) {
    if (!node.is_object()) {
      Error("an object must be a JSON object");
      return nullptr;
    }
    if (auto it = node.find("prefab"); it != node.end())
      return BuildNested(node, *it, parent, scope, nesting);
    SceneObject* o = SceneObject::Create(node.value("name", std::string("SceneObject")));
    // Inactive before its components arrive, so an inactive object wakes nothing.
    ApplyObject(o, node);
    // Passing false keeps the pose just read as the local pose under parent.
    if (parent) o->GetTransform().SetParent(&parent->GetTransform(), false);
    // No scope means this object is the root of a prefab, so it becomes the starting point for the
    // references below it.
    if (!scope) {
      scope = std::make_shared<Scope>();
      scope->roots.emplace_back(o);
    }
    AddComponents(o, node, scope);
    BuildChildren(o, node, scope, nesting);
    return o;
  }

  // Runs through the queue in order. A nested prefab's own fields were queued before the overrides
  // on it, so with speed 2 inside and 5 in the override, 5 is set last and stays.
  void ApplyFields() {
    for (const PendingFields& p : pending_) {
      if (!p.component) continue;
      FieldReader reader(p, prefab_);
      try {
        p.component->VisitFields(reader);
      } catch (const std::exception& e) {
        Log::ErrorF("Prefab {}: {}: {}", prefab_, p.typeName, e.what());
      }
    }
    pending_.clear();
  }

 private:
  SceneObject* BuildNested(const json& node, const json& ref, SceneObject* parent,
                           std::shared_ptr<Scope> scope, int nesting) {
    if (!ref.is_string()) {
      Error("\"prefab\" must be an asset path");
      return nullptr;
    }
    const std::string path = ref.get<std::string>();
    // Only steps into another prefab count, not children, so a file that includes itself stops
    // after 16 levels instead of recursing forever.
    if (nesting >= kMaxNesting) {
      Error("prefab '" + path + "' nests too deep (a loop?)");
      return nullptr;
    }
    std::shared_ptr<Prefab> inner = AssetStore::Load<Prefab>(path);
    if (!inner || inner->roots.empty()) {
      Error("no prefab '" + path + "'");
      return nullptr;
    }
    // The instance resolves its own references inside itself.
    SceneObject* o = Build(inner->roots[0], parent, nullptr, nesting + 1);
    if (!o) return nullptr;
    // Queued fields point into inner's JSON, so it has to outlive this call.
    keepAlive_.push_back(inner);
    // The instance's own keys go over what the prefab's root set; absent keys change nothing.
    ApplyObject(o, node);
    // The overrides belong to the outer file, so their references resolve in its scope, not in the
    // nested one. When the instance is itself the outer root, it starts that scope.
    if (!scope) {
      scope = std::make_shared<Scope>();
      scope->roots.emplace_back(o);
    }
    OverrideComponents(o, node, scope);
    // Deeper parts of the instance, by path from its root.
    if (auto it = node.find("overrides"); it != node.end()) {
      if (!it->is_array()) {
        Error("\"overrides\" must be an array");
      } else {
        for (const json& ov : *it) {
          if (!ov.is_object() || !ov.contains("path") || !ov["path"].is_string()) {
            Error("an override needs a \"path\"");
            continue;
          }
          Transform* t = o->GetTransform().Find(ov["path"].get<std::string>());
          if (!t) {
            Error("no '" + ov["path"].get<std::string>() + "' in '" + path + "' to override");
            continue;
          }
          ApplyObject(t->GetSceneObject(), ov);
          OverrideComponents(t->GetSceneObject(), ov, scope);
        }
      }
    }
    BuildChildren(o, node, scope, nesting);
    return o;
  }

  // Fields of an instance's components by type; types it lacks are added.
  void OverrideComponents(SceneObject* o, const json& node, const std::shared_ptr<Scope>& scope) {
    auto it = node.find("components");
    if (it == node.end() || !it->is_array()) return;
    for (const json& c : *it) {
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        Error("a component needs a \"type\"");
        continue;
      }
      const std::string typeName = c["type"].get<std::string>();
      // Matching is by type alone: two entries of one type both land on the first component of
      // that type.
      Component* existing = FindComponentByName(o, typeName);
      if (!existing) {
        AddComponent(o, c, scope);
        continue;
      }
      if (auto e = c.find("enabled"); e != c.end() && e->is_boolean())
        existing->SetEnabled(e->get<bool>());
      if (auto f = c.find("fields"); f != c.end() && f->is_object())
        pending_.push_back({existing, &*f, scope, typeName});
    }
  }

  // Serves both a fresh object and an override, so each key is optional. Each is read in its own
  // try, so a bad value is logged and the remaining keys still apply.
  void ApplyObject(SceneObject* o, const json& node) {
    auto read = [&](const char* key, auto&& apply) {
      auto it = node.find(key);
      if (it == node.end()) return;
      try {
        apply(*it);
      } catch (const std::exception& e) {
        Error(std::string(key) + " of " + o->Name() + ": " + e.what());
      }
    };
    read("name", [&](const json& v) { o->SetName(v.get<std::string>()); });
    read("active", [&](const json& v) { o->SetActive(v.get<bool>()); });
    read("layer", [&](const json& v) {
      if (v.is_string()) {
        int layer = Prefab::ResolveLayer(v.get<std::string>());
        if (layer < 0) throw std::runtime_error("unknown layer '" + v.get<std::string>() + "'");
        o->SetLayer(layer);
      } else {
        o->SetLayer(ReadNumber<int>(v));  // range-checked: the file is outside input
      }
    });
    read("tag", [&](const json& v) { o->SetTag(v.get<std::string>()); });
    read("hidden", [&](const json& v) { o->SetHidden(v.get<bool>()); });
    // Only true acts; false leaves the flag as it is.
    read("keepAcrossLoads", [&](const json& v) {
      if (v.get<bool>()) o->SetKeepAcrossLoads(true);
    });
    Transform& t = o->GetTransform();
    read("position", [&](const json& v) {
      glm::vec3 p = t.LocalPosition();
      v.get_to(p);
      t.SetLocalPosition(p);
    });
    read("rotation", [&](const json& v) {
      glm::vec3 e = t.LocalEulerAngles();
      v.get_to(e);
      t.SetLocalEulerAngles(e);
    });
    read("scale", [&](const json& v) {
      glm::vec3 s = t.LocalScale();
      // A single number scales evenly: 2 becomes (2, 2, 2).
      if (v.is_number())
        s = glm::vec3(v.get<float>());
      else
        v.get_to(s);
      t.SetLocalScale(s);
    });
  }

  void AddComponents(SceneObject* o, const json& node, const std::shared_ptr<Scope>& scope) {
    auto it = node.find("components");
    if (it == node.end()) return;
    if (!it->is_array()) {
      Error("\"components\" of " + o->Name() + " must be an array");
      return;
    }
    for (const json& c : *it) AddComponent(o, c, scope);
  }

  void AddComponent(SceneObject* o, const json& c, const std::shared_ptr<Scope>& scope) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      Error("a component of " + o->Name() + " needs a \"type\"");
      return;
    }
    const std::string typeName = c["type"].get<std::string>();
    const ComponentRegistry::Info* info = ComponentRegistry::Find(typeName);
    if (!info) {
      Error("unknown component type " + typeName + " on " + o->Name());
      return;
    }
    // The component is made now but its fields are only queued, as a reference may point to an
    // object that is built later.
    Component* added = o->AddComponent(info->make(), info->executionOrder);
    if (auto e = c.find("enabled"); e != c.end() && e->is_boolean())
      added->SetEnabled(e->get<bool>());
    if (auto f = c.find("fields"); f != c.end()) {
      if (f->is_object())
        pending_.push_back({added, &*f, scope, typeName});
      else
        Error("\"fields\" of " + typeName + " on " + o->Name() + " must be an object");
    }
  }

  void BuildChildren(SceneObject* o, const json& node, const std::shared_ptr<Scope>& scope,
                     int nesting) {
    auto it = node.find("children");
    if (it == node.end()) return;
    if (!it->is_array()) {
      Error("\"children\" of " + o->Name() + " must be an array");
      return;
    }
    // Build calls back into this for each child, so the tree is built depth first; a child that
    // fails is left out and its siblings go on.
    for (const json& child : *it) Build(child, o, scope, nesting);
  }

  void Error(const std::string& what) { Log::ErrorF("Prefab {}: {}", prefab_, what); }

  const std::string& prefab_;
  std::vector<PendingFields> pending_;
  // Nested prefabs' JSON is pointed at until the fields are applied.
  std::vector<std::shared_ptr<Prefab>> keepAlive_;
};

// Creation calls wait until the whole tree is built and its fields set.
struct BatchGuard {
  // A guard object ends the batch on every way out, early returns and exceptions included.
  BatchGuard() { World::Get().BeginBatch(); }
  ~BatchGuard() { World::Get().EndBatch(); }
};

// ---- writing ----

json RefToJson(Object* target, SceneObject* root) {
  if (!target) return nullptr;
  auto* so = dynamic_cast<SceneObject*>(target);
  auto* comp = dynamic_cast<Component*>(target);
  if (comp) so = comp->GetSceneObject();
  if (!so) return nullptr;
  std::string path;
  const SceneObject* o = so;
  // Climbs from the target to root, leaving root's name out: Wheel under Axle under the root gives
  // Axle/Wheel. Passing the top without meeting root leaves o null, which marks a target outside
  // the tree.
  for (; o && o != root; o = o->Parent()) path = path.empty() ? o->Name() : o->Name() + "/" + path;
  if (o != root) {
    Log::WarningF("Writing {}: a reference to {} outside the tree is left out", root->Name(),
                  so->Name());
    return nullptr;
  }
  if (!comp) return path;
  return json{{"path", path}, {"component", ComponentRegistry::NameOf(*comp)}};
}

class FieldWriter final : public FieldVisitor {
 public:
  FieldWriter(json& out, SceneObject* root) : out_(out), root_(root) {}
  void Value(const char* name, void* field, const FieldType& type) override {
    type.write(field, out_[name]);
  }
  void Reference(const char* name, RefSlot& slot) override {
    out_[name] = RefToJson(slot.Get(), root_);
  }
  void ReferenceList(const char* name, size_t& count, const std::function<RefSlot&(size_t)>& at,
                     const std::function<void(size_t)>&) override {
    json list = json::array();
    // An empty slot is written as null, so the entries after it keep their places.
    for (size_t i = 0; i < count; ++i) list.push_back(RefToJson(at(i).Get(), root_));
    out_[name] = std::move(list);
  }

 private:
  json& out_;
  SceneObject* root_;
};

// Leaves out most values that equal the defaults, since ApplyObject leaves absent keys alone. root
// stays the same through the recursion, as reference paths are measured from it.
json WriteObject(SceneObject* o, SceneObject* root) {
  json j;
  j["name"] = o->Name();
  if (!o->ActiveSelf()) j["active"] = false;
  if (o->Layer() != 0) j["layer"] = o->Layer();
  if (!o->Tag().empty()) j["tag"] = o->Tag();
  if (o->Hidden()) j["hidden"] = true;
  const Transform& t = o->GetTransform();
  if (t.LocalPosition() != glm::vec3(0)) j["position"] = t.LocalPosition();
  // glm's quat constructor takes w first, so this is no rotation.
  if (t.LocalRotation() != glm::quat(1, 0, 0, 0)) j["rotation"] = t.LocalEulerAngles();
  if (t.LocalScale() != glm::vec3(1)) j["scale"] = t.LocalScale();
  json comps = json::array();
  for (const auto& c : o->Components()) {
    if (c->IsDestroying()) continue;
    std::string type = ComponentRegistry::NameOf(*c);
    // Without a registered name AddComponent could not find the type again.
    if (type.empty()) {
      Log::WarningF("Writing {}: a component of an unregistered type is left out", o->Name());
      continue;
    }
    json cj{{"type", type}};
    if (!c->Enabled()) cj["enabled"] = false;
    json fields = json::object();
    FieldWriter w(fields, root);
    c->VisitFields(w);
    if (!fields.empty()) cj["fields"] = std::move(fields);
    comps.push_back(std::move(cj));
  }
  if (!comps.empty()) j["components"] = std::move(comps);
  json children = json::array();
  for (Transform* ct : t.Children())
    if (!ct->GetSceneObject()->IsDestroying())
      children.push_back(WriteObject(ct->GetSceneObject(), root));
  if (!children.empty()) j["children"] = std::move(children);
  return j;
}

}  // namespace

void Prefab::SetLayerResolver(std::function<int(std::string_view)> resolver) {
  LayerResolver() = std::move(resolver);
}

int Prefab::ResolveLayer(std::string_view layerName) {
  if (LayerResolver()) return LayerResolver()(layerName);
  return layerName == "Default" ? 0 : -1;
}

// Checks just the outer shape; each object's content is checked when it is built. An object with a
// roots key is taken as a wrapper, any other object as the single root.
std::shared_ptr<Prefab> Prefab::FromJson(const json& j, std::string& error) {
  auto p = std::make_shared<Prefab>();
  const json* list = nullptr;
  if (j.is_array())
    list = &j;
  else if (j.is_object() && j.contains("roots"))
    list = &j["roots"];
  if (list) {
    if (!list->is_array()) {
      error = "\"roots\" must be an array";
      return nullptr;
    }
    // Copied, so the prefab does not depend on j staying alive.
    for (const json& r : *list) p->roots.push_back(r);
  } else if (j.is_object()) {
    p->roots.push_back(j);
  } else {
    error = "a prefab must be an object or a list of objects";
    return nullptr;
  }
  return p;
}

json Prefab::Serialize(SceneObject* root) {
  if (!root) return nullptr;
  return WriteObject(root, root);
}

SceneObject* Prefab::Instantiate(SceneObject* parent, bool worldPositionStays) const {
  if (roots.empty()) return nullptr;
  // Declared before builder, so the batch ends last, after the parent and fields are set.
  BatchGuard batch;
  Builder builder(name);
  // Built without a parent because Build attaches with the local pose kept; the SetParent below
  // can then honour worldPositionStays.
  SceneObject* o = builder.Build(roots[0], nullptr, nullptr, 0);
  if (!o) return nullptr;
  if (parent) o->GetTransform().SetParent(&parent->GetTransform(), worldPositionStays);
  builder.ApplyFields();
  return o;
}

SceneObject* Prefab::Instantiate(const glm::vec3& position, const glm::quat& rotation,
                                 SceneObject* parent) const {
  // This guard is still open when the inner Instantiate closes its own, so with batches that nest
  // the pose is set before creation calls run.
  BatchGuard batch;
  SceneObject* o = Instantiate(parent, false);
  if (o) o->GetTransform().SetPositionAndRotation(position, rotation);
  return o;
}

std::vector<SceneObject*> Prefab::InstantiateAll(SceneObject* parent) const {
  std::vector<SceneObject*> out;
  BatchGuard batch;
  Builder builder(name);
  // One scope shared by the roots lets them refer to each other, a first root to a last one too,
  // because nothing is resolved before ApplyFields.
  auto scope = std::make_shared<Scope>();
  scope->byRootName = true;
  for (const json& r : roots) {
    SceneObject* o = builder.Build(r, parent, scope, 0);
    if (!o) continue;
    scope->roots.emplace_back(o);
    out.push_back(o);
  }
  builder.ApplyFields();
  return out;
}

std::vector<std::string> AssetLoader<Prefab>::Extensions() {
  return {".prefab.json", ".json"};
}

std::shared_ptr<Prefab> AssetLoader<Prefab>::Decode(const AssetFile& file, std::string& error) {
  JsonResult r = Json::Parse(file.bytes);
  if (!r.Ok()) {
    error = r.error;
    return nullptr;
  }
  auto p = Prefab::FromJson(r.value, error);
  // The path serves as the name in log messages while building.
  if (p) p->name = file.path;
  return p;
}

}  // namespace Engine
