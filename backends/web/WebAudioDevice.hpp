#pragma once
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/platform/AudioDevice.hpp"

namespace engine {

/// Sound output through the page's Web Audio: one AudioContext, each clip uploaded once as an
/// AudioBuffer and kept while the clip lives, each voice a buffer source through its own gain.
/// Time is the context's clock: a voice without `loop` has ended once the clock passes its end.
/// Positions of one-shots are not spatialised (as on the desktop).
///
/// The browser keeps the context suspended until the player first touches the page (a tap, a
/// click, a key), and this device keeps it suspended while the page is hidden; the clock stands
/// still meanwhile, so voices hold where they are. Looping sounds asked for before the first touch
/// (the menu's music) start at that touch from their beginning; one-shots asked for before it are
/// dropped (kNoVoice), since they would all burst out at once, late, when the player touches.
/// Without Web Audio in the browser it logs once and stays silent. One at a time.
class WebAudioDevice : public AudioDevice {
 public:
  /// Makes the page's audio context (suspended until the first touch).
  WebAudioDevice();
  /// Stops every voice and closes the context.
  ~WebAudioDevice() override;
  WebAudioDevice(const WebAudioDevice&) = delete;
  WebAudioDevice& operator=(const WebAudioDevice&) = delete;

  /// False when the page has no Web Audio and this device is silent.
  bool IsOpen() const { return open_; }

  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop,
               std::optional<Vec3> position) override;
  void Stop(VoiceId voice) override;
  /// Notes where the voice is and ends its source (a buffer source cannot pause).
  void Pause(VoiceId voice) override;
  /// A new source from the place Pause noted.
  void Resume(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  void StopAll() override;
  /// Frees the voices the context's clock has run past, and the buffers of clips nobody holds.
  void Advance(double realSeconds) override;

 private:
  struct Voice {
    VoiceId id = kNoVoice;
    std::shared_ptr<const AudioClip> clip;  // keeps the clip's buffer while the voice lasts
    int buffer = 0;
    int source = 0;        // the page's source; 0 while paused
    double startedAt = 0;  // the context's clock when the source started
    double offset = 0;     // seconds into the clip the source started at
    double length = 0;     // the clip's seconds
    float volume = 0;
    bool loop = false;

    bool Ended(double now) const { return !loop && source != 0 && now >= startedAt + length - offset; }
    /// Seconds into the clip at `now`.
    double Position(double now) const;
  };
  struct Uploaded {
    std::weak_ptr<const AudioClip> clip;
    int buffer = 0;  // 0 for clips that cannot be played
  };

  int BufferFor(const std::shared_ptr<const AudioClip>& clip);
  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;
  void Start(Voice& v);
  void Release(Uploaded& u);

  bool open_ = false;
  VoiceId next_ = 1;
  std::vector<Voice> voices_;
  std::unordered_map<const AudioClip*, Uploaded> uploaded_;
};

}  // namespace engine
