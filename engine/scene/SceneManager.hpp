#pragma once
#include <memory>
#include <string_view>

#include "engine/scene/AsyncOperation.hpp"

namespace engine {

/// Loads scenes of the running engine's build list.
struct SceneManager {
  /// Switches to the scene at the next frame's scene step (step 3); an unknown index logs an error
  /// and keeps the current scene. A scene file that cannot be read or holds bad data makes that
  /// frame's Tick throw LoadError, with the current scene still in place.
  static bool LoadScene(int buildIndex);
  static bool LoadScene(std::string_view name);
  /// Reads the scene in the background; see AsyncOperation. Null for an unknown index.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
};

}  // namespace engine
