// Clips in scene and prefab fields ("sounds/shoot.wav", "sounds/menu_music.ogg") are read through
// the asset database, which looks in the asset folder and then in the search folders (the build's
// generated sounds): a path ending in .ogg as Ogg Vorbis, any other as WAV.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/WavError.hpp"
#include "engine/scene/AssetDatabase.hpp"

namespace engine {
namespace {
[[maybe_unused]] const bool clipLoader = [] {
  AssetDatabase::RegisterLoader(typeid(AudioClip), [](AssetDatabase& db, const std::string& assetPath) {
    // A sound goes through the checks of every data file (a pipe or a folder in its place is
    // refused, not waited on); WavError names the file and what is wrong with it.
    const std::string path = db.FullPath(assetPath);
    std::string file;
    try {
      file = AssetDatabase::ReadFile(path, AssetDatabase::kMaxMediaBytes);
    } catch (const std::runtime_error& e) {
      throw WavError(e.what());
    }
    const std::span bytes{reinterpret_cast<const std::uint8_t*>(file.data()), file.size()};
    const std::filesystem::path name(path);
    auto clip = std::make_shared<AudioClip>(name.extension() == ".ogg" ? LoadOggFromMemory(bytes, path)
                                                                       : LoadWavFromMemory(bytes, path));
    clip->name = name.stem().string();
    return std::static_pointer_cast<void>(clip);
  });
  return true;
}();
}  // namespace
}  // namespace engine
