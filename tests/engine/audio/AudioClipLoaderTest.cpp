/*
 * Checks that clip paths, given in a scene or straight to Assets().Load, turn into loaded clips or
 * into errors that say where the fault is. SetUp writes good and broken files into two temporary
 * folders, then builds a world with one as asset root and the other as search folder. The plain
 * tests cover sharing, folder order and a retry after failure, while the parameterised one runs
 * the same fixture again for each bad path. The expected error texts depend on the exact bytes
 * SetUp writes, so the two change together.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/scene/AssetDatabase.hpp"
#include "engine/scene/LoadError.hpp"
#include "tests/engine/audio/AudioWorld.hpp"

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;

// An asset folder and a generated-asset folder of the test's own, with one good clip in each.
class ClipLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::TempPath("assets");
    generated = test::TempPath("generated");
    fs::create_directories(root / "sounds");
    fs::create_directories(generated / "sounds");
    engine::SaveWav(*test::MakeClip("shoot", 0.1, 22050), root / "sounds/shoot.wav");
    engine::SaveWav(*test::MakeClip("success", 0.5), generated / "sounds/success.wav");
    // The temporary stream closes at the end of its statement, so the bytes are on disk before a
    // test reads them. The first four are the magic that the noise.wav row expects to see quoted.
    std::ofstream(root / "sounds/noise.wav", std::ios::binary) << "RIFX this is not a wave file at all";
    // The magic is right but nothing follows, so this one has to fail on the header's length
    // instead.
    std::ofstream(root / "sounds/short.wav", std::ios::binary) << "RIFF";
    std::ofstream(root / "sounds/short.ogg", std::ios::binary) << "OggS";
    // A .ogg name reads the file as Ogg Vorbis, whatever it holds.
    engine::SaveWav(*test::MakeClip("wave", 0.1), root / "sounds/wave.ogg");
    // No writer ever opens the pipe: a reader that waited on it would never return.
    fs::remove(root / "sounds/pipe.wav");
    // mkfifo fails on a name that exists, hence the remove before it. A fatal failure in SetUp
    // makes gtest skip the test body, so no test meets a null world.
    ASSERT_EQ(::mkfifo((root / "sounds/pipe.wav").c_str(), 0600), 0);
    fs::create_directories(root / "sounds/folder.wav");
    engine::EngineOptions o;
    o.assetRoot = root.string();
    o.searchFolders = {generated.string()};
    world = std::make_unique<test::World>(o);
  }
  fs::path root, generated;
  // Declared after the paths, so it is destroyed before them.
  std::unique_ptr<test::World> world;
};

TEST_F(ClipLoader, SceneFieldsLoadClipsFromTheAssetAndGeneratedFoldersOnce) {
  world->LoadSceneText(R"({"objects": [
    {"name": "Gun", "components": [{"type": "AudioSource", "clip": "sounds/shoot.wav", "playOnAwake": false}]},
    {"name": "Jingle", "components": [{"type": "AudioSource", "clip": "sounds/success.wav", "playOnAwake": false}]},
    {"name": "Gun2", "components": [{"type": "AudioSource", "clip": "sounds/shoot.wav", "playOnAwake": false}]},
    {"name": "Silent", "components": [{"type": "AudioSource", "clip": null}]}]})");
  const auto& shoot = world->Get<engine::AudioSource>("Gun").clip;
  ASSERT_TRUE(shoot);
  EXPECT_EQ(shoot->name, "shoot");
  EXPECT_EQ(shoot->sampleRate, 22050);
  // 0.1 s at 22050 Hz is 2205 samples, and with one channel a frame is one sample. The rate
  // differs from MakeClip's default of 44100, so a loader that ignored the file's rate would show.
  EXPECT_EQ(shoot->FrameCount(), 2205u);
  EXPECT_EQ(world->Get<engine::AudioSource>("Gun2").clip, shoot);  // one clip per asset path
  const auto& success = world->Get<engine::AudioSource>("Jingle").clip;
  ASSERT_TRUE(success);
  EXPECT_DOUBLE_EQ(success->LengthSeconds(), 0.5);
  // A null clip is valid in a scene and leaves the field empty.
  EXPECT_FALSE(world->Get<engine::AudioSource>("Silent").clip);
}

TEST_F(ClipLoader, AssetFolderComesBeforeTheGeneratedFolder) {
  // The generated folder already holds a 0.5 s clip under this path, so the length tells which
  // file was read.
  engine::SaveWav(*test::MakeClip("success", 0.2), root / "sounds/success.wav");
  EXPECT_DOUBLE_EQ(engine::Assets().Load<AudioClip>("sounds/success.wav")->LengthSeconds(), 0.2);
}

struct BadClip {
  const char* asset;
  const char* message;  // what the error must name, after the scene file and JSON path
  // gtest finds this by name and prints the asset path for a failing row instead of the struct's
  // raw bytes.
  friend void PrintTo(const BadClip& b, std::ostream* os) { *os << b.asset; }
};

class ClipLoaderErrors : public ClipLoader, public ::testing::WithParamInterface<BadClip> {};

TEST_P(ClipLoaderErrors, NameTheSceneTheFieldAndTheFile) {
  // The path is pasted into the JSON unescaped, so a row must not hold quotes or backslashes.
  const std::string scene = std::string(R"({"objects": [{"name": "a", "components": [{"type": "AudioSource",
      "clip": ")") + GetParam().asset +
                            "\"}]}]}";
  // Compared again after the failure: a scene that does not load must leave no objects behind.
  const size_t before = world->Engine().ObjectCount();
  try {
    world->LoadSceneText(scene, "scenes/level.json");
    FAIL() << "loaded without error";
  } catch (const engine::LoadError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find(std::string("scenes/level.json: /objects/0/components/0/clip: cannot load asset \"") +
                        GetParam().asset + "\""),
              std::string::npos)
        << what;
    EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
  }
  EXPECT_EQ(world->Engine().ObjectCount(), before);
}

// Without a name generator gtest numbers the rows, so inserting one renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, ClipLoaderErrors,
    ::testing::Values(BadClip{"sounds/missing.wav", "sounds/missing.wav: cannot open file"},
                      BadClip{"sounds/pipe.wav", "sounds/pipe.wav: a pipe, not a file to read"},
                      BadClip{"sounds/folder.wav", "sounds/folder.wav: a folder, not a file to read"},
                      BadClip{"sounds/noise.wav", "sounds/noise.wav: wrong magic \"RIFX\" at byte 0"},
                      BadClip{"sounds/short.wav", "sounds/short.wav: truncated header"},
                      BadClip{"sounds/short.ogg", "sounds/short.ogg: page at byte 0 is cut short: 4 bytes"},
                      BadClip{"sounds/wave.ogg", "sounds/wave.ogg: not an Ogg file"},
                      BadClip{"../outside.wav", "may not leave the asset folder"}));

TEST_F(ClipLoader, FailedLoadIsNotCachedSoAFixedFileLoads) {
  // A direct load throws the reader's own WavError; through a scene the tests above expect a
  // LoadError.
  EXPECT_THROW(engine::Assets().Load<AudioClip>("sounds/later.wav"), engine::WavError);
  engine::SaveWav(*test::MakeClip("later", 0.1), root / "sounds/later.wav");
  EXPECT_EQ(engine::Assets().Load<AudioClip>("sounds/later.wav")->name, "later");
}

}  // namespace
