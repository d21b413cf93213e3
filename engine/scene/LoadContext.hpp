#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/LoadError.hpp"

namespace engine {

class GameObject;
using Json = nlohmann::json;

/// State of one file being turned into objects: where errors point, which object a relative
/// reference starts from, and the references to resolve once the whole file is built.
class LoadContext {
 public:
  explicit LoadContext(std::string file) : file_(std::move(file)) {}

  const std::string& File() const { return file_; }
  [[noreturn]] void Fail(const std::string& jsonPath, const std::string& what) const {
    throw LoadError(file_, jsonPath, what);
  }
  /// The object whose components are being read ("." in a reference).
  GameObject* self = nullptr;
  /// The file's root objects, for references starting with "/".
  std::vector<GameObject*> roots;
  /// Resolves "/Root/Child", "./Child" or "." to an object of this file; nullptr when absent.
  GameObject* Resolve(std::string_view path, GameObject* from) const;
  /// Runs after the whole file is built, in the order added.
  void Defer(std::function<void()> fixup) { fixups_.push_back(std::move(fixup)); }
  void RunFixups() {
    for (size_t i = 0; i < fixups_.size(); ++i) fixups_[i]();
    fixups_.clear();
  }

 private:
  std::string file_;
  std::vector<std::function<void()>> fixups_;
};

}  // namespace engine
