#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Image;
}

namespace game {

/// The one way scenes change: shows the loader screen, loads the scene in the background while
/// the progress bar fills, and switches once reading is done. Lives in the menu scene, survives
/// every scene change and exists once.
class LevelLoader : public engine::Component {
 public:
  /// The loader all callers use; empty until the first one is created.
  static inline engine::Ref<LevelLoader> Manager;

  engine::Ref<engine::GameObject> loaderBody;  // the loader screen, inside this object's tree
  engine::Ref<engine::Image> progressImage;    // filled image: 0 to 1

  void LoadLevel(const std::string& sceneName);
  void LoadLevel(int index);

 protected:
  void Awake() override;

 private:
  engine::Routine Load(int index);

  std::string sceneName;
};

}  // namespace game
