#pragma once
#include <stdexcept>

namespace engine {

/// Thrown by the sound file readers (WAV, Ogg Vorbis) and the WAV writer. what() is
/// "<file or clip name>: <what is wrong>", e.g. "sounds/shoot.wav: data chunk at byte 36 runs past
/// the end of the file: claims 800 bytes, 120 remain".
class WavError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
