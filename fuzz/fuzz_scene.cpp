// Arbitrary bytes as a scene file: the loader must refuse bad data with a LoadError and never
// crash or hang; a scene that loads must also run a few frames and tear down cleanly. Besides the
// shipped assets, inputs can reach a few hostile prefabs (cycles, long chains) written at start.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "backends/headless/HeadlessRunner.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/LoadError.hpp"
#include "engine/scene/SceneLoader.hpp"

namespace {

// A folder of prefabs that contain themselves, each other or a long chain of others; removed
// when the fuzzer exits.
struct HostilePrefabs {
  HostilePrefabs();
  ~HostilePrefabs() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  std::filesystem::path root;
};

HostilePrefabs::HostilePrefabs() {
  char pattern[] = "/tmp/gatehold-fuzz-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) std::abort();
  root = made;
  std::filesystem::create_directories(root / "prefabs");
  const auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(root / "prefabs" / name) << text;
  };
  write("self.json", R"({"name": "Self", "children": [{"prefab": "prefabs/self.json"}]})");
  write("a.json", R"({"name": "A", "children": [{"prefab": "prefabs/b.json"}]})");
  write("b.json", R"({"name": "B", "children": [{"prefab": "prefabs/a.json"}]})");
  for (int i = 0; i < 40; ++i)
    write("chain" + std::to_string(i) + ".json",
          R"({"name": "C", "children": [{"prefab": "prefabs/chain)" + std::to_string(i + 1) + R"(.json"}]})");
  write("chain40.json", R"({"name": "End"})");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetEcho(false), true);
  (void)quiet;
  static const HostilePrefabs hostile;
  engine::EngineOptions options;
  options.searchFolders.insert(options.searchFolders.begin(), hostile.root.string());
  engine::Engine engine(options);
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
