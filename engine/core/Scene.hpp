#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.hpp"

namespace engine {

class GameObject;

/// A loaded scene: its root objects in file order. The engine keeps one active scene and one
/// persistent scene that holds the objects that survive scene changes.
class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  const std::string& Name() const { return name_; }
  /// Position in the build list; -1 for the persistent scene and scenes built in code.
  int BuildIndex() const { return buildIndex_; }
  const std::vector<GameObject*>& Roots() const { return roots_; }

 private:
  friend class Engine;
  friend class Transform;
  std::string name_;
  int buildIndex_;
  std::vector<GameObject*> roots_;
  // Copies of this scene that yielded to a surviving instance, with that survivor: references
  // from this scene's own data to a copy are followed to its survivor while the scene lives.
  std::vector<std::pair<Ref<GameObject>, Ref<GameObject>>> replaced_;
};

}  // namespace engine
