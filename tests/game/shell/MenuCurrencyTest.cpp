// Starting balances and the top bar's balance labels in the menu scene.
#include "game/persistence/CurrencyManagement.hpp"
#include "tests/game/shell/MenuFixture.hpp"

using game::Currencies;
using game::CurrencyManagement;

namespace {

class MenuCurrency : public menu::MenuScene {};

TEST_F(MenuCurrency, StartingBalancesAreSeededOnceAndShownInTheTopBar) {
  game::PrefsStore::SetBool(game::PoliciesManager::ACCEPTED_KEY, true);  // the top bar in view
  Open();
  EXPECT_EQ(game::PrefsStore::GetInt("1601797866", -1), 500);
  EXPECT_EQ(game::PrefsStore::GetInt("597646743", -1), 30);
  EXPECT_EQ(Label("CoinsText"), "500");
  EXPECT_EQ(Label("DiamondsText"), "30");
  CurrencyManagement::Set(Currencies::Money, 200);  // spent
  Open();
  EXPECT_EQ(CurrencyManagement::Get(Currencies::Money), 200);
  EXPECT_EQ(Label("CoinsText"), "200");
}

TEST_F(MenuCurrency, DeductingTooMuchChangesNothingAndNotifiesNobody) {
  game::PrefsStore::SetBool(game::PoliciesManager::ACCEPTED_KEY, true);
  Open();
  int notified = 0;
  CurrencyManagement::OnCurrencyChange().Add([&] { ++notified; });
  CurrencyManagement::Deduct(Currencies::Money, 501);
  EXPECT_EQ(CurrencyManagement::Get(Currencies::Money), 500);
  EXPECT_EQ(notified, 0);
  EXPECT_EQ(Label("CoinsText"), "500");
  CurrencyManagement::Deduct(Currencies::Money, 500);
  EXPECT_EQ(CurrencyManagement::Get(Currencies::Money), 0);
  EXPECT_EQ(notified, 1);
}

TEST_F(MenuCurrency, HiddenLabelsFollowAndLabelsOfALeftSceneAreNeverCalled) {
  Open();  // first launch: the consent popup hides the top bar
  ASSERT_FALSE(Shown("TopNavBar"));
  CurrencyManagement::Deduct(Currencies::Money, 120);
  CurrencyManagement::Add(Currencies::Diamonds, 2);
  EXPECT_EQ(Label("CoinsText"), "380");
  EXPECT_EQ(Label("DiamondsText"), "32");

  const size_t listeners = CurrencyManagement::OnCurrencyChange().Count();
  Open();  // the old labels are destroyed with the old scene
  world.Step();
  EXPECT_EQ(CurrencyManagement::OnCurrencyChange().Count(), listeners) << "the new labels replace the old";
  CurrencyManagement::Deduct(Currencies::Money, 80);  // AddressSanitizer reports any call into a freed label
  EXPECT_EQ(Label("CoinsText"), "300");
}

}  // namespace
