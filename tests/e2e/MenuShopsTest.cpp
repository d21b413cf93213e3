// The garage and the customization screen as a player reaches them: through the real menu
// scene's buttons, with the previews the menu instances beside them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/ui/Text.hpp"
#include "game/customization/CustomizationManager.hpp"
#include "game/garage/Weapons.hpp"
#include "game/persistence/CurrencyManagement.hpp"
#include "game/persistence/PrefsStore.hpp"
#include "game/shell/MainMenu.hpp"
#include "tests/game/shell/MenuFixture.hpp"

namespace {

using game::Currencies;
using game::CurrencyManagement;

class MenuShops : public menu::MenuScene {
 protected:
  void SetUp() override { OpenAsReturningPlayer(); }
  engine::GameObject& In(std::string_view screen, std::string_view name) {
    engine::GameObject* found = menu::Under(world.Get(screen), name);
    EXPECT_NE(found, nullptr) << name << " in " << screen;
    return *found;
  }
  void ClickIn(std::string_view screen, std::string_view name) { world.Click(In(screen, name)); }
  std::string Title() { return In("TopNavBar", "Title").GetComponent<engine::Text>()->text; }
  game::Weapons& Garage() { return world.Get<game::Weapons>("Garage"); }
  /// The gun model on show, or nullptr.
  engine::GameObject* Model() { return Garage().LastWeaponGameObject(); }
  /// Opens a screen from the main menu and lets it settle (the garage swaps its model in).
  void OpenScreen(std::string_view button) {
    Click(button);
    world.StepSeconds(0.2f);
  }
  void Coins(int amount) { CurrencyManagement::Set(Currencies::Money, amount); }

 public:  // the steps of the no-money roads below
  /// The garage's second gun, the locked Shotgun, on display.
  void ShowTheShotgun() {
    ClickIn("Garage", "NextButton");
    world.StepSeconds(0.2f);
  }
  void BuyTheShotgun() {
    ClickIn("Garage", "PurchaseButton");
    world.StepSeconds(0.2f);
  }
  /// The blue cap's tile (priced 300) on the customization screen's cap list.
  engine::GameObject& BlueCap() {
    return *world.Get<game::CustomizationManager>("Customization").Tiles().at(2);
  }
  void TryOnTheBlueCap() {
    ClickIn("Customization", "CapTab");
    world.Click(BlueCap());
  }
  void BuyTheBlueCap() { world.Click(BlueCap().GetTransform().Find("BuyBtn")->Owner()); }
};

TEST_F(MenuShops, TheGarageOpensFromTheMenuShowsItsGunAndChargesOncePerPressAfterReopening) {
  Click("GarageButton");
  world.StepSeconds(0.2f);
  ASSERT_TRUE(Shown("Garage"));
  EXPECT_EQ(Title(), "GARAGE");
  ASSERT_NE(Model(), nullptr);
  const engine::Vec3 spot = world.Get("GaragePreview").GetTransform().Find("SpawnPoint")->Position();
  EXPECT_LT(glm::distance(Model()->GetTransform().Position(), spot), 0.01f)
      << "the model stands at the preview's spawn point";

  Click("BackButton");
  world.Step();
  EXPECT_FALSE(Shown("Garage"));
  EXPECT_EQ(Model(), nullptr) << "a hidden garage shows no model";

  Click("GarageButton");
  world.StepSeconds(0.2f);
  ClickIn("Garage", "NextButton");
  world.StepSeconds(0.2f);
  const int price = Garage().WeaponsList().at(1).Price;
  CurrencyManagement::Set(Currencies::Money, price * 2);
  ClickIn("Garage", "PurchaseButton");
  world.Step();
  EXPECT_EQ(CurrencyManagement::Get(Currencies::Money), price) << "one press, one charge";
  EXPECT_EQ(Label("CoinsText"), std::to_string(price)) << "the top bar follows";
}

TEST_F(MenuShops, TheCustomizationScreenShowsItsPreviewOnlyWhileOpen) {
  EXPECT_FALSE(world.Get("CustomizationPreview").ActiveInHierarchy());
  Click("CustomizeButton");
  world.StepSeconds(0.2f);
  ASSERT_TRUE(Shown("Customization"));
  EXPECT_EQ(Title(), "CUSTOMIZATION");
  EXPECT_TRUE(world.Get("CustomizationPreview").ActiveInHierarchy());
  Click("BackButton");
  world.Step();
  EXPECT_FALSE(Shown("Customization"));
  EXPECT_FALSE(world.Get("CustomizationPreview").ActiveInHierarchy());
}

// How a player with no coins meets the no-money popup on a screen of the menu.
struct NoMoneyRoad {
  const char* name;
  const char* button;  // the main menu's button that opens the screen
  const char* screen;
  void (MenuShops::*show)();  // what is to be bought
  void (MenuShops::*buy)();
};
void PrintTo(const NoMoneyRoad& road, std::ostream* os) { *os << road.name; }
class NoMoneyPopup : public MenuShops, public ::testing::WithParamInterface<NoMoneyRoad> {
 protected:
  void FailToBuy() {
    Coins(0);
    (this->*GetParam().buy)();
    ASSERT_TRUE(Shown("NoMoneyPopup"));
  }
};

TEST_P(NoMoneyPopup, BlocksTheHeaderSaysHowToEarnAndClosesWithItsScreen) {
  const NoMoneyRoad& road = GetParam();
  OpenScreen(road.button);
  (this->*road.show)();
  FailToBuy();
  const std::string message = In("NoMoneyPopup", "Message").GetComponent<engine::Text>()->text;
  EXPECT_NE(message.find("coins"), std::string::npos) << message;
  EXPECT_EQ(message.find("diamond"), std::string::npos) << "missions pay coins only: " << message;

  // Over the header too: the back arrow under the popup does nothing.
  Click("BackButton");
  world.Step();
  EXPECT_TRUE(Shown(road.screen));
  EXPECT_TRUE(Shown("NoMoneyPopup"));
  ClickIn("NoMoneyPopup", "OkButton");
  EXPECT_FALSE(Shown("NoMoneyPopup"));

  // However the screen closes, its popup goes with it and is not there on coming back.
  FailToBuy();
  world.Get<game::MainMenu>("MainMenu").OnBackButtonPressed();
  world.Step();
  EXPECT_FALSE(Shown(road.screen));
  EXPECT_FALSE(Shown("NoMoneyPopup"));
  OpenScreen(road.button);
  EXPECT_FALSE(Shown("NoMoneyPopup"));
}

INSTANTIATE_TEST_SUITE_P(Screens, NoMoneyPopup,
                         ::testing::Values(NoMoneyRoad{"Garage", "GarageButton", "Garage",
                                                       &MenuShops::ShowTheShotgun, &MenuShops::BuyTheShotgun},
                                           NoMoneyRoad{"Customization", "CustomizeButton", "Customization",
                                                       &MenuShops::TryOnTheBlueCap,
                                                       &MenuShops::BuyTheBlueCap}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuShops, AnOwnedGunIsEquippedWithOnePressAndTheGarageThenOpensOnIt) {
  OpenScreen("GarageButton");
  ShowTheShotgun();
  Coins(Garage().WeaponsList().at(1).Price);
  BuyTheShotgun();
  ASSERT_TRUE(Shown("EquipButton"));
  ClickIn("Garage", "EquipButton");
  world.StepSeconds(0.5f);
  EXPECT_EQ(game::PrefsStore::GetInt(game::Weapons::CURRENT_KEY, -1), 1);
  EXPECT_TRUE(Shown("Garage")) << "equipping stays in the garage";
  EXPECT_TRUE(Shown("EquippedMark"));

  Click("BackButton");
  OpenScreen("GarageButton");
  ASSERT_NE(Model(), nullptr);
  EXPECT_EQ(Model()->Name(), Garage().WeaponsList().at(1).ID);
}

TEST_F(MenuShops, ABuyButtonLeftFromAnEarlierVisitBuysNothing) {
  OpenScreen("CustomizeButton");
  TryOnTheBlueCap();
  engine::GameObject& buy = BlueCap().GetTransform().Find("BuyBtn")->Owner();
  ASSERT_TRUE(buy.ActiveSelf());
  Coins(400);
  Click("BackButton");
  world.Step();
  Click("CustomizeButton");  // well within the button's two seconds
  world.Step();
  EXPECT_FALSE(buy.ActiveSelf());
  world.Click(buy);
  EXPECT_EQ(CurrencyManagement::Get(Currencies::Money), 400);
  EXPECT_FALSE(game::CustomizationManager::IsPurchased(game::ItemsTypes::Cap, 2));
}

}  // namespace
