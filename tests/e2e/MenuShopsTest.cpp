// The garage and the customization screen as a player reaches them: through the real menu
// scene's buttons, with the previews the menu instances beside them.
#include <gtest/gtest.h>

#include "engine/ui/Text.hpp"
#include "game/garage/Weapons.hpp"
#include "game/persistence/CurrencyManagement.hpp"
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

}  // namespace
