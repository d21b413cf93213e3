// Dependencies point one way: app -> game -> engine <- backends, and within the backends a platform
// layer (sdl) -> the renderer (gl), which reads only the frame the engine fills; in the engine the UI
// adds to that frame, so render never includes ui. A source file that includes across that
// direction fails here, naming the file, the line and the include.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Rule {
  const char* folder;     // sources below this folder of the repository
  const char* forbidden;  // an include path matching this is a layer break
  const char* why;
};

const Rule kRules[] = {
    {"engine", R"(^(game|backends|app)/)", "the engine knows nothing of the game, the backends or the apps"},
    {"engine", R"(^(SDL|epoxy/|GL/|GLES))",
     "the engine reaches the platform only through its backend contract"},
    {"engine/core", R"(^engine/prefs/)",
     "the core runs without a saved game: the app opens it and hands it in"},
    {"game", R"(^(backends|app)/)", "game code runs on every backend"},
    {"game", R"(^(SDL|epoxy/|GL/|GLES))", "game code never calls SDL or OpenGL"},
    {"backends", R"(^(game|app)/)", "a backend serves the engine, not the game"},
    {"backends/gl", R"(^(SDL|backends/(sdl|headless)/))",
     "the renderer pairs with every platform layer, knowing none"},
    {"backends/gl",
     R"(^engine/(?!(render/(RenderFrame|RenderQuality|Material|MeshCache|Mesh|Picture|Rect|TextMetrics))"
     R"(|platform/Renderer|core/(Math|Log))\.hpp$))",
     "the renderer reads the frame description, mesh, material and picture data, installs its font's "
     "measures and implements the platform contract, never the scene, the UI or the asset files"},
    {"engine/render", R"(^engine/ui/)",
     "the UI draws by adding to the frame; the renderer's room knows nothing of it"},
};

std::vector<std::string> Breaks(const Rule& rule) {
  const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  const std::regex forbidden(rule.forbidden);
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(rule.folder)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      std::smatch m;
      if (std::regex_search(line, m, include) && std::regex_search(m[1].str(), forbidden))
        found.push_back(entry.path().string() + ":" + std::to_string(n) + ": " + m[1].str());
    }
  }
  return found;
}

TEST(IncludeLayers, NoSourceIncludesAgainstTheLayers) {
  // The tests run from the repository root.
  ASSERT_TRUE(fs::is_directory("engine")) << "run from the repository root";
  for (const Rule& rule : kRules) {
    for (const std::string& b : Breaks(rule)) ADD_FAILURE() << b << " (" << rule.why << ")";
  }
}

struct Planted {
  const char* file;     // in a scratch tree
  const char* include;  // what it includes
  bool isBreak;
};

TEST(IncludeLayers, TheCheckSeesABreak) {
  // Planted includes in a scratch tree: each break is found, and only the breaks, so a silent pass
  // means a clean tree.
  const Planted planted[] = {
      {"engine/core/Bad.cpp", "game/battle/EnemyController.hpp", true},
      {"engine/core/Saves.cpp", "engine/prefs/Prefs.hpp", true},
      {"backends/gl/Walks.cpp", "engine/render/Camera.hpp", true},
      {"backends/gl/Steps.cpp", "engine/core/Engine.hpp", true},
      {"backends/gl/Windows.cpp", "backends/sdl/SdlWindow.hpp", true},
      {"backends/gl/Reads.cpp", "engine/render/RenderFrame.hpp", false},
      {"backends/gl/Meshes.cpp", "engine/render/MeshCache.hpp", false},
      {"backends/gl/Pictures.cpp", "engine/ui/Sprite.hpp", true},
      {"backends/gl/Files.cpp", "engine/scene/AssetDatabase.hpp", true},
      {"backends/gl/Draws.cpp", "engine/render/Picture.hpp", false},
      {"engine/render/Asks.cpp", "engine/ui/UiSystem.hpp", true},
      {"engine/ui/Fills.cpp", "engine/render/RenderFrame.hpp", false},
      {"backends/sdl/Pairs.cpp", "backends/gl/GlRenderer.hpp", false},
  };
  const fs::path dir = fs::temp_directory_path() / ("gatehold-layer-check-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  for (const Planted& p : planted) {
    fs::create_directories((dir / p.file).parent_path());
    std::ofstream(dir / p.file) << "#include \"" << p.include << "\"\n";
  }
  const fs::path cwd = fs::current_path();
  fs::current_path(dir);
  std::vector<std::string> found;
  for (const Rule& rule : kRules)
    if (fs::is_directory(rule.folder))
      for (const std::string& b : Breaks(rule)) found.push_back(b);
  fs::current_path(cwd);
  fs::remove_all(dir);
  for (const Planted& p : planted) {
    const std::string hit = std::string(p.file) + ":1: " + p.include;
    const auto n = std::count_if(found.begin(), found.end(),
                                 [&](const std::string& b) { return b.find(hit) != std::string::npos; });
    EXPECT_EQ(n, p.isBreak ? 1 : 0) << hit;
  }
}

}  // namespace
