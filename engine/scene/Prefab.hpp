#pragma once
#include <memory>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/scene/JsonFwd.hpp"

namespace engine {

struct TypeInfo;

/// An object template read from a prefab file (one root object with its subtree). Shared
/// through the asset database; checked when loaded, so instantiating it cannot fail.
class Prefab {
 public:
  Prefab(std::string path, Json root);
  ~Prefab();
  const std::string& Path() const { return path_; }
  const Json& Root() const { return *root_; }
  /// The root object's name in the file.
  std::string Name() const;
  /// Reads the fields the file sets on the root's first component of `type` into `out` (an
  /// instance of that type), without instantiating the prefab; false when the root has none.
  bool ReadRootFields(const TypeInfo& type, void* out) const;

 private:
  std::string path_;
  std::unique_ptr<const Json> root_;  // held apart so that users of prefabs need no JSON reader
};

/// Creates an instance of `prefab` in the active scene at a world position and rotation,
/// under `parent` as its last child when given. Awake and OnEnable run before this returns.
GameObject& Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent = nullptr);
/// Creates an instance with the prefab's own local transform, under `parent` when given.
GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);

}  // namespace engine
