/*
 * Ends an object's life and hands activation changes and new components to EngineAccess.
 */
#include "engine/core/GameObject.hpp"

#include "engine/core/EngineAccess.hpp"

namespace engine {

GameObject::~GameObject() {
  // Cleared before the release, which may delete the cell; Refs that outlive the object then read
  // as empty.
  life_->alive = false;
  life_->Release();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  EngineAccess::RefreshHierarchy(*this);
}

Component& GameObject::Attach(std::unique_ptr<Component> c, const ComponentType* type,
                              std::uint8_t callbacks) {
  return EngineAccess::AttachComponent(*this, std::move(c), type, callbacks);
}

}  // namespace engine
