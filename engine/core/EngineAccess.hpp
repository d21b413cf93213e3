#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.hpp"

namespace engine {

class Prefab;
class PhysicsSystem;
class SceneLoader;
class SceneLoads;

/// The engine's machinery, open only to the few classes that build objects and run their
/// callbacks; game code and tests reach none of it. Each function forwards to the private
/// function of the running Engine with the same name.
class EngineAccess {
  friend class Component;      // enabling, routines and delayed calls
  friend class GameObject;     // activation and AddComponent
  friend class Transform;      // activation after a parent change
  friend class SceneLoader;    // objects built inactive, then finished or discarded
  friend class SceneLoads;     // a built scene switched in
  friend class PhysicsSystem;  // trigger callbacks
  friend GameObject& Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent);
  friend GameObject& Instantiate(const Prefab& prefab, Transform* parent);
  template <class Builder, class T>
  friend bool RegisterComponent(const char* name);

  static Engine& Running() { return Engine::Current(); }

  static void SyncComponent(Component& c) { Running().SyncComponent(c); }
  static void RefreshHierarchy(GameObject& object) { Running().RefreshHierarchy(object); }
  static RoutineId AddRoutine(Component& owner, Routine::Handle h) { return Running().AddRoutine(owner, h); }
  static void StopRoutine(RoutineId id) { Running().StopRoutine(id); }
  static void StopRoutines(const Component& owner) { Running().StopRoutines(owner); }
  static void AddDelayed(Component* owner, float seconds, std::function<void()> fn) {
    Running().AddDelayed(owner, seconds, std::move(fn));
  }
  static void CancelDelayed(const Component& owner) { Running().CancelDelayed(owner); }
  static GameObject& CreateUnbuilt(std::string name, Scene& scene, Transform* parent) {
    return Running().CreateUnbuilt(std::move(name), scene, parent);
  }
  static void FinishBuild(GameObject& root) { Running().FinishBuild(root); }
  static void DiscardUnbuilt(GameObject& root) { Running().DiscardUnbuilt(root); }
  static Component& AttachComponent(GameObject& object, std::unique_ptr<Component> c,
                                    const struct ComponentType* type, std::uint8_t callbacks) {
    return Running().AttachComponent(object, std::move(c), type, callbacks);
  }
  static void ActivateScene(std::unique_ptr<Scene> next) { Running().Activate(std::move(next)); }
  static void SendTriggerEnter(GameObject& object, Collider& other) {
    Running().SendTriggerEnter(object, other);
  }
};

}  // namespace engine
