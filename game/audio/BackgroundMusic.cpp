#include "game/audio/BackgroundMusic.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "game/audio/MusicSettings.hpp"
#include "game/audio/SceneMusic.hpp"

namespace game {

ENGINE_COMPONENT(BackgroundMusic) {
  Method("Unmute", &BackgroundMusic::Unmute);
  Method("Volume", &BackgroundMusic::Volume);
}

namespace {
engine::Ref<BackgroundMusic> instance;  // the surviving player
const engine::StaticReset reset([] { instance = nullptr; });
}  // namespace

BackgroundMusic* BackgroundMusic::Instance() { return instance.Get(); }

void BackgroundMusic::Awake() {
  engine::AudioSource* audio = GetComponent<engine::AudioSource>();
  if (instance && instance.Get() != this) {
    duplicate = true;
    // The copy's source must not sound beside the survivor's, whatever the scene says of it.
    if (audio) audio->Stop();
    // Designer calls bound to this copy (the settings' toggle and slider) reach the survivor.
    engine::Engine::Current().Replace(Owner(), instance->Owner());
    return;
  }
  instance = this;
  engine::Engine::Current().DontDestroyOnLoad(Owner());
  _audio = audio;
  if (audio) {
    ownTrack = audio->clip;
    // Only this player starts the music, once the settings have been read.
    audio->playOnAwake = false;
  }
}

void BackgroundMusic::OnEnable() {
  if (duplicate) return;
  _Mute = !MusicSettings::CurrentAudio();
  _Volume = MusicSettings::CurrentVolume();
  FollowScene();
  Apply();
  ApplyVolume();
}

void BackgroundMusic::Update() {
  if (!duplicate) FollowScene();
}

void BackgroundMusic::Unmute(bool isMute) {
  _Mute = isMute;
  Apply();
}

void BackgroundMusic::Volume(float value) {
  _Volume = value;
  ApplyVolume();
}

void BackgroundMusic::FollowScene() {
  engine::AudioSource* audio = _audio.Get();
  if (!audio) return;
  const SceneMusic* scene = SceneMusic::Current();
  const std::shared_ptr<engine::AudioClip> track = scene ? scene->clip : ownTrack;
  const float level = scene ? scene->volume : 1.0f;
  if (track == audio->clip && level == trackLevel) return;
  trackLevel = level;
  ApplyVolume();
  if (track == audio->clip) return;
  // A cut: the scene change behind the loading screen is the break between the two tracks.
  audio->Stop();
  audio->clip = track;
  Apply();
}

void BackgroundMusic::Apply() {
  engine::AudioSource* audio = _audio.Get();
  if (!audio) return;
  if (_Mute)
    audio->Stop();
  else if (!audio->IsPlaying())
    audio->Play();
}

void BackgroundMusic::ApplyVolume() {
  if (engine::AudioSource* audio = _audio.Get()) audio->SetVolume(_Volume * trackLevel);
}

}  // namespace game
