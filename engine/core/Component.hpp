#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Engine;

/// Which callbacks a component type overrides; only those are dispatched.
enum CallbackBits : std::uint8_t {
  kAwake = 1,
  kOnEnable = 2,
  kStart = 4,
  kUpdate = 8,
  kOnTrigger = 16,
  kOnDisable = 32,
  kOnDestroy = 64,
};

/// Base of every behaviour attached to a game object.
///
/// Callbacks, in this order for one component:
/// - Awake: once, when the component is created and its object is active in hierarchy
///   (instantiation, scene activation, AddComponent); otherwise at the object's first activation.
/// - OnEnable: right after Awake, and every time the component becomes enabled with its object
///   active in hierarchy.
/// - Start: once, before the first Update: in the frame after creation, or in the same frame when
///   created by scene activation.
/// - Update: every frame while enabled and active in hierarchy, in creation order.
/// - OnTriggerEnter: when a collider starts overlapping a trigger on this object or the other.
/// - OnDisable: when disabled, deactivated, or before destruction.
/// - OnDestroy: at destruction (only for components that were awoken).
/// The engine calls these; game code never does.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  GameObject& Owner() const { return *owner_; }
  Transform& GetTransform() const;
  /// The component's own switch; callbacks also need the object active in hierarchy.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled, awoken and its object active in hierarchy (OnEnable has run, OnDisable not since).
  bool IsActiveAndEnabled() const { return live_; }
  /// The registered type name ("" for types the registry does not know).
  const std::string& TypeName() const;
  /// The registered type: fields and methods callable by name; nullptr for unregistered types.
  const struct TypeInfo* Type() const { return type_; }
  /// First component of type T on the same object.
  template <class T>
  T* GetComponent() const;

  /// Starts a timed routine owned by this component; it ends when the object is deactivated
  /// or destroyed. The routine has already run up to its first wait when this returns.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  /// Calls `fn` after `seconds` of game time (at the earliest in the next frame); dropped when
  /// this component is destroyed.
  void Invoke(std::function<void()> fn, float seconds);
  /// Calls the registered method `method` of this component after `seconds` of game time.
  void Invoke(std::string_view method, float seconds);
  void CancelInvoke();

  LifeCell* Life() const { return life_; }

 private:
  friend class Engine;
  friend class GameObject;
  GameObject* owner_ = nullptr;
  LifeCell* life_ = new LifeCell;
  const struct TypeInfo* type_ = nullptr;
  std::uint8_t callbacks_ = 0xff;
  std::int32_t updateIndex_ = -1;  // slot in the engine's update list
  std::uint32_t routineCount_ = 0;  // routines running for this component
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;
  bool started_ = false;
  bool startQueued_ = false;
};

/// The callback bits a type overrides, read from its declarations.
template <class T>
constexpr std::uint8_t CallbackMaskOf() {
  std::uint8_t m = 0;
  if (!std::is_same_v<decltype(&T::Awake), void (Component::*)()>) m |= kAwake;
  if (!std::is_same_v<decltype(&T::OnEnable), void (Component::*)()>) m |= kOnEnable;
  if (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) m |= kStart;
  if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kUpdate;
  if (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>) m |= kOnTrigger;
  if (!std::is_same_v<decltype(&T::OnDisable), void (Component::*)()>) m |= kOnDisable;
  if (!std::is_same_v<decltype(&T::OnDestroy), void (Component::*)()>) m |= kOnDestroy;
  return m;
}

}  // namespace engine
