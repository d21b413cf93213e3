/*
 * Checks how PrefsStore encodes typed values into a preference database and reads them back. The
 * fixture opens a real SQLite file in a temporary folder and makes it the active storage, which
 * the static PrefsStore calls then use. Ints and floats have their own stored kinds, while
 * booleans, longs, vectors and colours are kept as text. Most tests write a value, look at its raw
 * form with GetString or Describe, then read it back with its type. Reads without a default throw
 * FormatError on unusable text, whereas reads with a default replace the stored value and log a
 * warning.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/prefs/Prefs.hpp"
#include "game/persistence/PrefsStore.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Vec2;
using game::FormatError;
using game::PrefsStore;

// A fresh database file per test, made the active storage for the test's length.
class PrefsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "gatehold-prefsstore-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in place, so pattern holds the real folder name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
    folder = pattern;
    engine::PreferenceStorage::OpenResult opened = engine::PreferenceStorage::Open(folder / "prefs.db");
    ASSERT_TRUE(opened.storage) << opened.message;
    storage = std::move(opened.storage);
    // The active storage is a plain pointer to what the fixture owns, so it must be cleared before
    // the storage is destroyed.
    engine::UsePrefs(storage.get());
  }
  // Takes things down in reverse order: detach the pointer, close the database, then delete its
  // folder. The error_code overload keeps a failed removal from throwing out of the teardown.
  void TearDown() override {
    engine::UsePrefs(nullptr);
    storage.reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  // Writes rows straight into the file, as another build or a hand edit could have left them (`rows` is
  // the SQL list of (key, kind, value)), and reopens the storage on it.
  void Plant(const std::string& rows) {
    // The storage is closed first so the raw connection has the file to itself, and the reopened
    // storage has to read the planted rows from disk.
    engine::UsePrefs(nullptr);
    storage.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "prefs.db").c_str(), &db), SQLITE_OK);
    const std::string sql = "INSERT OR REPLACE INTO prefs VALUES " + rows;
    // EXPECT rather than ASSERT, because an ASSERT would return here and skip both the close and
    // the reopening.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    engine::PreferenceStorage::OpenResult opened = engine::PreferenceStorage::Open(folder / "prefs.db");
    ASSERT_TRUE(opened.storage) << opened.message;
    storage = std::move(opened.storage);
    engine::UsePrefs(storage.get());
  }

  fs::path folder;
  std::unique_ptr<engine::PreferenceStorage> storage;
};

// Gathers the log lines about one key, one per line of the result, so counting newlines counts
// messages. The level goes in front, which lets a caller see that a message was a warning. The
// closing quote in the search keeps a key from matching a longer one: "li" does not match "li0".
std::string Warnings(const std::string& key) {
  std::string found;
  for (const engine::LogLine& line : engine::Log::Lines())
    if (line.text.find("preference \"" + key + "\"") != std::string::npos)
      found += (line.level == engine::LogLevel::Warning ? "warning: " : "other: ") + line.text + "\n";
  return found;
}

TEST_F(PrefsStoreTest, BooleansAreStoredLowerCaseAndReadInAnyCase) {
  PrefsStore::SetBool("on", true);
  PrefsStore::SetBool("off", false);
  EXPECT_EQ(PrefsStore::GetString("on"), "true");
  EXPECT_EQ(PrefsStore::GetString("off"), "false");
  EXPECT_TRUE(PrefsStore::GetBool("on", false));
  EXPECT_FALSE(PrefsStore::GetBool("off", true));

  struct Row {
    const char* text;
    // Empty means the text is not a boolean and must throw.
    std::optional<bool> value;
  };
  // Whitespace around the word is ignored, but not inside it: " \ttRuE\r\n" reads as true and "t
  // rue" fails. Numbers, other words and blank text are refused too.
  const Row rows[] = {
      {"true", true},          {"True", true},          {"TRUE", true},
      {" \ttRuE\r\n", true},   {"false", false},        {"FALSE", false},
      {"  False ", false},     {"", std::nullopt},      {"   ", std::nullopt},
      {"yes", std::nullopt},   {"1", std::nullopt},     {"tru", std::nullopt},
      {"truee", std::nullopt}, {"t rue", std::nullopt}, {"true false", std::nullopt},
  };
  for (const Row& row : rows) {
    // Each text is tried twice, parsed directly and read back from storage, so both routes must
    // agree.
    PrefsStore::SetString("text", row.text);
    if (row.value) {
      EXPECT_EQ(PrefsStore::ParseBool(row.text), *row.value) << '"' << row.text << '"';
      EXPECT_EQ(PrefsStore::GetBool("text"), *row.value) << '"' << row.text << '"';
    } else {
      EXPECT_THROW(PrefsStore::ParseBool(row.text), FormatError) << '"' << row.text << '"';
      EXPECT_THROW(PrefsStore::GetBool("text"), FormatError) << '"' << row.text << '"';
    }
  }
}

TEST_F(PrefsStoreTest, DefaultsAreReturnedWithoutBeingStored) {
  EXPECT_TRUE(PrefsStore::GetBool("b", true));
  EXPECT_FALSE(PrefsStore::GetBool("b", false));
  // Nine billion does not fit in 32 bits, so a default narrowed to int on the way would show up
  // here.
  EXPECT_EQ(PrefsStore::GetLong("l", -9'000'000'000LL), -9'000'000'000LL);
  EXPECT_EQ(PrefsStore::GetVector2("v", Vec2(2.5f, 3)), Vec2(2.5f, 3));
  const Color tint{0.25f, 0.5f, 0.75f, 0.125f};
  EXPECT_EQ(PrefsStore::GetColor("c", tint), tint);
  // Int, string and float reads have a default of their own (0, empty text, 0.0), unlike the
  // encoded reads, which throw on an absent key.
  EXPECT_EQ(PrefsStore::GetInt("i"), 0);
  EXPECT_EQ(PrefsStore::GetInt("i", 17), 17);
  EXPECT_EQ(PrefsStore::GetString("s"), "");
  EXPECT_EQ(PrefsStore::GetString("s", "x"), "x");
  EXPECT_EQ(PrefsStore::GetFloat("f"), 0.0f);
  EXPECT_EQ(PrefsStore::GetFloat("f", 1.0f), 1.0f);
  // Had any read above stored its default, its key would exist now.
  for (const char* key : {"b", "l", "v", "c", "i", "s", "f"}) EXPECT_FALSE(PrefsStore::HasKey(key)) << key;
}

// What an old build, another program or a hand edit can leave under a key, read with each read that
// has a default: the read gives the default, which replaces the stored value as the read's own kind,
// and one warning names the key and what it held. A second read finds the default and says nothing.
TEST_F(PrefsStoreTest, AValueAReadCannotGiveBackIsReplacedByTheDefaultWithOneWarning) {
  // One planted value and the read tried on it. The read's result is turned into text so that rows
  // of different types share one loop.
  struct Row {
    const char* key;
    const char* planted;  // SQL: kind (0 int, 1 float, 2 text), value
    const char* shown;    // how the warning shows what was stored
    std::function<std::string(const std::string&)> read;
    std::string result;
    std::string stored;  // what the key holds afterwards
  };
  // Each helper builds a read with a fixed default, chosen so that the result differs from the
  // planted value wherever that value could be mistaken for a valid one.
  const auto boolean = [](bool fallback) {
    return [fallback](const std::string& k) { return PrefsStore::GetBool(k, fallback) ? "true" : "false"; };
  };
  const auto integer = [](const std::string& k) { return std::to_string(PrefsStore::GetInt(k, 5)); };
  const auto real = [](const std::string& k) { return std::to_string(PrefsStore::GetFloat(k, 0.5f)); };
  const auto vector = [](const std::string& k) {
    const Vec2 v = PrefsStore::GetVector2(k, Vec2(1, 2));
    return PrefsStore::FormatVector2(v.x, v.y);
  };
  // Formatting puts alpha first, so this default comes back as 1-0.5-0.25-0.
  const auto colour = [](const std::string& k) {
    return PrefsStore::FormatColor(PrefsStore::GetColor(k, Color{0.5f, 0.25f, 0, 1}));
  };
  // The last two arguments are the accepted range, 0 to 10, both ends included.
  const auto level = [](const std::string& k) { return std::to_string(PrefsStore::GetInt(k, 0, 0, 10)); };
  // A value of the wrong kind is refused even when it looks convertible: text '3' is not an int,
  // and the int 12 is not a long, since longs are text. 4294967297 is 2^32 + 1, which would turn
  // into 1 if cut to 32 bits, and 1e300 is beyond the range of a float. Kind 7 is none of the
  // three known kinds, so that row counts as damaged.
  const Row rows[] = {
      {"b_yes", "2, 'yes'", "the text \"yes\"", boolean(true), "true", "the text \"true\""},
      {"b_empty", "2, ''", "the text \"\"", boolean(false), "false", "the text \"false\""},
      {"b_one", "2, '1'", "\"1\"", boolean(false), "false", "the text \"false\""},
      {"b_int", "0, 1", "the int 1", boolean(true), "true", "the text \"true\""},
      {"b_damaged", "7, 'x'", "a damaged row", boolean(true), "true", "the text \"true\""},
      {"i_text", "2, '3'", "the text \"3\"", integer, "5", "the int 5"},
      {"i_float", "1, 2.0", "the float 2", integer, "5", "the int 5"},
      {"i_wide", "0, 4294967297", "the int 4294967297", integer, "5", "the int 5"},
      {"i_plain", "2, 'x'", "the text \"x\"",
       [](const std::string& k) { return std::to_string(PrefsStore::GetInt(k)); }, "0", "the int 0"},
      {"f_text", "2, '0.75'", "the text \"0.75\"", real, std::to_string(0.5f), "the float 0.5"},
      {"f_huge", "1, 1e300", "the float 1e+300", real, std::to_string(0.5f), "the float 0.5"},
      {"l_junk", "2, '12a'", "the text \"12a\"",
       [](const std::string& k) { return std::to_string(PrefsStore::GetLong(k, 7)); }, "7", "the text \"7\""},
      {"l_int", "0, 12", "the int 12",
       [](const std::string& k) { return std::to_string(PrefsStore::GetLong(k, 7)); }, "7", "the text \"7\""},
      {"v_text", "2, 'a-b'", "the text \"a-b\"", vector, "1-2", "the text \"1-2\""},
      {"v_negative", "2, '-1-2'", "the text \"-1-2\"", vector, "1-2", "the text \"1-2\""},
      {"c_short", "2, '1-2'", "the text \"1-2\"", colour, "1-0.5-0.25-0", "the text \"1-0.5-0.25-0\""},
      {"level_high", "0, 50", "the int 50 as an int from 0 to 10", level, "0", "the int 0"},
      {"level_low", "0, -1000", "the int -1000", level, "0", "the int 0"},
      {"level_text", "2, '3'", "the text \"3\"", level, "0", "the int 0"},
      {"li1", "2, 'x'", "the text \"x\"",
       [](const std::string&) {
         // The list is read by its base key, so the row's own key is ignored. The read goes
         // through li0, which holds 4, and li1, whose text is replaced by 0, giving "4,0,".
         std::string all;
         for (int v : PrefsStore::GetListInts("li")) all += std::to_string(v) + ",";
         return all;
       },
       "4,0,", "the int 0"},
  };
  // li0 is sound and is planted apart from the rows, so that the list read has a good element
  // before the bad one.
  std::string planted = "('li0', 0, 4)";
  for (const Row& row : rows) planted += std::string(", ('") + row.key + "', " + row.planted + ")";
  Plant(planted);
  // The warnings are expected, so they are kept off the console; the log still records them for
  // the checks below.
  engine::Log::SetEcho(false);
  engine::Log::Clear();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(row.read(row.key), row.result);
    // Describe shows kind and value as stored, which proves that the replacement has the read's
    // own kind.
    EXPECT_EQ(storage->Describe(row.key), row.stored);
    EXPECT_EQ(row.read(row.key), row.result) << "the replaced value reads back as the default";
    const std::string warnings = Warnings(row.key);
    // The count is taken after both reads, so a second read that warned again would make it two.
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
    EXPECT_EQ(warnings.rfind("warning: ", 0), 0u) << warnings;
    EXPECT_NE(warnings.find(row.shown), std::string::npos) << warnings;
  }
  EXPECT_EQ(Warnings("li0"), "") << "a sound element is left as it is";
  // Within the range, and the default that stands for "none" outside it, a value stays as it is.
  PrefsStore::SetInt("level_in", 10);
  // -1 lies outside 0 to 5 but equals the default of the read below, so it is accepted without a
  // warning.
  PrefsStore::SetInt("chosen", -1);
  EXPECT_EQ(PrefsStore::GetInt("level_in", 0, 0, 10), 10);
  EXPECT_EQ(PrefsStore::GetInt("chosen", -1, 0, 5), -1);
  EXPECT_EQ(Warnings("level_in") + Warnings("chosen"), "");
  engine::Log::SetEcho(true);

  // What was stored survives reopening: the replacement went to the file, not only to memory.
  Plant("('unrelated', 0, 1)");
  EXPECT_EQ(storage->Describe("b_yes"), "the text \"true\"");
  EXPECT_EQ(storage->Describe("i_wide"), "the int 5");
}

// These four types are parsed from text, and an absent key has no text to parse. The failed read
// must not create the key either.
TEST_F(PrefsStoreTest, EncodedReadsWithoutDefaultFailOnAnAbsentKey) {
  EXPECT_THROW(PrefsStore::GetBool("absent"), FormatError);
  EXPECT_THROW(PrefsStore::GetLong("absent"), FormatError);
  EXPECT_THROW(PrefsStore::GetVector2("absent"), FormatError);
  EXPECT_THROW(PrefsStore::GetColor("absent"), FormatError);
  EXPECT_FALSE(PrefsStore::HasKey("absent"));
}

TEST_F(PrefsStoreTest, FormatErrorNamesTheKeyAndTheTextAndChangesNothing) {
  // The dash is both the separator and the minus sign, so a vector with a negative part can be
  // written but not read back.
  PrefsStore::SetVector2("aim", -1, 2);
  EXPECT_EQ(PrefsStore::GetString("aim"), "-1-2");
  try {
    PrefsStore::GetVector2("aim");
    FAIL() << "\"-1-2\" splits into \"\", \"1\", \"2\" and must not read";
  } catch (const FormatError& error) {
    EXPECT_EQ(error.Key(), "aim");
    EXPECT_EQ(error.Text(), "-1-2");
    EXPECT_NE(std::string(error.what()).find("\"aim\""), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("\"-1-2\""), std::string::npos) << error.what();
  }
  // A read without a default leaves the unusable text where it was.
  EXPECT_EQ(PrefsStore::GetString("aim"), "-1-2");
  try {
    // Parsing directly involves no key, so the error's key is empty and its message quotes just
    // the text.
    PrefsStore::ParseLong("12 apples");
    FAIL();
  } catch (const FormatError& error) {
    EXPECT_EQ(error.Key(), "");
    EXPECT_NE(std::string(error.what()).find("\"12 apples\""), std::string::npos) << error.what();
  }
}

// An absent key counts as 0, so the first add stores the amount itself. Sums past the int range
// wrap in two's complement: the largest int plus 1 gives the smallest, and the largest int added
// to itself gives -2.
TEST_F(PrefsStoreTest, AddToValueStartsFromZeroAndWrapsAround) {
  PrefsStore::SetIntAdd("coins", 5);
  EXPECT_EQ(PrefsStore::GetInt("coins"), 5);
  PrefsStore::SetIntAdd("coins", 5);
  EXPECT_EQ(PrefsStore::GetInt("coins"), 10);

  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  struct Row {
    int start, add, sum;
  };
  for (const Row& row : {Row{kMax, 1, kMin}, Row{kMin, -1, kMax}, Row{kMax, kMax, -2}, Row{-7, 3, -4}}) {
    PrefsStore::SetInt("w", row.start);
    PrefsStore::SetIntAdd("w", row.add);
    EXPECT_EQ(PrefsStore::GetInt("w"), row.sum) << row.start << " + " << row.add;
  }

  PrefsStore::SetFloatAdd("volume", 0.5f);
  PrefsStore::SetFloatAdd("volume", 0.25f);
  // 0.5, 0.25 and their sum are exact in binary, so comparing with plain equality is sound.
  EXPECT_EQ(PrefsStore::GetFloat("volume"), 0.75f);
}

TEST_F(PrefsStoreTest, LongsAreDecimalText) {
  for (const std::int64_t value :
       {std::int64_t{-5}, std::int64_t{0}, std::numeric_limits<std::int64_t>::min(),
        std::numeric_limits<std::int64_t>::max()}) {
    PrefsStore::SetLong("l", value);
    EXPECT_EQ(PrefsStore::GetString("l"), std::to_string(value));
    EXPECT_EQ(PrefsStore::GetLong("l"), value);
    // The default of 1 must not replace a value that reads well, not even 0 or the two limits.
    EXPECT_EQ(PrefsStore::GetLong("l", 1), value);
  }
  // The two long numbers lie one past the largest and the smallest 64-bit value. The others fail
  // because the whole text must be one decimal integer, with no fraction, second sign, hex prefix
  // or trailing characters.
  for (const char* bad :
       {"", "1.5", "9223372036854775808", "-9223372036854775809", "12a", "--5", "0x10", "1 2"}) {
    PrefsStore::SetString("l", bad);
    EXPECT_THROW(PrefsStore::GetLong("l"), FormatError) << '"' << bad << '"';
  }
  // Whitespace around the number is allowed, though "1 2" above is not.
  EXPECT_EQ(PrefsStore::ParseLong(" 42\n"), 42);
}

TEST_F(PrefsStoreTest, VectorsAreTwoPiecesSplitAtEveryDash) {
  PrefsStore::SetVector2("i", 3, 4);
  EXPECT_EQ(PrefsStore::GetString("i"), "3-4");
  EXPECT_EQ(PrefsStore::GetVector2("i"), Vec2(3, 4));
  PrefsStore::SetVector2("f", 1.5f, 2.0f);
  // A whole float is written without a fraction, so 2.0 becomes "2".
  EXPECT_EQ(PrefsStore::GetString("f"), "1.5-2");
  EXPECT_EQ(PrefsStore::GetVector2("f"), Vec2(1.5f, 2));
  // Tiny and huge values still read back: floats are never written with an exponent.
  PrefsStore::SetVector2("extreme", 0.00001f, 1e10f);
  EXPECT_EQ(PrefsStore::GetString("extreme"), "0.00001-10000000000");
  EXPECT_EQ(PrefsStore::GetVector2("extreme"), Vec2(0.00001f, 1e10f));

  struct Row {
    const char* text;
    std::optional<Vec2> value;
  };
  // The first two pieces must be numbers and later ones are ignored, even "junk". "1--2" has an
  // empty second piece. "1e-5-2" is cut inside its exponent into "1e", "5" and "2", which is why
  // floats must be written without one.
  const Row rows[] = {
      {"1-2-3", Vec2(1, 2)},   {"1-2-junk", Vec2(1, 2)}, {"0.25-7", Vec2(0.25f, 7)}, {"-1-2", std::nullopt},
      {"1", std::nullopt},     {"1-", std::nullopt},     {"1--2", std::nullopt},     {"a-b", std::nullopt},
      {"1,5-2", std::nullopt}, {"", std::nullopt},       {"1e-5-2", std::nullopt},
  };
  for (const Row& row : rows) {
    PrefsStore::SetString("v", row.text);
    if (row.value) {
      EXPECT_EQ(PrefsStore::GetVector2("v"), *row.value) << '"' << row.text << '"';
    } else {
      EXPECT_THROW(PrefsStore::GetVector2("v"), FormatError) << '"' << row.text << '"';
    }
  }
}

TEST_F(PrefsStoreTest, ColoursAreStoredAlphaFirst) {
  PrefsStore::SetColor("c", Color{1, 0.5f, 0, 1});
  // Red 1, green 0.5, blue 0 and alpha 1 are stored as alpha, red, green, blue.
  EXPECT_EQ(PrefsStore::GetString("c"), "1-1-0.5-0");
  EXPECT_EQ(PrefsStore::GetColor("c"), (Color{1, 0.5f, 0, 1}));

  // Four different components show any mix-up of the order.
  const Color distinct{0.1f, 0.2f, 0.3f, 0.4f};
  PrefsStore::SetColor("d", distinct);
  EXPECT_EQ(PrefsStore::GetString("d"), "0.4-0.1-0.2-0.3");
  EXPECT_EQ(PrefsStore::GetColor("d"), distinct);
  // The first piece, 4, becomes alpha and 1, 2, 3 become red, green and blue; the fifth piece is
  // ignored.
  EXPECT_EQ(PrefsStore::ParseColor("4-1-2-3-99"), (Color{1, 2, 3, 4}));

  // Each has fewer than four usable pieces at the front: too few, an empty one, or one that is not
  // a number. The leading dash in "-1-2-3-4" makes its first piece empty.
  for (const char* bad : {"1-2-3", "1-2-3-", "-1-2-3-4", "1-2-x-4", ""})
    EXPECT_THROW(PrefsStore::ParseColor(bad), FormatError) << '"' << bad << '"';
}

TEST_F(PrefsStoreTest, DefaultsAreFormattedAndParsedBackSoNegativeOnesFail) {
  // The default goes through the same text as a stored value: (-1, 2) becomes "-1-2", whose first
  // piece is empty, so the read throws even though a default was given.
  EXPECT_THROW(PrefsStore::GetVector2("absent", Vec2(-1, 2)), FormatError);
  EXPECT_THROW(PrefsStore::GetColor("absent", Color{1, 1, 1, -1}), FormatError);
  EXPECT_FALSE(PrefsStore::HasKey("absent"));
  // A stored value wins over a default that could not be formatted.
  PrefsStore::SetVector2("present", 5, 6);
  EXPECT_EQ(PrefsStore::GetVector2("present", Vec2(-1, 2)), Vec2(5, 6));
}

// No length is stored. Element n sits under the key followed by n, and a read counts up from 0
// until a key is absent, so what remains of a longer list still belongs to it.
TEST_F(PrefsStoreTest, ListsOccupyKeyPlusIndex) {
  PrefsStore::SetList("s", std::vector<std::string>{"a", "b", "c"});
  EXPECT_EQ(PrefsStore::GetString("s0"), "a");
  EXPECT_EQ(PrefsStore::GetString("s1"), "b");
  EXPECT_EQ(PrefsStore::GetString("s2"), "c");
  EXPECT_FALSE(PrefsStore::HasKey("s3"));

  // A shorter list overwrites only its own indexes.
  PrefsStore::SetList("s", std::vector<std::string>{"x"});
  EXPECT_EQ(PrefsStore::GetListStrings("s"), (std::vector<std::string>{"x", "b", "c"}));

  // An empty list writes and deletes nothing.
  PrefsStore::SetList("s", std::vector<std::string>{});
  EXPECT_EQ(PrefsStore::GetListStrings("s"), (std::vector<std::string>{"x", "b", "c"}));
  PrefsStore::SetList("none", std::vector<int>{});
  EXPECT_FALSE(PrefsStore::HasKey("none0"));

  // The list ends at the first gap, even when later indexes exist.
  PrefsStore::SetInt("gap1", 1);
  // gap0 is absent, so the read stops before it reaches gap1.
  EXPECT_TRUE(PrefsStore::GetListInts("gap").empty());
  // With s1 gone the list ends after s0, although s2 is still stored.
  PrefsStore::DeleteKey("s1");
  EXPECT_EQ(PrefsStore::GetListStrings("s"), (std::vector<std::string>{"x"}));
}

// Key and index are joined without a separator, so "a" with index 10 and "a1" with index 0 both
// name a10. Writing one list therefore changes the other.
TEST_F(PrefsStoreTest, ListKeysAreSharedBetweenNamesThatRunTogether) {
  std::vector<int> eleven(11);
  for (int i = 0; i < 11; ++i) eleven[static_cast<std::size_t>(i)] = i * 10;
  PrefsStore::SetList("a", eleven);
  EXPECT_EQ(PrefsStore::GetInt("a10"), 100);
  PrefsStore::SetList("a1", std::vector<int>{-5});
  EXPECT_EQ(PrefsStore::GetListInts("a")[10], -5);
  // The first list ended at a10, so a11 is absent and the list "a1" has one element.
  EXPECT_EQ(PrefsStore::GetListInts("a1"), (std::vector<int>{-5}));
}

TEST_F(PrefsStoreTest, ListsKeepEachElementsOwnEncoding) {
  PrefsStore::SetList("f", std::vector<float>{0.5f, -2.25f});
  // A negative float is fine here because it is stored as a native float, not as dash-separated
  // text.
  EXPECT_EQ(PrefsStore::GetFloat("f1"), -2.25f);
  EXPECT_EQ(PrefsStore::GetListFloats("f"), (std::vector<float>{0.5f, -2.25f}));

  PrefsStore::SetList("b", std::vector<bool>{true, false, true});
  EXPECT_EQ(PrefsStore::GetString("b1"), "false");
  EXPECT_EQ(PrefsStore::GetListBools("b"), (std::vector<bool>{true, false, true}));
  PrefsStore::SetString("b1", "maybe");
  // One bad element makes the whole list read throw; the sound elements around it are not
  // returned.
  EXPECT_THROW(PrefsStore::GetListBools("b"), FormatError);

  PrefsStore::SetList("i", std::vector<int>{7, 8});
  // Reading an int as text gives the default rather than "7".
  EXPECT_EQ(PrefsStore::GetString("i0", "not text"), "not text") << "int elements are native ints";
}

}  // namespace
