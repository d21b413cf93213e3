// The garage with a long gun list, headless: the menu scene's load (the list and every gun
// template in it), the garage's first showing (a thumbnail per gun), its rebuild after a purchase,
// and a frame with it open, at N guns; and, as a separate process, a whole campaign with 100,000
// guns. The guns are the shipped six followed by generated ones, each a small gun of its own name
// and file, dearer than the campaign earns. Counters: ms of each step and µs per gun, which read
// the same at every N when the cost grows linearly.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "backends/headless/HeadlessRunner.hpp"
#include "backends/headless/NullPlatform.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/GameScenes.hpp"
#include "game/garage/Weapons.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// An asset folder read before the game's own, holding data/weapons.json with `guns` guns; made
// once per count and removed when the benchmark ends.
class GunFolder {
 public:
  explicit GunFolder(int guns) {
    std::string pattern = (fs::temp_directory_path() / "gatehold-guns-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    path_ = pattern;
    fs::create_directories(path_ / "prefabs/guns/many");
    fs::create_directories(path_ / "data");
    std::string list = R"({"Prefabs": ["prefabs/guns/pistol.json", "prefabs/guns/shotgun.json",
        "prefabs/guns/rifle.json", "prefabs/guns/blaster.json", "prefabs/guns/crossbow.json",
        "prefabs/guns/cannon.json")";
    for (int i = 6; i < guns; ++i) {
      const std::string n = std::to_string(i);
      std::ofstream(path_ / ("prefabs/guns/many/" + n + ".json"))
          << R"({"name": "Gun)" << n << R"(", "components": [{"type": "Weapon", "ModelName": "Gun )" << n
          << R"(", "Thumbnail": "sprites/gun_pistol.png", "Price": )" << 1000000 + i
          << R"(}, {"type": "WeaponStats", "bulletSpeed": 24, "shootingRange": 60, "shootingRate": 1.6,
              "damage": 20}], "children": [{"name": "Body", "components": [{"type": "MeshRenderer",
              "shape": "Box", "size": [0.1, 0.1, 0.4], "color": [0.3, 0.33, 0.4, 1]}]}]})";
      list += ", \"prefabs/guns/many/" + n + ".json\"";
    }
    std::ofstream(path_ / "data/weapons.json") << list << "]}";
  }
  ~GunFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

const GunFolder& Guns(int count) {
  static std::map<int, GunFolder> folders;
  return folders.try_emplace(count, count).first->second;
}

void BM_GarageGuns(benchmark::State& state) {
  const int guns = static_cast<int>(state.range(0));
  const GunFolder& folder = Guns(guns);
  for (auto _ : state) {
    engine::NullPlatform platform;
    engine::EngineOptions o;
    o.buildList = game::BuildList();
    o.platform = &platform;
    o.seed = 1;
    o.assetRoot = folder.Path().string();
    o.searchFolders = {GATEHOLD_ASSET_DIR, GATEHOLD_GENERATED_ASSET_DIR};
    engine::Engine engine(o);
    engine::HeadlessRunner runner(engine);
    engine::Log::SetEcho(false);

    auto start = Clock::now();
    engine::SceneManager::LoadScene("Menu");
    runner.Step();
    const double load = Ms(Clock::now() - start);

    engine::GameObject* screen = engine.Find("Garage", true);
    game::Weapons* garage = screen ? screen->GetComponent<game::Weapons>() : nullptr;
    if (!garage) {
      state.SkipWithError("the menu has no garage");
      return;
    }
    start = Clock::now();
    screen->SetActive(true);
    runner.Step();  // the garage builds its list and thumbnails in its first frame
    const double open = Ms(Clock::now() - start);
    if (garage->UIs().size() != static_cast<size_t>(guns)) {
      state.SkipWithError("the garage did not show every gun");
      return;
    }

    start = Clock::now();
    garage->CreateListFromPrefabs();  // what a purchase does
    runner.Step();                    // the old thumbnails go at the frame's end
    const double rebuild = Ms(Clock::now() - start);

    std::vector<double> frames;
    for (int i = 0; i < 15; ++i) {
      start = Clock::now();
      runner.Step();
      frames.push_back(Ms(Clock::now() - start));
    }
    std::sort(frames.begin(), frames.end());

    state.SetIterationTime((load + open + rebuild) / 1000);
    state.counters["load_ms"] = load;
    state.counters["open_ms"] = open;
    state.counters["rebuild_ms"] = rebuild;
    state.counters["frame_ms"] = frames[frames.size() / 2];
    state.counters["load_us_per_gun"] = load * 1000 / guns;
    state.counters["open_us_per_gun"] = open * 1000 / guns;
    state.counters["rebuild_us_per_gun"] = rebuild * 1000 / guns;
  }
}
BENCHMARK(BM_GarageGuns)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The whole campaign with 100,000 guns on fresh storage, as `gatehold --headless --campaign
// --assets DIR` plays it: wall time, and the peak resident memory that GNU time reads (the game's
// own, not this benchmark's, which a child would inherit).
void BM_CampaignManyGuns(benchmark::State& state) {
  const GunFolder& folder = Guns(100000);
  for (auto _ : state) {
    const fs::path prefs = folder.Path() / "prefs.db";
    const fs::path peak = folder.Path() / "peak.txt";
    fs::remove(prefs);
    const std::string command = "/usr/bin/time -f %M -o '" + peak.string() +
                                "' '" GATEHOLD_EXE "' --headless --campaign --seed 1 --prefs '" +
                                prefs.string() + "' --assets '" + folder.Path().string() +
                                "' >/dev/null 2>&1";
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("the campaign run failed (or /usr/bin/time is missing)");
      return;
    }
    const double ms = Ms(Clock::now() - start);
    double kb = 0;
    std::ifstream(peak) >> kb;
    state.SetIterationTime(ms / 1000);
    state.counters["s"] = ms / 1000;
    state.counters["peak_MB"] = kb / 1024;
  }
}
BENCHMARK(BM_CampaignManyGuns)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
