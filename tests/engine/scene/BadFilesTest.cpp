// Broken and hostile scene, prefab and data files: each is refused with one LoadError that names
// the file and the JSON path (or the chain of files), in bounded time, leaving no object behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/scene/AssetDatabase.hpp"
#include "engine/scene/Prefab.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "tests/support/World.hpp"

namespace {

// A record whose defaults already satisfy its rules: one shot, and two equal pauses of zero.
struct Volley {
  int count = 1;
  float pauseMin = 0;
  float pauseMax = 0;
};
ENGINE_RECORD(Volley) {
  Field("count", &Volley::count).Min(1);
  Field("pauseMin", &Volley::pauseMin).Min(0);
  // The rule sees the whole record, so it can compare two fields, and a failure is reported at
  // pauseMax. With pauseMin 3, a pauseMax of 2.5 is refused. Since pauseMin is at least 0,
  // pauseMax needs no minimum of its own.
  Field("pauseMax", &Volley::pauseMax)
      .Rule([](const Volley& v) { return v.pauseMax >= v.pauseMin; }, "must not be below pauseMin");
}

// A data asset that may name another of its kind.
struct Chain {
  // Given in JSON as the path of another data file, which lets a file name itself and form a loop.
  std::shared_ptr<Chain> next;
  std::vector<Volley> volleys;
};
ENGINE_RECORD(Chain) {
  Field("next", &Chain::next);
  Field("volleys", &Chain::volleys);
}

// Offers one field for each kind of value that the cases below get wrong: an integer, a float, a
// list of prefabs and a data asset.
struct Gunner : engine::Component {
  int shots = 0;
  float reach = 0;
  std::vector<std::shared_ptr<engine::Prefab>> kinds;
  std::shared_ptr<Chain> chain;
  void Fire(int n) { shots += n; }
};
ENGINE_COMPONENT(Gunner) {
  Field("shots", &Gunner::shots);
  Field("reach", &Gunner::reach);
  // A null in the list is an error here and not an empty slot: [null] is refused with "entry 0 is
  // empty".
  Field("kinds", &Gunner::kinds).NoneMissing();
  Field("chain", &Gunner::chain);
  // Event lists in the scenes call this as "Gunner.Fire". Its int parameter is what puts an
  // argument of 4294967296 out of range.
  Method("Fire", &Gunner::Fire);
}

using Files = std::vector<std::pair<std::string, std::string>>;

// One row of the table: the files to write, the scene that leads to them, and the error it must
// cause.
struct BadFile {
  std::string name;   // names the row in test output
  Files files;        // written under the asset folder first
  std::string scene;  // loaded as "level.json"
  // Looked for anywhere inside the error text, so a row may leave out the start of a long path or
  // the end of a long message.
  std::string message;
};

// Nested(2, "[", "", "]") gives "[[]]". Plain loops build the text, so a depth of 50000 uses no
// call stack on the test's side.
std::string Nested(int depth, const std::string& open, const std::string& inner, const std::string& close) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  s += inner;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

// PrefabPath("chain", 1) gives "prefabs/chain1.json".
std::string PrefabPath(const std::string& stem, int i) {
  return "prefabs/" + stem + std::to_string(i) + ".json";
}

// Reaches the prefab through a component's list and not as an instance in the scene, so a failed
// load is reported at /objects/0/components/0/kinds/0.
std::string UsePrefab(const std::string& path) {
  return R"({"objects": [{"name": "Host", "components": [{"type": "Gunner", "kinds": [")" + path +
         R"("]}]}]})";
}

// `count` prefabs stem0.json, stem1.json, ..., file i holding body(i), then a leaf prefab.
Files PrefabFamily(int count, const std::function<std::string(int)>& body, const std::string& stem) {
  // Writes count + 1 files. With a count of 40 the bodies are 0 to 39 and the leaf is 40, so a
  // body that names file i + 1 always finds one, and the load can fail only on a limit and not on
  // an absent file.
  Files files;
  for (int i = 0; i < count; ++i) files.push_back({PrefabPath(stem, i), body(i)});
  files.push_back({PrefabPath(stem, count), R"({"name": "Leaf"})"});
  return files;
}

// A scene of one object with a Gunner that has `fields`.
std::string WithGunner(const std::string& fields) {
  // The type is followed by a comma, so `fields` must not be empty. The component always ends up
  // at /objects/0/components/0, the place the expected messages name.
  return R"({"objects": [{"components": [{"type": "Gunner", )" + fields + "}]}]}";
}

// Cases short enough to write out come first; those whose text or files have to be generated are
// appended after them.
std::vector<BadFile> Rows() {
  std::vector<BadFile> rows = {
      {"TruncatedScene",
       {},
       R"({"objects": [{"name": "a", "components": [)",
       "level.json: /objects/0/components/0: malformed JSON"},
      {"TruncatedPrefab",
       {{"prefabs/cut.json", R"({"name": "Cut", "children": [{"name": "Ti)"}},
       UsePrefab("prefabs/cut.json"),
       "prefabs/cut.json: /children/0/name: malformed JSON"},
      {"DuplicateKey",
       {},
       R"({"objects": [{"name": "Gate", "active": true, "name": "Wall"}]})",
       "level.json: /objects/0/name: duplicate key"},
      {"PositionOfWrongKind",
       {},
       R"({"objects": [{"position": "up"}]})",
       "level.json: /objects/0/position: expected an array of 3 numbers, got a string"},
      {"ChildrenOfWrongKind",
       {},
       R"({"objects": [{"children": {"name": "b"}}]})",
       "level.json: /objects/0/children: expected an array of objects, got an object"},
      {"DataAssetOfWrongKind",
       {{"data/chain.json", "[1, 2]"}},
       WithGunner(R"("chain": "data/chain.json")"),
       "data/chain.json: /: expected an object of Chain fields"},
      {"UnknownKeyOnPrefabInstance",
       {{"prefabs/ok.json", R"({"name": "Ok"})"}},
       R"({"objects": [{"prefab": "prefabs/ok.json", "colour": [1, 0, 0]}]})",
       "level.json: /objects/0/colour: unknown key"},
      {"OverrideOfAbsentComponent",
       {{"prefabs/ok.json", R"({"name": "Ok"})"}},
       R"({"objects": [{"prefab": "prefabs/ok.json", "set": {"Gunner": {"shots": 1}}}]})",
       "level.json: /objects/0/set/Gunner: the prefab's root has no component \"Gunner\""},
      {"UnknownFieldInDataAsset",
       {{"data/chain.json", R"({"nxt": null})"}},
       WithGunner(R"("chain": "data/chain.json")"),
       "data/chain.json: /nxt: unknown field of Chain"},
      {"DanglingPrefab",
       {},
       UsePrefab("prefabs/gone.json"),
       "level.json: /objects/0/components/0/kinds/0: cannot load asset \"prefabs/gone.json\""},
      {"DanglingEventTarget",
       {},
       R"({"objects": [{"components": [{"type": "Gunner"}, {"type": "Button",
           "onClick": [{"target": "/Gone", "method": "Gunner.Fire", "argument": 1}]}]}]})",
       "level.json: /objects/0/components/1/onClick/0/target: no object at \"/Gone\""},
      {"EmptyListEntry",
       {},
       WithGunner(R"("kinds": [null])"),
       "level.json: /objects/0/components/0/kinds: entry 0 is empty"},
      {"EmptyAssetPath", {}, UsePrefab(""), "an empty asset path names no file"},
      {"IntegerAboveItsRange",
       {},
       WithGunner(R"("shots": 3000000000)"),
       "/components/0/shots: 3000000000 is out of range for this field (-2147483648 to 2147483647)"},
      {"IntegerBelowItsRange",
       {},
       WithGunner(R"("shots": -2147483649)"),
       "/components/0/shots: -2147483649 is out of range"},
      {"IntegerBeyond64Bits",
       {},
       WithGunner(R"("shots": 99999999999999999999999)"),
       "/components/0/shots: expected an integer, got a number"},
      {"FloatBeyondItsRange",
       {},
       WithGunner(R"("reach": 1e39)"),
       "/components/0/reach: 1e+39 is out of range for this field"},
      {"NumberBeyondADouble",
       {},
       WithGunner(R"("reach": 2e823)"),
       "level.json: /objects/0/components/0/reach: malformed JSON"},
      {"EventArgumentOutOfRange",
       {},
       R"({"objects": [{"name": "G", "components": [{"type": "Gunner"}, {"type": "Button",
           "onClick": [{"target": "/G", "method": "Gunner.Fire", "argument": 4294967296}]}]}]})",
       "/components/1/onClick/0/argument: 4294967296 is out of range"},
      {"RecordValueBelowItsRule",
       {{"data/chain.json", R"({"volleys": [{"count": 2}, {"count": 0}]})"}},
       WithGunner(R"("chain": "data/chain.json")"),
       "data/chain.json: /volleys/1/count: must be at least 1, got 0"},
      {"RecordFieldsThatContradict",
       {{"data/chain.json", R"({"volleys": [{"pauseMin": 3, "pauseMax": 2.5}]})"}},
       WithGunner(R"("chain": "data/chain.json")"),
       "data/chain.json: /volleys/0/pauseMax: must not be below pauseMin"},
      {"InvalidUtf8",
       {},
       "{\"objects\": [{\"name\": \"Gate\xff\xfe\"}]}",
       "level.json: /objects/0/name: malformed JSON: [json.exception.parse_error.101]"},
      {"ArraysTensOfThousandsDeep", {}, Nested(50000, "[", "", "]"), "/0/0/0: nested deeper than 128 levels"},
      {"ObjectsTensOfThousandsDeep",
       {},
       R"({"objects": [)" + Nested(20000, R"({"name": "n", "children": [)", "", "]}") + "]}",
       "/children/0/children/0: nested deeper than 128 levels"},
      {"PrefabContainingItself",
       {{"prefabs/self.json", R"({"name": "Self", "children": [{"prefab": "prefabs/self.json"}]})"}},
       UsePrefab("prefabs/self.json"),
       "prefabs/self.json: /children/0/prefab: prefab contains itself: prefabs/self.json -> "
       "prefabs/self.json"},
      {"PrefabsContainingEachOther",
       {{"prefabs/a.json", R"({"name": "A", "children": [{"prefab": "prefabs/b.json"}]})"},
        {"prefabs/b.json",
         R"({"name": "B", "children": [{"name": "Deeper", "children": [{"prefab": "prefabs/a.json"}]}]})"}},
       UsePrefab("prefabs/a.json"),
       "prefab contains itself: prefabs/b.json -> prefabs/a.json -> prefabs/b.json"},
      {"PrefabRootsInstancingEachOther",
       {{"prefabs/r1.json", R"({"prefab": "prefabs/r2.json"})"},
        {"prefabs/r2.json", R"({"prefab": "prefabs/r1.json"})"}},
       R"({"objects": [{"prefab": "prefabs/r1.json"}]})",
       "prefab contains itself: prefabs/r2.json -> prefabs/r1.json -> prefabs/r2.json"},
      {"DataAssetNeedingItself",
       {{"data/chain.json", R"({"next": "data/chain.json"})"}},
       WithGunner(R"("chain": "data/chain.json")"),
       "data/chain.json: /: needs itself to load: data/chain.json -> data/chain.json"},
  };
  // Read in linear time: a parser that rescanned the array after each object would hang here.
  std::string pad;
  for (int i = 0; i < 300000; ++i) pad += "{},";
  // A last {} without a comma closes the array and keeps the JSON valid, so the error must be
  // about the unknown key and not about malformed text.
  rows.push_back({"ArrayOfManySmallObjects",
                  {},
                  R"({"objects": [], "pad": [)" + pad + "{}]}",
                  "level.json: /pad: unknown key"});
  // An object that is nothing but an instance of file i of a family. Used as a whole file body it
  // makes a chain of files: chain0 to chain31 are the 32 allowed, so the refusal names chain32.
  const auto instance = [](const std::string& stem, int i) {
    return R"({"prefab": ")" + PrefabPath(stem, i) + R"("})";
  };
  // Each prefab's root instances the next one: the files nest, the objects do not.
  rows.push_back(
      {"PrefabChainOfFortyFiles",
       PrefabFamily(
           40, [&](int i) { return instance("chain", i + 1); }, "chain"),
       R"({"objects": [{"prefab": "prefabs/chain0.json"}]})",
       "prefabs/chain32.json: /: assets nest more than 32 deep: prefabs/chain0.json -> prefabs/chain1.json"});
  // Four levels of objects per file, each file instancing the next at its bottom.
  rows.push_back({"PrefabsNestingObjectsDeep",
                  PrefabFamily(
                      30,
                      [&](int i) {
                        // The next file's root sits three levels below this one's, so 30 files
                        // reach about 90 levels of objects and pass the limit of 64. With the leaf
                        // that is 31 files, still within the 32 allowed, so it is the object limit
                        // that is met first.
                        return R"({"name": "L", "children": [{"children": [{"children": [)" +
                               instance("deep", i + 1) + "]}]}]}";
                      },
                      "deep"),
                  UsePrefab(PrefabPath("deep", 0)), "objects nest deeper than 64 levels"});
  // Ten instances of ten instances of ...: a few small files that would make a million objects.
  rows.push_back({"PrefabsMultiplyingToAMillionObjects",
                  PrefabFamily(
                      6,
                      [&](int i) {
                        // The first instance stands alone and the loop adds nine more, each after
                        // a comma, which makes ten children. Six files of ten children each would
                        // give 10^6 leaves while nesting only a few levels, so neither depth limit
                        // applies and only the count of objects can stop it.
                        std::string children = instance("many", i + 1);
                        for (int k = 1; k < 10; ++k) children += ", " + instance("many", i + 1);
                        return R"({"name": "M", "children": [)" + children + "]}";
                      },
                      "many"),
                  UsePrefab(PrefabPath("many", 0)), "builds more than 100000 objects"});
  return rows;
}

// Gives every test its own world over an asset folder in a temporary place. The tests declared
// with TEST_F share this fixture but have no row, so they must not call GetParam().
class BadFiles : public ::testing::TestWithParam<BadFile> {
 protected:
  void SetUp() override {
    root = std::filesystem::path(test::TempPath("assets"));
    std::filesystem::create_directories(root / "prefabs");
    std::filesystem::create_directories(root / "data");
    engine::EngineOptions o;
    o.assetRoot = root.string();
    // The one listed scene, index 0, is not written here; the start-up test below decides what
    // stands at its path.
    o.buildList = {{"Menu", "scenes/menu.json"}};
    world = std::make_unique<test::World>(o);
  }
  void Write(const std::string& path, const std::string& text) {
    // Creates the folders on the way, so a row can name a file in a subfolder that does not exist
    // yet.
    std::filesystem::create_directories((root / path).parent_path());
    // Binary mode keeps bytes such as those of the invalid UTF-8 case unchanged. The stream is a
    // temporary, closed at the end of the statement, so the file is complete before anything loads
    // it.
    std::ofstream(root / path, std::ios::binary) << text;
  }
  // Loads `scene` and returns the error; fails the test when it loads.
  std::string Refusal(const std::string& scene) {
    // Counted before the load, so objects built before the error was found and then left in place
    // show up as a difference.
    const size_t before = world->Engine().ObjectCount();
    std::string what;
    // Only LoadError counts as a refusal; any other exception passes through and fails the test. A
    // scene that loads is recorded as a failure, and the method still returns, with an empty text.
    try {
      world->LoadSceneText(scene, "level.json");
      ADD_FAILURE() << "loaded without error";
    } catch (const engine::LoadError& e) {
      what = e.what();
    }
    EXPECT_EQ(world->Engine().ObjectCount(), before) << "objects left behind";
    return what;
  }
  std::filesystem::path root;
  std::unique_ptr<test::World> world;
};

TEST_P(BadFiles, AreRefusedNamingFileAndPlace) {
  // The files must be in place before the scene that refers to them is loaded.
  for (const auto& [path, text] : GetParam().files) Write(path, text);
  const std::string what = Refusal(GetParam().scene);
  EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
  // Matters most for the rows with tens of thousands of levels, where quoting the full path or the
  // input would give a huge message.
  EXPECT_LT(what.size(), 2000u) << "one short message, not a dump";
}

// Row names become test names, so each must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, BadFiles, ::testing::ValuesIn(Rows()),
                         [](const auto& info) { return info.param.name; });

// Files that are not files to read: nothing may wait on them or read them whole.
TEST_F(BadFiles, OnlyRegularFilesOfBoundedSizeAreRead) {
  std::filesystem::create_directories(root / "prefabs/folder.json");
  // Nothing ever writes to this pipe, so a loader that simply opened it for reading would wait for
  // ever.
  ASSERT_EQ(::mkfifo((root / "prefabs/pipe.json").c_str(), 0600), 0);
  // The device never reaches an end, so reading it whole would not finish. It is reached through a
  // link, so the loader has to judge the target and not the link.
  std::filesystem::create_symlink("/dev/zero", root / "prefabs/zero.json");
  // The left side of the comma creates the file, which must exist before it can be resized, and
  // the right side hands over its path. 300u << 20 is 314572800 bytes, the number in the expected
  // message.
  std::filesystem::resize_file((std::ofstream(root / "prefabs/huge.json"), root / "prefabs/huge.json"),
                               300u << 20);  // sparse: no disk is spent on it
  const std::pair<const char*, const char*> cases[] = {
      {"prefabs/folder.json", "prefabs/folder.json: a folder, not a file to read"},
      {"prefabs/pipe.json", "prefabs/pipe.json: a pipe, not a file to read"},
      {"prefabs/zero.json", "prefabs/zero.json: a device, not a file to read"},
      {"prefabs/huge.json", "prefabs/huge.json: 314572800 bytes, over the limit of 4194304 bytes"},
  };
  // All cases share one world, which works because each refusal has to leave the object count as
  // it was.
  for (const auto& [path, message] : cases) {
    const std::string what = Refusal(UsePrefab(path));
    EXPECT_NE(what.find(message), std::string::npos) << what;
    // The error must also say where the bad path was used, not only what is wrong with the file
    // itself.
    EXPECT_NE(what.find("level.json: /objects/0/components/0/kinds/0"), std::string::npos) << what;
  }
  // Pictures are read the same way.
  const std::string what =
      Refusal(R"({"objects": [{"components": [{"type": "Image", "sprite": "prefabs/pipe.json"}]}]})");
  // A sprite goes through a different component and field, yet must be refused with the same
  // words.
  EXPECT_NE(what.find("prefabs/pipe.json: a pipe, not a file to read"), std::string::npos) << what;
}

// At start-up nothing runs yet: a scene that cannot be read must stop the game, not leave it empty.
TEST_F(BadFiles, ASceneThatCannotBeReadIsAnErrorForSyncAndAsyncLoads) {
  // The echo setting is shared by the whole process, so it is switched back on at the end of the
  // test.
  engine::Log::SetEcho(false);
  for (const char* kind : {"missing", "folder", "pipe"}) {
    SCOPED_TRACE(kind);
    // Clears what the previous round left at the scene's path. In the "missing" round nothing is
    // put there afterwards.
    std::filesystem::remove_all(root / "scenes");
    std::filesystem::create_directories(root / "scenes");
    if (std::string(kind) == "folder") std::filesystem::create_directories(root / "scenes/menu.json");
    if (std::string(kind) == "pipe") {
      ASSERT_EQ(::mkfifo((root / "scenes/menu.json").c_str(), 0600), 0);
    }
    // The request succeeds because index 0 is in the build list; the file is read only in the next
    // step, and that is where the error appears.
    ASSERT_TRUE(engine::SceneManager::LoadScene(0));
    try {
      world->Step();
      ADD_FAILURE() << "an unreadable scene was taken as an empty one";
    } catch (const engine::LoadError& e) {
      EXPECT_NE(std::string(e.what()).find("scenes/menu.json: /: cannot read the scene"), std::string::npos)
          << e.what();
    }
    // After the failure no scene from the build list counts as active.
    EXPECT_EQ(world->Engine().ActiveScene().BuildIndex(), -1);
    // The same unreadable file loaded in the background must be reported through the operation. No
    // try block surrounds these steps, so an exception from one of them would fail the test.
    auto op = engine::SceneManager::LoadSceneAsync(0);
    ASSERT_NE(op, nullptr);
    while (!op->Failed() && !op->IsDone()) world->Step();
    // The loop ends on failure or on completion, so this check tells the two apart.
    EXPECT_TRUE(op->Failed());
  }
  engine::Log::SetEcho(true);
}

}  // namespace
