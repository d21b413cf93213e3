/*
 * Plays clips through the page's audio functions, with a list of voices and one uploaded buffer
 * per clip. Play finds or uploads the buffer, starts a source and notes the time; from then on a
 * voice's position is worked out from the page's audio clock. Pausing stops the source and keeps
 * the offset, so a voice with source 0 is a paused one, and Resume starts a new source from there.
 * Advance has to be called regularly, since it drops ended voices and frees the buffers of clips
 * that are gone.
 */
#include "backends/web/WebAudioDevice.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Log.hpp"

// The page's side, in WebAudio.js.
extern "C" {
int gh_audio_open();
void gh_audio_close();
int gh_audio_touched();
double gh_audio_now();
int gh_audio_upload(const std::int16_t* samples, int channels, int frames, int rate, char* error,
                    int errorSize);
void gh_audio_free_buffer(int buffer);
int gh_audio_start(int buffer, double offset, int loop, float volume);
void gh_audio_stop(int source);
void gh_audio_set_volume(int source, float volume);
}

namespace engine {
namespace {
bool deviceInUse = false;  // the page's side holds one context
}  // namespace

WebAudioDevice::WebAudioDevice() {
  if (deviceInUse) {
    Log::Error("audio: a second WebAudioDevice was made while one is open; this one stays silent");
    return;
  }
  if (gh_audio_open() == 0) {
    Log::Warning("audio: this browser has no Web Audio; the game runs silent");
    return;
  }
  open_ = true;
  deviceInUse = true;
}

WebAudioDevice::~WebAudioDevice() {
  // A device that never opened must not close the context or clear the flag, which may belong to
  // another one.
  if (!open_) return;
  StopAll();
  for (auto& [clip, u] : uploaded_) Release(u);
  gh_audio_close();
  deviceInUse = false;
}

// With length 2, offset 0.5 and a start at 10, the time 12 gives 2.5: a loop wraps to 0.5, a
// one-shot stays at 2.
double WebAudioDevice::Voice::Position(double now) const {
  if (source == 0) return offset;
  const double at = offset + std::max(0.0, now - startedAt);
  return loop ? std::fmod(at, length) : std::min(at, length);
}

void WebAudioDevice::Release(Uploaded& u) {
  if (u.buffer != 0) gh_audio_free_buffer(u.buffer);
  u.buffer = 0;
}

int WebAudioDevice::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
  auto it = uploaded_.find(clip.get());
  if (it != uploaded_.end()) {
    const auto& held = it->second.clip;
    // The same address may belong to a new clip once the old one is gone.
    if (!held.owner_before(clip) && !clip.owner_before(held)) return it->second.buffer;
    // The stale entry has to go first, because emplace does not replace an existing key.
    Release(it->second);
    uploaded_.erase(it);
  }
  // The buffer stays 0 for a clip that is empty, too long or refused, and Play then returns
  // kNoVoice.
  Uploaded u{clip, 0};
  const std::size_t frames = clip->FrameCount();
  if (frames > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    Log::Error("audio: " + clip->name + ": " + std::to_string(frames) + " frames is too long to play");
  } else if (frames > 0) {
    char error[256] = "";
    u.buffer = gh_audio_upload(clip->samples.data(), clip->channels, static_cast<int>(frames),
                               clip->sampleRate, error, sizeof error);
    // Once per clip: the failure is kept.
    if (u.buffer == 0)
      Log::Error("audio: " + clip->name + " (" + std::to_string(clip->sampleRate) + " Hz x" +
                 std::to_string(clip->channels) + "): the browser cannot play it: " + error);
  }
  return uploaded_.emplace(clip.get(), std::move(u)).first->second.buffer;
}

WebAudioDevice::Voice* WebAudioDevice::Find(VoiceId voice) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
  return it != voices_.end() ? &*it : nullptr;
}

const WebAudioDevice::Voice* WebAudioDevice::Find(VoiceId voice) const {
  auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
  return it != voices_.end() ? &*it : nullptr;
}

void WebAudioDevice::Start(Voice& v) {
  v.startedAt = gh_audio_now();
  v.source = gh_audio_start(v.buffer, v.offset, v.loop ? 1 : 0, v.volume);
}

VoiceId WebAudioDevice::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop,
                             std::optional<Vec3>) {
  if (!open_ || !clip) return kNoVoice;
  // Before the player's first touch the context cannot run: a one-shot would wait and then sound
  // late, together with every other one asked for meanwhile.
  if (!loop && gh_audio_touched() == 0) return kNoVoice;
  const int buffer = BufferFor(clip);
  if (buffer == 0) return kNoVoice;
  Voice v;
  v.id = next_++;
  // Read before the move below, which leaves clip null.
  v.length = clip->LengthSeconds();
  v.clip = std::move(clip);
  v.buffer = buffer;
  v.volume = ClampVolume(volume);
  v.loop = loop;
  Start(v);
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

void WebAudioDevice::Stop(VoiceId voice) {
  Voice* v = Find(voice);
  if (!v) return;
  if (v->source != 0) gh_audio_stop(v->source);
  // Find points into the vector, so the distance from data() is the index to erase; v is not valid
  // afterwards.
  voices_.erase(voices_.begin() + (v - voices_.data()));
}

void WebAudioDevice::Pause(VoiceId voice) {
  Voice* v = Find(voice);
  if (!v || v->source == 0) return;
  const double now = gh_audio_now();
  if (v->Ended(now)) return;
  // Taken while source is still set, since Position returns the old offset once it is 0. A voice
  // started at offset 1 and paused 2 seconds later keeps 3, if it is longer than that.
  v->offset = v->Position(now);
  gh_audio_stop(v->source);
  v->source = 0;
}

// A voice that still has a source is left alone, so it never sounds twice.
void WebAudioDevice::Resume(VoiceId voice) {
  if (Voice* v = Find(voice); v && v->source == 0) Start(*v);
}

void WebAudioDevice::SetVolume(VoiceId voice, float volume) {
  Voice* v = Find(voice);
  if (!v) return;
  // Kept for a paused voice too, as Start passes it to the next source.
  v->volume = ClampVolume(volume);
  if (v->source != 0) gh_audio_set_volume(v->source, v->volume);
}

// False for a paused voice, an unknown id, and a voice that has ended but not yet been removed by
// Advance.
bool WebAudioDevice::IsPlaying(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && v->source != 0 && !v->Ended(gh_audio_now());
}

void WebAudioDevice::StopAll() {
  for (const Voice& v : voices_)
    if (v.source != 0) gh_audio_stop(v.source);
  voices_.clear();
}

// The time step passed in is ignored; the page's audio clock decides what has ended.
void WebAudioDevice::Advance(double) {
  if (!open_) return;
  const double now = gh_audio_now();
  std::erase_if(voices_, [now](const Voice& v) {
    if (!v.Ended(now)) return false;
    gh_audio_stop(v.source);
    return true;
  });
  for (auto it = uploaded_.begin(); it != uploaded_.end();) {
    // The entry does not keep its clip alive, so the buffer is freed once the clip's last owner
    // lets go.
    if (it->second.clip.expired()) {
      Release(it->second);
      it = uploaded_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
