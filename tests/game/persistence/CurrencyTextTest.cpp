/*
 * Loads scenes holding currency labels, then changes balances through CurrencyManagement and
 * compares the label text and the number of subscribers to its change event. Two cases are
 * covered: labels with a Text beside them, and one without.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/ui/Text.hpp"
#include "game/persistence/CurrencyManagement.hpp"
#include "tests/support/World.hpp"

using game::Currencies;
using game::CurrencyManagement;

namespace {

TEST(CurrencyText, ShowsTheStartingBalanceAndFollowsEveryChangeOnce) {
  test::World world;
  world.LoadSceneText(R"({"objects": [
    {"name": "Coins", "components": [{"type": "Text"}, {"type": "CurrencyText", "CurrenyType": "Money"}]},
    {"name": "Gems", "components": [{"type": "Text"}, {"type": "CurrencyText", "CurrenyType": "Diamonds"}]}]})");
  world.Step();
  EXPECT_EQ(world.Get<engine::Text>("Coins").text, "500");
  world.Get("Coins").SetActive(false);
  world.Get("Coins").SetActive(true);  // enabled again: still one subscription
  EXPECT_EQ(CurrencyManagement::OnCurrencyChange().Count(), 2u);
  // Set and Add reach the label through the change event, with no step in between.
  CurrencyManagement::Set(Currencies::Money, 0);
  EXPECT_EQ(world.Get<engine::Text>("Coins").text, "0");
  // Add has no floor at zero: 0 plus -7 is shown as -7.
  CurrencyManagement::Add(Currencies::Money, -7);
  EXPECT_EQ(world.Get<engine::Text>("Coins").text, "-7");
  // Diamonds start at 30, so adding 5 shows 35.
  CurrencyManagement::Add(Currencies::Diamonds, 5);
  EXPECT_EQ(world.Get<engine::Text>("Gems").text, "35");
  engine::Destroy(world.Get("Coins"));
  world.Step();
  EXPECT_EQ(CurrencyManagement::OnCurrencyChange().Count(), 1u);
}

TEST(CurrencyText, WithoutATextLabelItLogsAndStaysInert) {
  test::World world;
  engine::Log::SetEcho(false);
  engine::Log::Clear();
  world.LoadSceneText(R"({"objects": [{"name": "Bare", "components": [{"type": "CurrencyText"}]}]})");
  engine::Log::SetEcho(true);
  EXPECT_TRUE(engine::Log::Contains("Text component is null on Bare"));
  // Without a label nothing subscribes, so the Add below runs with no listener.
  EXPECT_EQ(CurrencyManagement::OnCurrencyChange().Count(), 0u);
  world.Step();
  CurrencyManagement::Add(Currencies::Money, 1);
}

}  // namespace
