#pragma once
#include <string>
#include <string_view>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/scene/JsonFwd.hpp"
#include "engine/scene/LoadContext.hpp"

namespace engine {

/// Turns scene and prefab JSON into objects through the type registry.
///
/// Object: {"name", "active", "position": [x,y,z], "rotation": [x,y,z] degrees, "scale",
///          "components": [{"type": "Name", "enabled": bool, <field>: <value>...}],
///          "children": [...]}
/// or a prefab instance: {"prefab": "prefabs/x.json", plus any of "name", "active",
///          "position", "rotation", "scale", "set": {"Component": {<field>: <value>}},
///          "components" and "children" added to the instance's root}.
/// Scene file: {"objects": [object, ...]}.
class SceneLoader {
 public:
  /// Deepest nesting of arrays and objects in a file; a scene's deepest is about 30. Values
  /// nested thousands deep would overflow the stack of any recursive walk over them.
  static constexpr int kMaxJsonDepth = 128;

  /// Builds the objects of a scene file into `scene`, still inactive (the engine activates them
  /// when it switches to the scene). On bad data nothing stays behind and LoadError names file
  /// and JSON path.
  static void BuildScene(std::string_view text, const std::string& file, Scene& scene);
  /// Builds the objects of a scene file into `scene` beside those already there and activates
  /// them at once, root by root in file order, as a scene switch does (tests and tools load scene
  /// text this way). Bad data throws as BuildScene does.
  static void LoadAdditive(std::string_view text, const std::string& file, Scene& scene);
  /// Builds `prefab` into a scratch scene and frees it again without callbacks, so that bad data
  /// throws LoadError (file, JSON path) when the prefab is loaded rather than when it is used.
  static void CheckPrefab(const class Prefab& prefab);
  /// Builds one object (and its subtree) inactive under `parent` or as a root of `scene`.
  static GameObject& BuildObject(const Json& j, const std::string& path, Transform* parent, Scene& scene,
                                 LoadContext& ctx);
  /// Parses JSON text; malformed text, invalid UTF-8 and nesting over kMaxJsonDepth throw
  /// LoadError naming the file, the JSON path reached and (for syntax) line and column.
  static Json Parse(std::string_view text, const std::string& file);

 private:
  // Frees every object of `scene` (all still unbuilt) without callbacks.
  static void DiscardAll(Scene& scene);
};

}  // namespace engine
