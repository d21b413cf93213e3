/*
 * Exercises the currency balances and the small lookup and conversion helpers. The currency tests
 * go through CurrencyManagement and then look at the raw PrefsStore key, so they pin both the
 * returned balance and what was stored. Each builds a test::World before touching a balance, and
 * the seeding checks depend on that world starting with no stored balance. The remaining tests
 * search small scenes for objects or UI components and check rounding and time conversion.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/persistence/CurrencyManagement.hpp"
#include "game/persistence/ExtensionsManager.hpp"
#include "game/persistence/PrefsStore.hpp"
#include "tests/support/World.hpp"

using game::Currencies;
using game::CurrencyManagement;
using game::ExtensionsManager;

namespace {

TEST(Currency, BalanceKeysAreTheHashOfTheLowerCasedName) {
  EXPECT_EQ(CurrencyManagement::COINS_PREFS_KEY(Currencies::Money), "1601797866");
  EXPECT_EQ(CurrencyManagement::COINS_PREFS_KEY(Currencies::Diamonds), "597646743");
}

TEST(Currency, DeductPaysOnlyWhatTheBalanceCoversAndNotifiesOnce) {
  test::World world;
  int notes = 0;
  // The listener captures a local by reference, so it must not be called after this test has
  // returned.
  CurrencyManagement::OnCurrencyChange().Add([&] { ++notes; });
  CurrencyManagement::Set(Currencies::Money, 99);
  CurrencyManagement::Deduct(Currencies::Money, 100);
  EXPECT_EQ(CurrencyManagement::Get(Currencies::Money), 99);
  // Set gave the one note so far; the refused Deduct of 100 from 99 changed nothing and sent none.
  EXPECT_EQ(notes, 1);
  CurrencyManagement::Add(Currencies::Money, 1);
  CurrencyManagement::Deduct(Currencies::Money, 100);
  EXPECT_EQ(CurrencyManagement::Get(Currencies::Money), 0);
  // Set, Add and the Deduct that was paid make three.
  EXPECT_EQ(notes, 3);
  CurrencyManagement::Add(Currencies::Diamonds, 5);  // on top of the starting 30
  EXPECT_EQ(game::PrefsStore::GetInt("597646743"), 35);
  // A stored balance wins over the default passed in.
  EXPECT_EQ(CurrencyManagement::Get(Currencies::Diamonds, 7), 35);
  game::PrefsStore::DeleteKey("597646743");
  EXPECT_EQ(CurrencyManagement::Get(Currencies::Diamonds, 7), 7) << "the read with a default seeds nothing";
  EXPECT_FALSE(game::PrefsStore::HasKey("597646743"));
}

// A new game's balance is stored by its first use, whatever the operation and whichever scene runs it,
// and never again: a stored balance, even one spent to 0, stays as it is.
TEST(Currency, ABalanceGetsItsStartingAmountOnItsFirstUseOnly) {
  // One operation as the first use of Money, and the balance that must be stored afterwards.
  struct Row {
    const char* first;
    std::function<void()> use;
    int coins;
  };
  // Each expected amount is the starting 500 with the operation applied, such as 500 + 84 = 584 or
  // 500 - 120 = 380. Set replaces the balance, so it leaves 7.
  const Row rows[] = {
      {"Get", [] { CurrencyManagement::Get(Currencies::Money); }, 500},
      {"Add", [] { CurrencyManagement::Add(Currencies::Money, 84); }, 584},
      {"IsEnough", [] { CurrencyManagement::IsEnough(Currencies::Money, 1000); }, 500},
      {"Deduct", [] { CurrencyManagement::Deduct(Currencies::Money, 120); }, 380},
      {"Set", [] { CurrencyManagement::Set(Currencies::Money, 7); }, 7},
  };
  const std::string coins = CurrencyManagement::COINS_PREFS_KEY(Currencies::Money);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.first);
    // A new world for each row makes the operation a first use again.
    test::World world;
    row.use();
    // The raw read bypasses seeding, and its default of -1 would expose a balance that was
    // returned but not stored.
    EXPECT_EQ(game::PrefsStore::GetInt(coins, -1), row.coins);
    EXPECT_FALSE(game::PrefsStore::HasKey(CurrencyManagement::COINS_PREFS_KEY(Currencies::Diamonds)))
        << "each balance is seeded by its own first use";
    EXPECT_EQ(CurrencyManagement::Get(Currencies::Diamonds), 30);
  }

  {
    test::World world;
    // The first use seeds 500 and the same call spends it all. If 0 counted as missing, the Add
    // below would give 503 instead of 3.
    CurrencyManagement::Deduct(Currencies::Money, 500);
    EXPECT_EQ(CurrencyManagement::Get(Currencies::Money), 0);
    CurrencyManagement::Add(Currencies::Money, 3);
    EXPECT_EQ(CurrencyManagement::Get(Currencies::Money), 3) << "a balance spent to 0 is not seeded again";
  }
  test::World existing;
  game::PrefsStore::SetInt(coins, 42);  // a save from before the starting balances were seeded here
  CurrencyManagement::Add(Currencies::Money, 1);
  EXPECT_EQ(CurrencyManagement::Get(Currencies::Money), 43);
}

TEST(Currency, SeedingKeepsAStoredBalanceAndTheFirstEntryWins) {
  test::World world;
  const char* scene =
      R"({"objects": [{"name": "Bank", "components": [{"type": "CurrencyManagement", "DefaultValues": [
      {"Currency": "Money", "DefaultAmount": 500}, {"Currency": "Money", "DefaultAmount": 900}]}]}]})";
  world.LoadSceneText(scene);
  EXPECT_EQ(CurrencyManagement::Get(Currencies::Money), 500);
  CurrencyManagement::Set(Currencies::Money, 200);
  // Loading the same scene again must not put the spent balance of 200 back to 500.
  world.LoadSceneText(scene);
  EXPECT_EQ(CurrencyManagement::Get(Currencies::Money), 200);
}

TEST(Extensions, FindXIsDepthFirstSelfFirstAndSeesInactiveObjects) {
  test::World world;
  world.LoadSceneText(R"({"objects": [{"name": "Root", "children": [
      {"name": "A", "active": false, "children": [{"name": "Target", "children": [{"name": "Deep"}]}]},
      {"name": "Target"}]}]})");
  // Two objects are called Target, one under the inactive A and one directly under Root. The
  // parent's name tells which was found; a breadth-first search would give the second.
  engine::Transform& root = world.Get("Root").GetTransform();
  engine::Transform* t = ExtensionsManager::FindX(root, "Target");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Parent()->Owner().Name(), "A");  // the inactive branch comes first
  EXPECT_EQ(ExtensionsManager::FindX(root, "Root"), &root);
  EXPECT_EQ(ExtensionsManager::FindX(root, "target"), nullptr);  // exact, case-sensitive
  EXPECT_EQ(ExtensionsManager::FindX(root, "Nope"), nullptr);
}

TEST(Extensions, UiLookupsSkipInactiveObjects) {
  test::World world;
  world.LoadSceneText(R"({"objects": [{"name": "Panel", "components": [{"type": "Canvas"}], "children": [
      {"name": "Hidden", "active": false, "components": [{"type": "Text", "text": "hidden"}, {"type": "Button"}]},
      {"name": "Shown", "components": [{"type": "Text", "text": "shown"}, {"type": "Image"}]}]}]})");
  engine::GameObject& panel = world.Get("Panel");
  ASSERT_NE(ExtensionsManager::UIText(panel), nullptr);
  EXPECT_EQ(ExtensionsManager::UIText(panel.GetTransform())->text, "shown");
  EXPECT_NE(ExtensionsManager::UIImage(panel), nullptr);
  // The one Button sits on the inactive child, so the lookup finds none.
  EXPECT_EQ(ExtensionsManager::UIButton(panel), nullptr);
}

TEST(Extensions, ToIntRoundsHalvesToEven) {
  // Exact halves go to the even neighbour, so 1.5 and 2.5 both give 2; other values go to the
  // nearest integer.
  const std::pair<float, int> cases[] = {{0.5f, 0},  {1.5f, 2},   {2.5f, 2}, {3.5f, 4},
                                         {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {-2.6f, -3}};
  for (auto [in, out] : cases) EXPECT_EQ(ExtensionsManager::ToInt(in), out) << in;
  // 16777217 is 2^24 + 1, the first positive integer a float cannot hold.
  EXPECT_EQ(ExtensionsManager::ToFloat(16777217), 16777216.0f);  // the nearest float
}

TEST(Extensions, UnixTimeZeroIsTheEpochInLocalTime) {
  // timegm reads the local fields as if they were UTC, giving the epoch plus the zone's offset.
  // One hour east that is 3600, and subtracting tm_gmtoff gives 0 in whichever zone the test runs.
  const std::tm t = ExtensionsManager::UnixTimeStampToDateTime(0);
  std::tm utc{};
  const std::time_t zero = 0;
  gmtime_r(&zero, &utc);
  // Local time differs from UTC by the zone's offset at the epoch.
  EXPECT_EQ(timegm(const_cast<std::tm*>(&t)) - t.tm_gmtoff, 0);
  EXPECT_EQ(utc.tm_year, 70);
}

}  // namespace
