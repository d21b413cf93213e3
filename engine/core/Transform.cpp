/*
 * Stores only local values and derives world ones on demand by recursing up the parent chain, so
 * moving an ancestor needs no update below it. World setters convert back through the parent's
 * inverse. SetParent changes the child lists, scene roots and scene pointers together, then
 * refreshes the hierarchy.
 */
#include "engine/core/Transform.hpp"

#include <algorithm>
#include <cassert>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/EngineAccess.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {

LifeCell* Transform::Life() const { return owner_->Life(); }

Vec3 Transform::LocalEulerAngles() const {
  // Inverse of QuatFromEuler's yaw-pitch-roll order.
  float yaw, pitch, roll;
  glm::extractEulerAngleYXZ(glm::mat4_cast(localRotation_), yaw, pitch, roll);
  return glm::degrees(Vec3(pitch, yaw, roll));
}

glm::mat4 Transform::LocalToWorld() const {
  // Applies right to left: with scale 2 and position 3, unrotated, a local x of 1 becomes 2, then
  // 5, before the parent's matrix.
  glm::mat4 m = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                glm::scale(glm::mat4(1), localScale_);
  return parent_ ? parent_->LocalToWorld() * m : m;
}

Vec3 Transform::Position() const {
  return parent_ ? Vec3(parent_->LocalToWorld() * glm::vec4(localPosition_, 1)) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
  localPosition_ = parent_ ? Vec3(glm::inverse(parent_->LocalToWorld()) * glm::vec4(world, 1)) : world;
}

Quat Transform::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(Quat world) {
  localRotation_ = parent_ ? glm::inverse(parent_->Rotation()) * world : world;
}

Vec3 Transform::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

void Transform::Rotate(Vec3 axis, float degrees) {
  // Multiplying on the right turns about the object's own axes; normalizing keeps rounding errors
  // from building up over repeated calls.
  localRotation_ =
      glm::normalize(localRotation_ * glm::angleAxis(glm::radians(degrees), glm::normalize(axis)));
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  // A cycle would make the world getters recurse forever.
  assert(!parent || (parent != this && !parent->IsChildOf(*this)));
  // Read before relinking, because both walk the current parent chain.
  const Vec3 pos = Position();
  const Quat rot = Rotation();
  if (parent_)
    std::erase(parent_->children_, this);
  else
    std::erase(owner_->scene_->roots_, owner_);
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
    // A child lives in its root's scene.
    Scene* scene = parent->owner_->scene_;
    ForEachInSubtree(*owner_, [scene](GameObject& o) { o.scene_ = scene; });
  } else {
    // The scene pointer stays, so a detached object becomes a root of its former parent's scene.
    owner_->scene_->roots_.push_back(owner_);
  }
  // Scale is not compensated: local scale 1 under a parent of scale 2 gives a lossy scale of 2.
  if (keepWorld) {
    SetPosition(pos);
    SetRotation(rot);
  }
  EngineAccess::RefreshHierarchy(*owner_);
}

Transform* Transform::Find(std::string_view name) const {
  for (Transform* c : children_)
    if (c->owner_->Name() == name) return c;
  return nullptr;
}

Transform* Transform::FindDescendant(std::string_view name) {
  if (owner_->Name() == name) return this;
  for (Transform* c : children_)
    if (Transform* t = c->FindDescendant(name)) return t;
  return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = parent_; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

}  // namespace engine
