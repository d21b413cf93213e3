/*
 * Plays through the garage screen in a scene built from GarageSceneText: browsing guns, buying,
 * upgrading and equipping them, then reading back the balance, the stored keys, the log and the
 * widgets. The Garage fixture loads the scene with the screen hidden, so a test can store values
 * first, call Open, and use Settle after a change of gun, because the model follows the selection
 * with a delay. Later tests put in their own catalogue or build a bare Weapons component. The last
 * ones exercise UpgradeItem and Progress without the screen.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.hpp"
#include "engine/scene/AssetDatabase.hpp"
#include "engine/scene/Prefab.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/garage/PrefabsContainer.hpp"
#include "game/garage/Progress.hpp"
#include "game/garage/UpgradesUI.hpp"
#include "game/garage/Weapon.hpp"
#include "game/garage/Weapons.hpp"
#include "game/persistence/CurrencyManagement.hpp"
#include "game/persistence/PrefsStore.hpp"
#include "tests/game/garage/GarageScene.hpp"
#include "tests/support/World.hpp"

using game::Currencies;
using game::CurrencyManagement;
using game::PrefsStore;
using game::UpgradeTypes;
using game::Weapons;

namespace {

// The helpers look objects up by name at each call, so they keep working after the thumbnail strip
// has been rebuilt, when a reference held from before would no longer be good.
class Garage : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cleared before the scene loads, so that log checks see only lines of this test.
    engine::Log::Clear();
    world.LoadSceneText(garage_test::GarageSceneText());
    world.Step();
  }
  /// Shows the garage screen and waits out the model swap.
  void Open() {
    world.Get("GarageScreen").SetActive(true);
    Settle();
  }
  void Close() { world.Get("GarageScreen").SetActive(false); }
  // 0.2 seconds outlasts the delay between choosing a gun and its model appearing. Checks on
  // Model(), the price or the upgrade panels after a change of gun need this first.
  void Settle() { world.StepSeconds(0.2f); }

  Weapons& G() { return world.Get<Weapons>("GarageScreen"); }
  // The index is a position in the loaded list, the same number as in the thumbnail's name
  // "weapon:<i>". An index beyond the list throws through at().
  const game::WeaponObject& Gun(int i) { return G().WeaponsList().at(static_cast<size_t>(i)); }
  // The gun's storage key, such as "PISTOL". Its lock state is stored under this key alone and its
  // upgrade levels under the key plus "_" and the kind, such as "PISTOL_Damage".
  std::string Key(int i) { return Gun(i).UpgradesComponent->ID(); }
  bool Shown(std::string_view name) { return world.Get(name).ActiveInHierarchy(); }
  // Looks at the child's own active flag, not at its parents'. A child that does not exist counts
  // as not shown.
  bool ThumbShows(int i, std::string_view child) {
    engine::Transform* c = world.Get("weapon:" + std::to_string(i)).GetTransform().Find(child);
    return c && c->Owner().ActiveSelf();
  }
  /// Name of the shown model's root (the gun template's root name), "" when none.
  std::string Model() { return G().LastWeaponGameObject() ? G().LastWeaponGameObject()->Name() : ""; }
  void Money(int amount) { CurrencyManagement::Set(Currencies::Money, amount); }
  int Money() { return CurrencyManagement::Get(Currencies::Money); }
  // Goes through the button instead of calling OnPurchaseButton, so the scene's wiring and the
  // button's state are tested too.
  void ClickBuy() { world.Click(world.Get("PurchaseButton")); }
  game::UpgradesUI& Panel(std::string_view kind) {
    return world.Get<game::UpgradesUI>("UpgradeUI(" + std::string(kind) + ")");
  }
  void ClickUpgrade(std::string_view kind) { world.Click(Panel(kind).UpgradeButton->Owner()); }
  // Counts matching lines, not matches: a line that holds the text twice adds one.
  int LogCount(std::string_view text) {
    int n = 0;
    for (const engine::LogLine& l : engine::Log::Lines()) n += l.text.find(text) != std::string::npos;
    return n;
  }

  test::World world;
};

TEST_F(Garage, FreeFirstGunIsUnlockedWithoutLockMarkAndOffersStart) {
  Open();
  ASSERT_GE(G().WeaponsList().size(), 5u);
  EXPECT_EQ(Gun(0).Price, 0);
  EXPECT_FALSE(Gun(0).IsLocked());
  EXPECT_FALSE(ThumbShows(0, "Lock"));
  EXPECT_TRUE(ThumbShows(0, "Unlock"));
  EXPECT_TRUE(ThumbShows(1, "Lock"));
  EXPECT_FALSE(ThumbShows(1, "Unlock"));
  EXPECT_TRUE(Shown("StartButton"));
  EXPECT_FALSE(Shown("PurchasingUI"));
  EXPECT_EQ(Model(), Gun(0).ID);
}

// The stored value is the lock state, so true means locked and false means bought. It outranks the
// price: a gun that costs 0 still has to be bought when true is stored for it.
TEST_F(Garage, StoredTrueKeepsAFreeGunLocked) {
  PrefsStore::SetBool("PISTOL", true);
  Open();
  ASSERT_EQ(Gun(0).Price, 0);
  EXPECT_TRUE(ThumbShows(0, "Lock"));
  EXPECT_FALSE(ThumbShows(0, "Unlock"));
  EXPECT_TRUE(Shown("PurchasingUI"));
  EXPECT_FALSE(Shown("StartButton"));
  EXPECT_EQ(world.Get<engine::Text>("PriceText").text, "0");
}

// The balance equals the price, the lowest amount that may buy; a check for strictly more money
// would fail here.
TEST_F(Garage, BuyingAtExactlyThePriceLeavesNothingUnlocksAndRebuildsTheStrip) {
  Open();
  G().OnNextButton();
  Settle();
  const int price = Gun(1).Price;
  ASSERT_GT(price, 0);
  ASSERT_EQ(Gun(1).PriceType, Currencies::Money);
  EXPECT_EQ(world.Get<engine::Text>("PriceText").text, std::to_string(price));
  Money(price);
  // The Ref turns empty once its object is destroyed, which is how the test tells a rebuilt strip
  // from one that was only updated.
  engine::Ref<engine::GameObject> oldThumb = &world.Get("weapon:1");
  ClickBuy();
  EXPECT_EQ(Money(), 0);
  // Booleans are stored as text, so the bought state reads back as the string "false".
  EXPECT_EQ(PrefsStore::GetString(Key(1)), "false");
  EXPECT_FALSE(Shown("PurchasingUI"));
  EXPECT_TRUE(Shown("StartButton"));
  // The price panel and start button change at once, but the new strip is checked only after time
  // has passed.
  Settle();
  EXPECT_FALSE(oldThumb);  // the strip was built anew
  EXPECT_FALSE(ThumbShows(1, "Lock"));
  EXPECT_TRUE(ThumbShows(1, "Unlock"));
  EXPECT_EQ(G().CurrentSelection(), 1);
  EXPECT_EQ(Model(), Gun(1).ID);
  EXPECT_FALSE(Shown("NoMoneyPopup"));
}

// The other side of the boundary: with price - 1 the press must change neither the balance nor the
// stored keys, and the strip must not be rebuilt.
TEST_F(Garage, OneCoinShortShowsOnlyTheNoMoneyPopup) {
  Open();
  G().OnNextButton();
  Settle();
  const int price = Gun(1).Price;
  Money(price - 1);
  engine::Ref<engine::GameObject> oldThumb = &world.Get("weapon:1");
  ClickBuy();
  Settle();
  EXPECT_TRUE(Shown("NoMoneyPopup"));
  EXPECT_EQ(Money(), price - 1);
  // No key at all, rather than a stored true: a refused purchase writes nothing.
  EXPECT_FALSE(PrefsStore::HasKey(Key(1)));
  EXPECT_TRUE(Shown("PurchasingUI"));
  EXPECT_TRUE(oldThumb);
  // The popup's own button closes it.
  world.Click(world.Get("OkButton"));
  EXPECT_FALSE(Shown("NoMoneyPopup"));
}

TEST_F(Garage, NextAndPreviousDoNothingAtTheEnds) {
  Open();
  // Held by identity, since a swap to the same gun would give a new object with the same name,
  // which Model() could not tell apart.
  engine::Ref<engine::GameObject> first = G().LastWeaponGameObject();
  world.Click(world.Get("PreviousButton"));
  Settle();
  EXPECT_EQ(G().CurrentSelection(), 0);
  EXPECT_EQ(G().LastWeaponGameObject(), first.Get());  // not swapped
  const int last = static_cast<int>(G().WeaponsList().size()) - 1;
  // The presses come without a Settle between them. Each moves the selection at once, and a single
  // Settle at the end lets the model catch up with the last gun.
  for (int i = 0; i < last; ++i) world.Click(world.Get("NextButton"));
  Settle();
  EXPECT_EQ(G().CurrentSelection(), last);
  engine::Ref<engine::GameObject> lastModel = G().LastWeaponGameObject();
  world.Click(world.Get("NextButton"));
  Settle();
  EXPECT_EQ(G().CurrentSelection(), last);
  EXPECT_EQ(G().LastWeaponGameObject(), lastModel.Get());
  EXPECT_EQ(Model(), Gun(last).ID);
}

// The index comes from the name of the selected UI object, so "weapon:2" leads to index 2.
TEST_F(Garage, ClickingTheThirdThumbnailSelectsIndexTwo) {
  Open();
  engine::GameObject& third = world.Get("weapon:2");
  EXPECT_EQ(third.GetTransform().Parent(), G().UIsContainer.Get());
  world.Click(third);
  Settle();
  EXPECT_EQ(G().CurrentSelection(), 2);
  EXPECT_EQ(Model(), Gun(2).ID);
  EXPECT_TRUE(ThumbShows(2, "Current"));  // the strip marks the gun on display, and only it
  EXPECT_FALSE(ThumbShows(0, "Current"));
  // A selected control whose name is not a thumbnail's leaves the selection alone.
  engine::UiSystem::Get().SetSelectedObject(&world.Get("NextButton"));
  G().ChangeWithIndex();
  engine::UiSystem::Get().SetSelectedObject(&world.Get("PurchaseButton"));
  // This name has a thumbnail's form, but its index 99 is not in the catalogue, so the second call
  // must be refused by range and not by form.
  world.Get("PurchaseButton").SetName("weapon:99");
  G().ChangeWithIndex();
  EXPECT_EQ(G().CurrentSelection(), 2);
}

// Opening twice must not hook the buy button up twice.
TEST_F(Garage, ReopenedGarageChargesOncePerPress) {
  Open();
  Close();
  Open();
  G().OnNextButton();
  Settle();
  const int price = Gun(1).Price;
  // Twice the price leaves room for a second charge to show: one charge leaves price, two would
  // leave 0.
  Money(price * 2);
  ClickBuy();
  EXPECT_EQ(Money(), price);
}

TEST_F(Garage, HiddenGarageShowsNoModelAndBringsItBackWhenShown) {
  Open();
  engine::Ref<engine::GameObject> model = G().LastWeaponGameObject();
  ASSERT_TRUE(model);
  Close();
  // One frame has to pass before the model of the hidden screen is gone.
  world.Step();
  EXPECT_FALSE(model);
  Open();
  EXPECT_EQ(Model(), Gun(0).ID);
}

TEST_F(Garage, StartButtonStoresTheUnlockedGunOnly) {
  Open();
  G().OnNextButton();
  Settle();
  // The selection is on gun 1 here, which has not been bought, so the call must not store it as
  // the current gun.
  G().OnSelectButton();  // locked: ignored
  EXPECT_FALSE(PrefsStore::HasKey(Weapons::CURRENT_KEY));
  G().OnPreviousButton();
  Settle();
  world.Click(world.Get("StartButton"));
  // The default of -1 sets a missing key apart from index 0, which is the expected value.
  EXPECT_EQ(PrefsStore::GetInt(Weapons::CURRENT_KEY, -1), 0);
}

TEST_F(Garage, UpgradeLevelsBelongToTheShownGun) {
  Open();
  // Exactly the price of the first level, so the balance falls to 0 and the level goes from 0 to
  // 1.
  Money(G().GetPrice(UpgradeTypes::Damage));
  ClickUpgrade("Damage");
  EXPECT_EQ(PrefsStore::GetInt(Key(0) + "_Damage"), 1);
  EXPECT_EQ(Money(), 0);
  EXPECT_EQ(G().GetLevel(UpgradeTypes::Damage), 1);
  G().OnNextButton();
  Settle();
  // Gun 1 has a key of its own, so the level bought for gun 0 does not carry over to it.
  EXPECT_EQ(G().GetLevel(UpgradeTypes::Damage), 0);
  EXPECT_EQ(Panel("Damage").CurrentLevelText->text, "1");  // level 0 shows as 1
  G().OnPreviousButton();
  Settle();
  EXPECT_EQ(Panel("Damage").CurrentLevelText->text, "2");
}

TEST_F(Garage, DefaultCallbackLogsEveryResultAndShowsThePopupForLackOfMoney) {
  Open();
  // Pays for one level only. The second press finds a balance of 0, so it reports a failure, and
  // the level in its log line is still 1.
  Money(G().GetPrice(UpgradeTypes::Damage));
  ClickUpgrade("Damage");
  EXPECT_TRUE(engine::Log::Contains("Damage = SUCCESS Level=1"));
  EXPECT_FALSE(Shown("NoMoneyPopup"));
  ClickUpgrade("Damage");
  EXPECT_TRUE(engine::Log::Contains("Damage = Money Not Enough For This Upgrade! Level=1"));
  EXPECT_TRUE(Shown("NoMoneyPopup"));
  EXPECT_EQ(PrefsStore::GetInt(Key(0) + "_Damage"), 1);
}

TEST_F(Garage, MaxLevelReportsAndTakesNoMoney) {
  // 10 is the highest level. It is stored before Open so that the screen starts with it.
  PrefsStore::SetInt("PISTOL_Range", 10);
  Open();
  Money(100000);
  ClickUpgrade("Range");
  EXPECT_TRUE(engine::Log::Contains("Range = Range Reached to Max Level! Level=10"));
  EXPECT_EQ(Money(), 100000);
  EXPECT_EQ(PrefsStore::GetInt("PISTOL_Range"), 10);
  // The text shows the level plus one, hence 11 for level 10.
  EXPECT_EQ(Panel("Range").CurrentLevelText->text, "11");
  // The popup belongs to a lack of money alone; other failures are only logged.
  EXPECT_FALSE(Shown("NoMoneyPopup"));
}

TEST_F(Garage, PanelIgnoresOtherKindsButRedrawsAfterAFailure) {
  Open();
  world.StepSeconds(1);  // every bar has finished its animation
  game::UpgradesUI& damage = Panel("Damage");
  ASSERT_TRUE(damage.BarAnimation());
  ASSERT_FALSE(damage.BarAnimation()->lerp);
  // The bar's target is (level + 1) / 10, so level 0 fills a tenth.
  EXPECT_FLOAT_EQ(damage.ProgressBar->fillAmount, 0.1f);
  // An empty balance makes the Range press fail. The failure is reported to all panels, and Damage
  // has to ignore it because the kind differs.
  Money(0);
  ClickUpgrade("Range");  // fails for Range: the Damage panel does not move
  EXPECT_FALSE(damage.BarAnimation()->lerp);
  // The failure replays the Range bar from empty (one frame has run since the click).
  EXPECT_TRUE(Panel("Range").BarAnimation()->lerp);
  // The target is again 0.1, so a value below 0.01 shows that the bar restarted from 0 instead of
  // staying where it was.
  EXPECT_LT(Panel("Range").ProgressBar->fillAmount, 0.01f);
}

// Passing several guns before the press would reveal listeners that pile up with each gun shown:
// the press would then buy, log or redraw more than once.
TEST_F(Garage, AfterThreeGunsOnePressBuysOneLevelAndRedrawsOnce) {
  PrefsStore::SetBool("RIFLE", false);  // only an owned gun takes upgrades
  Open();
  G().OnNextButton();
  Settle();
  G().OnNextButton();
  Settle();
  int redraws = 0;
  // Added after the browsing, so that it counts only the reports caused by the press.
  G().UpgradeCallBack.Add([&](bool, const std::string&, game::UpgradeItem&) { ++redraws; });
  const int price = G().GetPrice(UpgradeTypes::ShootingRate);
  // Levels 0 and 1 cost the same, so the balance shows how many were bought: price * 3 is left
  // after one, price * 2 after two.
  Money(price * 4);
  ClickUpgrade("ShootingRate");
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(LogCount("ShootingRate = SUCCESS"), 1);
  EXPECT_EQ(Money(), price * 3);
  EXPECT_EQ(PrefsStore::GetInt(Key(2) + "_ShootingRate"), 1);
  EXPECT_EQ(Panel("ShootingRate").PriceText->text, std::to_string(price));  // level 1 costs what level 0 did
  EXPECT_EQ(Panel("ShootingRate").CurrentLevelText->text, "2");
}

TEST_F(Garage, DisablingHalfwayKeepsTheBarAndEnablingReplaysFromEmpty) {
  Open();
  game::UpgradesUI& panel = Panel("Recoiling");
  // Level 9 gives (9 + 1) / 10 = 1, a full bar, which leaves the longest way to go for the halfway
  // check.
  PrefsStore::SetInt("PISTOL_Recoiling", 9);  // bar target 1
  panel.Refresh();
  // A fill takes half a second, so the bar is near 0.5 by now. The wide bounds allow for the
  // length of the frames.
  world.StepSeconds(0.25f);
  const float half = panel.ProgressBar->fillAmount;
  EXPECT_GT(half, 0.3f);
  EXPECT_LT(half, 0.7f);
  panel.Owner().SetActive(false);
  // Disabling the panel drops its animation, so the second that follows must leave the fill where
  // it stopped.
  EXPECT_FALSE(panel.BarAnimation());
  world.StepSeconds(1);
  EXPECT_FLOAT_EQ(panel.ProgressBar->fillAmount, half);
  panel.Owner().SetActive(true);
  world.Step();
  // A bar resumed from where it stopped would be above 0.3, so a value below 0.1 proves the replay
  // from empty.
  EXPECT_LT(panel.ProgressBar->fillAmount, 0.1f);
}

// Reports a success with the reason "start" for each upgrade entry, in the order of the entries.
// No money or level is involved; panels use it to draw their first state.
TEST_F(Garage, RefreshDetailsAsksEveryListenerToRedraw) {
  Open();
  std::vector<std::string> seen;
  G().UpgradeCallBack.Add([&](bool ok, const std::string& reason, game::UpgradeItem& item) {
    seen.push_back(std::string(ok ? "+" : "-") + reason + ":" + game::UpgradeName(item.TypeOfUpgrade));
  });
  G().RefreshDetails();
  EXPECT_EQ(seen, (std::vector<std::string>{"+start:Range", "+start:Damage", "+start:ShootingRate",
                                            "+start:Recoiling"}));
}

TEST_F(Garage, UpgradesActOnOwnedGunsOnlyAndSaySoOnALockedOne) {
  const std::string_view kinds[] = {"Range", "Damage", "ShootingRate", "Recoiling"};
  // True only when the button is dead and the notice is up, so both must hold for a kind to count
  // as locked.
  auto locked = [&](std::string_view kind) {
    return !Panel(kind).UpgradeButton->IsInteractable() && Panel(kind).LockedNotice->ActiveSelf();
  };
  Open();
  for (std::string_view kind : kinds) EXPECT_FALSE(locked(kind)) << kind;
  world.Click(world.Get("NextButton"));  // the Shotgun, still locked
  Settle();
  ASSERT_TRUE(Gun(1).IsLocked());
  // Leaves money on hand, so that an upgrade taken by mistake would show in the balance.
  Money(Gun(1).Price);
  for (std::string_view kind : kinds) {
    EXPECT_TRUE(locked(kind)) << kind;
    ClickUpgrade(kind);
    EXPECT_EQ(Money(), Gun(1).Price) << kind;
    EXPECT_FALSE(PrefsStore::HasKey(Key(1) + "_" + std::string(kind))) << kind;
  }
  // Back to the Pistol: until its model is on display the upgrades still belong to the Shotgun.
  world.Click(world.Get("PreviousButton"));
  // No Settle before this press: the Pistol is selected but the Shotgun's model is still up, so
  // the upgrade has to be refused as for a locked gun.
  ClickUpgrade("Damage");
  EXPECT_EQ(Money(), Gun(1).Price);
  EXPECT_FALSE(PrefsStore::HasKey(Key(1) + "_Damage"));
  Settle();
  EXPECT_FALSE(locked("Damage"));
  // Paid from the balance set above, so the Shotgun's price has to cover the Pistol's first Damage
  // level. If the data changes that, the check below fails.
  ClickUpgrade("Damage");
  EXPECT_EQ(PrefsStore::GetInt(Key(0) + "_Damage"), 1);
  EXPECT_FALSE(Shown("NoMoneyPopup"));
}

// A purchase has to match the gun and price the player sees, so presses are ignored while
// selection and model disagree.
TEST_F(Garage, ABuyPressDuringAModelSwapBuysNothing) {
  Open();
  world.Click(world.Get("NextButton"));
  Settle();
  // Enough for both guns, so that a refused press cannot be put down to a lack of money.
  Money(Gun(1).Price + Gun(2).Price);
  // The Rifle is chosen but the Shotgun and its price are still on display.
  world.Click(world.Get("NextButton"));
  ASSERT_EQ(Model(), Gun(1).ID);
  ClickBuy();
  EXPECT_EQ(Money(), Gun(1).Price + Gun(2).Price);
  EXPECT_TRUE(Gun(1).IsLocked());
  EXPECT_TRUE(Gun(2).IsLocked());
  Settle();
  ClickBuy();
  // The sum less the Rifle's price: only the Rifle was charged, once its model was on display.
  EXPECT_EQ(Money(), Gun(1).Price);
  EXPECT_FALSE(Gun(2).IsLocked());
}

TEST_F(Garage, OwnedGunsSayOwnedOrEquippedAndOnePressEquipsWithoutLeaving) {
  // Gives the thumbnail's status text, or "price" when the status is hidden, as it is on guns not
  // yet bought.
  auto status = [&](int i) {
    engine::Transform* t = world.Get("weapon:" + std::to_string(i)).GetTransform().Find("Status");
    return t->Owner().ActiveSelf() ? t->Owner().GetComponent<engine::Text>()->text : "price";
  };
  Open();
  // Nothing chosen yet: the battle's own gun, the free Pistol, is the equipped one.
  EXPECT_EQ(status(0), "Equipped");
  EXPECT_FALSE(ThumbShows(0, "Price"));
  EXPECT_EQ(status(1), "price");
  EXPECT_TRUE(ThumbShows(1, "Price"));
  EXPECT_TRUE(Shown("EquippedMark"));
  EXPECT_FALSE(Shown("EquipButton"));

  world.Click(world.Get("NextButton"));
  Settle();
  Money(Gun(1).Price);
  ClickBuy();
  Settle();
  EXPECT_EQ(status(1), "Owned");
  EXPECT_TRUE(Shown("EquipButton"));
  EXPECT_FALSE(Shown("EquippedMark"));
  EXPECT_TRUE(Shown("StartButton"));

  world.Click(world.Get("EquipButton"));
  EXPECT_EQ(PrefsStore::GetInt(Weapons::CURRENT_KEY, -1), 1);
  EXPECT_TRUE(Shown("GarageScreen"));
  // Read without a Settle: equipping updates both thumbnails at once, the old gun's and the new
  // one's.
  EXPECT_EQ(status(0), "Owned");
  EXPECT_EQ(status(1), "Equipped");
  EXPECT_FALSE(Shown("EquipButton"));
  EXPECT_TRUE(Shown("EquippedMark"));

  // Browsing away and coming back later opens on the equipped gun.
  world.Click(world.Get("PreviousButton"));
  Settle();
  EXPECT_TRUE(Shown("EquipButton"));
  Close();
  Open();
  // Index 0 was the last one browsed to, so opening on 1 shows that the equipped gun decides, not
  // the last selection.
  EXPECT_EQ(G().CurrentSelection(), 1);
  EXPECT_EQ(Model(), Gun(1).ID);
}

// An equipped index counts only if it is in the catalogue and that gun is owned; otherwise the
// garage falls back to index 0.
TEST(GarageOpening, OpensOnTheGunTheBattleUses) {
  const struct {
    const char* why;
    int stored;          // -1: nothing stored
    bool storedIsOwned;  // the stored gun was bought
    int opensOn;
  } rows[] = {{"nothing chosen", -1, false, 0},
              {"a bought gun chosen", 2, true, 2},
              {"a chosen gun locked again", 2, false, 0},
              {"a choice beyond the catalogue", 99, false, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.why);
    // A new World for each row has to start with empty prefs: the second row stores the Rifle as
    // owned, and the third needs it locked again.
    test::World world;
    if (row.stored >= 0) PrefsStore::SetInt(Weapons::CURRENT_KEY, row.stored);
    if (row.storedIsOwned) PrefsStore::SetBool("RIFLE", false);
    world.LoadSceneText(garage_test::GarageSceneText());
    world.Get("GarageScreen").SetActive(true);
    world.StepSeconds(0.2f);
    Weapons& g = world.Get<Weapons>("GarageScreen");
    EXPECT_EQ(g.CurrentSelection(), row.opensOn);
    // The fallback holds for the equipped index as well, not just for the selection.
    EXPECT_EQ(g.EquippedIndex(), row.opensOn);
    ASSERT_TRUE(g.LastWeaponGameObject());
    EXPECT_EQ(g.LastWeaponGameObject()->Name(), g.WeaponsList().at(static_cast<size_t>(row.opensOn)).ID);
  }
}

TEST(GarageData, EveryGunHasANameAPictureAndAPriceAndOneCostsDiamonds) {
  test::World world;
  auto data = engine::Assets().Load<game::PrefabsContainer>("data/weapons.json");
  ASSERT_GE(data->Prefabs.size(), 5u);
  std::set<std::string> names;
  // Starts below 0 so that a free first coin gun passes. After it, coin prices must rise strictly,
  // so no later coin gun can be free.
  int lastCoins = -1;
  bool diamonds = false;
  for (const auto& prefab : data->Prefabs) {
    std::optional<game::WeaponObject> gun = game::WeaponObject::FromTemplate(prefab);
    ASSERT_TRUE(gun) << prefab->Path();
    EXPECT_TRUE(gun->Thumbnail) << prefab->Path();
    // insert reports false in second when the key is already there, which would mean two guns
    // sharing one stored lock state.
    EXPECT_TRUE(names.insert(gun->UpgradesComponent->ID()).second) << "two guns share " << gun->Name;
    // Diamond prices are not comparable with coins, so these guns stay out of the rising order and
    // need only cost something.
    if (gun->PriceType == Currencies::Diamonds) {
      diamonds = true;
      EXPECT_GT(gun->Price, 0);
    } else {
      EXPECT_GT(gun->Price, lastCoins) << gun->Name << " is not dearer than the coin gun before it";
      lastCoins = gun->Price;
    }
  }
  EXPECT_EQ(game::WeaponObject::FromTemplate(data->Prefabs[0])->Price, 0);
  EXPECT_TRUE(diamonds);
}

// Loads no scene by itself, because the test has to register its catalogue before the scene asks
// for it.
class EmptyCatalogue : public ::testing::Test {
 protected:
  test::World world;
};

TEST_F(EmptyCatalogue, ShowsNoModelNoPurchaseAndNoStart) {
  // Put directly into the asset database, since a catalogue file with an empty list is refused on
  // loading.
  engine::Assets().Put(typeid(game::PrefabsContainer), "data/no_weapons.json",
                       std::make_shared<game::PrefabsContainer>());
  world.LoadSceneText(garage_test::GarageSceneText("data/no_weapons.json"));
  world.Get("GarageScreen").SetActive(true);
  world.StepSeconds(0.2f);
  Weapons& g = world.Get<Weapons>("GarageScreen");
  // A balance above 0 makes a charge by one of the calls below visible.
  CurrencyManagement::Set(Currencies::Money, 100);
  g.OnNextButton();
  g.OnPreviousButton();
  g.OnPurchaseButton();
  g.OnSelectButton();
  g.UpgradeButtonPressed(UpgradeTypes::Damage);
  world.StepSeconds(0.2f);
  EXPECT_FALSE(g.LastWeaponGameObject());
  EXPECT_FALSE(world.Get("PurchasingUI").ActiveSelf());
  EXPECT_FALSE(world.Get("StartButton").ActiveSelf());
  EXPECT_FALSE(world.Get("PurchaseButton").ActiveSelf());
  EXPECT_FALSE(world.Find("weapon:0"));
  EXPECT_FALSE(PrefsStore::HasKey(Weapons::CURRENT_KEY));
  EXPECT_EQ(CurrencyManagement::Get(Currencies::Money), 100);
}

// A component made in code has no Data set, so the screen must log this and carry on without guns.
TEST(GarageWithoutData, LogsTheMissingContainer) {
  test::World world;
  engine::Log::Clear();
  engine::GameObject& o = world.Engine().CreateObject("Garage");
  o.AddComponent<Weapons>();
  world.StepSeconds(0.2f);
  EXPECT_TRUE(engine::Log::Contains("Prefabs Container is Null"));
}

TEST(GarageUpgrades, AKindWithoutAnEntryCostsNothingAndBuysNothing) {
  test::World world;
  engine::Log::Clear();
  Weapons& g = world.Engine().CreateObject("Garage").AddComponent<Weapons>();
  game::UpgradeItem range;
  g.Upgrades = {range, range};  // two entries of one kind: the first rules
  // If this second Range entry were used, the price would not be the 1300 that the first one's
  // defaults give.
  g.Upgrades[1].PricePerUpgrade = 1;
  CurrencyManagement::Set(Currencies::Money, 100000);
  EXPECT_EQ(g.GetPrice(UpgradeTypes::Damage), 0);
  EXPECT_EQ(g.GetLevel(UpgradeTypes::Damage), 0);
  g.UpgradeButtonPressed(UpgradeTypes::Damage);
  EXPECT_TRUE(engine::Log::Lines().empty());
  EXPECT_EQ(g.GetPrice(UpgradeTypes::Range), 1300);
  // With no gun on display there is no owned gun to upgrade.
  g.UpgradeButtonPressed(UpgradeTypes::Range);
  EXPECT_EQ(CurrencyManagement::Get(Currencies::Money), 100000);
  // "_Range" is the key an upgrade would use with an empty gun ID, so a level bought without a gun
  // would land there.
  EXPECT_FALSE(PrefsStore::HasKey("_Range"));
}

// Thumbnails are numbered by the list that remains, not by the container: the Rifle, third in the
// data, becomes "weapon:1" and there is no "weapon:2".
TEST(GarageData, ATemplateWithoutWeaponIsLeftOutWithAnErrorNamingIt) {
  test::World world;
  engine::Log::Clear();
  // Echo is off while the expected error is logged. The line is still recorded, as the last check
  // reads it.
  engine::Log::SetEcho(false);
  auto data = std::make_shared<game::PrefabsContainer>();
  auto& assets = engine::Assets();
  data->Prefabs = {
      assets.Load<engine::Prefab>("prefabs/guns/pistol.json"),
      std::make_shared<engine::Prefab>("prefabs/guns/bare.json", engine::Json::parse(R"({"name": "Bare"})")),
      assets.Load<engine::Prefab>("prefabs/guns/rifle.json")};
  assets.Put(typeid(game::PrefabsContainer), "data/odd_weapons.json", data);
  world.LoadSceneText(garage_test::GarageSceneText("data/odd_weapons.json"));
  world.Get("GarageScreen").SetActive(true);
  world.StepSeconds(0.2f);
  engine::Log::SetEcho(true);
  Weapons& g = world.Get<Weapons>("GarageScreen");
  ASSERT_EQ(g.WeaponsList().size(), 2u);
  EXPECT_EQ(g.WeaponsList()[1].Name, "Rifle");
  EXPECT_TRUE(world.Find("weapon:1"));
  EXPECT_FALSE(world.Find("weapon:2"));
  EXPECT_TRUE(engine::Log::Contains("prefabs/guns/bare.json has no Weapon component"));
}

// Upgrade rules on their own -----------------------------------------------------------------

TEST(UpgradePrice, DefaultsFollowTheTable) {
  // The price is base + level * extra + percentage * (base / 100) * level, with level 0 charged as
  // level 1. For level 4 that is 1000 + 400 + 800 = 2200.
  const std::pair<int, int> rows[] = {{0, 1300}, {1, 1300}, {2, 1600}, {3, 1900}, {4, 2200}, {9, 3700}};
  for (auto [level, price] : rows)
    EXPECT_EQ(game::UpgradeItem::PriceAt(1000, 20, 100, level), price) << level;
  int all = 0;
  for (int level = 0; level < game::UpgradeItem::MaxUpgradeLevel; ++level)
    all += game::UpgradeItem::PriceAt(1000, 20, 100, level);
  // The ten levels from 0 to 9 added up: 1300 twice, then 1600 rising by 300 up to 3700.
  EXPECT_EQ(all, 23800);
  // The share of the base price drops its remainder before the percentage applies.
  EXPECT_EQ(game::UpgradeItem::PriceAt(150, 10, 0, 1), 150 + 10 * 1);
  EXPECT_EQ(game::UpgradeItem::PriceAt(199, 50, 0, 1), 199 + 50 * 1);
}

TEST(UpgradeItem, KeysNameTheGunAndTheKind) {
  EXPECT_EQ(game::UpgradeItem::UpgradeKey("GLOK", UpgradeTypes::ShootingRate), "GLOK_ShootingRate");
  EXPECT_EQ(game::UpgradeItem::UpgradeKey("", UpgradeTypes::Range), "_Range");
  game::Weapon glok;
  glok.ModelName = "Glok";
  // The ID is the model name in capitals, so names that differ only in case share their stored
  // values.
  EXPECT_EQ(glok.ID(), "GLOK");
}

TEST(UpgradeItem, WithDefaultsAndThirteenHundredCoinsOneLevelIsBoughtThenMoneyRunsShort) {
  test::World world;
  CurrencyManagement::Set(Currencies::Money, 1300);
  game::UpgradeItem item;
  item.weapon = std::make_shared<game::Weapon>();  // "GLOK"
  game::UpgradeCallBackList callback;
  std::vector<std::string> reasons;
  callback.Add(
      [&](bool ok, const std::string& r, game::UpgradeItem&) { reasons.push_back((ok ? "+" : "-") + r); });
  item.Upgrade(&callback);
  EXPECT_EQ(CurrencyManagement::Get(Currencies::Money), 0);
  EXPECT_EQ(PrefsStore::GetInt("GLOK_Range"), 1);
  // Level 1 costs 1300 again and the balance is 0, so this call must report the shortage and leave
  // the level at 1.
  item.Upgrade(&callback);
  EXPECT_EQ(reasons, (std::vector<std::string>{"+SUCCESS", "-Money Not Enough For This Upgrade!"}));
  EXPECT_EQ(PrefsStore::GetInt("GLOK_Range"), 1);
}

TEST(UpgradeItem, WithoutAGunTheMaximumIsObjectNotFound) {
  test::World world;
  // With no weapon the gun part of the key is empty. Level 10 is the maximum, where a gun would
  // get the max level report instead.
  PrefsStore::SetInt("_Recoiling", 10);
  game::UpgradeItem item;
  item.TypeOfUpgrade = UpgradeTypes::Recoiling;
  game::UpgradeCallBackList callback;
  std::string reason;
  callback.Add([&](bool ok, const std::string& r, game::UpgradeItem&) { reason = (ok ? "+" : "-") + r; });
  item.Upgrade(&callback);
  EXPECT_EQ(reason, "-object not found!");
  item.Upgrade(nullptr);  // no report, no change
  EXPECT_EQ(PrefsStore::GetInt("_Recoiling"), 10);
}

// Progress is driven by hand, so the steps are exact: a fill lasts 0.5 seconds, and 0.2 seconds
// bring it to 0.4, then 0.8. The third step would reach 1.2 and is held at 1.
TEST(Progress, FillsInFramesOfTheDurationAndStops) {
  test::World world;
  engine::GameObject& bar = world.Engine().CreateObject("Bar");
  game::Progress p;
  p.fillBar = &bar.AddComponent<engine::Image>();
  p.Fill(1);
  const float expected[] = {0.4f, 0.8f, 1};
  for (float fill : expected) {
    ASSERT_TRUE(p.lerp);
    p.Update(0.2f);
    EXPECT_FLOAT_EQ(p.lastFrom, fill);
    EXPECT_FLOAT_EQ(p.fillBar->fillAmount, fill);
  }
  EXPECT_FALSE(p.lerp);
  // The elapsed time goes back to 0 at the end, so the next Fill runs its full duration.
  EXPECT_FLOAT_EQ(p.m_ActualLerpTime, 0);
  p.Update(0.2f);  // stopped: nothing moves
  EXPECT_FLOAT_EQ(p.lastFrom, 1);
  p.Fill(0.5f);  // from the fill last shown
  p.Update(0.25f);
  // Half the duration has passed on the way from 1 to 0.5, which gives 0.75.
  EXPECT_FLOAT_EQ(p.lastFrom, 0.75f);
}

}  // namespace
