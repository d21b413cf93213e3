#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/LoadError.hpp"

namespace engine {

class GameObject;

/// State of one file being turned into objects: where errors point, which object a relative
/// reference starts from, and the references to resolve once the whole file is built. A prefab
/// instanced inside the file gets a context of its own whose `outer` is this one, so that the
/// limits below hold for the whole build.
class LoadContext {
 public:
  /// Deepest object hierarchy one build may make, prefab instances included (a deep UI tree
  /// is about 12); deeper data is refused before the loader's recursion could exhaust the stack.
  static constexpr int kMaxObjectDepth = 64;
  /// Most objects one build may make: prefabs instancing prefabs multiply, and ten kinds of ten
  /// must not become ten billion objects. The largest shipped scene has under a thousand.
  static constexpr std::size_t kMaxObjects = 100000;
  /// Most prefab files instanced inside one another (a prefab whose root is an instance of a
  /// prefab whose root is ...); the object depth alone does not grow along such a chain.
  static constexpr std::size_t kMaxPrefabNesting = 32;

  explicit LoadContext(std::string file, LoadContext* outer = nullptr);

  [[noreturn]] void Fail(const std::string& jsonPath, const std::string& what) const {
    throw LoadError(file_, jsonPath, what);
  }
  /// Counts one object more at `depth` (0 for the file's roots); fails beyond the limits.
  void CountObject(int depth, const std::string& jsonPath);
  /// Fails when instancing `prefabFile` here would make it contain itself, or nest prefabs over
  /// kMaxPrefabNesting deep; the message names the chain of files.
  void CheckNotInstancing(const std::string& prefabFile, const std::string& jsonPath) const;

  /// The object whose components are being read ("." in a reference).
  GameObject* self = nullptr;
  /// The file's roots, for references starting with "/".
  std::vector<GameObject*> roots;
  /// Object depth of the object being read within this file (0 for a root).
  int depth = 0;
  /// Resolves "/Root/Child", "./Child" or "." to an object of this file; nullptr when absent.
  GameObject* Resolve(std::string_view path, GameObject* from) const;
  /// Runs after the whole file is built, in the order added.
  void Defer(std::function<void()> fixup) { fixups_.push_back(std::move(fixup)); }
  /// Runs after every fixup, in the order added: checks that need all references resolved.
  void Check(std::function<void()> check) { checks_.push_back(std::move(check)); }
  void RunFixups() {
    for (size_t i = 0; i < fixups_.size(); ++i) fixups_[i]();
    fixups_.clear();
    for (size_t i = 0; i < checks_.size(); ++i) checks_[i]();
    checks_.clear();
  }

 private:
  std::string file_;
  LoadContext* outer_ = nullptr;
  int baseDepth_ = 0;
  std::size_t objects_ = 0;  // of the whole build; kept by the outermost context
  std::vector<std::function<void()>> fixups_;
  std::vector<std::function<void()>> checks_;
};

}  // namespace engine
