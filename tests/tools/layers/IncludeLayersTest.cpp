// Dependencies point one way: app -> game -> engine <- backends, and within the backends a platform
// layer (sdl) -> the renderer (gl), which reads only the frame the engine fills; in the engine the UI
// adds to that frame, so render never includes ui. A source file that includes across that
// direction fails here, naming the file, the line and the include. Within engine/ and game/ the
// folders (core, scene, ...; battle, missions, ...) include one another one way too: an include that
// closes a circle of folders fails, naming one include of each step.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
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
    {"engine", R"(^(SDL|epoxy/|GL/|GLES|emscripten/))",
     "the engine reaches the platform only through its backend contract"},
    {"engine/core", R"(^engine/prefs/)",
     "the core runs without a saved game: the app opens it and hands it in"},
    {"game", R"(^(backends|app)/)", "game code runs on every backend"},
    {"game", R"(^(SDL|epoxy/|GL/|GLES|emscripten/))", "game code never calls SDL, the browser or OpenGL"},
    {"backends", R"(^(game|app)/)", "a backend serves the engine, not the game"},
    {"backends/gl", R"(^(SDL|emscripten/|backends/(sdl|headless|web)/))",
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
      {"backends/gl/Pages.cpp", "backends/web/WebApp.hpp", true},
      {"backends/gl/Canvases.cpp", "emscripten/html5.h", true},
      {"game/shell/Tabs.cpp", "emscripten/emscripten.h", true},
      {"backends/web/Pairs.cpp", "backends/gl/GlRenderer.hpp", false},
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

// A tree whose first-level folders include each other one way. `joined` maps a folder to the one
// it forms a single layer with (their includes of each other are that layer's own business).
struct Tree {
  const char* root;
  std::map<std::string, std::string> joined;
};

void PrintTo(const Tree& tree, std::ostream* out) { *out << tree.root << "/"; }

const Tree kTrees[] = {
    {"game", {}},
    // The backend contracts in engine/platform belong to the core, which they are written in.
    {"engine", {{"platform", "core"}}},
};

// The first-level folders of `tree` and, for each folder that includes from another, one such
// include ("file:line: path"); files directly in its root belong to no folder.
using FolderEdges = std::map<std::string, std::map<std::string, std::string>>;

FolderEdges IncludesBetweenFolders(const Tree& tree) {
  const fs::path root = tree.root;
  const auto folder = [&](const fs::path& rel) {
    const std::string name = rel.begin()->string();
    const auto joined = tree.joined.find(name);
    return joined == tree.joined.end() ? name : joined->second;
  };
  const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  FolderEdges edges;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const auto ext = entry.path().extension();
    const fs::path rel = entry.path().lexically_relative(root);
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp") || !rel.has_parent_path()) continue;
    const std::string from = folder(rel);
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const fs::path target = fs::path(m[1].str()).lexically_relative(root);
      if (target.empty() || *target.begin() == ".." || !target.has_parent_path()) continue;
      const std::string to = folder(target);
      if (to != from)
        edges[from].try_emplace(to, entry.path().string() + ":" + std::to_string(n) + ": " + m[1].str());
    }
  }
  return edges;
}

bool Reaches(const FolderEdges& edges, const std::string& from, const std::string& to) {
  std::set<std::string> seen;
  std::vector<std::string> open{from};
  while (!open.empty()) {
    const std::string at = open.back();
    open.pop_back();
    if (at == to) return true;
    if (!seen.insert(at).second || !edges.contains(at)) continue;
    for (const auto& [next, include] : edges.at(at)) open.push_back(next);
  }
  return false;
}

// Every step a -> b between folders of `tree` from which b leads back to a, with one include
// that makes it.
std::vector<std::string> FolderCycles(const Tree& tree) {
  const FolderEdges edges = IncludesBetweenFolders(tree);
  std::vector<std::string> found;
  for (const auto& [from, targets] : edges)
    for (const auto& [to, include] : targets)
      if (Reaches(edges, to, from))
        found.push_back(std::string(from).append(" -> ").append(to).append(" (").append(include) + ")");
  return found;
}

class FolderCycle : public testing::TestWithParam<Tree> {};

TEST_P(FolderCycle, FoldersIncludeEachOtherOneWay) {
  const char* root = GetParam().root;
  ASSERT_TRUE(fs::is_directory(root)) << "run from the repository root";
  for (const std::string& step : FolderCycles(GetParam()))
    ADD_FAILURE() << step << " is a step of a circle of folders: " << root
                  << "/ folders include each other one way";
}

INSTANTIATE_TEST_SUITE_P(IncludeLayers, FolderCycle, testing::ValuesIn(kTrees),
                         [](const testing::TestParamInfo<Tree>& info) {
                           return std::string(info.param.root);
                         });

TEST(IncludeLayers, TheCycleCheckSeesACircle) {
  // A scratch tree where a and b include each other through c, d includes a one way, and e and f,
  // one layer, include each other: the steps of the circle are named, the rest is not.
  const Planted planted[] = {
      {"e/Six.cpp", "game/f/Seven.hpp", false}, {"f/Seven.cpp", "game/e/Six.hpp", false},
      {"a/One.cpp", "game/b/Two.hpp", true},    {"b/Two.hpp", "game/c/Three.hpp", true},
      {"c/Three.cpp", "game/a/One.hpp", true},  {"d/Four.cpp", "game/a/One.hpp", false},
      {"a/Five.cpp", "game/a/Own.hpp", false},  {"Root.hpp", "game/d/Four.hpp", false},
  };
  const fs::path dir = fs::temp_directory_path() / ("gatehold-cycle-check-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  for (const Planted& p : planted) {
    fs::create_directories((dir / "game" / p.file).parent_path());
    std::ofstream(dir / "game" / p.file) << "// a planted file\n#include \"" << p.include << "\"\n";
  }
  const fs::path cwd = fs::current_path();
  fs::current_path(dir);
  const std::vector<std::string> found = FolderCycles({"game", {{"f", "e"}}});
  fs::current_path(cwd);
  fs::remove_all(dir);
  for (const Planted& p : planted) {
    const std::string hit = "game/" + std::string(p.file) + ":2: " + p.include;
    const auto n = std::count_if(found.begin(), found.end(),
                                 [&](const std::string& b) { return b.find(hit) != std::string::npos; });
    EXPECT_EQ(n, p.isBreak ? 1 : 0) << hit;
  }
}

// Heavy headers kept out of the headers that components and game code include, even through
// other headers: JSON belongs to the data layer, threads to the .cpp files that start them.
struct Reach {
  const char* target;     // an include, as written between the brackets
  const char* allowedIn;  // headers below this folder may reach it ("" for none)
  const char* why;
};

const Reach kReaches[] = {
    {"nlohmann/json.hpp", "engine/scene/",
     "JSON stays in the data layer: values are read in .cpp files, and a declaration that needs the type "
     "includes engine/scene/JsonFwd.hpp"},
    {"thread", "", "threads are started in .cpp files; no header of the engine or the game pulls them in"},
};

const char* const kReachFolders[] = {"engine", "game"};

// The includes of each file, read once: quoted ones name a file from the repository root.
class IncludeGraph {
 public:
  struct Include {
    std::string name;
    bool quoted;
  };

  const std::vector<Include>& Of(const std::string& file) {
    auto [it, added] = files_.try_emplace(file);
    if (!added) return it->second;
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (std::regex_search(line, m, include)) it->second.push_back({m[2].str(), m[1].str() == "\""});
    }
    return it->second;
  }

  // The shortest chain of includes from `header` to `target`, "a.hpp -> b.hpp -> target"; "" when
  // no chain gets there.
  std::string ChainTo(const std::string& header, const std::string& target) {
    std::map<std::string, std::string> cameFrom{{header, ""}};
    std::deque<std::string> queue{header};
    while (!queue.empty()) {
      const std::string file = queue.front();
      queue.pop_front();
      for (const Include& inc : Of(file)) {
        if (inc.name == target) {
          std::string chain = inc.name;
          for (std::string at = file; !at.empty(); at = cameFrom[at]) chain = at + " -> " + chain;
          return chain;
        }
        if (inc.quoted && fs::is_regular_file(inc.name) && cameFrom.try_emplace(inc.name, file).second)
          queue.push_back(inc.name);
      }
    }
    return "";
  }

 private:
  std::map<std::string, std::vector<Include>> files_;
};

// Every header below the checked folders that reaches a target outside where it is allowed.
std::vector<std::string> HeavyReaches() {
  IncludeGraph graph;
  std::vector<std::string> found;
  for (const char* folder : kReachFolders) {
    if (!fs::is_directory(folder)) continue;
    std::vector<std::string> headers;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.is_regular_file() && entry.path().extension() == ".hpp")
        headers.push_back(entry.path().string());
    std::sort(headers.begin(), headers.end());
    for (const std::string& h : headers)
      for (const Reach& r : kReaches) {
        if (*r.allowedIn && h.starts_with(r.allowedIn)) continue;
        if (const std::string chain = graph.ChainTo(h, r.target); !chain.empty())
          found.push_back(h + " reaches <" + r.target + ">: " + chain + " (" + r.why + ")");
      }
  }
  return found;
}

TEST(IncludeLayers, HeadersKeepJsonAndThreadsOut) {
  ASSERT_TRUE(fs::is_directory("engine")) << "run from the repository root";
  for (const std::string& r : HeavyReaches()) ADD_FAILURE() << r;
}

struct PlantedHeader {
  const char* file;
  const char* text;
  const char* found;  // the report's start, "" when the header is clean
};

TEST(IncludeLayers, TheReachCheckFollowsIncludeChains) {
  // A scratch tree: chains through other headers are followed and reported whole, the data layer
  // and the forward declarations of JSON pass, and a cycle of headers ends the walk.
  const PlantedHeader planted[] = {
      {"engine/scene/Codec.hpp", "#include <nlohmann/json.hpp>\n", ""},
      {"engine/scene/Fields.hpp", "#include \"engine/scene/Codec.hpp\"\n", ""},
      {"engine/ui/Knob.hpp", "#include \"engine/ui/Base.hpp\"\n",
       "engine/ui/Knob.hpp reaches <nlohmann/json.hpp>: engine/ui/Knob.hpp -> engine/ui/Base.hpp -> "
       "engine/scene/Fields.hpp -> engine/scene/Codec.hpp -> nlohmann/json.hpp ("},
      {"engine/ui/Base.hpp", "#include \"engine/ui/Knob.hpp\"\n#include \"engine/scene/Fields.hpp\"\n",
       "engine/ui/Base.hpp reaches <nlohmann/json.hpp>: engine/ui/Base.hpp -> engine/scene/Fields.hpp -> "},
      {"engine/ui/Light.hpp", "#include <nlohmann/json_fwd.hpp>\n#include \"engine/ui/Missing.hpp\"\n", ""},
      {"game/shell/Worker.hpp", "#include <string>\n  #  include \"engine/core/Pool.hpp\"\n",
       "game/shell/Worker.hpp reaches <thread>: game/shell/Worker.hpp -> engine/core/Pool.hpp -> thread ("},
      {"engine/core/Pool.hpp", "#include <thread>\n", "engine/core/Pool.hpp reaches <thread>: "},
  };
  const fs::path dir = fs::temp_directory_path() / ("gatehold-reach-check-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  for (const PlantedHeader& p : planted) {
    fs::create_directories((dir / p.file).parent_path());
    std::ofstream(dir / p.file) << p.text;
  }
  const fs::path cwd = fs::current_path();
  fs::current_path(dir);
  const std::vector<std::string> found = HeavyReaches();
  fs::current_path(cwd);
  fs::remove_all(dir);
  for (const PlantedHeader& p : planted) {
    const std::string prefix = std::string(p.file) + " reaches";
    const auto report =
        std::find_if(found.begin(), found.end(), [&](const std::string& f) { return f.starts_with(prefix); });
    if (*p.found)
      EXPECT_TRUE(report != found.end() && report->starts_with(p.found))
          << p.file << ": " << (report == found.end() ? "not reported" : *report);
    else
      EXPECT_TRUE(report == found.end()) << *report;
  }
}

}  // namespace
