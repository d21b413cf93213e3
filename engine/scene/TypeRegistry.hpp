#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/ComponentType.hpp"
#include "engine/core/EngineAccess.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/scene/JsonFwd.hpp"
#include "engine/scene/LoadContext.hpp"

namespace engine {

/// A field that the loader can set from JSON.
struct FieldInfo {
  using Reader =
      std::function<void(void* object, const Json& value, LoadContext& ctx, const std::string& path)>;
  FieldInfo(std::string n, Reader r) : name(std::move(n)), read(std::move(r)) {}

  std::string name;
  Reader read;
  /// Designer rules, checked on the whole object once its fields are read (an absent field is
  /// checked with its default): each returns what is wrong, or "" when the rule holds.
  std::vector<std::function<std::string(const void* object)>> rules;
  /// Rules that look at other objects of the file (through references or the file's roots),
  /// checked once the whole file is built and its references resolved; same answers as `rules`.
  std::vector<std::function<std::string(const void* object, const LoadContext& ctx)>> linkedRules;
};

/// What the registry knows of a component, record or data asset type: the name and methods a
/// component sees, and how the type is made and read from files.
struct TypeInfo : ComponentType {
  /// Adds a new instance to an object (components only).
  std::function<Component&(GameObject&)> create;
  /// Makes a fresh instance (data assets only).
  std::function<std::shared_ptr<void>()> make;
  std::vector<FieldInfo> fields;

  const FieldInfo* FindField(std::string_view n) const;
  /// Sets the fields named in `object` (an object of field values; keys in `skip` are left out),
  /// then checks every field's rules; a broken rule fails at the field's path.
  void ReadFields(void* instance, const Json& object, LoadContext& ctx, const std::string& path,
                  std::initializer_list<std::string_view> skip = {}) const;
};

/// Every registered type, by name and by C++ type.
class TypeRegistry {
 public:
  static TypeRegistry& Get();
  TypeInfo& Add(std::string name, std::type_index type);
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  /// Enum names by C++ type.
  void AddEnum(std::type_index type, std::vector<std::pair<std::string, int>> names);
  const std::vector<std::pair<std::string, int>>* FindEnum(std::type_index type) const;

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::vector<std::pair<std::type_index, std::vector<std::pair<std::string, int>>>> enums_;
};

/// Reads the JSON object `j` of the fields registered for `type` into `out`.
void ReadRecord(std::type_index type, void* out, const Json& j, LoadContext& ctx, const std::string& path);

/// Reads one JSON value into a C++ value; specialised per kind below. The readers that look into
/// the JSON value are defined in TypeRegistry.cpp, so that registering a type needs no JSON reader.
template <class V, class = void>
struct FieldCodec {
  // Records: a JSON object with the fields registered for V.
  static void Read(V& out, const Json& j, LoadContext& ctx, const std::string& path) {
    ReadRecord(typeid(V), &out, j, ctx, path);
  }
};

/// The kind of a JSON value as messages name it ("a string", "an integer", ...).
std::string JsonKind(const Json& j);

template <>
struct FieldCodec<bool> {
  static void Read(bool& out, const Json& j, LoadContext& ctx, const std::string& path);
};

/// A number as a designer would write it ("2.5", "-3", "1e+40").
std::string NumberText(double v);

/// A number type a field or method argument may have. Decimals are floats, never doubles: the
/// asset formatter writes each decimal in the shortest form that reads back as the same float.
template <class V>
constexpr bool kAssetNumber = std::is_integral_v<V> || std::is_same_v<V, float>;

/// Numbers: a value the field's type cannot hold is refused, never wrapped or cut.
template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> {
  static_assert(kAssetNumber<V>, "a decimal field is a float");
  static void Read(V& out, const Json& j, LoadContext& ctx, const std::string& path);
};

template <>
struct FieldCodec<std::string> {
  static void Read(std::string& out, const Json& j, LoadContext& ctx, const std::string& path);
};

/// Vectors are [x, y] and [x, y, z].
template <>
struct FieldCodec<Vec2> {
  static void Read(Vec2& v, const Json& j, LoadContext& ctx, const std::string& path);
};
template <>
struct FieldCodec<Vec3> {
  static void Read(Vec3& v, const Json& j, LoadContext& ctx, const std::string& path);
};
/// Colours are [r, g, b, a] (or [r, g, b] with a = 1), each from 0 to 1.
template <>
struct FieldCodec<Color> {
  static void Read(Color& v, const Json& j, LoadContext& ctx, const std::string& path);
};
/// Rotations are Euler angles in degrees, [x, y, z].
template <>
struct FieldCodec<Quat> {
  static void Read(Quat& q, const Json& j, LoadContext& ctx, const std::string& path);
};

/// The value of the enum name `j` among those registered for `type`.
int ReadEnum(std::type_index type, const Json& j, LoadContext& ctx, const std::string& path);

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(E& out, const Json& j, LoadContext& ctx, const std::string& path) {
    out = static_cast<E>(ReadEnum(typeid(E), j, ctx, path));
  }
};

/// The number of entries of the JSON array `j`; anything else fails.
std::size_t ArraySize(const Json& j, LoadContext& ctx, const std::string& path);
/// Entry `i` of the JSON array `j`.
const Json& ArrayEntry(const Json& j, std::size_t i);

template <class V>
struct FieldCodec<std::vector<V>> {
  static void Read(std::vector<V>& out, const Json& j, LoadContext& ctx, const std::string& path) {
    out.clear();
    out.resize(ArraySize(j, ctx, path));
    for (size_t i = 0; i < out.size(); ++i)
      FieldCodec<V>::Read(out[i], ArrayEntry(j, i), ctx, path + "/" + std::to_string(i));
  }
};

/// Named numbers are a JSON object of numbers: {"_Exposure": 0.9}.
template <>
struct FieldCodec<std::map<std::string, float, std::less<>>> {
  static void Read(std::map<std::string, float, std::less<>>& out, const Json& j, LoadContext& ctx,
                   const std::string& path);
};

class EventList;
struct ObjectSource;

/// JSON form: [{"target": "/Path/To/Object", "method": "Component.Method", "argument": 1}, ...]
template <>
struct FieldCodec<EventList> {
  static void Read(EventList& out, const Json& j, LoadContext& ctx, const std::string& path);
};

/// A list that keeps its designer calls in an EventList `designer` (a control's value-changed
/// list) is written as those calls.
template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_same_v<decltype(V::designer), EventList>>> {
  static void Read(V& out, const Json& j, LoadContext& ctx, const std::string& path) {
    FieldCodec<EventList>::Read(out.designer, j, ctx, path);
  }
};

/// An object path ("/Root/Child", "./Child") names a scene object; anything else is a prefab path.
template <>
struct FieldCodec<ObjectSource> {
  static void Read(ObjectSource& out, const Json& j, LoadContext& ctx, const std::string& path);
};

/// Finds what a reference names on a resolved object: the object, its transform or a component.
template <class T>
T* ReferTo(GameObject& o) {
  if constexpr (std::is_same_v<T, GameObject>)
    return &o;
  else if constexpr (std::is_same_v<T, Transform>)
    return &o.GetTransform();
  else
    return o.GetComponent<T>();
}

/// Object references: "/Root/Child" from the file's roots, "./Child" or "." from the object
/// that holds the field, or null. Resolved after the whole file is built.
/// The object path `j` holds; nullopt for null, and anything else fails.
std::optional<std::string> ReadObjectPath(const Json& j, LoadContext& ctx, const std::string& path);

template <class T>
struct FieldCodec<Ref<T>> {
  static void Read(Ref<T>& out, const Json& j, LoadContext& ctx, const std::string& path) {
    std::optional<std::string> written = ReadObjectPath(j, ctx, path);
    if (!written) {
      out = nullptr;
      return;
    }
    GameObject* from = ctx.self;
    ctx.Defer([&out, &ctx, from, path, target = std::move(*written)] {
      GameObject* o = ctx.Resolve(target, from);
      if (!o) ctx.Fail(path, "no object at \"" + target + "\"");
      T* t = ReferTo<T>(*o);
      if (!t) ctx.Fail(path, "object \"" + target + "\" has no component of the wanted type");
      out = t;
    });
  }
};

/// Loads the asset at `path` (relative to the asset root) as `type`; throws LoadError.
std::shared_ptr<void> LoadAssetForField(std::type_index type, const std::string& assetPath, LoadContext& ctx,
                                        const std::string& jsonPath);

/// The asset the path `j` names, loaded as `type`; nullptr for null, and anything else fails.
std::shared_ptr<void> ReadAsset(std::type_index type, const Json& j, LoadContext& ctx,
                                const std::string& path);

/// Asset references: an asset path such as "prefabs/bullet.json" or "sounds/shoot.wav", or null.
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
  static void Read(std::shared_ptr<T>& out, const Json& j, LoadContext& ctx, const std::string& path) {
    out = std::static_pointer_cast<T>(ReadAsset(typeid(T), j, ctx, path));
  }
};

template <class A>
constexpr const char* ArgKindOf() {
  using D = std::decay_t<A>;
  static_assert(!std::is_arithmetic_v<D> || kAssetNumber<D>, "a decimal argument is a float");
  if constexpr (std::is_same_v<D, bool>)
    return "bool";
  else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
    return "int";
  else if constexpr (std::is_floating_point_v<D>)
    return "float";
  else
    return "string";
}

template <class L>
struct IsAssetList : std::false_type {};
template <class A>
struct IsAssetList<std::vector<std::shared_ptr<A>>> : std::true_type {};

/// The designer rules of one field of T, stated where the field is registered:
/// `Field("Kills", &MissionObject::Kills).Min(1);`
template <class T, class V, class B>
class FieldRules {
 public:
  FieldRules(FieldInfo& field, V B::*member) : field_(field), member_(member) {}

  /// A rule of its own on the whole object, so that it may compare fields; `what` is the
  /// message when `ok` is false.
  FieldRules& Rule(std::function<bool(const T&)> ok, std::string what) {
    return Add(
        [ok = std::move(ok), what = std::move(what)](const T& t, const V&) { return ok(t) ? "" : what; });
  }
  /// A rule of its own on the whole object that says what is wrong, or "" when it holds (for a
  /// message that names the entries at fault).
  FieldRules& Rule(std::function<std::string(const T&)> wrong) {
    return Add([wrong = std::move(wrong)](const T& t, const V&) { return wrong(t); });
  }
  /// Numbers: at least `min`.
  FieldRules& Min(V min) requires std::is_arithmetic_v<V> {
    return Add([min](const T&, const V& v) {
      return v >= min ? "" : "must be at least " + Show(min) + ", got " + Show(v);
    });
  }
  /// Numbers: above `min` (for figures that must not be `min` itself, such as a speed above 0).
  FieldRules& Above(V min) requires std::is_arithmetic_v<V> {
    return Add([min](const T&, const V& v) {
      return v > min ? "" : "must be above " + Show(min) + ", got " + Show(v);
    });
  }
  /// Numbers: at most `max`.
  FieldRules& Max(V max) requires std::is_arithmetic_v<V> {
    return Add([max](const T&, const V& v) {
      return v <= max ? "" : "must be at most " + Show(max) + ", got " + Show(v);
    });
  }
  /// Lists and texts: at least one entry.
  FieldRules& NotEmpty() {
    return Add([](const T&, const V& v) { return v.empty() ? std::string("must not be empty") : ""; });
  }
  /// A rule that looks beyond the object: checked once the whole file is built and its references
  /// resolved, with the file's context (its roots); returns what is wrong, or "" when it holds.
  FieldRules& Linked(std::function<std::string(const T&, const LoadContext&)> rule) {
    field_.linkedRules.push_back([rule = std::move(rule)](const void* o, const LoadContext& ctx) {
      return rule(*static_cast<const T*>(o), ctx);
    });
    return *this;
  }
  /// Lists of assets: every entry names one (null is refused).
  FieldRules& NoneMissing() requires IsAssetList<V>::value {
    return Add([](const T&, const V& v) {
      for (size_t i = 0; i < v.size(); ++i)
        if (!v[i]) return "entry " + std::to_string(i) + " is empty";
      return std::string();
    });
  }

 private:
  static std::string Show(V v) requires std::is_arithmetic_v<V> {
    if constexpr (std::is_integral_v<V>)
      return std::to_string(v);
    else
      return NumberText(static_cast<double>(v));
  }
  FieldRules& Add(std::function<std::string(const T&, const V&)> rule) {
    field_.rules.push_back([rule = std::move(rule), m = member_](const void* o) {
      const T& t = *static_cast<const T*>(o);
      return rule(t, t.*m);
    });
    return *this;
  }
  FieldInfo& field_;  // used only within the registration statement, before another field is added
  V B::*member_;
};

/// Describes type T to the registry; used inside ENGINE_COMPONENT / ENGINE_RECORD blocks.
template <class T>
class TypeBuilder {
 public:
  /// `member` may belong to a base class of T (fields shared by a family of components).
  template <class V, class B>
  requires std::is_base_of_v<B, T> FieldRules<T, V, B> Field(const char* name, V B::*member) {
    info_->fields.push_back(
        {name, [member](void* o, const Json& j, LoadContext& ctx, const std::string& path) {
           FieldCodec<V>::Read(static_cast<T*>(o)->*member, j, ctx, path);
         }});
    return FieldRules<T, V, B>(info_->fields.back(), member);
  }
  /// `fn` may belong to a base class of T, as fields may.
  template <class B>
  requires std::is_base_of_v<B, T>
  void Method(const char* name, void (B::*fn)()) {
    info_->methods.push_back(
        {name, "", [fn](Component& c, const MethodArgument&) { (static_cast<T&>(c).*fn)(); }});
  }
  /// The call is given an argument of the method's kind (ArgKindOf).
  template <class A, class B>
  requires std::is_base_of_v<B, T>
  void Method(const char* name, void (B::*fn)(A)) {
    info_->methods.push_back({name, ArgKindOf<A>(), [fn](Component& c, const MethodArgument& arg) {
                                using D = std::decay_t<A>;
                                if constexpr (std::is_same_v<D, bool>)
                                  (static_cast<T&>(c).*fn)(std::get<bool>(arg));
                                else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
                                  (static_cast<T&>(c).*fn)(static_cast<D>(std::get<int>(arg)));
                                else if constexpr (std::is_floating_point_v<D>)
                                  (static_cast<T&>(c).*fn)(static_cast<D>(std::get<float>(arg)));
                                else
                                  (static_cast<T&>(c).*fn)(std::get<std::string>(arg));
                              }});
  }
  /// Wraps every field reader registered so far so that the first one read for an instance
  /// queues `check(instance, ctx)`, to run once the whole file is read and its references
  /// resolved: rules across fields, and values whose kind depends on another field. T needs a
  /// `bool checkQueued` member. An empty JSON object reads no field, so its defaults must be a
  /// valid (empty) value.
  void CheckAfterFields(void (*check)(T&, const LoadContext&)) {
    for (FieldInfo& f : info_->fields) {
      f.read = [read = std::move(f.read), check](void* o, const Json& j, LoadContext& ctx,
                                                 const std::string& path) {
        read(o, j, ctx, path);
        T& self = *static_cast<T*>(o);
        if (self.checkQueued) return;
        self.checkQueued = true;
        ctx.Defer([&self, &ctx, check] { check(self, ctx); });
      };
    }
  }
  TypeInfo* info_ = nullptr;
};

template <class Builder, class T>
bool RegisterComponent(const char* name) {
  TypeInfo& info = TypeRegistry::Get().Add(name, typeid(T));
  info.create = [&info](GameObject& o) -> Component& {
    return EngineAccess::AttachComponent(o, std::make_unique<T>(), &info, CallbackMaskOf<T>());
  };
  Builder b;
  b.info_ = &info;
  b.Describe();
  return true;
}

template <class Builder, class T>
bool RegisterRecord(const char* name) {
  TypeInfo& info = TypeRegistry::Get().Add(name, typeid(T));
  info.make = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
  Builder b;
  b.info_ = &info;
  b.Describe();
  return true;
}

}  // namespace engine

#define ENGINE_TYPE_BLOCK_(T, Registrar)                                                           \
  struct GhTypeOf_##T : ::engine::TypeBuilder<T> {                                                 \
    void Describe();                                                                               \
  };                                                                                               \
  [[maybe_unused]] static const bool gh_registered_##T = ::engine::Registrar<GhTypeOf_##T, T>(#T); \
  void GhTypeOf_##T::Describe()

/// Registers a component type with its fields and methods: ENGINE_COMPONENT(Foo) { Field(...); }
#define ENGINE_COMPONENT(T) ENGINE_TYPE_BLOCK_(T, RegisterComponent)
/// Registers a record (a struct in designer lists) or a data asset type with its fields.
#define ENGINE_RECORD(T) ENGINE_TYPE_BLOCK_(T, RegisterRecord)
/// Registers the names of an enum: ENGINE_ENUM(Currencies, {"Money", 0}, {"Diamonds", 1})
#define ENGINE_ENUM(E, ...)                        \
  [[maybe_unused]] static const bool gh_enum_##E = \
      (::engine::TypeRegistry::Get().AddEnum(typeid(E), {__VA_ARGS__}), true)
