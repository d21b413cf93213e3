#pragma once
#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/scene/Prefab.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace engine {

/// A designer's choice of either an object of the scene or an object template. In JSON an
/// object path ("/Root/Child", "./Child") names a scene object; anything else is a prefab path.
struct ObjectSource {
  Ref<GameObject> object;
  std::shared_ptr<Prefab> prefab;
};

template <>
struct FieldCodec<ObjectSource> {
  static void Read(ObjectSource& out, const Json& j, LoadContext& ctx, const std::string& path) {
    if (j.is_string() && (j.get<std::string>().starts_with("/") || j.get<std::string>().starts_with(".")))
      FieldCodec<Ref<GameObject>>::Read(out.object, j, ctx, path);
    else
      FieldCodec<std::shared_ptr<Prefab>>::Read(out.prefab, j, ctx, path);
  }
};

}  // namespace engine
