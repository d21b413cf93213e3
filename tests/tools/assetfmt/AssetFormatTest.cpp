/*
 * Checks a JSON formatter through tables of input and expected text: its layout, how it shortens
 * numbers, which line it reports as out of form, what text it refuses and which file names it
 * accepts. The layout table serves two tests, one formatting the loose input and one formatting
 * the expected output again. For numbers, the written text must match the table and also give the
 * loader the same value, which a helper works out from both texts. Inputs are literals handed
 * straight to the formatter, so no asset files are needed.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "tools/assetfmt/AssetFormat.hpp"

namespace {

using Json = nlohmann::ordered_json;

struct Row {
  const char* what;
  const char* in;
  // The whole text expected, final line break included, as the comparison is exact.
  const char* out;
};

// In the second row `children` is written first but comes out after `components`, while `speed`
// stays ahead of `alpha`.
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

// A file is judged against its own formatting, so if a second pass changed anything, freshly
// formatted text would be reported as out of form.
TEST(AssetFormat, FormattedTextIsAFixedPoint) {
  for (const Row& row : kRows) EXPECT_EQ(assetfmt::Format(row.out), row.out) << row.what;
}

// A number as the loader reads it: an integer as an integer, a decimal as a float (after the
// range check every decimal field makes first).
std::string AsTheGameReadsIt(const std::string& text) {
  const Json j = Json::parse(text);
  // Kept as digits because a double would turn 18446744073709551615 into 18446744073709551616. The
  // prefix keeps 2 and 2.0 apart.
  if (j.is_number_integer()) return "integer " + j.dump();
  const double v = j.get<double>();
  // Tested on the double, before the cast can lose the excess. 3.4028234663852886e+38 equals the
  // limit and passes; 3.4028235e+38 parses to a slightly larger double and is refused.
  if (std::abs(v) > std::numeric_limits<float>::max()) return "refused: beyond a float";
  // Bits tell -0.0 from 0.0, which compare equal as values. 1e-300 casts to zero and so matches
  // 0.0.
  return "float bits " + std::to_string(std::bit_cast<std::uint32_t>(static_cast<float>(v)));
}

TEST(AssetFormat, WritesEachNumberInItsShortestFormThatReadsBackTheSame) {
  const struct {
    const char* what;
    const char* in;
    const char* out;
  } rows[] = {
      {"an integer stays an integer", "42", "42"},
      {"a negative integer", "-7", "-7"},
      {"an integer past a double's digits stays exact", "18446744073709551615", "18446744073709551615"},
      {"a whole decimal stays a decimal", "2.0", "2.0"},
      {"a whole decimal written with an exponent", "1e2", "100.0"},
      {"negative zero keeps its sign", "-0.0", "-0.0"},
      {"a tenth", "0.1", "0.1"},
      {"a scaled value one step off the designer's: the same float", "0.40249999999999997", "0.4025"},
      {"a double written long is written short", "0.1000000000000000055511151231257827", "0.1"},
      {"a designer's long decimal stays as written when no shorter text reads the same", "950.6210600000001",
       "950.62106"},
      {"beyond any float field: kept as its double, for the loader to refuse", "1e+40", "1e+40"},
      {"the largest float keeps its double: the float's shorter text reads past the field's range",
       "3.4028234663852886e+38", "3.4028234663852886e+38"},
      {"large values take the shorter exponent form", "150000000000000000000.0", "1.5e+20"},
      {"small values too", "0.00000125", "1.25e-06"},
      {"a tiny value that is no float is the zero the game reads", "1e-300", "0.0"},
      {"the smallest float", "1.401298464324817e-45", "1e-45"},
  };
  for (const auto& row : rows) {
    const std::string written = assetfmt::Format(row.in);
    EXPECT_EQ(written, std::string(row.out) + "\n") << row.what;
    // Tests the table as well: an expected text that changed the loaded value would pass the line
    // above but fail here.
    EXPECT_EQ(AsTheGameReadsIt(written), AsTheGameReadsIt(row.in)) << row.what;
    EXPECT_EQ(assetfmt::Format(written), written) << row.what;
  }
}

TEST(AssetFormat, NamesTheFirstLineOutOfForm) {
  const struct {
    const char* what;
    const char* text;
    // Counted from 1; 0 means the text is already in form.
    int line;
  } rows[] = {
      {"in form", "{\n  \"a\": 1,\n  \"color\": [0.4025, 1]\n}\n", 0},
      {"a number longer than its float needs", "{\n  \"a\": 1,\n  \"color\": [0.40249999999999997, 1]\n}\n",
       3},
      {"a number longer than its double needs", "{\n  \"a\": 1,\n  \"b\": 950.6210600000001\n}\n", 3},
      {"on one line", "{\"a\": 1}\n", 1},
      {"without the last line break", "{\n  \"a\": 1\n}", 3},
  };
  for (const auto& row : rows)
    EXPECT_EQ(assetfmt::FirstLineOutOfForm(row.text, assetfmt::Format(row.text)), row.line) << row.what;
}

// Only a std::runtime_error counts as a refusal. The JSON library's own parse error is not one, so
// if it came through unconverted it would escape and fail the test.
bool Refused(const char* text) {
  try {
    assetfmt::Format(text);
  } catch (const std::runtime_error&) {
    return true;
  }
  return false;
}

TEST(AssetFormat, RefusesTextThatIsNotJson) {
  // An unclosed list, no text at all, and a complete value with something after it: parsing a
  // valid start is not enough.
  for (const char* bad : {"{\"a\": [1, 2}", "", "{\"a\": 1} trailing"}) EXPECT_TRUE(Refused(bad)) << bad;
}

// An underscore needs a word on both sides, so leading, trailing and doubled ones fail. Digits may
// form a word, as in `pine_2.json`, and the extension must be lower case too.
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
