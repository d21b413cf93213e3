#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class GameObject;

/// Position, rotation and scale of a game object relative to its parent, and its place in the
/// hierarchy. Part of its GameObject (same lifetime). World values are derived from the parents.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& Owner() const { return *owner_; }
  LifeCell* Life() const;

  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) { localRotation_ = q; }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }
  /// Local rotation as Euler angles in degrees (see QuatFromEuler).
  Vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(Vec3 degrees) { localRotation_ = QuatFromEuler(degrees); }

  /// World position in world units.
  Vec3 Position() const;
  void SetPosition(Vec3 world);
  Quat Rotation() const;
  void SetRotation(Quat world);
  /// Product of the scales up the hierarchy (exact for unrotated parents).
  Vec3 LossyScale() const;

  Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
  Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
  Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
  /// Moves by `delta` given in this object's own axes.
  void Translate(Vec3 delta) { localPosition_ += localRotation_ * delta; }
  /// Turns by `degrees` about `axis` given in this object's own axes.
  void Rotate(Vec3 axis, float degrees);
  glm::mat4 LocalToWorld() const;
  Vec3 TransformPoint(Vec3 local) const { return Vec3(LocalToWorld() * glm::vec4(local, 1)); }

  Transform* Parent() const { return parent_; }
  /// Moves this object under `parent` (nullptr: to the scene root) as its last child. With
  /// `keepWorld` the world position and rotation stay; otherwise the local values do.
  void SetParent(Transform* parent, bool keepWorld = true);
  size_t ChildCount() const { return children_.size(); }
  Transform& Child(size_t i) const { return *children_[i]; }
  const std::vector<Transform*>& Children() const { return children_; }
  /// The direct child named `name` (inactive ones included), or nullptr.
  Transform* Find(std::string_view name) const;
  /// The first object named `name` in this subtree, depth-first, this object first, inactive
  /// objects included; nullptr when none.
  Transform* FindDescendant(std::string_view name);
  bool IsChildOf(const Transform& ancestor) const;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0};
  Quat localRotation_ = QuatIdentity();
  Vec3 localScale_{1};
};

}  // namespace engine
