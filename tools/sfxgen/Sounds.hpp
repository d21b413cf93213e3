#pragma once
// The recipes of the game's sound effects and music loops.
#include <functional>
#include <string>
#include <vector>

#include "tools/sfxgen/Track.hpp"

namespace sfxgen {

/// One sound: its file name without extension, and the recipe that mixes it (before fades and
/// normalising, which the caller applies).
struct Sound {
  std::string name;
  std::function<Track()> make;
};

/// Every sound of the game in a fixed order; the same recipes always give the same samples.
std::vector<Sound> GameSounds();

}  // namespace sfxgen
