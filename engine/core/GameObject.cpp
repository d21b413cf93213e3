#include "engine/core/GameObject.hpp"

#include "engine/core/Engine.hpp"

namespace engine {

GameObject::~GameObject() {
  life_->alive = false;
  life_->Release();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Engine::Current().RefreshHierarchy(*this);
}

Component& GameObject::Attach(std::unique_ptr<Component> c, const TypeInfo* type, std::uint8_t callbacks) {
  return Engine::Current().AttachComponent(*this, std::move(c), type, callbacks);
}

}  // namespace engine
