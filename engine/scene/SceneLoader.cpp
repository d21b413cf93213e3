#include "engine/scene/SceneLoader.hpp"

#include <unordered_set>

#include "engine/core/Engine.hpp"
#include "engine/scene/AssetDatabase.hpp"
#include "engine/scene/Prefab.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace engine {
namespace {

void CheckKeys(const Json& j, std::initializer_list<std::string_view> allowed, LoadContext& ctx,
               const std::string& path) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool ok = false;
    for (std::string_view a : allowed) ok = ok || it.key() == a;
    if (!ok) ctx.Fail(path + "/" + it.key(), "unknown key");
  }
}

// A prefab's objects, inactive, with its own references resolved within the prefab. `outer` is
// the file that instances it, if any, so that depth and object limits hold across files.
GameObject& BuildPrefab(const Prefab& prefab, Transform* parent, Scene& scene, LoadContext* outer = nullptr) {
  LoadContext ctx(prefab.Path(), outer);
  GameObject& o = SceneLoader::BuildObject(prefab.Root(), "", parent, scene, ctx);
  ctx.roots = {&o};
  ctx.RunFixups();
  return o;
}

void ReadTransform(GameObject& o, const Json& j, LoadContext& ctx, const std::string& path) {
  Transform& t = o.GetTransform();
  if (j.contains("position")) {
    Vec3 p;
    FieldCodec<Vec3>::Read(p, j["position"], ctx, path + "/position");
    t.SetLocalPosition(p);
  }
  if (j.contains("rotation")) {
    Quat q;
    FieldCodec<Quat>::Read(q, j["rotation"], ctx, path + "/rotation");
    t.SetLocalRotation(q);
  }
  if (j.contains("scale")) {
    Vec3 s;
    FieldCodec<Vec3>::Read(s, j["scale"], ctx, path + "/scale");
    t.SetLocalScale(s);
  }
  if (j.contains("name")) {
    std::string name;
    FieldCodec<std::string>::Read(name, j["name"], ctx, path + "/name");
    o.SetName(name);
  }
  if (j.contains("active")) {
    bool active;
    FieldCodec<bool>::Read(active, j["active"], ctx, path + "/active");
    o.SetActive(active);  // the object is unbuilt, so this only sets its own switch
  }
}

void ReadComponents(GameObject& o, const Json& list, LoadContext& ctx, const std::string& path) {
  if (!list.is_array()) ctx.Fail(path, "expected an array of components, got " + JsonKind(list));
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string p = path + "/" + std::to_string(i);
    const Json& c = list[i];
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      ctx.Fail(p, "expected a component object with a \"type\"");
    const std::string name = c["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Get().Find(name);
    if (!type || !type->create) ctx.Fail(p + "/type", "unknown component \"" + name + "\"");
    Component& comp = type->create(o);
    if (c.contains("enabled")) {
      bool enabled;
      FieldCodec<bool>::Read(enabled, c["enabled"], ctx, p + "/enabled");
      comp.SetEnabled(enabled);
    }
    GameObject* previous = ctx.self;
    ctx.self = &o;
    type->ReadFields(&comp, c, ctx, p, {"type", "enabled"});
    ctx.self = previous;
  }
}

void ReadChildren(GameObject& o, const Json& list, Scene& scene, LoadContext& ctx, const std::string& path) {
  if (!list.is_array()) ctx.Fail(path, "expected an array of objects, got " + JsonKind(list));
  ++ctx.depth;
  for (size_t i = 0; i < list.size(); ++i)
    SceneLoader::BuildObject(list[i], path + "/" + std::to_string(i), &o.GetTransform(), scene, ctx);
  --ctx.depth;
}

}  // namespace

Json SceneLoader::Parse(std::string_view text, const std::string& file) {
  // Where the parser is, so that an error names the JSON path it stopped at.
  struct Level {
    bool array;
    size_t index;
    std::string key;
    std::unordered_set<std::string> keys;  // an object's keys so far
  };
  std::vector<Level> at;
  const auto path = [&at] {
    std::string p;
    for (const Level& l : at) p += "/" + (l.array ? std::to_string(l.index) : l.key);
    return p;
  };
  const auto elementDone = [&at] {
    if (!at.empty() && at.back().array) ++at.back().index;
  };
  const Json::parser_callback_t track = [&](int depth, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
      case Json::parse_event_t::array_start:
        // Refused while parsing: deeper values would overflow the stack of every recursive
        // walk over them (copies, dumps, the loader itself).
        if (depth >= kMaxJsonDepth)
          throw LoadError(file, path(), "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        at.push_back({event == Json::parse_event_t::array_start, 0, {}, {}});
        break;
      case Json::parse_event_t::key:
        at.back().key = parsed.get<std::string>();
        // A second value for a key would silently replace the first, which a designer meant.
        if (!at.back().keys.insert(at.back().key).second) throw LoadError(file, path(), "duplicate key");
        break;
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        at.pop_back();
        elementDone();
        break;
      case Json::parse_event_t::value:
        elementDone();
        break;
    }
    return true;
  };
  try {
    return Json::parse(text, track);
  } catch (const Json::exception& e) {
    // Syntax errors, invalid UTF-8 and numbers too large for any field (out_of_range) alike.
    throw LoadError(file, path(), std::string("malformed JSON: ") + e.what());
  }
}

GameObject& SceneLoader::BuildObject(const Json& j, const std::string& path, Transform* parent, Scene& scene,
                                     LoadContext& ctx) {
  Engine& engine = Engine::Current();
  if (!j.is_object()) ctx.Fail(path, "expected an object, got " + JsonKind(j));
  if (j.contains("prefab")) {
    CheckKeys(j,
              {"prefab", "name", "active", "position", "rotation", "scale", "set", "components", "children"},
              ctx, path);
    std::shared_ptr<Prefab> prefab;
    FieldCodec<std::shared_ptr<Prefab>>::Read(prefab, j["prefab"], ctx, path + "/prefab");
    if (!prefab) ctx.Fail(path + "/prefab", "expected a prefab path");
    ctx.CheckNotInstancing(prefab->Path(), path + "/prefab");
    GameObject& o = BuildPrefab(*prefab, parent, scene, &ctx);
    ReadTransform(o, j, ctx, path);
    if (j.contains("set")) {
      const Json& set = j["set"];
      if (!set.is_object()) ctx.Fail(path + "/set", "expected {\"Component\": {fields}}");
      for (auto it = set.begin(); it != set.end(); ++it) {
        const std::string p = path + "/set/" + it.key();
        const TypeInfo* type = TypeRegistry::Get().Find(it.key());
        Component* target = nullptr;
        for (const auto& c : o.Components())
          if (type && c->TypeName() == type->name) target = c.get();
        if (!target) ctx.Fail(p, "the prefab's root has no component \"" + it.key() + "\"");
        if (!it.value().is_object()) ctx.Fail(p, "expected an object of fields");
        GameObject* previous = ctx.self;
        ctx.self = &o;
        type->ReadFields(target, it.value(), ctx, p);
        ctx.self = previous;
      }
    }
    if (j.contains("components")) ReadComponents(o, j["components"], ctx, path + "/components");
    if (j.contains("children")) ReadChildren(o, j["children"], scene, ctx, path + "/children");
    return o;
  }
  CheckKeys(j, {"name", "active", "position", "rotation", "scale", "components", "children"}, ctx, path);
  ctx.CountObject(ctx.depth, path);
  GameObject& o = engine.CreateUnbuilt("GameObject", scene, parent);
  ReadTransform(o, j, ctx, path);
  if (j.contains("components")) ReadComponents(o, j["components"], ctx, path + "/components");
  if (j.contains("children")) ReadChildren(o, j["children"], scene, ctx, path + "/children");
  return o;
}

void SceneLoader::BuildScene(std::string_view text, const std::string& file, Scene& scene) {
  Engine& engine = Engine::Current();
  const Json j = Parse(text, file);
  LoadContext ctx(file);
  try {
    if (!j.is_object()) ctx.Fail("", "expected {\"objects\": [...]}");
    CheckKeys(j, {"objects"}, ctx, "");
    if (!j.contains("objects") || !j["objects"].is_array())
      ctx.Fail("/objects", "expected an array of objects");
    const Json& objects = j["objects"];
    for (size_t i = 0; i < objects.size(); ++i) {
      // Roots are listed as they are built so that "/Name" references resolve in fixups.
      ctx.roots.push_back(&BuildObject(objects[i], "/objects/" + std::to_string(i), nullptr, scene, ctx));
    }
    ctx.RunFixups();
  } catch (...) {
    while (!scene.Roots().empty()) engine.DiscardUnbuilt(*scene.Roots().back());
    throw;
  }
}

// Prefabs -------------------------------------------------------------------------------------

namespace {
[[maybe_unused]] const bool prefabLoader = [] {
  AssetDatabase::RegisterLoader(typeid(Prefab), [](AssetDatabase& db, const std::string& assetPath) {
    Json root = SceneLoader::Parse(db.ReadText(assetPath), assetPath);
    auto prefab = std::make_shared<Prefab>(assetPath, std::move(root));
    // Cached before the check, so that a prefab may refer to itself.
    db.Put(typeid(Prefab), assetPath, prefab);
    Scene scratch("prefab check", -1);
    auto discard = [&] {
      while (!scratch.Roots().empty()) Engine::Current().DiscardUnbuilt(*scratch.Roots().back());
    };
    try {
      BuildPrefab(*prefab, nullptr, scratch);
      discard();
    } catch (...) {
      discard();
      db.Put(typeid(Prefab), assetPath, nullptr);
      throw;
    }
    return std::static_pointer_cast<void>(prefab);
  });
  return true;
}();

}  // namespace

GameObject& Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent) {
  GameObject& o = BuildPrefab(prefab, parent, Engine::Current().ActiveScene());
  o.GetTransform().SetPosition(position);
  o.GetTransform().SetRotation(rotation);
  Engine::Current().FinishBuild(o);
  return o;
}

GameObject& Instantiate(const Prefab& prefab, Transform* parent) {
  GameObject& o = BuildPrefab(prefab, parent, Engine::Current().ActiveScene());
  Engine::Current().FinishBuild(o);
  return o;
}

}  // namespace engine
