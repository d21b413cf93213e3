#include "engine/prefs/Prefs.hpp"

#include <cassert>
#include <chrono>
#include <stdexcept>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace engine {
namespace {
PreferenceStorage* active = nullptr;
const StaticReset reset([] { active = nullptr; });

// The running engine's storage: the one its options hand in, or its own in memory.
class PrefsSystem final : public EngineSystem {
 public:
  PrefsSystem() : storage_(Engine::Current().Options().prefs) {
    if (storage_) return;
    owned_ = OpenPrefs(":memory:");
    storage_ = owned_.get();
  }
  PreferenceStorage& Storage() { return *storage_; }

  // Changes the file could not take are kept in memory and tried again about once a second, without
  // waiting for another process's lock, so the frame never stalls on it.
  void EndFrame() override {
    const auto now = std::chrono::steady_clock::now();
    if (storage_->Unsaved().empty() || now < nextTry_) return;
    storage_->Save(std::chrono::milliseconds(0));
    nextTry_ = now + std::chrono::seconds(1);
  }

 private:
  PreferenceStorage* storage_;
  std::unique_ptr<PreferenceStorage> owned_;
  std::chrono::steady_clock::time_point nextTry_{};
};
}  // namespace

PreferenceStorage& Prefs() {
  if (active) return *active;
  assert(Engine::HasCurrent() && "no preference storage is active: run an Engine or call UsePrefs");
  return Engine::Current().System<PrefsSystem>().Storage();
}

void UsePrefs(PreferenceStorage* storage) { active = storage; }

std::unique_ptr<PreferenceStorage> OpenPrefs(const std::filesystem::path& path) {
  PreferenceStorage::OpenResult opened = PreferenceStorage::Open(path);
  if (!opened.storage) throw std::runtime_error(opened.message);
  if (!opened.message.empty()) Log::Error(opened.message);
  return std::move(opened.storage);
}

}  // namespace engine
