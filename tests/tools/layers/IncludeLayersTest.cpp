// Dependencies point one way: app -> game -> engine <- backends. A source file that includes
// across that direction fails here, naming the file, the line and the include.
#include <gtest/gtest.h>
#include <unistd.h>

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
    {"game", R"(^(backends|app)/)", "game code runs on every backend"},
    {"game", R"(^(SDL|epoxy/|GL/|GLES))", "game code never calls SDL or OpenGL"},
    {"backends", R"(^(game|app)/)", "a backend serves the engine, not the game"},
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

TEST(IncludeLayers, TheCheckSeesABreak) {
  // A planted break in a scratch tree is found, so a silent pass means a clean tree.
  const fs::path dir = fs::temp_directory_path() / ("gatehold-layer-check-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "engine" / "core");
  std::ofstream(dir / "engine" / "core" / "Bad.cpp") << "#include \"game/battle/EnemyController.hpp\"\n";
  const fs::path cwd = fs::current_path();
  fs::current_path(dir);
  const auto found = Breaks(kRules[0]);
  fs::current_path(cwd);
  fs::remove_all(dir);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(found[0].find("Bad.cpp:1: game/battle/EnemyController.hpp"), std::string::npos) << found[0];
}

}  // namespace
