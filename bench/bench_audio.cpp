// Reading the music at load: the menu loop decoded from the shipped Ogg Vorbis file, and the same
// loop read from sfxgen's WAV, as the game read it before the music was compressed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_DecodeMenuMusicOgg(benchmark::State& state) {
  const auto bytes = Read(fs::path(GATEHOLD_GENERATED_ASSET_DIR) / "sounds/menu_music.ogg");
  for (auto _ : state) benchmark::DoNotOptimize(engine::LoadOggFromMemory(bytes, "menu_music"));
}
BENCHMARK(BM_DecodeMenuMusicOgg)->Unit(benchmark::kMillisecond);

void BM_ReadMenuMusicWav(benchmark::State& state) {
  const auto bytes =
      Read(fs::path(GATEHOLD_GENERATED_ASSET_DIR).parent_path() / "music-loops/menu_music.wav");
  for (auto _ : state) benchmark::DoNotOptimize(engine::LoadWavFromMemory(bytes, "menu_music"));
}
BENCHMARK(BM_ReadMenuMusicWav)->Unit(benchmark::kMillisecond);

}  // namespace
