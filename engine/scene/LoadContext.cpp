#include "engine/scene/LoadContext.hpp"

#include "engine/core/GameObject.hpp"

namespace engine {

GameObject* LoadContext::Resolve(std::string_view path, GameObject* from) const {
  GameObject* at = nullptr;
  std::string_view rest;
  if (path == ".") return from;
  if (path.starts_with("./")) {
    at = from;
    rest = path.substr(2);
  } else if (path.starts_with("/")) {
    rest = path.substr(1);
    const std::string_view first = rest.substr(0, rest.find('/'));
    for (GameObject* r : roots)
      if (r->Name() == first) {
        at = r;
        break;
      }
    rest = first.size() < rest.size() ? rest.substr(first.size() + 1) : std::string_view();
  } else {
    return nullptr;
  }
  while (at && !rest.empty()) {
    const std::string_view part = rest.substr(0, rest.find('/'));
    Transform* child = at->GetTransform().Find(part);
    at = child ? &child->Owner() : nullptr;
    rest = part.size() < rest.size() ? rest.substr(part.size() + 1) : std::string_view();
  }
  return at;
}

}  // namespace engine
