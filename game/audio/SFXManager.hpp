#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
struct AudioClip;
class AudioListener;
}  // namespace engine

namespace game {

/// One named sound of the table.
struct SoundEffect {
  std::string soundID;
  std::shared_ptr<engine::AudioClip> soundClip;
  float volume = 1;  // 0 to 1
};

/// Plays short sounds by name at the scene's audio listener.
class SFXManager : public engine::Component {
 public:
  static constexpr const char* SHOW_MISSION = "showmissionui";
  static constexpr const char* HIDE_MISSION = "hidemissionui";
  static constexpr const char* MISSIOM_STARTED = "started";
  static constexpr const char* MISSION_FAILED = "failed";
  static constexpr const char* MISSION_SUCCESS = "success";
  static constexpr const char* MISSION_OBJECT_BREAK = "break";
  static constexpr const char* MISSION_CHECKPOINT = "checkpoint";
  static constexpr const char* MISSION_FINISHPOINT = "finishpoint";

  std::vector<SoundEffect> effects;

  /// The open scene's manager (found again once the remembered one is gone), or nullptr.
  static SFXManager* Instance();
  /// Plays the first entry named exactly `id`; nothing when none matches.
  void PlaySFX(const std::string& id);

 private:
  void _Play(const std::shared_ptr<engine::AudioClip>& clip, float volume);
  engine::Ref<engine::AudioListener> _listener;
};

}  // namespace game
