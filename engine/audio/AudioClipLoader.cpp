// Clips in scene and prefab fields ("sounds/shoot.wav") are read from WAV files through the asset
// database, which looks in the asset folder and then in the search folders (the build's
// generated sounds).
#include <memory>

#include "engine/audio/AudioClip.hpp"
#include "engine/scene/AssetDatabase.hpp"

namespace engine {
namespace {
[[maybe_unused]] const bool clipLoader = [] {
  AssetDatabase::RegisterLoader(typeid(AudioClip), [](AssetDatabase& db, const std::string& assetPath) {
    // WavError names the file and what is wrong with it.
    return std::static_pointer_cast<void>(std::make_shared<AudioClip>(LoadWav(db.FullPath(assetPath))));
  });
  return true;
}();
}  // namespace
}  // namespace engine
