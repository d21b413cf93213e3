/*
 * Stands in for a sound device by keeping a list of live voices. Play adds a voice under a fresh
 * id, and a log entry when keepPlays is set; Advance moves the voices' time on and removes those
 * whose clip has run out. The other per-voice calls look the id up in that list, so an id that has
 * ended or was stopped changes nothing and reads as not playing.
 */
#include "backends/headless/RecordingAudioDevice.hpp"

#include <algorithm>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Engine.hpp"

namespace engine {
namespace {
// Frame times summed in floating point land a hair short of an exact clip length.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

VoiceId RecordingAudioDevice::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop,
                                   std::optional<Vec3> position) {
  if (!clip) return kNoVoice;
  const VoiceId id = next_++;
  volume = ClampVolume(volume);
  if (keepPlays)
    plays.push_back(
        {clip->name, volume, loop, position, Engine::HasCurrent() ? Engine::Current().FrameCount() : 0, id});
  // Read before the push below moves the clip away and leaves this pointer null.
  const double length = clip->LengthSeconds();
  voices_.push_back({id, std::move(clip), length, 0, volume, loop});
  return id;
}

RecordingAudioDevice::Voice* RecordingAudioDevice::Find(VoiceId voice) {
  for (Voice& v : voices_)
    if (v.id == voice) return &v;
  return nullptr;
}

const RecordingAudioDevice::Voice* RecordingAudioDevice::Find(VoiceId voice) const {
  return const_cast<RecordingAudioDevice*>(this)->Find(voice);
}

void RecordingAudioDevice::Stop(VoiceId voice) {
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void RecordingAudioDevice::Pause(VoiceId voice) {
  if (Voice* v = Find(voice)) v->paused = true;
}

void RecordingAudioDevice::Resume(VoiceId voice) {
  if (Voice* v = Find(voice)) v->paused = false;
}

void RecordingAudioDevice::SetVolume(VoiceId voice, float volume) {
  if (Voice* v = Find(voice)) v->volume = ClampVolume(volume);
}

bool RecordingAudioDevice::IsPlaying(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && !v->paused;
}

void RecordingAudioDevice::Advance(double realSeconds) {
  // A negative step counts as zero, so a voice's time never runs backwards.
  for (Voice& v : voices_)
    if (!v.paused) v.elapsed += std::max(realSeconds, 0.0);
  // Looping voices stay until they are stopped. A 0.5 s clip whose 30 steps of 1/60 s sum to
  // 0.49999999 still ends on the 30th.
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.elapsed + kTimeEpsilon >= v.length; });
}

std::optional<float> RecordingAudioDevice::VoiceVolume(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? std::optional<float>(v->volume) : std::nullopt;
}

std::optional<double> RecordingAudioDevice::VoiceTime(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? std::optional<double>(v->elapsed) : std::nullopt;
}

}  // namespace engine
