// Every kind of purchase (each gun for sale, a level of each upgrade kind, an outfit item) is made on
// the menu's own screens and killed at every step it takes in the preference database; the reopened
// save must hold all of the purchase or none of it, and the balances must be exactly the starting
// ones less the prices of what it holds. The default outfit that a new save is given is killed the same
// way. Own test program: it stands between the engine and SQLite.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.hpp"
#include "game/customization/CustomizationController.hpp"
#include "game/customization/CustomizationManager.hpp"
#include "game/garage/Weapon.hpp"
#include "game/garage/Weapons.hpp"
#include "game/persistence/CurrencyManagement.hpp"
#include "game/persistence/PrefsStore.hpp"
#include "tests/e2e/kill/Faults.hpp"
#include "tests/game/shell/MenuFixture.hpp"

namespace {

using game::Currencies;
using game::CurrencyManagement;
using game::CustomizationManager;
using game::ItemsTypes;

constexpr int kCoins = 100000;
constexpr int kDiamonds = 1000;

/// What every case starts from, stored in whichever storage is active.
void Seed() {
  game::PrefsStore::SetInt(CurrencyManagement::COINS_PREFS_KEY(Currencies::Money), kCoins);
  game::PrefsStore::SetInt(CurrencyManagement::COINS_PREFS_KEY(Currencies::Diamonds), kDiamonds);
  CustomizationManager::EnsureDefaultCustomizations();
}

/// One kind of purchase as the player makes it.
struct Purchase {
  std::string name;
  Currencies currency = Currencies::Money;
  int price = 0;
  std::function<void()> show;   // brings it on screen, ready to buy
  std::function<void()> buy;    // the player's click
  std::function<bool()> owned;  // whether the active storage holds it as bought (all of it)
};

void Remove(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", ".lock"}) std::filesystem::remove(path + suffix);
}

class Purchases : public menu::MenuScene {
 protected:
  void SetUp() override {
    Seed();
    OpenAsReturningPlayer();
  }

  engine::GameObject& In(std::string_view screen, std::string_view name) {
    engine::GameObject* found = menu::Under(world.Get(screen), name);
    if (!found) throw std::runtime_error(std::string(name) + " not found in " + std::string(screen));
    return *found;
  }
  game::Weapons& Garage() { return world.Get<game::Weapons>("Garage"); }
  CustomizationManager& Outfits() { return world.Get<CustomizationManager>("Customization"); }

  void OpenScreen(std::string_view button) {
    if (Shown("Garage") || Shown("Customization")) Click("BackButton");
    Click(button);
    world.StepSeconds(0.2f);
  }
  // The model swap on the way redraws the garage from the active storage.
  void ShowGun(int index) {
    if (!Shown("Garage")) OpenScreen("GarageButton");
    if (Garage().CurrentSelection() == index)
      world.Click(In("Garage", index == 0 ? "NextButton" : "PreviousButton"));
    while (Garage().CurrentSelection() < index) world.Click(In("Garage", "NextButton"));
    while (Garage().CurrentSelection() > index) world.Click(In("Garage", "PreviousButton"));
    world.StepSeconds(0.2f);
  }
  engine::GameObject& UpgradeButton(game::UpgradeTypes kind) {
    return In("Garage", "UpgradeUI(" + std::string(game::UpgradeName(kind)) + ")");
  }
  // The first cap for sale: its tile position and item index (the cap slot has a remove tile).
  int CapForSale() {
    const auto& caps = Outfits().Controller()->CapsList;
    for (size_t i = 0; i < caps.size(); ++i)
      if (caps[i].Price > 0) return static_cast<int>(i);
    return -1;
  }

  /// The table: every gun the garage sells, a level of each upgrade kind for the free gun, and a cap.
  std::vector<Purchase> Table() {
    std::vector<Purchase> rows;
    OpenScreen("GarageButton");
    const std::vector<game::WeaponObject>& guns = Garage().WeaponsList();
    for (size_t i = 0; i < guns.size(); ++i) {
      if (!guns[i].IsLocked()) continue;
      const int index = static_cast<int>(i);
      rows.push_back(
          {guns[i].Name, guns[i].PriceType, guns[i].Price, [this, index] { ShowGun(index); },
           [this] { world.Click(In("Garage", "PurchaseButton")); },
           [this, index] { return !Garage().WeaponsList()[static_cast<size_t>(index)].IsLocked(); }});
    }
    constexpr int freeGun = 0;
    EXPECT_FALSE(guns.at(freeGun).IsLocked()) << "the first gun is free";
    const std::string gunId = guns.at(freeGun).UpgradesComponent->ID();
    for (game::UpgradeTypes kind : {game::UpgradeTypes::Range, game::UpgradeTypes::Damage,
                                    game::UpgradeTypes::ShootingRate, game::UpgradeTypes::Recoiling}) {
      ShowGun(freeGun);
      rows.push_back({std::string(game::UpgradeName(kind)) + " level", Currencies::Money,
                      Garage().GetPrice(kind), [this] { ShowGun(freeGun); },
                      [this, kind] { world.Click(*menu::Under(UpgradeButton(kind), "ButtonUpgrade")); },
                      [gunId, kind] {
                        return game::PrefsStore::GetInt(game::UpgradeItem::UpgradeKey(gunId, kind), 0) == 1;
                      }});
    }
    OpenScreen("CustomizeButton");
    world.Click(In("Customization", "CapTab"));
    const int cap = CapForSale();
    EXPECT_GE(cap, 0) << "no cap for sale";
    const int position = cap + 1;
    rows.push_back(
        {"cap " + std::to_string(cap), Currencies::Money,
         Outfits().Controller()->CapsList.at(static_cast<size_t>(cap)).Price,
         [this, position] {
           OpenScreen("CustomizeButton");
           world.Click(In("Customization", "CapTab"));
           world.Click(*Outfits().Tiles().at(static_cast<size_t>(position)));  // tried on
         },
         [this, position] {
           world.Click(
               Outfits().Tiles().at(static_cast<size_t>(position))->GetTransform().Find("BuyBtn")->Owner());
         },
         [cap, position] {
           const bool flag = CustomizationManager::IsPurchased(ItemsTypes::Cap, position);
           const int worn = CustomizationManager::GetCurrentSelectedItemIndex(ItemsTypes::Cap);
           // The flag and the choice it pays for are one purchase.
           EXPECT_EQ(worn, flag ? cap : -1) << "bought " << flag;
           return flag;
         }});
    return rows;
  }

  /// Balances and whether `row` is owned, as a restarted game finds them in the file at `path`.
  struct Stored {
    int coins, diamonds;
    bool owned;
  };
  Stored Reopen(const std::string& path, const Purchase& row) {
    engine::PreferenceStorage::OpenResult reopened = engine::PreferenceStorage::Open(path);
    if (!reopened.storage) throw std::runtime_error(reopened.message);
    engine::UsePrefs(reopened.storage.get());
    const Stored s{CurrencyManagement::Get(Currencies::Money, -1),
                   CurrencyManagement::Get(Currencies::Diamonds, -1), row.owned()};
    engine::UsePrefs(nullptr);  // the engine's own again
    return s;
  }

  // The child: the screen as the parent left it, on a save of its own with the same start; it buys and
  // is killed after `steps` + 1 database steps of the purchase, or exits 0 once the purchase is over.
  [[noreturn]] void BuyAndDie(const std::string& path, long steps, const Purchase& row) {
    engine::PreferenceStorage::OpenResult opened = engine::PreferenceStorage::Open(path);
    if (!opened.storage) _exit(5);
    engine::UsePrefs(opened.storage.get());
    Seed();
    faults::KillAfterSteps(steps);
    row.buy();
    world.StepSeconds(0.2f);
    _exit(0);
  }
};

TEST_F(Purchases, AKillAtAnyStepOfAPurchaseStoresAllOrNoneOfItAndThePaymentMatches) {
  const std::string path = test::TempPath("purchase.db");
  for (const Purchase& row : Table()) {
    SCOPED_TRACE(row.name);
    ASSERT_GT(row.price, 0);
    row.show();
    int none = 0, whole = 0;
    for (long steps = 0;; ++steps) {
      ASSERT_LT(steps, 200) << "the purchase never finished";
      Remove(path);
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) BuyAndDie(path, steps, row);
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
      ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
          << "exit status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
      SCOPED_TRACE(killed ? "killed after database step " + std::to_string(steps) : "not killed");
      const Stored s = Reopen(path, row);
      const int coinsPaid = s.owned && row.currency == Currencies::Money ? row.price : 0;
      const int diamondsPaid = s.owned && row.currency == Currencies::Diamonds ? row.price : 0;
      EXPECT_EQ(s.coins, kCoins - coinsPaid);
      EXPECT_EQ(s.diamonds, kDiamonds - diamondsPaid);
      if (!killed) {
        EXPECT_TRUE(s.owned) << "a finished purchase stored nothing";
        break;
      }
      ++(s.owned ? whole : none);
    }
    EXPECT_GT(none, 0) << "no kill landed before the purchase was stored";
    std::printf("%s: killed at %d steps before the purchase was stored and %d after\n", row.name.c_str(),
                none, whole);
  }
}

// A new save is given its outfit in one piece: once the head is stored the outfit counts as given, and
// every slot left out would read item 0 (a cap, a helmet, a mask worn that nobody chose).
TEST(DefaultOutfit, AKillAtAnyStepOfTheFirstOutfitStoresAllOrNoneOfIt) {
  test::World world;
  const std::string path = test::TempPath("outfit.db");
  int none = 0;
  for (long steps = 0;; ++steps) {
    ASSERT_LT(steps, 200) << "the outfit was never stored";
    Remove(path);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      engine::PreferenceStorage::OpenResult opened = engine::PreferenceStorage::Open(path);
      if (!opened.storage) _exit(5);
      engine::UsePrefs(opened.storage.get());
      faults::KillAfterSteps(steps);
      CustomizationManager::EnsureDefaultCustomizations();
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
    SCOPED_TRACE(killed ? "killed after database step " + std::to_string(steps) : "not killed");

    engine::PreferenceStorage::OpenResult reopened = engine::PreferenceStorage::Open(path);
    ASSERT_TRUE(reopened.storage) << reopened.message;
    int stored = 0;
    for (int i = 0; i < game::kItemsTypesCount; ++i) {
      const auto slot = static_cast<ItemsTypes>(i);
      if (slot == ItemsTypes::Gloves) continue;  // bare hands: nothing stored
      const std::string key = CustomizationManager::GETKEY(slot);
      if (!reopened.storage->HasKey(key)) continue;
      ++stored;
      EXPECT_EQ(reopened.storage->GetInt(key, -2), CustomizationManager::DefaultOf(slot)) << key;
    }
    EXPECT_TRUE(stored == 0 || stored == game::kItemsTypesCount - 1) << stored << " slots stored";
    if (!killed) {
      EXPECT_GT(stored, 0) << "a finished first launch stored no outfit";
      break;
    }
    none += stored == 0;
  }
  EXPECT_GT(none, 0) << "no kill landed before the outfit was stored";
}

}  // namespace
