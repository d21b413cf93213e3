#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

class Scene;

/// A named object in a scene with a transform and components. Created by the engine
/// (Engine::CreateObject, Instantiate, scene loading); destroyed with Destroy, which keeps it
/// usable until the end of the frame.
class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  /// The object's own switch.
  bool ActiveSelf() const { return activeSelf_; }
  /// Active and every ancestor active.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  /// Shows or hides the object and its subtree, calling OnEnable/OnDisable (and Awake on first
  /// activation); deactivation ends the routines of its components.
  void SetActive(bool active);
  /// Marked by Destroy; removed at the end of the frame.
  bool PendingDestroy() const { return pendingDestroy_; }

  /// Creates a component of type T on this object (Awake and OnEnable at once when active).
  template <class T>
  T& AddComponent();
  /// First component of type T (or derived from it), or nullptr.
  template <class T>
  T* GetComponent() const;
  /// First T on this object or a descendant, depth-first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false);
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  LifeCell* Life() const { return life_; }

 private:
  friend class Engine;
  friend class Transform;
  GameObject(std::string name, Scene& scene) : name_(std::move(name)), scene_(&scene) {}
  Component& Attach(std::unique_ptr<Component> c, const struct ComponentType* type, std::uint8_t callbacks);

  std::string name_;
  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
  Scene* scene_;
  LifeCell* life_ = new LifeCell;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set when the object joins the world
  bool pendingDestroy_ = false;
  bool unbuilt_ = false;  // being built by a loader: inactive until FinishBuild
};

/// Calls `fn(GameObject&)` on `root`, then on its descendants depth-first: parents before
/// children, children in order. Children that `fn` adds to an object not yet walked are walked too.
template <class F>
void ForEachInSubtree(GameObject& root, F&& fn) {
  fn(root);
  const std::vector<Transform*>& children = root.GetTransform().Children();
  for (size_t i = 0; i < children.size(); ++i) ForEachInSubtree(children[i]->Owner(), fn);
}

template <class T>
T& GameObject::AddComponent() {
  return static_cast<T&>(Attach(std::make_unique<T>(), nullptr, CallbackMaskOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.Children())
    if (T* t = child->Owner().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (Transform* child : transform_.Children())
    child->Owner().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine
