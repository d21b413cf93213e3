#pragma once

namespace game {

/// The player's music choice as the saved game holds it. The settings screen stores it and
/// pushes each change to the music player; the music player reads it each time it is enabled.
struct MusicSettings {
  static constexpr const char* AUDIO_KEY = "nkasdl2w";
  static constexpr const char* VOLUME_KEY = "sccfraw";

  /// Music on; true when nothing is stored.
  static bool CurrentAudio();
  /// Music volume 0 to 1; 1 when nothing is stored.
  static float CurrentVolume();
};

}  // namespace game
