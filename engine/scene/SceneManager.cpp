#include "engine/scene/SceneManager.hpp"

#include <thread>
#include <vector>

#include "engine/core/EngineAccess.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/AssetDatabase.hpp"
#include "engine/scene/LoadError.hpp"
#include "engine/scene/SceneLoader.hpp"

namespace engine {

/// The running engine's scene switches: the one asked for this frame and those read in the
/// background, applied at the scene step.
class SceneLoads : public EngineSystem {
 public:
  ~SceneLoads() override {
    for (Read& read : reads_)
      if (read.reader.joinable()) read.reader.join();
  }

  bool Load(int buildIndex) {
    if (!Listed(buildIndex, "LoadScene")) return false;
    pending_ = buildIndex;
    return true;
  }

  std::shared_ptr<AsyncOperation> LoadAsync(int buildIndex) {
    if (!Listed(buildIndex, "LoadSceneAsync")) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex_ = buildIndex;
    const std::string path = Assets().FullPath(Engine::Current().BuildList()[buildIndex].path);
    auto read = [op, path] {
      std::string text, error;
      try {
        text = AssetDatabase::ReadFile(path, AssetDatabase::kMaxTextBytes,
                                       [&op](float share) { op->progress_ = 0.9f * share; });
      } catch (const std::exception& e) {
        error = e.what();
      }
      std::lock_guard lock(op->mutex_);
      op->text_ = std::move(text);
      op->error_ = std::move(error);
      op->progress_ = 0.9f;
      op->read_ = true;
    };
    // A build without threads (the browser's) reads at once; the switch still waits for its step.
    std::thread reader;
    if constexpr (GATEHOLD_SINGLE_THREADED)
      read();
    else
      reader = std::thread(read);
    reads_.push_back({op, std::move(reader)});
    return op;
  }

  void LoadScenes() override {
    for (size_t i = 0; i < reads_.size();) {
      auto op = reads_[i].op;
      if (!op->read_ || !op->allowActivation_) {
        ++i;
        continue;
      }
      if (reads_[i].reader.joinable()) reads_[i].reader.join();
      reads_.erase(reads_.begin() + static_cast<std::ptrdiff_t>(i));
      std::string text, error;
      {
        std::lock_guard lock(op->mutex_);
        text = std::move(op->text_);
        error = std::move(op->error_);
      }
      if (!error.empty()) {
        Log::Error(error);
        op->failed_ = true;
        continue;
      }
      Switch(op->buildIndex_, text);
      op->progress_ = 1.0f;
      op->done_ = true;
    }
    if (pending_ >= 0) {
      const int index = pending_;
      pending_ = -1;
      const std::string& path = Engine::Current().BuildList()[index].path;
      std::string text;
      try {
        text = Assets().ReadText(path);
      } catch (const std::exception& e) {
        // As for bad data: a scene that cannot be read is an error, never an empty world.
        throw LoadError(path, "", std::string("cannot read the scene: ") + e.what());
      }
      Switch(index, text);
    }
  }

 private:
  struct Read {
    std::shared_ptr<AsyncOperation> op;
    std::thread reader;  // joined once it has read the file (none where there are no threads)
  };

  static bool Listed(int buildIndex, const char* what) {
    if (buildIndex >= 0 && buildIndex < static_cast<int>(Engine::Current().BuildList().size())) return true;
    Log::Error(std::string(what) + ": no scene at build index " + std::to_string(buildIndex));
    return false;
  }

  static void Switch(int buildIndex, const std::string& text) {
    const SceneEntry& entry = Engine::Current().BuildList()[buildIndex];
    auto next = std::make_unique<Scene>(entry.name, buildIndex);
    // Built first, still inactive: a file with bad data leaves the running scene untouched.
    SceneLoader::BuildScene(text, entry.path, *next);
    EngineAccess::ActivateScene(std::move(next));
  }

  int pending_ = -1;
  std::vector<Read> reads_;
};

bool SceneManager::LoadScene(int buildIndex) {
  return Engine::Current().System<SceneLoads>().Load(buildIndex);
}

bool SceneManager::LoadScene(std::string_view name) {
  const int i = Engine::Current().BuildIndexOf(name);
  if (i < 0) {
    Log::Error("LoadScene: no scene named \"" + std::string(name) + "\" in the build list");
    return false;
  }
  return LoadScene(i);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  return Engine::Current().System<SceneLoads>().LoadAsync(buildIndex);
}

}  // namespace engine
