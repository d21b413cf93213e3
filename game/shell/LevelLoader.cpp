#include "game/shell/LevelLoader.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Image.hpp"

namespace game {

namespace {
engine::Ref<LevelLoader> singleton;  // the surviving loader
const engine::StaticReset reset([] {
  LevelLoader::Manager = nullptr;
  singleton = nullptr;
});
}  // namespace

ENGINE_COMPONENT(LevelLoader) {
  Field("loaderBody", &LevelLoader::loaderBody);
  Field("progressImage", &LevelLoader::progressImage);
  // LoadLevel is overloaded; designers pick the form by name.
  Method("LoadLevelByName", static_cast<void (LevelLoader::*)(const std::string&)>(&LevelLoader::LoadLevel));
  Method("LoadLevelByIndex", static_cast<void (LevelLoader::*)(int)>(&LevelLoader::LoadLevel));
}

void LevelLoader::Awake() {
  if (singleton && singleton.Get() != this) {
    // The menu's own bindings (its Play button) name this copy: hand them to the loader that serves.
    engine::Engine::Current().Replace(Owner(), singleton->Owner());
    return;
  }
  singleton = this;
  Manager = this;
  engine::Engine::Current().DontDestroyOnLoad(Owner());
}

void LevelLoader::LoadLevel(const std::string& name) {
  engine::Log::Info("Loading Started");
  if (engine::GameObject* body = loaderBody.Get()) body->SetActive(true);
  sceneName = name;
  const int index = engine::Engine::Current().BuildIndexOf(name);
  if (index < 0) {
    // Nothing can be loaded: say so and give the player the current scene back.
    engine::Log::Error("LevelLoader: no scene named \"" + name + "\" in the build list");
    if (engine::GameObject* body = loaderBody.Get()) body->SetActive(false);
    return;
  }
  StartRoutine(Load(index));
}

void LevelLoader::LoadLevel(int index) {
  engine::Log::Info("Loading Started");
  if (engine::GameObject* body = loaderBody.Get()) body->SetActive(true);
  StartRoutine(Load(index));
}

engine::Routine LevelLoader::Load(int index) {
  // One frame first, so that the loader screen is drawn before loading begins.
  co_await engine::NextFrame();
  auto op = engine::SceneManager::LoadSceneAsync(index);
  if (!op) {
    if (engine::GameObject* body = loaderBody.Get()) body->SetActive(false);
    co_return;
  }
  op->SetAllowSceneActivation(false);
  while (!op->IsDone() && !op->Failed()) {
    if (engine::Image* bar = progressImage.Get()) bar->fillAmount = op->Progress();
    if (op->Progress() >= 0.9f) op->SetAllowSceneActivation(true);
    co_await engine::NextFrame();
  }
  if (engine::GameObject* body = loaderBody.Get()) body->SetActive(false);
}

}  // namespace game
