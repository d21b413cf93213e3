// Arbitrary bytes as a scene file: the loader must refuse bad data with a LoadError and never
// crash; a scene that loads must also run a few frames and tear down cleanly.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "backends/headless/HeadlessRunner.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/LoadError.hpp"
#include "engine/scene/SceneLoader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetEcho(false), true);
  (void)quiet;
  engine::Engine engine;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    engine::SceneLoader::LoadAdditive(text, "fuzz.json", engine.ActiveScene());
    engine::HeadlessRunner(engine).Step(3);
  } catch (const engine::LoadError&) {
    // Refused with a message: the expected outcome for almost every input.
  }
  engine::Log::Clear();
  return 0;
}
