#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/assetfmt/AssetFormat.hpp"

namespace {

struct Row {
  const char* what;
  const char* in;
  const char* out;
};

const Row kRows[] = {
    {"vectors and colours on one line",
     R"({"position":[0,1.5,
        -2],"color":[1,0.5,0,1]})",
     "{\n  \"position\": [0, 1.5, -2],\n  \"color\": [1, 0.5, 0, 1]\n}\n"},
    {"identity and placement first, nested lists last, the rest as written",
     R"({"children":[],"speed":2,"components":[{"volume":1,"type":"AudioSource"}],"position":[0,0,0],"name":"A","alpha":1})",
     "{\n  \"name\": \"A\",\n  \"position\": [0, 0, 0],\n  \"speed\": 2,\n  \"alpha\": 1,\n"
     "  \"components\": [\n    {\n      \"type\": \"AudioSource\",\n      \"volume\": 1\n    }\n  ],\n"
     "  \"children\": []\n}\n"},
    {"a list too long for one line goes one value per line",
     R"({"EnemiesPrefabs":["prefabs/enemy_grunt.json","prefabs/enemy_runner.json","prefabs/enemy_brute.json"]})",
     "{\n  \"EnemiesPrefabs\": [\n    \"prefabs/enemy_grunt.json\",\n    \"prefabs/enemy_runner.json\",\n"
     "    \"prefabs/enemy_brute.json\"\n  ]\n}\n"},
    {"values are kept exactly: integers, decimals, text with escapes",
     R"({"a":3,"b":0.1,"c":1.0,"d":"line\nbreak \"q\" é"})",
     "{\n  \"a\": 3,\n  \"b\": 0.1,\n  \"c\": 1.0,\n  \"d\": \"line\\nbreak \\\"q\\\" é\"\n}\n"},
    {"empty lists and objects stay short", R"({"a":[],"b":{}})", "{\n  \"a\": [],\n  \"b\": {}\n}\n"},
};

TEST(AssetFormat, WritesTheHouseForm) {
  for (const Row& row : kRows) EXPECT_EQ(assetfmt::Format(row.in), row.out) << row.what;
}

TEST(AssetFormat, FormattedTextIsAFixedPoint) {
  for (const Row& row : kRows) EXPECT_EQ(assetfmt::Format(row.out), row.out) << row.what;
}

TEST(AssetFormat, RefusesTextThatIsNotJson) {
  for (const char* bad : {"{\"a\": [1, 2}", "", "{\"a\": 1} trailing"})
    EXPECT_THROW(assetfmt::Format(bad), std::runtime_error) << bad;
}

TEST(AssetFormat, NamesFilesInLowerCaseWordsJoinedByUnderscores) {
  const struct {
    const char* name;
    bool inForm;
  } rows[] = {
      {"kingdom.json", true},
      {"enemy_brute.json", true},
      {"player_lean_left.json", true},
      {"pine_2.json", true},
      {"CustomizationPreview.json", false},
      {"menuTile.json", false},
      {"enemy-brute.json", false},
      {"enemy__brute.json", false},
      {"_enemy.json", false},
      {"enemy_.json", false},
      {"enemy brute.json", false},
      {"enemy.JSON", false},
      {"enemy", false},
      {".json", false},
      {"enemy.", false},
  };
  for (const auto& row : rows) EXPECT_EQ(assetfmt::NameInForm(row.name), row.inForm) << row.name;
}

}  // namespace
