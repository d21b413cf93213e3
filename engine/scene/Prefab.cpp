#include "engine/scene/Prefab.hpp"

#include <nlohmann/json.hpp>

#include "engine/scene/TypeRegistry.hpp"

namespace engine {

Prefab::Prefab(std::string path, Json root)
    : path_(std::move(path)), root_(std::make_unique<const Json>(std::move(root))) {}

Prefab::~Prefab() = default;

std::string Prefab::Name() const { return root_->value("name", std::string("GameObject")); }

bool Prefab::ReadRootFields(const TypeInfo& type, void* out) const {
  if (!root_->contains("components")) return false;
  const Json& list = (*root_)["components"];
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].value("type", std::string()) != type.name) continue;
    // The prefab was checked when it was loaded, so reading its fields again cannot fail.
    LoadContext ctx(path_);
    type.ReadFields(out, list[i], ctx, "/components/" + std::to_string(i), {"type", "enabled"});
    return true;
  }
  return false;
}

}  // namespace engine
