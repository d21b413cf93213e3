#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Engine;

/// Which callbacks a component type overrides; only those are dispatched (OnTriggerEnter included).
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
/// The engine calls these (they are protected); a type overrides those it needs, as public or
/// protected members of a class that is not final, and only the overridden ones are dispatched.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject& Owner() const { return *owner_; }
  Transform& GetTransform() const;
  /// The component's own switch; callbacks also need the object active in hierarchy.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled, awoken and its object active in hierarchy (OnEnable has run, OnDisable not since).
  bool IsActiveAndEnabled() const { return live_; }
  /// The registered type name ("" for types the registry does not know).
  const std::string& TypeName() const;
  /// The registered type: its name and methods callable by name; nullptr for unregistered types.
  const struct ComponentType* Type() const { return type_; }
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

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Engine;
  friend class GameObject;
  GameObject* owner_ = nullptr;
  LifeCell* life_ = new LifeCell;
  const struct ComponentType* type_ = nullptr;
  std::uint8_t callbacks_ = 0xff;
  std::int32_t updateIndex_ = -1;   // slot in the engine's update list
  std::uint32_t routineCount_ = 0;  // routines running for this component
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;
  bool started_ = false;
  bool startQueued_ = false;
};

namespace detail {
// Derives from T only to name its callbacks, which are protected; never made. A pointer to a
// callback T inherits from Component has Component's member-pointer type, one T (or a base
// between) overrides has its own.
template <class T>
struct CallbackProbe : T {
  static constexpr std::uint8_t Mask() {
    using Plain = void (Component::*)();
    std::uint8_t m = 0;
    if (!std::is_same_v<decltype(&CallbackProbe::Awake), Plain>) m |= kAwake;
    if (!std::is_same_v<decltype(&CallbackProbe::OnEnable), Plain>) m |= kOnEnable;
    if (!std::is_same_v<decltype(&CallbackProbe::Start), Plain>) m |= kStart;
    if (!std::is_same_v<decltype(&CallbackProbe::Update), Plain>) m |= kUpdate;
    if (!std::is_same_v<decltype(&CallbackProbe::OnTriggerEnter), void (Component::*)(Collider&)>)
      m |= kOnTrigger;
    if (!std::is_same_v<decltype(&CallbackProbe::OnDisable), Plain>) m |= kOnDisable;
    if (!std::is_same_v<decltype(&CallbackProbe::OnDestroy), Plain>) m |= kOnDestroy;
    return m;
  }
};
}  // namespace detail

/// The callback bits a type overrides, read from its declarations at compile time.
template <class T>
constexpr std::uint8_t CallbackMaskOf() {
  static_assert(!std::is_final_v<T>,
                "a component type cannot be final: its callbacks are read by deriving from it");
  return detail::CallbackProbe<T>::Mask();
}

}  // namespace engine
