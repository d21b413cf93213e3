/*
 * Holds the table of registered types and enums, and turns JSON values into C++ fields with its
 * help. ReadRecord finds a type's entry, ReadFields hands each JSON key to that field's reader,
 * and the reader goes through a FieldCodec, which for a nested record comes back to ReadRecord.
 * Each level adds its key or index to the path, so a failure names the exact place. The code after
 * a ctx.Fail call relies on that call not returning. Types and enums must be registered before
 * anything that uses them is read.
 */
#include "engine/scene/TypeRegistry.hpp"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/scene/AssetDatabase.hpp"
#include "engine/scene/ObjectSource.hpp"
#include "engine/scene/Prefab.hpp"

namespace engine {

// The pointer leads into `fields`, so it holds only until another field is added. If two fields
// share a name, the one registered first is found.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const FieldInfo& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

// Fields are set in the order the JSON object is walked, not the order of registration. A failure
// part way leaves the fields already read in `instance`.
void TypeInfo::ReadFields(void* instance, const Json& object, LoadContext& ctx, const std::string& path,
                          std::initializer_list<std::string_view> skip) const {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool skipped = false;
    for (std::string_view s : skip) skipped = skipped || it.key() == s;
    if (skipped) continue;
    const FieldInfo* f = FindField(it.key());
    // A misspelt key stops the load here; otherwise the field would silently keep its default.
    if (!f) ctx.Fail(path + "/" + it.key(), "unknown field of " + name);
    f->read(instance, it.value(), ctx, path + "/" + it.key());
  }
  // Runs after all keys are read, because a rule may compare several fields of the object.
  for (const FieldInfo& f : fields) {
    for (const auto& rule : f.rules)
      if (std::string wrong = rule(instance); !wrong.empty()) ctx.Fail(path + "/" + f.name, wrong);
    // The queued check keeps a reference to the rule and the bare `instance` pointer, so the
    // registry entry and the object must stay in place until it runs. The path is copied, as the
    // caller's string may be gone by then.
    for (const auto& rule : f.linkedRules)
      ctx.Check([&rule, instance, &ctx, at = path + "/" + f.name] {
        if (std::string wrong = rule(instance, ctx); !wrong.empty()) ctx.Fail(at, wrong);
      });
  }
}

TypeRegistry& TypeRegistry::Get() {
  // Built on the first call, so registrations run by static initialisers in other source files
  // find it ready whatever their order.
  static TypeRegistry registry;
  return registry;
}

// Entries are held by pointer, so the returned reference stays valid as `types_` grows; the
// `create` function of a component keeps it. A repeated name or type is not refused, and Find
// returns the earlier entry.
TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
  info->type = type;
  ComponentType::Add(*info);
  types_.push_back(std::move(info));
  return *types_.back();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  for (const auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  for (const auto& t : types_)
    if (t->type == type) return t.get();
  return nullptr;
}

void TypeRegistry::AddEnum(std::type_index type, std::vector<std::pair<std::string, int>> names) {
  enums_.emplace_back(type, std::move(names));
}

// The result points into `enums_`, so a later AddEnum may invalidate it.
const std::vector<std::pair<std::string, int>>* TypeRegistry::FindEnum(std::type_index type) const {
  for (const auto& e : enums_)
    if (e.first == type) return &e.second;
  return nullptr;
}

std::string NumberText(double v) {
  char text[32];
  // Seven significant digits hide the noise of a float widened to double: 0.1f is about
  // 0.100000001 and prints as "0.1".
  std::snprintf(text, sizeof text, "%.7g", v);
  return text;
}

std::string JsonKind(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::number_float:
      return "a number";
    // Signed and unsigned integers are separate kinds in the JSON library; both end up here.
    default:
      return "an integer";
  }
}

void ReadRecord(std::type_index type, void* out, const Json& j, LoadContext& ctx, const std::string& path) {
  const TypeInfo* t = TypeRegistry::Get().Find(type);
  if (!t) ctx.Fail(path, std::string("type ") + type.name() + " is not registered");
  if (!j.is_object()) ctx.Fail(path, "expected an object of " + t->name + " fields");
  t->ReadFields(out, j, ctx, path);
}

void FieldCodec<bool>::Read(bool& out, const Json& j, LoadContext& ctx, const std::string& path) {
  if (!j.is_boolean()) ctx.Fail(path, "expected true or false, got " + JsonKind(j));
  out = j.get<bool>();
}

template <class V>
void FieldCodec<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>>::Read(
    V& out, const Json& j, LoadContext& ctx, const std::string& path) {
  using Limits = std::numeric_limits<V>;
  if constexpr (std::is_integral_v<V>) {
    // A number written with a decimal point is refused even when whole: 2.0 is stored as a float.
    if (!j.is_number_integer()) ctx.Fail(path, "expected an integer, got " + JsonKind(j));
    // Reading by stored sign keeps values above the int64 maximum from turning negative.
    // std::in_range compares true values: for an unsigned char 255 passes, while 256 and -1 fail.
    const bool fits = j.is_number_unsigned() ? std::in_range<V>(j.get<std::uint64_t>())
                                             : std::in_range<V>(j.get<std::int64_t>());
    if (!fits)
      ctx.Fail(path, j.dump() + " is out of range for this field (" + std::to_string(Limits::min()) + " to " +
                         std::to_string(Limits::max()) + ")");
  } else {
    if (!j.is_number()) ctx.Fail(path, "expected a number, got " + JsonKind(j));
    const double v = j.get<double>();
    // Compared as doubles before narrowing, so 1e39 is refused for a float, whose maximum is about
    // 3.4e38. The lower bound is -max because min() of a float type is its smallest positive
    // normal value.
    if (v > static_cast<double>(Limits::max()) || v < -static_cast<double>(Limits::max()))
      ctx.Fail(path, j.dump() + " is out of range for this field (at most " +
                         NumberText(static_cast<double>(Limits::max())) + " either way)");
  }
  out = j.get<V>();
}

// Every number type a field may have; one missing here fails to link.
template struct FieldCodec<signed char>;
template struct FieldCodec<unsigned char>;
template struct FieldCodec<short>;
template struct FieldCodec<unsigned short>;
template struct FieldCodec<int>;
template struct FieldCodec<unsigned>;
template struct FieldCodec<long>;
template struct FieldCodec<unsigned long>;
template struct FieldCodec<long long>;
template struct FieldCodec<unsigned long long>;
template struct FieldCodec<float>;

void FieldCodec<std::string>::Read(std::string& out, const Json& j, LoadContext& ctx,
                                   const std::string& path) {
  if (!j.is_string()) ctx.Fail(path, "expected a string, got " + JsonKind(j));
  out = j.get<std::string>();
}

namespace {
// Reads an array of exactly `n` numbers (or `alt` numbers when alt > 0).
void ReadFloats(float* out, size_t n, size_t alt, const Json& j, LoadContext& ctx, const std::string& path) {
  const bool sized = j.is_array() && (j.size() == n || (alt > 0 && j.size() == alt));
  if (!sized)
    ctx.Fail(path, "expected an array of " + std::to_string(n) + (alt ? " or " + std::to_string(alt) : "") +
                       " numbers, got " + JsonKind(j));
  // Writes as many floats as the array holds, so `out` must lead to at least that many in a row.
  // With the shorter `alt` form the last ones stay untouched.
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number())
      ctx.Fail(path + "/" + std::to_string(i), "expected a number, got " + JsonKind(j[i]));
    out[i] = j[i].get<float>();
  }
}
}  // namespace

void FieldCodec<Vec2>::Read(Vec2& v, const Json& j, LoadContext& ctx, const std::string& path) {
  ReadFloats(&v.x, 2, 0, j, ctx, path);
}

void FieldCodec<Vec3>::Read(Vec3& v, const Json& j, LoadContext& ctx, const std::string& path) {
  ReadFloats(&v.x, 3, 0, j, ctx, path);
}

void FieldCodec<Color>::Read(Color& v, const Json& j, LoadContext& ctx, const std::string& path) {
  ReadFloats(&v.r, 4, 3, j, ctx, path);
  // Three entries leave alpha unwritten, so [1, 0.5, 0] gets a = 1 here instead of keeping its
  // earlier value.
  if (j.size() == 3) v.a = 1;
}

void FieldCodec<Quat>::Read(Quat& q, const Json& j, LoadContext& ctx, const std::string& path) {
  // The angles go to a temporary, so `q` changes only once all three have been read.
  Vec3 e;
  ReadFloats(&e.x, 3, 0, j, ctx, path);
  q = QuatFromEuler(e);
}

int ReadEnum(std::type_index type, const Json& j, LoadContext& ctx, const std::string& path) {
  const auto* names = TypeRegistry::Get().FindEnum(type);
  if (!names) ctx.Fail(path, std::string("enum ") + type.name() + " is not registered");
  if (!j.is_string()) ctx.Fail(path, "expected an enum name, got " + JsonKind(j));
  for (const auto& [name, value] : *names)
    if (name == j.get<std::string>()) return value;
  // Built only on failure, to list the choices: {"Money", 0} and {"Diamonds", 1} give "Money,
  // Diamonds".
  std::string all;
  for (const auto& n : *names) all += (all.empty() ? "" : ", ") + n.first;
  ctx.Fail(path, "unknown value \"" + j.get<std::string>() + "\" (one of: " + all + ")");
}

std::size_t ArraySize(const Json& j, LoadContext& ctx, const std::string& path) {
  if (!j.is_array()) ctx.Fail(path, "expected an array, got " + JsonKind(j));
  return j.size();
}

// Does no checks: `j` must have passed ArraySize and `i` must be below the size it returned.
const Json& ArrayEntry(const Json& j, std::size_t i) { return j[i]; }

// Only the JSON kind is checked here; the Ref codec looks the object up later, when the whole file
// is built.
std::optional<std::string> ReadObjectPath(const Json& j, LoadContext& ctx, const std::string& path) {
  if (j.is_null()) return std::nullopt;
  if (!j.is_string()) ctx.Fail(path, "expected an object path, got " + JsonKind(j));
  return j.get<std::string>();
}

void FieldCodec<std::map<std::string, float, std::less<>>>::Read(
    std::map<std::string, float, std::less<>>& out, const Json& j, LoadContext& ctx,
    const std::string& path) {
  if (!j.is_object()) ctx.Fail(path, "expected an object of named numbers, got " + JsonKind(j));
  // The file's names replace the map's earlier entries and are not merged with them.
  out.clear();
  for (const auto& [name, value] : j.items()) {
    if (!value.is_number())
      ctx.Fail(std::string(path).append("/").append(name), "expected a number, got " + JsonKind(value));
    out[name] = value.get<float>();
  }
}

void FieldCodec<ObjectSource>::Read(ObjectSource& out, const Json& j, LoadContext& ctx,
                                    const std::string& path) {
  // The first character decides: "/Root/Child" and "./Child" are objects, "prefabs/x.json" is a
  // prefab. Null and other kinds go to the prefab reader, which takes null and refuses the rest.
  // Only the chosen member is written.
  if (j.is_string() && (j.get<std::string>().starts_with("/") || j.get<std::string>().starts_with(".")))
    FieldCodec<Ref<GameObject>>::Read(out.object, j, ctx, path);
  else
    FieldCodec<std::shared_ptr<Prefab>>::Read(out.prefab, j, ctx, path);
}

std::shared_ptr<void> ReadAsset(std::type_index type, const Json& j, LoadContext& ctx,
                                const std::string& path) {
  if (j.is_null()) return nullptr;
  if (!j.is_string()) ctx.Fail(path, "expected an asset path, got " + JsonKind(j));
  return LoadAssetForField(type, j.get<std::string>(), ctx, path);
}

std::shared_ptr<void> LoadAssetForField(std::type_index type, const std::string& assetPath, LoadContext& ctx,
                                        const std::string& jsonPath) {
  try {
    auto asset = Assets().Load(type, assetPath);
    // Null must not reach the field, where it would look the same as a reference deliberately left
    // null in the file.
    if (!asset) ctx.Fail(jsonPath, "asset \"" + assetPath + "\" failed to load earlier");
    return asset;
  } catch (const LoadError&) {
    throw;  // already names the bad file and place
  } catch (const std::exception& e) {
    // Adds the field's JSON path and the asset's path to an error that may name neither.
    ctx.Fail(jsonPath, std::string("cannot load asset \"") + assetPath + "\": " + e.what());
  }
}

}  // namespace engine
