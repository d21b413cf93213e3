#include "engine/scene/SceneLoader.hpp"

#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/core/EngineAccess.hpp"
#include "engine/scene/AssetDatabase.hpp"
#include "engine/scene/Prefab.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace engine {
namespace {

// Refuses misspelt keys, which would otherwise be ignored without a word to the designer.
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
  // Queued references hold a pointer to this local context, so they have to run before it goes out
  // of scope.
  LoadContext ctx(prefab.Path(), outer);
  GameObject& o = SceneLoader::BuildObject(prefab.Root(), "", parent, scene, ctx);
  // Rooted references search this list, so it is set before the fixups run. "/Name" inside a
  // prefab therefore starts at the prefab's root, not at a root of the scene.
  ctx.roots = {&o};
  ctx.RunFixups();
  return o;
}

// Applies only the keys present. On a prefab instance this runs after the prefab is built, so an
// absent key keeps the prefab's value and a present one replaces it.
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
    // Records and data assets are registered too but have no `create`, so naming one here fails
    // like an unknown name.
    if (!type || !type->create) ctx.Fail(p + "/type", "unknown component \"" + name + "\"");
    Component& comp = type->create(o);
    if (c.contains("enabled")) {
      bool enabled;
      FieldCodec<bool>::Read(enabled, c["enabled"], ctx, p + "/enabled");
      comp.SetEnabled(enabled);
    }
    // Object references capture `self` while the fields are read, not when they are resolved, so
    // it must point at this object during ReadFields and go back to its former value afterwards.
    GameObject* previous = ctx.self;
    ctx.self = &o;
    type->ReadFields(&comp, c, ctx, p, {"type", "enabled"});
    ctx.self = previous;
  }
}

void ReadChildren(GameObject& o, const Json& list, Scene& scene, LoadContext& ctx, const std::string& path) {
  if (!list.is_array()) ctx.Fail(path, "expected an array of objects, got " + JsonKind(list));
  // Children sit one level below `o`. CountObject and the contexts of nested prefabs both read
  // this depth, so the increment and decrement must stay paired around the loop.
  ++ctx.depth;
  for (size_t i = 0; i < list.size(); ++i)
    SceneLoader::BuildObject(list[i], path + "/" + std::to_string(i), &o.GetTransform(), scene, ctx);
  --ctx.depth;
}

// Builds the value with nlohmann's own DOM builder (linear time, no recursion) and keeps, for
// the error messages and limits, the JSON path being read and each open object's keys. (The
// library's parser callbacks are no substitute: they rescan the enclosing array after every
// object, which makes a long array of objects quadratic.)
class JsonReader {
 public:
  JsonReader(Json& result, const std::string& file) : dom_(result), file_(file) {}

  bool null() { return Value(dom_.null()); }
  bool boolean(bool v) { return Value(dom_.boolean(v)); }
  bool number_integer(Json::number_integer_t v) { return Value(dom_.number_integer(v)); }
  bool number_unsigned(Json::number_unsigned_t v) { return Value(dom_.number_unsigned(v)); }
  bool number_float(Json::number_float_t v, const Json::string_t& s) {
    return Value(dom_.number_float(v, s));
  }
  bool string(Json::string_t& v) { return Value(dom_.string(v)); }
  bool binary(Json::binary_t& v) { return Value(dom_.binary(v)); }
  bool start_object(std::size_t n) {
    Open(false);
    return dom_.start_object(n);
  }
  bool key(Json::string_t& k) {
    Level& object = at_.back();
    // Stored before the duplicate check, so that the error path ends in the repeated key.
    object.key = k;
    // A second value for a key would silently replace the first one, which a designer meant.
    if (!object.keys.insert(k).second) throw LoadError(file_, Path(), "duplicate key");
    return dom_.key(k);
  }
  bool end_object() { return Close(dom_.end_object()); }
  bool start_array(std::size_t n) {
    Open(true);
    return dom_.start_array(n);
  }
  bool end_array() { return Close(dom_.end_array()); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    // Syntax errors, invalid UTF-8 and numbers too large for any field alike.
    throw LoadError(file_, Path(), std::string("malformed JSON: ") + e.what());
  }

  /// The JSON path of the value being read.
  std::string Path() const {
    // Inside the third element of "objects", after its key "name", the levels give
    // "/objects/2/name".
    std::string p;
    for (const Level& l : at_) p += "/" + (l.array ? std::to_string(l.index) : l.key);
    return p;
  }

 private:
  struct Level {
    bool array;
    size_t index = 0;
    std::string key;
    std::unordered_set<std::string> keys;  // of an object, so far
  };
  void Open(bool array) {
    // Refused while reading: deeper values would overflow the stack of every recursive walk
    // over them (copies, dumps, the loader itself).
    if (at_.size() >= static_cast<size_t>(SceneLoader::kMaxJsonDepth))
      throw LoadError(file_, Path(),
                      "nested deeper than " + std::to_string(SceneLoader::kMaxJsonDepth) + " levels");
    // The new level starts at index 0 with no keys; its parent's index stays put until the
    // container closes.
    at_.push_back({array, 0, {}, {}});
  }
  bool Close(bool ok) {
    // The level is popped first, so that Value counts the closed container as one finished element
    // of the array around it.
    at_.pop_back();
    return Value(ok);
  }
  bool Value(bool ok) {
    // Moves on after each finished element: in [1, 2, x] two values have been counted when x
    // fails, so the path ends in "/2". In an object the last key stands instead.
    if (!at_.empty() && at_.back().array) ++at_.back().index;
    return ok;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  const std::string& file_;
  // Open containers, outermost first; empty while the top-level value is read.
  std::vector<Level> at_;
};

// An instance's "set": {"Component": {fields}} read over the components of the prefab's root.
void SetRootFields(GameObject& o, const Json& set, LoadContext& ctx, const std::string& path) {
  if (!set.is_object()) ctx.Fail(path, "expected {\"Component\": {fields}}");
  for (auto it = set.begin(); it != set.end(); ++it) {
    const std::string p = path + "/" + it.key();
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

}  // namespace

Json SceneLoader::Parse(std::string_view text, const std::string& file) {
  Json result;
  JsonReader reader(result, file);
  // The result of sax_parse needs no check, because parse_error throws instead of returning false.
  // A LoadError is no Json::exception and passes this handler unchanged; the handler covers what
  // the DOM builder itself throws.
  try {
    Json::sax_parse(text, &reader);
  } catch (const Json::exception& e) {
    throw LoadError(file, reader.Path(), std::string("malformed JSON: ") + e.what());
  }
  return result;
}

GameObject& SceneLoader::BuildObject(const Json& j, const std::string& path, Transform* parent, Scene& scene,
                                     LoadContext& ctx) {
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
    if (j.contains("set")) SetRootFields(o, j["set"], ctx, path + "/set");
    if (j.contains("components")) ReadComponents(o, j["components"], ctx, path + "/components");
    if (j.contains("children")) ReadChildren(o, j["children"], scene, ctx, path + "/children");
    return o;
  }
  CheckKeys(j, {"name", "active", "position", "rotation", "scale", "components", "children"}, ctx, path);
  ctx.CountObject(ctx.depth, path);
  GameObject& o = EngineAccess::CreateUnbuilt("GameObject", scene, parent);
  ReadTransform(o, j, ctx, path);
  if (j.contains("components")) ReadComponents(o, j["components"], ctx, path + "/components");
  if (j.contains("children")) ReadChildren(o, j["children"], scene, ctx, path + "/children");
  return o;
}

void SceneLoader::BuildScene(std::string_view text, const std::string& file, Scene& scene) {
  // Outside the try block: a syntax error is thrown before anything has been added to the scene.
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
    DiscardAll(scene);
    throw;
  }
}

void SceneLoader::LoadAdditive(std::string_view text, const std::string& file, Scene& scene) {
  // New roots are added at the end, so this count is the index of the first one built here.
  const size_t before = scene.Roots().size();
  BuildScene(text, file, scene);
  // A snapshot: activation may move roots to the persistent scene (DontDestroyOnLoad in Awake).
  const std::vector<GameObject*> roots(scene.Roots().begin() + static_cast<std::ptrdiff_t>(before),
                                       scene.Roots().end());
  for (GameObject* root : roots) EngineAccess::FinishBuild(*root);
}

// Ends only because DiscardUnbuilt takes the last root out of the scene on each pass.
void SceneLoader::DiscardAll(Scene& scene) {
  while (!scene.Roots().empty()) EngineAccess::DiscardUnbuilt(*scene.Roots().back());
}

// Prefabs -------------------------------------------------------------------------------------

namespace {
// Initialising this constant registers the prefab loader, so no other code has to call it by name.
[[maybe_unused]] const bool prefabLoader = [] {
  AssetDatabase::RegisterLoader(typeid(Prefab), [](AssetDatabase& db, const std::string& assetPath) {
    Json root = SceneLoader::Parse(db.ReadText(assetPath), assetPath);
    auto prefab = std::make_shared<Prefab>(assetPath, std::move(root));
    // Cached before the check, so that a prefab may refer to itself.
    db.Put(typeid(Prefab), assetPath, prefab);
    try {
      SceneLoader::CheckPrefab(*prefab);
    } catch (...) {
      // Replaces the refused prefab with null, so the cache does not keep handing it out.
      // LoadAssetForField reports a null asset as one that failed to load earlier.
      db.Put(typeid(Prefab), assetPath, nullptr);
      throw;
    }
    return std::static_pointer_cast<void>(prefab);
  });
  return true;
}();

}  // namespace

// Runs the same BuildPrefab as a real instantiation, so both accept the same data. FinishBuild is
// not called, and the scratch objects are discarded on success and on failure alike.
void SceneLoader::CheckPrefab(const Prefab& prefab) {
  Scene scratch("prefab check", -1);
  try {
    BuildPrefab(prefab, nullptr, scratch);
  } catch (...) {
    DiscardAll(scratch);
    throw;
  }
  DiscardAll(scratch);
}

GameObject& Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent) {
  GameObject& o = BuildPrefab(prefab, parent, Engine::Current().ActiveScene());
  // Set after parenting and before FinishBuild: the pose is in world space and replaces the
  // prefab's own, and Awake already sees it. The prefab's scale stays.
  o.GetTransform().SetPosition(position);
  o.GetTransform().SetRotation(rotation);
  EngineAccess::FinishBuild(o);
  return o;
}

GameObject& Instantiate(const Prefab& prefab, Transform* parent) {
  GameObject& o = BuildPrefab(prefab, parent, Engine::Current().ActiveScene());
  EngineAccess::FinishBuild(o);
  return o;
}

}  // namespace engine
