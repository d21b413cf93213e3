#include "engine/scene/Prefab.hpp"

#include <nlohmann/json.hpp>

namespace engine {

Prefab::Prefab(std::string path, Json root)
    : path_(std::move(path)), root_(std::make_unique<const Json>(std::move(root))) {}

Prefab::~Prefab() = default;

std::string Prefab::Name() const { return root_->value("name", std::string("GameObject")); }

}  // namespace engine
