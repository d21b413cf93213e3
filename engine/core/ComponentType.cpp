#include "engine/core/ComponentType.hpp"

namespace engine {

namespace {
// Filled while types register, before main: made on first use.
std::vector<const ComponentType*>& Registered() {
  static std::vector<const ComponentType*> types;
  return types;
}
}  // namespace

const MethodInfo* ComponentType::FindMethod(std::string_view n) const {
  for (const MethodInfo& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

const ComponentType* ComponentType::Find(std::type_index type) {
  for (const ComponentType* t : Registered())
    if (t->type == type) return t;
  return nullptr;
}

void ComponentType::Add(const ComponentType& t) { Registered().push_back(&t); }

}  // namespace engine
